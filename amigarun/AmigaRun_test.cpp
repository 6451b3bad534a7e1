/*
 * Checks the parts of the runner that need no emulator: parsing the helper's picture file,
 * numbering picture files, choosing a program's Amiga name and building the boot script. Each test
 * passes literal input straight to one function and compares what comes back, so the tests share
 * no state and can run in any order. The picture tests build their input from a header line plus
 * filler bytes.
 */
#include "AmigaRun.h"

#include <gtest/gtest.h>

#include <string>

using namespace amigarun;

namespace {

// The header is taken as it stands and the counts are separate arguments, so a case can make the
// data disagree with its header. The default pen 1 is valid from two colours up.
std::string picture(const std::string &line, size_t colours, size_t pixels, char pen = 1)
{
    return line + std::string(colours * 3, '\x40') + std::string(pixels, pen);
}

} // namespace

TEST(ReadPicture, TakesTheHelpersFile)
{
    Picture p;
    std::string error;
    // 4 colours give 12 palette bytes and 3 x 2 gives 6 pens; pen 3 is the highest that 4 colours
    // allow.
    ASSERT_TRUE(ReadPicture(picture("WINSHOT 40 30 3 2 4 1 1\n", 4, 6, 3), p, error)) << error;
    EXPECT_EQ(40, p.left);
    EXPECT_EQ(30, p.top);
    EXPECT_EQ(3, p.width);
    EXPECT_EQ(2, p.height);
    EXPECT_EQ(12u, p.palette.size());
    EXPECT_EQ(std::vector<uint8_t>(6, 3), p.pens);
    EXPECT_TRUE(p.closable);
    // Reuses p, so both flags must be overwritten, and a window may start left of the screen's
    // edge.
    ASSERT_TRUE(ReadPicture(picture("WINSHOT -5 0 1 1 2 0 0\n", 2, 1), p, error)) << error;
    EXPECT_FALSE(p.closable);
    EXPECT_FALSE(p.gadtools);
    EXPECT_EQ(-5, p.left);
}

// The file comes from the emulated machine: any damage is a message, never a bad read.
TEST(ReadPicture, RefusesDamagedFiles)
{
    // Each entry should break one rule: "one colour" uses pen 0 so that its pens stay in range.
    // 4294967297 is 2^32 + 1, which cut to 32 bits would be width 1 and match the single pixel.
    const struct { const char *name; std::string bytes; } cases[] = {
        { "empty", "" },
        { "no line end", "WINSHOT 0 0 1 1 2 1 1" },
        { "other tag", picture("WINSHOX 0 0 1 1 2 1 1\n", 2, 1) },
        { "missing number", picture("WINSHOT 0 0 1 1 2\n", 2, 1) },
        { "extra word", picture("WINSHOT 0 0 1 1 2 1 1 9\n", 2, 1) },
        { "not a number", picture("WINSHOT 0 0 x 1 2 1 1\n", 2, 1) },
        { "zero width", picture("WINSHOT 0 0 0 1 2 1 1\n", 2, 0) },
        { "huge window", picture("WINSHOT 0 0 100000 100000 2 1 1\n", 2, 0) },
        { "one colour", picture("WINSHOT 0 0 1 1 1 1 1\n", 1, 1, 0) },
        { "too many colours", picture("WINSHOT 0 0 1 1 512 1 1\n", 512, 1) },
        { "closable not 0 or 1", picture("WINSHOT 0 0 1 1 2 2 1\n", 2, 1) },
        { "gadtools not 0 or 1", picture("WINSHOT 0 0 1 1 2 1 -1\n", 2, 1) },
        { "short pixels", picture("WINSHOT 0 0 2 2 2 1 1\n", 2, 3) },
        { "long pixels", picture("WINSHOT 0 0 2 2 2 1 1\n", 2, 5) },
        { "pen beyond palette", picture("WINSHOT 0 0 2 2 2 0 1\n", 2, 4, 2) },
        { "overflowing size", picture("WINSHOT 0 0 4294967297 1 2 1 1\n", 2, 1) },
    };
    for (const auto &c : cases) {
        Picture p;
        std::string error;
        EXPECT_FALSE(ReadPicture(c.bytes, p, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(NumberedPicture, NamesAsThePreviewDoes)
{
    EXPECT_EQ("out/shot.png", NumberedPicture("out/shot.png", 0));
    EXPECT_EQ("out/shot-2.png", NumberedPicture("out/shot.png", 1));
    EXPECT_EQ("shot-3", NumberedPicture("shot", 2));
    // The dot in the folder's name must not be taken for the extension.
    EXPECT_EQ("a.b/shot-2.png", NumberedPicture("a.b/shot.png", 1));
}

// Nothing of a file's name reaches the boot script but a plain name.
TEST(AmigaName, KeepsPlainNamesOnly)
{
    EXPECT_EQ("Dialog", AmigaName("/x/y/Dialog"));
    EXPECT_EQ("my_win-2.exe", AmigaName("my_win-2.exe"));
    // The long name has 31 characters, one over the limit.
    for (const char *odd : { "a b", "a\"b", "a\nEcho x", "a;b", "x:y", ".hidden", "a*", "\xc3\xa9t\xc3\xa9",
                             "a123456789012345678901234567890", "" })
        EXPECT_EQ("Program", AmigaName(odd)) << odd;
}

TEST(StartupSequence, RunsEachProgramAfterItsHelperIsReady)
{
    std::string s = StartupSequence({ "One", "Two" });
    size_t ready = s.find("If NOT EXISTS Work:o/2.ready");
    size_t run = s.find("Work:r2/Two\n");
    size_t rc = s.find("Echo \"$RC\" >Work:o/2.rc");
    ASSERT_NE(std::string::npos, ready);
    ASSERT_NE(std::string::npos, run);
    ASSERT_NE(std::string::npos, rc);
    // A missing text gives npos, the largest size_t, so a search on the left also fails when
    // nothing is found.
    EXPECT_LT(s.find("Run >NIL: Work:w/winshot Work:o/2.pic Work:o/2.stop Work:o/2.ready"), ready);
    EXPECT_LT(ready, run);
    EXPECT_LT(run, rc);
    EXPECT_LT(s.find("Work:r1/One\n"), s.find("Run >NIL: Work:w/winshot Work:o/2.pic"));
    // A return code above the default failure level must not end the script.
    EXPECT_EQ(0u, s.find("Failat 2147483647\n"));
    EXPECT_NE(std::string::npos, s.rfind("Echo \"\" >Work:o/done\n"));
}
