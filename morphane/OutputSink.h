// Sink: where the generator's emitters write. The text collects in one large buffer that goes to
// the stream in big blocks, with no lock and no system call per fragment; a sink without a
// stream keeps everything written, for a caller that wants the text.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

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
    // Everything written to a sink without a stream (since the last clear()).
    std::string text();
    void clear();

    // Whether the last text the template processor placed ends in a backslash (only it sets
    // this): before the template's line end that backslash would splice the next line onto
    // this one, and in a comment or a #define the next line of code would vanish into it.
    bool endsInBackslash = false;

private:
    static constexpr size_t BLOCK = size_t(1) << 20;

    // The formatting side: a stdio stream of our own over `buffer` whose writes come to take().
    static ssize_t take(void *sink, const char *bytes, size_t length);

    FILE                   *file;
    std::unique_ptr<char[]> buffer;
    FILE                   *front = nullptr;
    std::string             kept;       // a sink without a stream
    int                     writeError = 0;
};
