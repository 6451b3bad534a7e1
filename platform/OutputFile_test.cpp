/*
 * Exercises the output module against a real folder under /tmp: outputs are created and written,
 * then committed, discarded or cut off by a signal, and the folder's contents are compared with
 * what should remain. Pending outputs, the report stream and the mode belong to the whole process,
 * so the tests and their fixture put them back before the next test starts. Names beginning with
 * RAM: are led into the same folder through an environment variable, which lets the tests inspect
 * the private temporaries as well.
 */
#include "OutputFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Dos.h"

namespace {

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/formloom-out-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // RAM: names resolve below this folder. It is not created here; a test that needs it
        // earlier than its first RAM: file makes it itself.
        setenv("FORMLOOM_RAM", (dir + "/ram").c_str(), 1);
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test early with outputs still pending. They are dropped while
        // the folder still exists, so that none is carried into the next test.
        output::DiscardAll();
        // The report stream may already be closed by the test that set it, so the module must not
        // keep the pointer.
        output::SetReport(nullptr);
        const std::string command = "rm -rf '" + dir + "'";
        (void)std::system(command.c_str());
    }
    static std::string read(const std::string &name)
    {
        // A file that cannot be opened reads as an empty string, so a comparison with non-empty
        // text also proves that the file is there.
        std::ifstream in(name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void write(const std::string &name, const std::string &text)
    {
        std::ofstream(name, std::ios::binary) << text;
    }
    // The entries of dir, sorted.
    std::vector<std::string> entries(const std::string &folder) const
    {
        std::vector<std::string> names;
        if (DIR *d = opendir(folder.c_str())) {
            while (const dirent *e = readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                    names.push_back(e->d_name);
            closedir(d);
        }
        // readdir gives names in no fixed order; sorting lets the tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string dir;
};

TEST_F(OutputFileTest, OutputsReplaceTheirFilesOnlyWhenCommitted)
{
    const std::string a = dir + "/a.c", b = dir + "/b.cd";
    write(a, "old a\n");
    // The mode is set explicitly so that the check after the commit does not depend on the umask.
    chmod(a.c_str(), 0640);
    FILE *fa = output::Create(a.c_str());
    FILE *fb = output::Create(b.c_str());
    ASSERT_NE(fa, nullptr);
    ASSERT_NE(fb, nullptr);
    fputs("new a\n", fa);
    fputs("new b\n", fb);
    // Closing the streams flushes them, so the temporaries hold the full text before CommitAll
    // renames them.
    fclose(fa);
    fclose(fb);
    EXPECT_EQ(read(a), "old a\n");
    EXPECT_EQ(entries(dir).size(), 3u);              // a.c and two temporaries
    EXPECT_EQ(output::LiveTemporaries(), 2);

    char *buffer = nullptr;
    size_t size = 0;
    FILE *report = open_memstream(&buffer, &size);
    output::SetReport(report);
    EXPECT_EQ(output::CommitAll(), 0);
    // open_memstream sets buffer and size only on a flush or close, so the stream is closed before
    // they are read. The buffer then has to be freed by the caller.
    fclose(report);
    EXPECT_EQ(std::string(buffer, size), "wrote " + a + "\nwrote " + b + "\n");
    free(buffer);
    EXPECT_EQ(read(a), "new a\n");
    EXPECT_EQ(read(b), "new b\n");
    EXPECT_EQ(entries(dir), (std::vector<std::string>{ "a.c", "b.cd" }));
    EXPECT_EQ(output::LiveTemporaries(), 0);
    struct stat st;
    ASSERT_EQ(stat(a.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);             // the file keeps its mode

    // A discarded run leaves the old files and no temporary.
    FILE *again = output::Create(a.c_str());
    ASSERT_NE(again, nullptr);
    fputs("half", again);
    fclose(again);
    output::DiscardAll();
    EXPECT_EQ(read(a), "new a\n");
    EXPECT_EQ(entries(dir), (std::vector<std::string>{ "a.c", "b.cd" }));
}

TEST_F(OutputFileTest, RunDiscardsWhatItDidNotCommit)
{
    const std::string a = dir + "/a.ini";
    {
        output::Run run;
        FILE *f = output::Create(a.c_str());
        ASSERT_NE(f, nullptr);
        fclose(f);
    }
    // The target never existed, so an empty folder shows that the end of the Run removed the
    // temporary and created nothing in its place.
    EXPECT_TRUE(entries(dir).empty());
}

TEST_F(OutputFileTest, PendingOutputsAreFoundByTheirFile)
{
    // With the folder as the current directory, out.ini, ./out.ini and the absolute path all name
    // one file, and the lookups must agree on that.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    FILE *f = output::Create("out.ini");
    ASSERT_NE(f, nullptr);
    fputs("[ProjectDataTags]\n", f);
    fclose(f);
    EXPECT_TRUE(output::IsPending("./out.ini"));
    EXPECT_TRUE(output::IsPending((dir + "/out.ini").c_str()));
    EXPECT_FALSE(output::IsPending("other.ini"));
    EXPECT_EQ(output::Create("./out.ini"), nullptr);   // one output per file and run
    EXPECT_EQ(errno, EEXIST);

    FILE *update = output::Reopen("out.ini");
    ASSERT_NE(update, nullptr);
    // Reopen starts at the beginning of the file. Without the seek, the 17 bytes written next
    // would replace the first 17 of the 18 already there instead of following them.
    fseek(update, 0, SEEK_END);
    fputs("[ScreenDataTags]\n", update);
    fclose(update);
    EXPECT_EQ(read(output::TemporaryOf("out.ini")), "[ProjectDataTags]\n[ScreenDataTags]\n");
    EXPECT_EQ(output::Reopen("other.ini"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(output::CommitAll(), 0);
    EXPECT_EQ(read("out.ini"), "[ProjectDataTags]\n[ScreenDataTags]\n");
    // Steps out of the folder before TearDown deletes it, so later tests do not run in a directory
    // that is gone.
    ASSERT_EQ(chdir("/"), 0);
}

TEST_F(OutputFileTest, TargetsThatCannotBeReplaced)
{
    struct Case {
        const char *what;
        std::string path;
        int error;
    } cases[] = {
        { "a folder", dir, EISDIR },
        { "a missing folder", dir + "/no/such/x.c", ENOENT },
        { "an empty name", "", ENOENT },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so a value left by the previous one cannot pass for this one's
        // error.
        errno = 0;
        EXPECT_EQ(output::Create(c.path.c_str()), nullptr);
        EXPECT_EQ(errno, c.error);
    }
    // Root may write to a file whatever its permission bits say, so the read-only case proves
    // something only for other users.
    if (getuid() != 0) {
        const std::string locked = dir + "/locked.c";
        write(locked, "mine\n");
        chmod(locked.c_str(), 0444);
        EXPECT_EQ(output::Create(locked.c_str()), nullptr);
        EXPECT_EQ(errno, EACCES);
        EXPECT_EQ(read(locked), "mine\n");
    }
    EXPECT_EQ(output::LiveTemporaries(), 0);
}

TEST_F(OutputFileTest, DevicesAreWrittenDirectlyAndLinksFollowedOutsideRam)
{
    FILE *device = output::Create("/dev/null");
    ASSERT_NE(device, nullptr);
    fputs("gone", device);
    fclose(device);

    // A link the user made stays a link: the file it names gets the output.
    const std::string real = dir + "/real.c", link = dir + "/link.c";
    write(real, "old\n");
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    FILE *f = output::Create(link.c_str());
    ASSERT_NE(f, nullptr);
    fputs("new\n", f);
    fclose(f);

    // In RAM: a link is never written through.
    mkdir((dir + "/ram").c_str(), 0700);
    ASSERT_EQ(symlink(real.c_str(), (dir + "/ram/x.ini").c_str()), 0);
    EXPECT_EQ(output::Create("RAM:x.ini"), nullptr);
    EXPECT_EQ(errno, ELOOP);

    // The refused RAM: output left nothing pending, so the commit still succeeds for the linked
    // file.
    EXPECT_EQ(output::CommitAll(), 0);
    EXPECT_EQ(read(real), "new\n");
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report a regular file even if the
    // link were intact.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(OutputFileTest, TempFilesAreUniqueAndGoAway)
{
    output::TempFile one, two;
    FILE *a = one.create("RAM:TempScan.ini");
    FILE *b = two.create("RAM:TempScan.ini");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    fclose(a);
    fclose(b);
    EXPECT_NE(one.path(), two.path());
    // rfind with position 0 can match only at the start, so this tests for a prefix; the unique
    // part of the name follows the last dot.
    EXPECT_EQ(one.path().rfind(dir + "/ram/TempScan.ini.", 0), 0u);
    struct stat st;
    ASSERT_EQ(stat(one.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    // path() returns a reference to the object's own string, so a copy is kept to look for the
    // file after remove.
    const std::string path = one.path();
    one.remove();
    EXPECT_NE(stat(path.c_str(), &st), 0);
    {
        output::TempFile scoped;
        FILE *c = scoped.create("RAM:TempScan.ini");
        ASSERT_NE(c, nullptr);
        fclose(c);
    }
    EXPECT_EQ(entries(dir + "/ram").size(), 1u);     // two's file only
}

// Each signal removes the live temporaries and then ends the program by that signal.
TEST_F(OutputFileTest, SignalsRemoveTheTemporaries)
{
    for (int signalNumber : { SIGINT, SIGTERM, SIGHUP }) {
        SCOPED_TRACE(signalNumber);
        const std::string target = dir + "/sig.c";
        write(target, "old\n");
        // The signal ends the process that receives it, so each one is raised in a child and the
        // parent examines what is left.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            FILE *f = output::Create(target.c_str());
            output::TempFile temp;
            // Exits 2 (setup failed) and 3 (the signal did not end the child) are both normal
            // exits, so WIFSIGNALED fails and the printed status tells them apart. _exit runs no
            // destructors, so TempFile's own cleanup cannot hide a handler that did nothing.
            if (!f || !temp.create("RAM:TempScan.ini"))
                _exit(2);
            fputs("half", f);
            fflush(f);
            raise(signalNumber);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signalNumber);
        EXPECT_EQ(read(target), "old\n");
        EXPECT_EQ(entries(dir), (std::vector<std::string>{ "ram", "sig.c" }));
        EXPECT_TRUE(entries(dir + "/ram").empty());
    }
}

} // namespace

namespace {

// Check and List make every output in RAM: and never touch a target or its folder; Check
// names the outputs whose target is missing or holds other bytes, without reading a FIFO.
TEST_F(OutputFileTest, CheckAndListMakeOutputsPrivatelyAndLeaveTargetsAlone)
{
    const std::string same = dir + "/same.c", edited = dir + "/edited.c", missing = dir + "/missing.cd",
                      fifo = dir + "/fifo.c";
    write(same, "made\n");
    write(edited, "made\nby hand\n");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Made before the first listing; otherwise the first output would add the ram folder and the
    // before and after lists would differ.
    mkdir((dir + "/ram").c_str(), 0700);

    for (const output::Mode mode : { output::Mode::Check, output::Mode::List }) {
        output::SetMode(mode);
        const std::vector<std::string> before = entries(dir);
        for (const std::string &name : { same, edited, missing, fifo }) {
            FILE *f = output::Create(name.c_str());
            ASSERT_NE(f, nullptr) << name;
            // This text is the whole of same.c but only the start of edited.c, so a comparison
            // that stopped at the end of the output would miss the difference.
            fputs("made\n", f);
            fclose(f);
        }
        EXPECT_EQ(entries(dir), before);                   // nothing beside the targets
        EXPECT_EQ(entries(dir + "/ram").size(), 4u);
        EXPECT_EQ(output::CommitAll(), 0);
        EXPECT_EQ(output::Committed(), (std::vector<std::string>{ same, edited, missing, fifo }));
        if (mode == output::Mode::Check)
            EXPECT_EQ(output::Differing(), (std::vector<std::string>{ edited, missing, fifo }));
        else
            EXPECT_TRUE(output::Differing().empty());
        EXPECT_EQ(entries(dir), before);
        EXPECT_EQ(entries(dir + "/ram"), std::vector<std::string>{});
        EXPECT_EQ(read(edited), "made\nby hand\n");
        EXPECT_EQ(output::LiveTemporaries(), 0);
    }
    // A directory in a target's place fails as it would in a real run.
    output::SetMode(output::Mode::Check);
    errno = 0;
    EXPECT_EQ(output::Create((dir + "/ram").c_str()), nullptr);
    EXPECT_EQ(errno, EISDIR);
    // The mode outlives the test and TearDown does not reset it, so it is set back here for the
    // tests that follow.
    output::SetMode(output::Mode::Write);
}

} // namespace
