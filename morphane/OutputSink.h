// Sink: where the generator's emitters write. The text collects in one large buffer that goes to
// the stream in big blocks, so that a fragment costs a format into memory rather than a stdio
// call; a sink without a stream keeps everything written, for a caller that wants the text.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

class Sink {
public:
    // Without a stream the sink keeps the text (see text()).
    explicit Sink(FILE *stream = nullptr);
    ~Sink();                            // hands what is left to the stream
    Sink(const Sink &) = delete;
    Sink &operator=(const Sink &) = delete;

    void print(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void put(const char *text);         // nothing for an absent text
    void put(char ch);
    void write(const char *bytes, size_t length);

    // Hands the buffer to the stream (nothing for a sink without one).
    void flush();
    // The system's error code of the first write to the stream that failed, else 0. (The
    // stream's error flag is set too, but the code would be gone by the time it is closed.)
    int error() const { return writeError; }
    // Everything written to a sink without a stream; what is not yet flushed otherwise.
    std::string text() const { return std::string(buffer.data(), used); }
    void clear() { used = 0; }
    FILE *stream() const { return file; }

private:
    static constexpr size_t BLOCK = size_t(1) << 20;

    // Room for `more` bytes after the used ones: a sink with a stream flushes a full block first.
    char *room(size_t more);

    FILE             *file;
    std::vector<char> buffer;
    size_t            used = 0;
    int               writeError = 0;
};
