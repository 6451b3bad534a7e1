// The preview's decisions that need no program run: window selection, script parts, picture
// names, the compiler's words, the catalog header and the private-folder check.
#include "Preview.h"
#include "Session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The table sets names against numbers so that the order of the rules shows. The key "12" finds
// the window called "12" at index 3, although as a number it would lie past the four windows,
// while "4" reaches the same window by counting. "ABOUT" gives index 1 because the whole name has
// to match: "about box" is not a second candidate for it.
TEST(PreviewWindows, AKeyMeansANameACaseFreeNameOrANumber)
{
    const std::vector<std::string> names = { "Main", "About", "about box", "12" };
    const struct { const char *key; int window; } cases[] = {
        { "Main", 0 }, { "main", 0 }, { "ABOUT", 1 }, { "About", 1 }, { "2", 1 }, { "12", 3 },
        { "4", 3 }, { "5", -1 }, { "0", -1 }, { "", -1 }, { "about", 1 }, { "999999", -1 }, { "-1", -1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(preview::findWindow(names, c.key), c.window) << c.key;
    // Two names equal but for case: only the exact one is meant.
    EXPECT_EQ(preview::findWindow({ "Prefs", "PREFS" }, "prefs"), -1);
    // The exact spelling is tried before the search without regard to case, so a pair that is
    // ambiguous for "prefs" still has a clear answer here.
    EXPECT_EQ(preview::findWindow({ "Prefs", "PREFS" }, "PREFS"), 1);
    // The index counts from 0 and the text from 1, so index 1 reads as window 2.
    EXPECT_EQ(preview::caption(names, 1), "window 2 of 4: About");
    EXPECT_EQ(preview::caption({ "Only" }, 0), "");
}

TEST(PreviewScripts, WindowLinesSplitTheScriptKeepingLineNumbers)
{
    const std::vector<std::string> names = { "Main", "About" };
    const struct {
        const char *what, *script;
        std::vector<std::string> parts;
        // A row with an error expects empty parts as well, so a caller has to look at error before
        // taking empty parts to mean that the script has no "window" lines.
        const char *error;
    } cases[] = {
        { "no window lines", "click OK\nclose\n", {}, "" },
        { "a part for the second", "click OK\nwindow About\nclose\n", { "click OK\n\n\n", "\n\nclose\n" }, "" },
        { "by number and quoted", "window \"1\"\nprint\nwindow 2\nclose\n", { "\nprint\n\n\n", "\n\n\nclose\n" }, "" },
        { "unknown window", "click OK\nwindow Prefs\n", {}, "script line 2: no window \"Prefs\"; the windows are:\n  1  Main\n  2  About" },
        { "no name", "window\n", {}, "script line 1: window needs a window name or number" },
        { "a word that starts with window", "windows 2\n", {}, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const preview::ScriptParts split = preview::splitScript(c.script, names);
        EXPECT_EQ(split.parts, c.parts);
        EXPECT_EQ(split.error, c.error);
    }
}

TEST(PreviewFiles, PictureNamesAndCompilerWords)
{
    // Index 1 of 3 gives "-2", since the suffix counts from 1. A dot in a folder's name starts no
    // extension, so "dir.d/x" just gets "-3" at its end. A name that is only a dot and letters, as
    // ".png", has no extension either and becomes ".png-2".
    const struct { const char *file; size_t n, count; const char *name; } pictures[] = {
        { "x.png", 0, 3, "x.png" }, { "x.png", 1, 3, "x-2.png" }, { "dir.d/x", 2, 3, "dir.d/x-3" },
        { "/a/b.c/x.png", 1, 2, "/a/b.c/x-2.png" }, { "x.png", 1, 1, "x.png" }, { ".png", 1, 2, ".png-2" },
    };
    for (const auto &p : pictures)
        EXPECT_EQ(preview::pictureName(p.file, p.n, p.count), p.name) << p.file;
    // Quotes group and then disappear, and leading, trailing or repeated blanks make no empty
    // words. An empty command gives an empty list, which checkInputs refuses before it uses the
    // first word.
    const struct { const char *cc; std::vector<std::string> words; } compilers[] = {
        { "cc", { "cc" } }, { "gcc -O0", { "gcc", "-O0" } }, { "  ccache\tgcc  -m32 ", { "ccache", "gcc", "-m32" } },
        { "\"/opt/my cc/gcc\" -g", { "/opt/my cc/gcc", "-g" } }, { "", {} },
    };
    for (const auto &c : compilers)
        EXPECT_EQ(preview::compilerWords(c.cc), c.words) << c.cc;
}

TEST(PreviewFiles, CatalogHeaderEscapesEveryDefaultText)
{
    // The literal is cut between the two question marks because a compiler that knows trigraphs
    // would read them with the "=" as one character. The header written from this text has the
    // same problem, hence the escaped second mark expected below.
    const std::string header = preview::catalogHeader(
        "; a comment\nMSG_A (//80)\nsay \"hi\" \\ ?" "?=\nMSG_B (//)\nline\rend\nMSG_A (//)\nagain\n", "XLOCALE_H");
    // The numbers follow the order of first appearance, not the 80 in the description. With #endif
    // right after MSG_B, the repeated MSG_A cannot have been given a third number.
    EXPECT_NE(header.find("#define MSG_A 0\n#define MSG_B 1\n#endif"), std::string::npos) << header;
    EXPECT_NE(header.find("#define MSG_A_STR \"say \\\"hi\\\" \\\\ ?\\?=\"\n"), std::string::npos) << header;
    // An octal escape ends after three digits. A hexadecimal one would run on into the "e" of
    // "end", which is a hex digit too.
    EXPECT_NE(header.find("#define MSG_B_STR \"line\\015end\"\n"), std::string::npos) << header;
    EXPECT_EQ(header.find("again"), std::string::npos) << "a repeated message keeps its first text";
}

// Paths a helper names are files directly in the private folder, after resolving them.
TEST(PreviewFiles, OnlyAFileDirectlyInTheFolderIsInIt)
{
    // mkdtemp writes the chosen name over the X letters, so this has to be an array that can be
    // changed, and it holds the folder's real name afterwards.
    char pattern[] = "/tmp/preview-core-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path base = pattern, work = base / "work";
    fs::create_directories(work / "sub");
    std::ofstream(base / "outside.c") << "x";
    std::ofstream(work / "plain.c") << "x";
    fs::create_symlink(base / "outside.c", work / "out.c");
    fs::create_symlink(work / "plain.c", work / "in.c");
    // The target does not exist, but writing through this link would create it outside work, so a
    // missing target must not count as a new file.
    fs::create_symlink(base / "missing.c", work / "dangling.c");
    // By its text work/up/outside.c lies below work, yet the link leads back to base. Comparing
    // the beginnings of the paths would accept it.
    fs::create_symlink(base, work / "up");
    // new.c is accepted without existing, because output paths are checked before anything is
    // written to them.
    const struct { std::string path; bool inside; } cases[] = {
        { (work / "plain.c").string(), true },
        { (work / "new.c").string(), true },
        { (work / "in.c").string(), true },
        { (work / "out.c").string(), false },
        { (work / "dangling.c").string(), false },
        { (work / "up/outside.c").string(), false },
        { (work / "sub/x.c").string(), false },
        { (work / "../outside.c").string(), false },
        { (work / "..").string(), false },
        { (work / ".").string(), false },
        { work.string(), false },
        { (work / "").string(), false },
        { "/etc/passwd", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(preview::fileInFolder(work.string(), c.path), c.inside) << c.path;
    // The folder given through a link is the same folder.
    fs::create_symlink(work, base / "alias");
    EXPECT_TRUE(preview::fileInFolder((base / "alias").string(), (work / "plain.c").string()));
    fs::remove_all(base);
}

// The window's name is read as the generator reads it: "=", a blank or "|" after the item's
// name, and only from the project group.
TEST(PreviewWindows, TheNameIsTheProjectGroupsProjectName)
{
    char pattern[] = "/tmp/preview-name-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    const struct { const char *description, *name; } cases[] = {
        { "[ProjectDataTags]\nProjectName = Main\n", "Main" },
        { "[ProjectDataTags]\nProjectName|About box\n", "About box" },
        { "[ProjectDataTags]\nProjectName Prefs\r\n", "Prefs" },
        { "[ProjectDataTags]\nProjectAuthor = x\nProjectName = Late\n[WindowDataTags]\nProjectName = Other\n", "Late" },
        { "[WindowDataTags]\nWindowTitle = No project\n", "" },
        { "", "" },
    };
    for (const auto &c : cases) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before projectName opens the file. Binary mode leaves the "\r\n" of the third case
        // as it stands.
        std::ofstream(folder / "d.ini", std::ios::binary | std::ios::trunc) << c.description;
        EXPECT_EQ(preview::projectName((folder / "d.ini").string()), c.name) << c.description;
    }
    // A file that cannot be read gives the same empty name as one without a ProjectName.
    EXPECT_EQ(preview::projectName((folder / "missing.ini").string()), "");
    // A folder deeper than the store's line holds.
    fs::path deep = folder;
    // Twelve names of 60 characters with their separators add 732 characters to the path.
    for (int i = 0; i < 12; i++)
        deep /= std::string(60, 'd');
    fs::create_directories(deep);
    std::ofstream(deep / "d.ini") << "[ProjectDataTags]\nProjectName = Deep\n";
    EXPECT_EQ(preview::projectName((deep / "d.ini").string()), "Deep");
    fs::remove_all(folder);
}

TEST(PreviewCommandLine, OptionsAndWrongUse)
{
    using Line = preview::CommandLine;
    const struct {
        std::vector<std::string> args;
        const char *cc;
        Line::Action action;
        // Compared as the beginning of the real message, so the usage text after it need not be
        // repeated here. An empty string fits whatever the message is, so those rows check the
        // action alone.
        const char *error;
    } cases[] = {
        { { "a.gui" }, nullptr, Line::RUN, "" },
        { { "a.gui", "--help", "--bogus" }, nullptr, Line::HELP, "" },
        { { "--version" }, nullptr, Line::VERSION, "" },
        { {}, nullptr, Line::WRONG, "" },
        { { "a.gui", "--png" }, nullptr, Line::WRONG, "--png needs a value\n\nUsage: formloom-preview" },
        { { "a.gui", "--bogus" }, nullptr, Line::WRONG, "unknown option --bogus\n\nUsage: formloom-preview" },
        { { "a.gui", "b.gui" }, nullptr, Line::WRONG, "one description at a time (a.gui, b.gui)" },
        { { "a.gui", "--timeout", "-1" }, nullptr, Line::WRONG, "--timeout needs a number of seconds, not \"-1\"" },
        { { "a.gui", "--timeout", "nan" }, nullptr, Line::WRONG, "--timeout needs a number of seconds, not \"nan\"" },
        { { "a.gui", "--timeout", "" }, nullptr, Line::WRONG, "--timeout needs a number of seconds, not \"\"" },
        { { "-" }, nullptr, Line::RUN, "" },
    };
    for (const auto &c : cases) {
        const Line line = preview::parseCommandLine(c.args, c.cc);
        std::string shown;
        for (const std::string &a : c.args)
            shown += a + " ";
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.error.substr(0, std::string(c.error).size()), c.error) << shown;
    }
    // Options stand on both sides of the input to show that its place does not matter. The last
    // argument plays the part of $CC, and --cc has to win over it.
    const Line line = preview::parseCommandLine({ "--cc", "gcc -O0", "x.ini", "--window", "2", "--keep", "k", "--png",
                                                  "p.png", "--script", "s.txt", "--trace", "--timeout", "1.5",
                                                  "--no-cache" }, "clang");
    ASSERT_EQ(line.action, Line::RUN);
    const preview::Options &o = line.options;
    EXPECT_EQ(o.input, "x.ini");
    EXPECT_EQ(o.compiler, "gcc -O0");
    EXPECT_TRUE(o.oneWindow);
    EXPECT_EQ(o.window, "2");
    EXPECT_EQ(o.keep, "k");
    EXPECT_EQ(o.png, "p.png");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_TRUE(o.trace);
    EXPECT_TRUE(o.noCache);
    // 1.5 has an exact binary form, so a plain comparison is enough.
    EXPECT_EQ(o.timeout, 1.5);
    EXPECT_EQ(preview::parseCommandLine({ "x.ini" }, "clang").options.compiler, "clang");
    // An empty $CC counts as unset and leaves the default.
    EXPECT_EQ(preview::parseCommandLine({ "x.ini" }, "").options.compiler, "cc");
    EXPECT_EQ(preview::parseCommandLine({ "x.ini" }, nullptr).options.timeout, 600);
}

} // namespace
