/*
 * Writes small ".info" files, loads them with FindTools and checks the entries and the values that
 * the getters take from them. Files go into a temporary directory made for each test, except for
 * the FindIcon test, which needs one in the program's own directory. The arrays returned stay
 * usable after further loads, so a test can read one icon several times. Library faults are set
 * last in a test, because every later lookup would fail too.
 */
#include "CorvaneLibs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "Dos.h"

namespace {

class ToolTypes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearLibraryFaults();
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/corvane-tools-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        ClearLibraryFaults();
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    void write(const std::string &name, const std::string &bytes)
    {
        // Binary mode keeps carriage returns and NUL bytes exactly as the test gives them.
        FILE *f = fopen((dir + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    static int count(char **tools)
    {
        int n = 0;
        while (tools[n])
            n++;
        return n;
    }
    std::string dir;
};

// The last line has no newline, so it is kept only because the loader also stores a pending line
// at end of file. Together the lines make 17 entries, and the CRLF one must lose its carriage
// return.
const char kIcon[] =
    "SAVEPATH=RAM:\n"
    "FLAG=YES\n"
    "LOWER=yes\n"
    "ON=ON\n"
    "T=TRUE\n"
    "O=OK\n"
    "OK2=OKAY\n"
    "ONE=1\n"
    "NUM=12abc\n"
    "ALPHA=abc\n"
    "NEG=  -42\n"
    "BIG=4294967297\n"
    "EMPTY\n"
    "(OFF=1)\n"
    "CRLF=x\r\n"
    "EQ=a=b\n"
    "Mixed=Case";

TEST_F(ToolTypes, ReadsTheIconFileInOrder)
{
    write("prog.info", kIcon);
    char **tools = FindTools(nullptr, "prog", dir.c_str());
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(count(tools), 17);
    EXPECT_STREQ(tools[0], "SAVEPATH=RAM:");
    EXPECT_STREQ(tools[14], "CRLF=x");
    EXPECT_STREQ(tools[16], "Mixed=Case");
    EXPECT_EQ(OpenLibrariesNow(), 0);

    // a drawer with its separator, and a name that does not depend on the drawer
    EXPECT_NE(FindTools(nullptr, "prog", (dir + "/").c_str()), nullptr);
    EXPECT_NE(FindTools(nullptr, (dir + "/prog").c_str(), "/nonexistent"), nullptr);
    EXPECT_EQ(FindTools(nullptr, "missing", dir.c_str()), nullptr);
    EXPECT_EQ(FindTools(nullptr, "prog", nullptr), nullptr);
    SetLibraryFault("icon.library", LIBRARY_FAILS);
    EXPECT_EQ(FindTools(nullptr, "prog", dir.c_str()), nullptr);
}

TEST_F(ToolTypes, Getters)
{
    write("prog.info", kIcon);
    char **tools = FindTools(nullptr, "prog", dir.c_str());
    ASSERT_NE(tools, nullptr);
    char fallback[] = "default";

    struct Str { const char *name; const char *value; } strs[] = {
        { "SAVEPATH", "RAM:" }, { "savepath", "RAM:" }, { "EMPTY", "" }, { "EQ", "a=b" },
        { "MIXED", "Case" },    { "CRLF", "x" },
    };
    for (const Str &s : strs)
        EXPECT_STREQ(GetToolStr(tools, s.name, fallback), s.value) << s.name;
    // A name must match up to the "=" or the end of the entry. "SAVE" stops before the P of
    // SAVEPATH, "SAVEPATHX" is too long, "OFF" meets the bracket in "(OFF=1)", and "" fits no
    // entry here. Comparing pointers proves that the default itself is returned.
    for (const char *absent : { "SAVE", "SAVEPATHX", "OFF", "", "RAM:" })
        EXPECT_EQ(GetToolStr(tools, absent, fallback), fallback) << absent;
    EXPECT_EQ(GetToolStr(nullptr, "SAVEPATH", fallback), fallback);

    struct Flag { const char *name; int value; } flags[] = {
        { "FLAG", 1 }, { "T", 1 }, { "O", 1 }, { "OK2", 1 }, { "ONE", 1 },
        { "LOWER", 0 }, { "ON", 0 }, { "EMPTY", 0 }, { "NUM", 0 },
    };
    // The default of 7 differs from both results, so a flag that was not found cannot pass as 0 or
    // 1.
    for (const Flag &f : flags)
        EXPECT_EQ(GetToolBoolean(tools, f.name, 7), f.value) << f.name;
    EXPECT_EQ(GetToolBoolean(tools, "ABSENT", 7), 7);
    EXPECT_EQ(GetToolBoolean(tools, "ABSENT", 65537), 1);       // a 16-bit value
    EXPECT_EQ(GetToolBoolean(tools, "ABSENT", -1), -1);

    // BIG is 2 to the 32nd plus 1, of which the low 32 bits leave 1.
    struct Int { const char *name; int value; } ints[] = {
        { "NUM", 12 }, { "ALPHA", 0 }, { "NEG", -42 }, { "ONE", 1 }, { "EMPTY", 0 }, { "BIG", 1 },
    };
    for (const Int &i : ints)
        EXPECT_EQ(GetToolInt(tools, i.name, 99), i.value) << i.name;
    EXPECT_EQ(GetToolInt(tools, "ABSENT", 99), 99);
    EXPECT_EQ(OpenLibrariesNow(), 0);

    // When the library cannot be opened the getters give null or 0, not the caller's default, even
    // though the entry exists.
    SetLibraryFault("icon.library", INTERFACE_FAILS);
    EXPECT_EQ(GetToolStr(tools, "SAVEPATH", fallback), nullptr);
    EXPECT_EQ(GetToolInt(tools, "NUM", 99), 0);
    EXPECT_EQ(GetToolBoolean(tools, "FLAG", 1), 0);
}

TEST_F(ToolTypes, SurvivesAnyBytes)
{
    std::string bytes = "A=1\n";
    bytes += std::string(5000, 'x') + "\n";
    // The explicit length of 10 keeps the bytes after the NUL. The loader drops them up to the
    // newline, leaving "NUL=ab".
    bytes += std::string("NUL=ab\0cd\n", 10);
    // All byte values except NUL and newline make one line of 254 characters. The two newlines
    // that follow end it and add an empty entry, and the final unfinished line brings the count to
    // 6.
    for (int c = 1; c < 256; c++)
        if (c != '\n')
            bytes += static_cast<char>(c);
    bytes += "\n\n\xFF\xFE=\x80";
    write("odd.info", bytes);
    char **tools = FindTools(nullptr, "odd", dir.c_str());
    ASSERT_NE(tools, nullptr);
    ASSERT_EQ(count(tools), 6);
    EXPECT_EQ(std::string(tools[1]), std::string(1023, 'x'));
    EXPECT_STREQ(tools[2], "NUL=ab");
    EXPECT_EQ(std::string(tools[3]).size(), 254u);
    EXPECT_STREQ(tools[4], "");
    EXPECT_STREQ(GetToolStr(tools, "\xFF\xFE", nullptr), "\x80");
    EXPECT_STREQ(GetToolStr(tools, "A", nullptr), "1");

    std::string many;
    for (int i = 0; i < 5000; i++)
        many += "L=" + std::to_string(i) + "\n";
    write("many.info", many);
    tools = FindTools(nullptr, "many", dir.c_str());
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(count(tools), 4096);

    write("empty.info", "");
    tools = FindTools(nullptr, "empty", dir.c_str());
    // An empty file still gives an array, holding only the null end mark, whereas a missing file
    // gives null.
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools[0], nullptr);
}

long seenCount;
long countTools(char **tools)
{
    seenCount = 0;
    while (tools && tools[seenCount])
        seenCount++;
    // Keeps the outcomes apart: null tools give 1, an empty icon 100 and two entries 102.
    return tools ? 100 + seenCount : 1;
}

TEST_F(ToolTypes, FindIconReadsFromTheProgramDirectory)
{
    // FindIcon takes no drawer and looks beside the program, so the file is created there and
    // unlinked at the end.
    std::string path = ProgramDir() + "/corvane-findicon-test.info";
    FILE *f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("A=1\nB=2\n", f);
    fclose(f);
    EXPECT_EQ(FindIcon(countTools, nullptr, "corvane-findicon-test"), 102);
    EXPECT_EQ(FindIcon(countTools, nullptr, "corvane-no-such-icon"), 1);
    unlink(path.c_str());
}

} // namespace
