// The output sink: texts in order through its buffer, whatever their sizes, and a failed write
// kept as an error code.
#include "OutputSink.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Fragments of every kind and size, the longest well past the sink's block, so that a stream
// sink flushes in the middle of fragments; the expected text is built beside them.
std::string writeFragments(Sink &out)
{
    std::string expected;
    const std::string longText((1u << 20) + 17, 'L');
    for (int i = 0; i < 3000; i++) {
        out.print("#define ID_%d \t%d\n", i, i * 3);
        expected += "#define ID_" + std::to_string(i) + " \t" + std::to_string(i * 3) + "\n";
        out.put('x');
        out.put("yz");
        out.write("w\0v", 3);
        expected += std::string("xyzw\0v", 6);
        if (i % 1000 == 0) {
            out.print("[%s]", longText.c_str());
            expected += "[" + longText + "]";
        }
    }
    out.put(static_cast<const char *>(nullptr));
    return expected;
}

TEST(Sink, KeepsEveryTextInOrderInMemoryAndThroughAStream)
{
    Sink memory;
    const std::string expected = writeFragments(memory);
    EXPECT_TRUE(memory.text() == expected);

    char  *bytes  = nullptr;
    size_t length = 0;
    FILE  *stream = open_memstream(&bytes, &length);
    ASSERT_NE(stream, nullptr);
    {
        Sink out(stream);
        EXPECT_TRUE(writeFragments(out) == expected);
    }   // the rest goes to the stream when the sink ends
    fclose(stream);
    EXPECT_TRUE(std::string(bytes, length) == expected);
    std::free(bytes);
}

TEST(Sink, RemembersTheFirstFailedWrite)
{
    FILE *readOnly = std::fopen("/dev/null", "r");
    ASSERT_NE(readOnly, nullptr);
    {
        Sink out(readOnly);
        out.print("%s", "text");
        EXPECT_EQ(out.error(), 0);      // nothing written yet
        out.flush();
        EXPECT_EQ(out.error(), EBADF);
    }
    std::fclose(readOnly);
}

} // namespace
