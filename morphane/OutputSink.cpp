#include "OutputSink.h"

#include <cerrno>
#include <cstdarg>
#include <algorithm>
#include <cstring>

Sink::Sink(FILE *stream) : file(stream), buffer(file ? BLOCK : 4096) {}

Sink::~Sink() { flush(); }

char *Sink::room(size_t more)
{
    if (file && used > 0 && used + more > buffer.size())
        flush();
    if (used + more > buffer.size())
        buffer.resize(std::max(buffer.size() * 2, used + more));
    return buffer.data() + used;
}

void Sink::print(const char *format, ...)
{
    // Formats straight into the free room; a text longer than that gets room and formats again.
    va_list args;
    va_start(args, format);
    const size_t free = buffer.size() - used;
    const int length = vsnprintf(buffer.data() + used, free, format, args);
    va_end(args);
    if (length < 0)
        return;
    if (static_cast<size_t>(length) >= free) {
        char *at = room(static_cast<size_t>(length) + 1);
        va_start(args, format);
        vsnprintf(at, static_cast<size_t>(length) + 1, format, args);
        va_end(args);
    }
    used += static_cast<size_t>(length);
}

void Sink::put(const char *text)
{
    if (text)
        write(text, std::strlen(text));
}

void Sink::put(char ch)
{
    *room(1) = ch;
    used++;
}

void Sink::write(const char *bytes, size_t length)
{
    if (length == 0)
        return;
    std::memcpy(room(length), bytes, length);
    used += length;
}

void Sink::flush()
{
    if (!file || used == 0)
        return;
    errno = 0;
    if (fwrite(buffer.data(), 1, used, file) != used && writeError == 0)
        writeError = errno ? errno : EIO;
    used = 0;
}
