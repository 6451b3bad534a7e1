#include "OutputSink.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <new>
#include <stdio_ext.h>

// The emitters' fragments are formatted by the C library into a stream of the sink's own, fully
// buffered in one large block and never locked (a sink belongs to one run); only a full block
// reaches take(), which passes it on to the output file or keeps it.
Sink::Sink(FILE *stream) : file(stream), buffer(new char[BLOCK])
{
    cookie_io_functions_t io = {};
    io.write = &Sink::take;
    front = fopencookie(this, "w", io);
    if (!front)
        throw std::bad_alloc();
    setvbuf(front, buffer.get(), _IOFBF, BLOCK);
    __fsetlocking(front, FSETLOCKING_BYCALLER);
}

Sink::~Sink()
{
    fclose(front);      // writes out what is left, through take()
}

ssize_t Sink::take(void *cookie, const char *bytes, size_t length)
{
    Sink *sink = static_cast<Sink *>(cookie);
    if (!sink->file) {
        sink->kept.append(bytes, length);
        return static_cast<ssize_t>(length);
    }
    // A failed write is kept as the sink's error; the bytes count as taken, so that the stream
    // does not offer them again (the output file is lost either way).
    errno = 0;
    if (fwrite(bytes, 1, length, sink->file) != length && sink->writeError == 0)
        sink->writeError = errno ? errno : EIO;
    return static_cast<ssize_t>(length);
}

void Sink::print(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vfprintf(front, format, args);
    va_end(args);
}

void Sink::put(const char *text)
{
    if (text)
        fputs_unlocked(text, front);
}

void Sink::put(char ch) { putc_unlocked(ch, front); }

void Sink::write(const char *bytes, size_t length) { fwrite_unlocked(bytes, 1, length, front); }

void Sink::flush() { fflush_unlocked(front); }

std::string Sink::text()
{
    flush();
    return kept;
}

void Sink::clear()
{
    flush();
    kept.clear();
}
