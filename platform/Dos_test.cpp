/*
 * Tests the path mapping, file opening and command running of the Dos layer, and the allocation
 * and list calls of Exec.h. The DosTest cases work on real files: each gets a fresh folder under
 * /tmp, and the environment variables point RAM: and Dravik: into it. Expected paths are therefore
 * built from that folder at run time. The tests change the environment and errno of the whole
 * process, so they can't share one process in parallel.
 */
#include "Dos.h"
#include "Exec.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Neither "ram" nor "dravik" exists after SetUp: RamDir makes the first on demand, and a test that
// needs the second creates it.
class DosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
        // X's.
        char pattern[] = "/tmp/formloom-dos-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        setenv("FORMLOOM_RAM", (dir + "/ram").c_str(), 1);
        setenv("FORMLOOM_DRAVIK", (dir + "/dravik").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("FORMLOOM_DRAVIK");
        std::string command = "rm -rf '" + dir + "'";
        (void)std::system(command.c_str());
    }
    std::string dir;
};

// Only names are compared, so none of the files has to exist.
TEST_F(DosTest, VolumesAndAssignsMapToTheirDirectories)
{
    const struct { const char *amiga; std::string host; } cases[] = {
        {"RAM:TempScan.ini", dir + "/ram/TempScan.ini"},
        {"ram:x/y.ini", dir + "/ram/x/y.ini"},
        {"RAM:", dir + "/ram"},
        {"Dravik:Formloom/GenC.template", dir + "/dravik/Formloom/GenC.template"},
        {"C:Ed", dir + "/dravik/C/Ed"},
        {"Work:Src/MyProg.c", "Work:Src/MyProg.c"},     // other volumes are host paths
        {"dir/a:b.ini", "dir/a:b.ini"},                 // a '/' before the ':' names no volume
        {"plain.ini", "plain.ini"},
        {"/abs/path.ini", "/abs/path.ini"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HostPath(c.amiga), c.host) << c.amiga;
    EXPECT_EQ(HostPath(nullptr), "");
}

// The steps build on each other: each one changes the folder or the variables that the one before
// left, so their order matters.
TEST_F(DosTest, RamIsPrivateToTheUser)
{
    ASSERT_EQ(RamDir(), dir + "/ram");
    struct stat st;
    ASSERT_EQ(stat((dir + "/ram").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A folder the user names is used as it is: its mode is never changed.
    const std::string shared = dir + "/shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    // chmod and not the mode of mkdir, since the umask would take bits away from the latter.
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    setenv("FORMLOOM_RAM", shared.c_str(), 1);
    EXPECT_EQ(RamDir(), shared);
    ASSERT_EQ(stat(shared.c_str(), &st), 0);
    // The mask 07777 includes the sticky bit, so losing the leading 1 of 01777 would be noticed
    // too.
    EXPECT_EQ(st.st_mode & 07777, 01777u);

    // The default is a folder in XDG_RUNTIME_DIR, made private; one that is open to others,
    // or a link in its place, is refused with one message that names it and the fix.
    unsetenv("FORMLOOM_RAM");
    const std::string runtime = dir + "/run";
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    EXPECT_EQ(RamDir(), runtime + "/formloom");
    ASSERT_EQ(stat((runtime + "/formloom").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ASSERT_EQ(chmod((runtime + "/formloom").c_str(), 0777), 0);
    // RamDir is refused twice here, once directly and once through DosOpen, yet the text is
    // expected once. The flag behind it lasts for the process, so this must be the first refusal
    // in the run.
    testing::internal::CaptureStderr();
    EXPECT_EQ(RamDir(), "");
    EXPECT_EQ(DosOpen("RAM:x", "w"), nullptr);
    // RamDir's code has to come through HostPath and DosOpen unchanged, not turned into ENOENT.
    EXPECT_EQ(errno, EACCES);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, "RAM: folder " + runtime + "/formloom is not private (it must be a folder of yours that "
                    "no one else may write into); remove it, or set FORMLOOM_RAM to a private folder.\n");
    // A refused folder is left as it was, not quietly repaired.
    ASSERT_EQ(stat((runtime + "/formloom").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0777u);

    ASSERT_EQ(rmdir((runtime + "/formloom").c_str()), 0);
    // The target is itself a private folder of this user with mode 0700, so only a check of the
    // link itself can refuse it.
    ASSERT_EQ(symlink((dir + "/ram").c_str(), (runtime + "/formloom").c_str()), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RamDir(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");     // told once already

    // Only root can give a folder away with chown. The mode is 0700, so the owner is the one thing
    // left to refuse.
    if (getuid() == 0) {
        // Root's default folder owned by someone else.
        ASSERT_EQ(unlink((runtime + "/formloom").c_str()), 0);
        ASSERT_EQ(mkdir((runtime + "/formloom").c_str(), 0700), 0);
        ASSERT_EQ(chown((runtime + "/formloom").c_str(), 12345, 12345), 0);
        EXPECT_EQ(RamDir(), "");
    }
    // Puts back what SetUp had chosen.
    unsetenv("XDG_RUNTIME_DIR");
    setenv("FORMLOOM_RAM", (dir + "/ram").c_str(), 1);
}

TEST_F(DosTest, OpenFailuresGiveTheSystemErrorCode)
{
    // EACCES is a code that none of the calls below should give, so it would stand out if it
    // survived.
    errno = EACCES;     // a stale code must not leak into the answer
    EXPECT_EQ(DosOpen("", "r"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(DosOpen((dir + "/missing").c_str(), "r"), nullptr);
    EXPECT_EQ(IoErr(), ENOENT);
    // The system lets a folder be opened for reading, so this passes only through DosOpen's own
    // fstat check.
    EXPECT_EQ(DosOpen(dir.c_str(), "r"), nullptr);
    EXPECT_EQ(IoErr(), EISDIR);
    // The mode is rejected before the file is opened, so no "x" appears in the current folder.
    EXPECT_EQ(DosOpen("x", "q"), nullptr);
    EXPECT_EQ(IoErr(), EINVAL);
}

TEST_F(DosTest, FilesInRamAreNotOpenedThroughLinks)
{
    // Also creates the RAM: folder, which must exist before the link can be placed in it.
    FILE *made = DosOpen("RAM:TempScan.ini", "w");
    ASSERT_NE(made, nullptr);
    fputs("seven lines", made);
    fclose(made);

    const std::string victim = dir + "/victim";
    ASSERT_EQ(symlink(victim.c_str(), (dir + "/ram/link.ini").c_str()), 0);
    EXPECT_EQ(DosOpen("RAM:link.ini", "w"), nullptr);
    EXPECT_EQ(IoErr(), ELOOP);
    // The link's target did not exist, and "w" would have created it through the link. Its absence
    // shows that the open was refused before it had any effect.
    EXPECT_NE(access(victim.c_str(), F_OK), 0);
}

// One file goes through the modes in turn: "w" writes abc, "a" adds def, "r+" reads abcdef without
// emptying it, and "w+" empties it so that the first read meets the end.
TEST_F(DosTest, ModesOpenCreateTruncateAndAppend)
{
    const std::string path = dir + "/modes.txt";
    FILE *f = DosOpen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("abc", f);
    fclose(f);
    f = DosOpen(path.c_str(), "a");
    fputs("def", f);
    fclose(f);
    f = DosOpen(path.c_str(), "r+");
    char text[16] = {};
    ASSERT_NE(fgets(text, sizeof text, f), nullptr);
    EXPECT_STREQ(text, "abcdef");
    fclose(f);
    f = DosOpen(path.c_str(), "w+");
    EXPECT_EQ(fgetc(f), EOF);
    fclose(f);
}

// Needs no folder or variables, so it does without the fixture. The cases cover joined quotes, an
// empty quoted word and a quote left open.
TEST(DosCommand, WordsSplitAtBlanksAndQuotesGroupThem)
{
    const struct { const char *text; std::vector<std::string> words; } cases[] = {
        {"C:Ed", {"C:Ed"}},
        {"  emacs\t-nw  ", {"emacs", "-nw"}},
        {"\"My Editor\" --wait", {"My Editor", "--wait"}},
        {"'it''s' \"a'b\"", {"its", "a'b"}},
        {"x\"y z\"w", {"xy zw"}},
        {"\"\" a", {"", "a"}},
        {"", {}},
        {"   ", {}},
        {"a \"unclosed b", {"a", "unclosed b"}},
    };
    for (const auto &c : cases) {
        // Adds the text to a failure message, as the word lists alone would not tell which case
        // failed.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitCommandWords(c.text), c.words);
    }
    EXPECT_TRUE(SplitCommandWords(nullptr).empty());
}

TEST_F(DosTest, CommandsRunWithoutAShellAndReportTheirEnd)
{
    const std::string commands = dir + "/dravik/C";
    ASSERT_EQ(std::system(("mkdir -p '" + commands + "'").c_str()), 0);
    // The mode is set by chmod because fopen creates files without execute permission. A failed
    // ASSERT leaves only this lambda, not the test.
    auto script = [&](const std::string &name, const std::string &body, mode_t mode) {
        const std::string path = commands + "/" + name;
        FILE *f = fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fprintf(f, "#!/bin/sh\n%s\n", body.c_str());
        fclose(f);
        chmod(path.c_str(), mode);
    };
    const std::string out = dir + "/args";
    // Puts each argument in brackets so that the boundaries between them show, and ends with 7, a
    // status not easily mistaken for success or a general failure.
    script("Record", "for a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + out + "'; exit 7", 0755);
    script("Killed", "kill -9 $$", 0755);
    script("Plain", "exit 0", 0644);

    // Arguments reach the program as they are: no shell sees them.
    EXPECT_EQ(RunCommand({ "C:Record", "a b", "$HOME", "x;y", "\"q\"", "*" }), 7);
    FILE *f = fopen(out.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buffer[256] = "";
    fgets(buffer, sizeof buffer, f);
    fclose(f);
    EXPECT_STREQ(buffer, "[a b][$HOME][x;y][\"q\"][*]");

    // A bare name is a command of Dravik:C, case aside, before the PATH.
    EXPECT_EQ(RunCommand({ "record" }), 7);
    // Not in the commands folder, so it comes from the PATH.
    EXPECT_EQ(RunCommand({ "true" }), 0);
    // The script kills itself with signal 9, so the expected result is 137.
    EXPECT_EQ(RunCommand({ "Dravik:C/Killed" }), 128 + 9);

    const struct { std::vector<std::string> words; int error; } failures[] = {
        {{ "C:Missing" }, ENOENT},
        {{ "C:Plain" }, EACCES},
        {{ "no-such-command-anywhere" }, ENOENT},
        {{ "" }, ENOENT},
        {{}, ENOENT},
    };
    for (const auto &c : failures) {
        // Cleared each time so that the code seen belongs to this case.
        errno = 0;
        EXPECT_EQ(RunCommand(c.words), -1);
        EXPECT_EQ(errno, c.error);
    }
}

// A bare name is the first executable file of that name in the PATH's folders.
TEST_F(DosTest, ABareCommandNameIsFoundAsTheShellFindsIt)
{
    for (const char *folder : { "/a", "/b" })
        ASSERT_EQ(mkdir((dir + folder).c_str(), 0700), 0);
    for (const char *file : { "/a/mycc", "/b/mycc" }) {
        FILE *f = fopen((dir + file).c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs("#!/bin/sh\n", f);
        fclose(f);
    }
    // Only the copy in /b may be executed, so the search has to pass over the one in /a although
    // its folder comes first.
    chmod((dir + "/b/mycc").c_str(), 0700);
    const std::string path = dir + "/a:" + dir + "/b";
    EXPECT_EQ(ProgramOnPath("mycc", path.c_str()), dir + "/b/mycc");
    // A word with a '/' comes back as it is, whether or not such a file exists.
    EXPECT_EQ(ProgramOnPath("/opt/cc", path.c_str()), "/opt/cc");
    EXPECT_EQ(ProgramOnPath("sub/cc", path.c_str()), "sub/cc");
    EXPECT_EQ(ProgramOnPath("nocc", path.c_str()), "");
    EXPECT_EQ(ProgramOnPath("", path.c_str()), "");
    // With no path given, /usr/bin and /bin are searched, and the test counts on neither holding a
    // "mycc".
    EXPECT_EQ(ProgramOnPath("mycc", nullptr), "");
}

// A started command runs in its folder, its output and errors go to new files (never through a
// link), and it leads a process group of its own when asked.
TEST_F(DosTest, StartedCommandsRunInTheirFolderWithTheirOutputInFiles)
{
    const std::string folder = dir + "/work";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // A file that can't be opened reads as empty text, so a missing output fails the comparison
    // and not the helper.
    auto slurp = [](const std::string &path) {
        std::string text;
        if (FILE *f = fopen(path.c_str(), "r")) {
            char buffer[256];
            while (size_t n = fread(buffer, 1, sizeof buffer, f))
                text.append(buffer, n);
            fclose(f);
        }
        return text;
    };
    CommandStart how;
    how.folder = folder;
    how.output = dir + "/out";
    how.errors = dir + "/err";
    how.ownGroup = true;
    const int pid = StartCommand({ "sh", "-c", "pwd; echo oops >&2; exit 3" }, how);
    ASSERT_GT(pid, 0);
    // Asked before waitpid: until then the process id stays valid, even if the command has already
    // ended.
    EXPECT_EQ(getpgid(pid), pid);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
    char real[4096];
    // The shell may print the folder with links resolved, so the expected name is resolved as
    // well.
    ASSERT_NE(realpath(folder.c_str(), real), nullptr);
    EXPECT_EQ(slurp(dir + "/out"), std::string(real) + "\n");
    EXPECT_EQ(slurp(dir + "/err"), "oops\n");

    // Both to one file; the caller's group otherwise.
    how.errors.clear();
    how.ownGroup = false;
    const int both = StartCommand({ "sh", "-c", "echo one; echo two >&2" }, how);
    ASSERT_GT(both, 0);
    EXPECT_EQ(getpgid(both), getpgrp());
    ASSERT_EQ(waitpid(both, &status, 0), both);
    // Holds both lines in order because the two streams share one file position; with separate
    // ones, "two" would overwrite "one".
    EXPECT_EQ(slurp(dir + "/out"), "one\ntwo\n");
    // An environment of its own instead of ours.
    const std::vector<std::string> environment = { "ONLY=1" };
    // Only a pointer is stored, so the vector must outlive the StartCommand call.
    how.environment = &environment;
    // "sh" is still found, because the search uses this process's PATH and not the new
    // environment. HOME is not passed on, so nothing follows the ':'.
    const int alone = StartCommand({ "sh", "-c", "echo \"$ONLY:$HOME\"" }, how);
    ASSERT_GT(alone, 0);
    ASSERT_EQ(waitpid(alone, &status, 0), alone);
    EXPECT_EQ(slurp(dir + "/out"), "1:\n");

    // The link points at a file that does not exist, so the last check can tell whether anything
    // was created through it.
    ASSERT_EQ(symlink((dir + "/elsewhere").c_str(), (dir + "/link").c_str()), 0);
    const struct { std::vector<std::string> words; std::string output, folder; int error; } failures[] = {
        { { "no-such-command-anywhere" }, "", "", ENOENT },
        { {}, "", "", ENOENT },
        { { "true" }, dir + "/link", "", ELOOP },
        { { "true" }, dir + "/no/such/out", "", ENOENT },
    };
    // The first two cases fail while the program is looked for, the other two when the output file
    // is opened, before any process starts.
    for (const auto &c : failures) {
        CommandStart bad;
        bad.output = c.output;
        errno = 0;
        EXPECT_EQ(StartCommand(c.words, bad), -1) << c.output;
        EXPECT_EQ(errno, c.error) << c.output;
    }
    EXPECT_NE(access((dir + "/elsewhere").c_str(), F_OK), 0) << "written through a link";
}

TEST(ExecTest, BlocksAreZeroedAndFailuresCanBeInjected)
{
    // The sizes run from one byte to 5 MiB (5 << 20 is 5242880). Only the first and last byte are
    // checked for zero, then the fill writes to the whole length asked for.
    for (size_t size : {size_t(1), size_t(100), size_t(5) << 20}) {
        auto *block = static_cast<unsigned char *>(AllocVecClear(size));
        ASSERT_NE(block, nullptr) << size;
        EXPECT_EQ(block[0], 0);
        EXPECT_EQ(block[size - 1], 0);
        std::memset(block, 0xAB, size);
        FreeVecMem(block);
    }
    EXPECT_EQ(AllocVecClear(0), nullptr);
    FreeVecMem(nullptr);

    // The count takes in the call that fails: with 2, the first allocation succeeds, the second
    // gives null and the third succeeds again, so the failure happens once.
    SetAllocationFailure(2);
    void *first = AllocVecClear(8);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(AllocVecClear(8), nullptr);
    void *third = AllocVecClear(8);
    EXPECT_NE(third, nullptr);
    FreeVecMem(first);
    FreeVecMem(third);
}

// Priorities 0, 5, 0, 5 arrive as nodes 0 to 3. The expected order is 1, 3, 0, 2: higher first,
// and equals as they came.
TEST(ExecTest, EnqueueKeepsPriorityOrderAndArrivalAmongEquals)
{
    Node nodes[4] = {};
    const int8_t priorities[] = {0, 5, 0, 5};
    List list;
    NewList(&list);
    EXPECT_TRUE(IsListEmpty(&list));
    for (int i = 0; i < 4; ++i) {
        nodes[i].ln_Pri = priorities[i];
        Enqueue(&list, &nodes[i]);
    }
    const Node *expected[] = {&nodes[1], &nodes[3], &nodes[0], &nodes[2]};
    const Node *at = list.lh_Head;
    for (const Node *e : expected) {
        EXPECT_EQ(at, e);
        at = at->ln_Succ;
    }
    // The walk must end after four nodes, so a node linked twice or a loop would show here.
    EXPECT_EQ(at, nullptr);
    EXPECT_EQ(list.lh_TailPred, &nodes[2]);
    // The walk used only the forward links; this checks a backward one, from the last node to the
    // one before it.
    EXPECT_EQ(nodes[2].ln_Pred, &nodes[0]);
}

} // namespace
