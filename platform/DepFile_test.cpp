#include "DepFile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DepFile, EscapesWhatMakeWouldReadOtherwise)
{
    struct Case {
        const char *name;
        bool target;
        const char *escaped;
    } cases[] = {
        { "out/dialog.c", true, "out/dialog.c" },
        { "my gui.gui", false, "my\\ gui.gui" },
        { "tab\there", false, "tab\\\there" },
        { "cost$1.ini", false, "cost$$1.ini" },
        { "no#1.c", true, "no\\#1.c" },
        { "Work:x.c", true, "Work\\:x.c" },
        { "100%.c", true, "100\\%.c" },             // a % would make the rule a pattern rule
        { "100%.gui", false, "100%.gui" },          // ... but is literal among prerequisites
        { "a\\b", false, "a\\b" },                  // a lone backslash stays
        { "a\\ b", false, "a\\\\\\ b" },            // one before a blank is doubled
        { "a\\\\#b", false, "a\\\\\\\\\\#b" },
        { "CC=cc.c", true, "CC$(subst ,,=)cc.c" },  // a bare "=" makes an assignment of the line
        { "a*b?[c].c", false, "a\\*b\\?\\[c].c" },  // ... a glob matches other files
        { "a|b.c", false, "a\\|b.c" },                // ... "|" starts order-only prerequisites
    };
    for (const Case &c : cases) {
        std::string escaped;
        ASSERT_TRUE(EscapeMakeName(c.name, c.target, &escaped)) << c.name;
        EXPECT_EQ(escaped, c.escaped) << c.name;
    }
    for (const char *bad : { "", "line\nend", "cr\rname", "ends\\", "a;touch x.c", "~root/a.c",
                             "./~x.c", "lib(member)" }) {
        std::string escaped = "untouched";
        EXPECT_FALSE(EscapeMakeName(bad, false, &escaped)) << bad;
        EXPECT_EQ(escaped, "untouched");
    }
}

TEST(DepFile, FormatsOneRuleLikeACompiler)
{
    std::string text, bad;
    ASSERT_TRUE(FormatDepFile({ "demo.c", "demo.smake" }, { "demo.ini", "t/GenC.template" }, &text, &bad));
    EXPECT_EQ(text, "demo.c demo.smake: demo.ini \\\n  t/GenC.template\n");
    EXPECT_FALSE(FormatDepFile({ "demo.c" }, { "new\nline" }, &text, &bad));
    EXPECT_EQ(bad, "new\nline");
}

TEST(DepFile, AFailureLeavesTheOldFileAndNoTemporaryFile)
{
    const fs::path dir = fs::path(testing::TempDir()) / "depfile-fail";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "demo.d").string();
    std::ofstream(path) << "old\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(WriteDepFile(path, { "demo.c" }, { "bad\nname.ini" }), EINVAL);
    EXPECT_EQ(WriteDepFile((dir / "missing/demo.d").string(), { "demo.c" }, { "demo.ini" }), ENOENT);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Could NOT write the dependency file " + path), std::string::npos) << err;
    EXPECT_EQ(readFile(path), "old\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

std::string runMake(const fs::path &dir, const std::vector<std::string> &goals)
{
    // Names hold no single quote, so quoting each goal for the shell keeps it literal.
    std::string command = "cd '" + dir.string() + "' && make -s -f Makefile";
    for (const std::string &goal : goals)
        command += " '" + goal + "'";
    command += " > make.log 2>&1";
    const int status = std::system(command.c_str());
    std::string log = readFile(dir / "make.log");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        log += "(make failed)\n";
    return log;
}

// Names make finds hard, written by WriteDepFile and read back by GNU make itself: make must
// take each target and prerequisite to be the very file on disk.
TEST(DepFile, MakeReadsAwkwardNamesBack)
{
    const fs::path dir = fs::path(testing::TempDir()) / "depfile-make";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The first target starts like an export directive; a goal holding "=" would be a variable
    // assignment on make's command line, so the one with "=" is a prerequisite.
    const std::vector<std::string> targets = { "export 0.c", "out 1.c", "out$2.c", "out#3.c",
                                               "out:4.c", "out%5.c", "back\\slash 6.c",
                                               "out*7?[8]|.c" };
    const std::vector<std::string> prerequisites = { "my gui.gui", "c$d #e.ini", "x:y%z.template",
                                                     "CC=touch x.ini", "tab\tb\\ c.ini" };
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const std::string &name : prerequisites) {
        std::ofstream(dir / name) << "x";
        fs::last_write_time(dir / name, old);
    }
    for (const std::string &name : targets) {
        std::ofstream(dir / name) << "x";
        fs::last_write_time(dir / name, old + std::chrono::minutes(30));
    }

    ASSERT_EQ(WriteDepFile((dir / "deps.d").string(), targets, prerequisites), 0);
    // The rule gets a recipe that names the target make is remaking.
    std::ofstream(dir / "Makefile") << "include rule.mk\n";
    std::ofstream(dir / "rule.mk") << readFile(dir / "deps.d") << "\t$(info remake [$@])@:\n";

    EXPECT_EQ(runMake(dir, targets), "");    // everything up to date: nothing to remake

    fs::last_write_time(dir / prerequisites.back(), old + std::chrono::minutes(45));
    std::string expected;
    for (const std::string &target : targets)
        expected += "remake [" + target + "]\n";
    EXPECT_EQ(runMake(dir, targets), expected);

    fs::remove(dir / prerequisites[1]);
    EXPECT_NE(runMake(dir, { targets[0] }).find("No rule to make target 'c$d #e.ini'"),
              std::string::npos);
    fs::remove_all(dir);
}

// Names that would turn the rule into something else: an assignment to CC (which a build's
// recipes then run), a target-specific variable, a directive. Make must leave CC alone.
TEST(DepFile, NoNameChangesWhatMakeRuns)
{
    const fs::path dir = fs::path(testing::TempDir()) / "depfile-assign";
    const struct { std::vector<std::string> targets, prerequisites; } cases[] = {
        { { "CC=echo a.c", "b.c" }, { "p.ini" } },
        { { "b.c" }, { "p.ini", "CC=echo b.ini" } },
        { { "override CC=echo a.c", "b.c" }, { "p.ini" } },
        { { "export CC=echo a.c", "b.c" }, { "p.ini" } },
    };
    for (const auto &c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const std::string &name : c.prerequisites)
            std::ofstream(dir / name) << "x";
        ASSERT_EQ(WriteDepFile((dir / "deps.d").string(), c.targets, c.prerequisites), 0);
        std::ofstream(dir / "Makefile") << "show: ; @echo $(origin CC)\n"
                                           "%.c: ; @echo $@ $(CC)\n"
                                           "-include deps.d\n";
        EXPECT_EQ(runMake(dir, { "show", "b.c" }), "default\nb.c cc\n") << c.targets[0];
    }
    fs::remove_all(dir);
}

} // namespace
