// End-to-end tests of what the programs leave behind when a run fails, is interrupted, runs
// beside others, or reads a hostile file: earlier outputs byte for byte as they were, no
// temporary file anywhere, and no file written outside the output's folder.
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "E2ESupport.h"
#include "GleanorTestSupport.h"

namespace {

using namespace e2e;
namespace g = gleanortest;

// The two macros must be string literals, since the paths are joined at compile time. start()
// changes folder before it calls execv, so a relative path here would be looked up from the run's
// own folder.
const std::string kGleanor = FORMLOOM_BINARY_DIR "/bin/gleanor";
const std::string kMorphane = FORMLOOM_BINARY_DIR "/bin/morphane";
const std::string kExamples = FORMLOOM_SOURCE_DIR "/examples";
const std::string kTemplate = FORMLOOM_SOURCE_DIR "/templates/GenC.template";

// One run of a program: in dir, with RAM: at ram, optionally under a file-size limit (with
// SIGXFSZ ignored, so that writes fail as on a full disk) or sent a signal after a delay.
struct Launch {
    // start() enters dir before the program begins, so relative names in args count from there;
    // ram is handed over as FORMLOOM_RAM.
    std::string program, dir, ram;
    std::vector<std::string> args;
    // Bytes a file may grow to, 0 for no limit. Standard output and error go to regular files too,
    // so the limit also holds for the logs.
    rlim_t fileLimit = 0;
    rlim_t memoryLimit = 0;   // address space in bytes, 0 for none
    // Being applied last, an entry here can replace or remove FORMLOOM_RAM and the other variables
    // that start() sets.
    std::map<std::string, std::string> env;   // set after the others; an empty value unsets
    // With 0, runOnce() sends nothing and delay has no effect; the delay counts from the fork, not
    // from the moment the program itself begins.
    int signal = 0;
    std::chrono::microseconds delay{ 0 };
};

// A child that was waited for sets one of status and signal. If the fork or the wait fails both
// keep their defaults, so a test that expects status 0 fails instead of passing by accident.
struct Outcome {
    int status = -1;          // the exit status, or -1
    int signal = 0;           // the signal that ended it, or 0
    std::string out, err;
};

// Starts the program without waiting, with its output in logs.out and logs.err, and returns the
// child's pid, or -1 when fork fails. Pass the result to finish() with the same logs, which reaps
// the child and removes the two files.
pid_t start(const Launch &run, const std::string &logs)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    const int out = open((logs + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open((logs + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int devNull = open("/dev/null", O_RDONLY);
    // The logs are opened before chdir, so their path does not depend on the run's folder. A setup
    // failure ends the child with 127, as a failed execv does below.
    if (out < 0 || err < 0 || devNull < 0 || chdir(run.dir.c_str()) != 0)
        _exit(127);
    // With /dev/null as standard input, a program that reads it gets end of file at once instead
    // of waiting for a terminal.
    dup2(devNull, 0);
    dup2(out, 1);
    dup2(err, 2);
    // An ignored signal stays ignored across execv. If the test itself was started with SIGHUP
    // ignored, as under nohup, the interrupting signal would otherwise have no effect on the
    // program.
    for (int s : { SIGINT, SIGTERM, SIGHUP })
        signal(s, SIG_DFL);
    if (run.fileLimit) {
        // The default action of SIGXFSZ would kill the program. Ignored, which execv preserves, it
        // lets the write return EFBIG, the status that the full-disk cases expect.
        signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = { run.fileLimit, run.fileLimit };
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit carries over execv, so the program's code and libraries count towards it as well
    // as its allocations.
    if (run.memoryLimit) {
        const struct rlimit limit = { run.memoryLimit, run.memoryLimit };
        setrlimit(RLIMIT_AS, &limit);
    }
    // Fixed values keep the outputs of separate runs comparable byte for byte, whatever the
    // tester's own environment holds.
    setenv("SOURCE_DATE_EPOCH", kSourceDateEpoch, 1);
    setenv("FORMLOOM_RAM", run.ram.c_str(), 1);
    setenv("FORMLOOM_AUTHOR", "Tester", 1);
    unsetenv("FORMLOOM_EMAIL");
    for (const auto &[name, value] : run.env) {
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
    // The pointers refer to strings owned by run, which stay alive until execv replaces the
    // process. execv takes non-const pointers but does not write through them.
    std::vector<char *> argv = { const_cast<char *>(run.program.c_str()) };
    for (const std::string &a : run.args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    // execv returns only on failure. _exit then ends the child without running the test program's
    // exit handlers or carrying on with its tests in a second process.
    execv(run.program.c_str(), argv.data());
    _exit(127);
}

// Reads the logs after the wait, when they are complete, then deletes them so that the next run
// can use the same names. Call it once for each start().
Outcome finish(pid_t pid, const std::string &logs)
{
    Outcome outcome;
    int status = 0;
    // The check on pid matters after a failed fork: waitpid(-1) would wait for any child and could
    // reap a FIFO writer or another run.
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        if (WIFEXITED(status))
            outcome.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status))
            outcome.signal = WTERMSIG(status);
    }
    outcome.out = readFile(logs + ".out");
    outcome.err = readFile(logs + ".err");
    unlink((logs + ".out").c_str());
    unlink((logs + ".err").c_str());
    return outcome;
}

// Runs the program to its end. Runs that should overlap use start() and finish() directly, with
// separate logs.
Outcome runOnce(const Launch &run, const std::string &logs)
{
    const pid_t pid = start(run, logs);
    // kill(-1) would signal every process the user may signal, hence the check on pid. A child
    // that has already ended stays a zombie until finish() waits for it, so its pid cannot belong
    // to another process yet.
    if (run.signal && pid > 0) {
        std::this_thread::sleep_for(run.delay);
        kill(pid, run.signal);
    }
    return finish(pid, logs);
}

// Every regular file of dir with its bytes, sorted by name; other entries by their kind (a
// FIFO is not read: its bytes are for the program).
std::map<std::string, std::string> snapshot(const std::string &dir)
{
    std::map<std::string, std::string> files;
    for (const std::string &name : namesIn(dir)) {
        struct stat st;
        const std::string path = dir + "/" + name;
        // lstat does not follow links, so a link is recorded as a link even when its target is
        // missing. The target's bytes appear only if the target itself lies in dir.
        if (lstat(path.c_str(), &st) != 0)
            continue;
        // Folders are not entered: a change inside a subfolder does not show in the result, but a
        // new or removed subfolder does.
        if (S_ISREG(st.st_mode))
            files[name] = readFile(path);
        else
            files[name] = S_ISDIR(st.st_mode) ? "<folder>" : S_ISLNK(st.st_mode) ? "<link>" : "<special>";
    }
    return files;
}

// A writer for a FIFO: opens it (waiting for a reader) and writes bytes; gives up after a
// minute when no reader comes (the reader may start slowly on a busy machine or under valgrind).
pid_t feedFifo(const std::string &path, const std::string &bytes)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // Opening a FIFO for writing blocks until a reader comes. SIGALRM's default action then
        // ends the child, so a waitpid on it cannot hang for good.
        alarm(60);
        const int fd = open(path.c_str(), O_WRONLY);
        if (fd >= 0)
            (void)!write(fd, bytes.data(), bytes.size());
        // Leaves at once, so the forked copy of the test program does not go on to run tests.
        _exit(0);
    }
    return pid;
}

// The offsets where a group or chunk of an IFF file starts or ends (its data included).
void chunkBoundaries(const std::string &b, size_t from, size_t to, std::vector<size_t> &at)
{
    size_t p = from;
    // A chunk header is 8 bytes, a 4-byte id and a 4-byte size; a shorter rest is ignored.
    while (p + 8 <= to) {
        at.push_back(p);
        const std::string id = b.substr(p, 4);
        // IFF sizes are big-endian, so the bytes are put together by hand whatever the machine's
        // byte order.
        const uint32_t size = (static_cast<uint8_t>(b[p + 4]) << 24) | (static_cast<uint8_t>(b[p + 5]) << 16) |
                              (static_cast<uint8_t>(b[p + 6]) << 8) | static_cast<uint8_t>(b[p + 7]);
        // Chunks are padded to an even length, and the pad byte is not part of size. A chunk at 12
        // with size 5 has its data from 20 to 25, and the next one starts at 12 + 8 + 5 + 1 = 26.
        // A size that reaches beyond the parent is cut to the parent's end.
        const size_t end = std::min(to, p + 8 + size + (size & 1));
        if (id == "FORM" || id == "LIST" || id == "CAT ") {
            // A group has a 4-byte type after its header, so its contents begin at p + 12. The
            // first inner chunk adds the same offset again, so the list can hold duplicates, which
            // just repeat a cut.
            at.push_back(p + 12);
            chunkBoundaries(b, p + 12, std::min(to, p + 8 + size), at);
        } else {
            at.push_back(p + 8);
        }
        p = end;
    }
}

// Each test works in its own base folder. The run folders, the folder used as RAM: and the logs
// lie side by side in it, so neither the logs nor RAM: show up in a snapshot of a run's folder.
class SafeOutputs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exists(kGleanor) && exists(kMorphane)) << "the programs are not built";
        base = makeTempDir("/tmp", "safe-outputs");
        ASSERT_FALSE(base.empty());
        mkdir((base + "/ram").c_str(), 0700);
    }
    void TearDown() override { removeTree(base); }

    // A fresh folder base/name.
    std::string folder(const std::string &name)
    {
        const std::string path = base + "/" + name;
        // Clearing first lets a loop reuse the name "run" and start each case from an empty
        // folder. mkdir makes one level, so the parent of a nested name must exist already.
        removeTree(path);
        mkdir(path.c_str(), 0700);
        return path;
    }

    // Runs the scanner to its end. The log name is shared with morphane(), so calls to the two
    // must not overlap.
    Outcome gleanor(const std::string &dir, std::vector<std::string> args, rlim_t fileLimit = 0)
    {
        Launch run{ kGleanor, dir, base + "/ram", std::move(args) };
        run.fileLimit = fileLimit;
        return runOnce(run, base + "/log");
    }
    Outcome morphane(const std::string &dir, std::vector<std::string> args, rlim_t fileLimit = 0)
    {
        Launch run{ kMorphane, dir, base + "/ram", std::move(args) };
        run.fileLimit = fileLimit;
        return runOnce(run, base + "/log");
    }

    // What a failed run must leave: the folder exactly as before, RAM: empty.
    void expectUntouched(const std::string &dir, const std::map<std::string, std::string> &before)
    {
        EXPECT_EQ(snapshot(dir), before);
        // The message is built only when the check fails, so index 0 is not reached on an empty
        // list.
        EXPECT_TRUE(namesIn(base + "/ram").empty()) << "left in RAM: " << namesIn(base + "/ram")[0];
    }

    // Made in SetUp and removed with all its contents in TearDown.
    std::string base;
};

// ---- Faults --------------------------------------------------------------------------------------

TEST_F(SafeOutputs, ScannerFaultsLeaveEarlierOutputsAsTheyWere)
{
    // This example has two windows, so a scan must leave two description files alone, not just the
    // one named on the command line.
    const std::string gui = readFile(kExamples + "/twowindows.gui");
    // A lone run names the outputs.
    const std::string lone = folder("lone");
    writeFile(lone + "/in.gui", gui);
    ASSERT_EQ(gleanor(lone, { "in.gui", "out.ini" }).status, 0);
    std::vector<std::string> outputs = filesIn(lone, ".ini");
    ASSERT_EQ(outputs.size(), 2u);

    // Each case prepares its input, gets earlier outputs with known text and must leave both as
    // they were. In this table failures from the system expect the errno as exit status, while
    // input that is not a usable GUI file expects 20.
    struct Case {
        const char *what;
        std::function<std::string(const std::string &dir)> input;   // prepares it, gives its name
        int status;
        rlim_t fileLimit;
        const char *output;
    };
    std::vector<Case> cases = {
        { "missing", [](const std::string &) { return std::string("missing.gui"); }, ENOENT, 0, "out.ini" },
        { "directory", [](const std::string &d) { mkdir((d + "/adir").c_str(), 0700); return std::string("adir"); },
          EISDIR, 0, "out.ini" },
        { "device", [](const std::string &) { return std::string("/dev/null"); }, 20, 0, "out.ini" },
        { "FIFO", [&](const std::string &d) {
              // The writer is forked before the scan starts and waits for it to open the FIFO. The
              // snapshots note the FIFO by its kind and do not open it, so they cannot take the
              // bytes meant for the scanner.
              mkfifo((d + "/fifo").c_str(), 0600);
              feedFifo(d + "/fifo", "not an IFF file at all\n");
              return std::string("fifo"); }, 20, 0, "out.ini" },
        { "damaged", [&](const std::string &d) {
              // Four bytes replace four, so the chunk sizes around them still fit and only the
              // group's type is wrong.
              std::string bad = gui;
              bad.replace(bad.find("GXWD"), 4, "g\x01wd");
              writeFile(d + "/in.gui", bad);
              return std::string("in.gui"); }, 20, 0, "out.ini" },
        { "full disk", [&](const std::string &d) { writeFile(d + "/in.gui", gui); return std::string("in.gui"); },
          EFBIG, 700, "out.ini" },
        { "output folder missing", [&](const std::string &d) { writeFile(d + "/in.gui", gui); return std::string("in.gui"); },
          ENOENT, 0, "nodir/out.ini" },
    };
    // Root may read a file whatever its mode, so the scan would succeed there and the case would
    // fail.
    if (getuid() != 0) {
        cases.push_back({ "unreadable", [&](const std::string &d) {
                              writeFile(d + "/in.gui", gui);
                              chmod((d + "/in.gui").c_str(), 0);
                              return std::string("in.gui"); }, EACCES, 0, "out.ini" });
    }
    // Cut at every boundary of a group or chunk.
    std::vector<size_t> cuts;
    // The offsets include 0, which gives an empty file, and the start of each chunk's data, which
    // leaves a header with nothing behind it.
    chunkBoundaries(gui, 0, gui.size(), cuts);
    for (size_t cut : cuts) {
        // A cut at the file's end or beyond would leave the whole input, which is no truncation.
        if (cut >= gui.size())
            continue;
        cases.push_back({ "truncated", [gui, cut](const std::string &d) {
                              writeFile(d + "/in.gui", gui.substr(0, cut));
                              return std::string("in.gui"); }, 20, 0, "out.ini" });
    }
    // Guards against a walk that finds hardly any boundaries, which would let the test pass with
    // few truncated inputs.
    ASSERT_GT(cuts.size(), 20u);

    for (const Case &c : cases) {
        const std::string dir = folder("run");
        // The input must be in place before the snapshot below, or it would count as a change made
        // by the run.
        const std::string input = c.input(dir);
        // The size tells the truncated cases apart, since they share one name.
        SCOPED_TRACE(std::string(c.what) + ": " + input + ", " + std::to_string(readFile(dir + "/in.gui").size()) + " bytes");
        // o is a full path in the lone folder. Cutting off lone.size() characters leaves
        // "/out.ini", which is appended to dir; one more drops the slash for the text "old
        // out.ini".
        for (const std::string &o : outputs)
            writeFile(dir + o.substr(lone.size()), "old " + o.substr(lone.size() + 1) + "\n");
        const auto before = snapshot(dir);
        const Outcome r = gleanor(dir, { input, c.output }, c.fileLimit);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, "");
        expectUntouched(dir, before);
    }
}

TEST_F(SafeOutputs, GeneratorFaultsLeaveEarlierOutputsAsTheyWere)
{
    const std::string dir = folder("run");
    writeFile(dir + "/in.gui", readFile(kExamples + "/dialog.gui"));
    ASSERT_EQ(gleanor(dir, { "in.gui", "dialog.ini" }).status, 0);
    writeFile(dir + "/GenC.template", readFile(kTemplate));
    const std::string description = readFile(dir + "/dialog.ini");
    // Cut right before the first ProjectAuthorName, so the section's start is there but the item
    // is missing, which the "damaged description" row expects to be reported.
    writeFile(dir + "/damaged.ini", description.substr(0, description.find("ProjectAuthorName")));
    mkdir((dir + "/adir").c_str(), 0700);
    for (const char *ext : { ".c", ".smake", ".cd" })
        writeFile(dir + "/dialog" + ext, std::string("old dialog") + ext + ", edited by hand\n");

    // message is a part that the error output must contain, not all of it. Rows without a
    // fileLimit run unlimited.
    struct Case {
        const char *what;
        std::string description, templateFile;
        int status;
        const char *message;
        rlim_t fileLimit = 0;
    } cases[] = {
        { "missing description", "typo.ini", "GenC.template", 9,
          "morphane: cannot read the description typo.ini: No such file or directory\n" },
        { "description is a folder", "adir", "GenC.template", 9, "Is a directory" },
        { "description is a device", "/dev/null", "GenC.template", 4, "Failed to find [ProjectDataTags]!" },
        { "damaged description", "damaged.ini", "GenC.template", 5, "Failed to find ProjectAuthorName!" },
        { "missing template", "dialog.ini", "typo.template", ENOENT, "Could NOT open typo.template for input!" },
        { "template is a folder", "dialog.ini", "adir", EISDIR, "Could NOT open adir for input!" },
        { "missing Dravik: template", "dialog.ini", "Dravik:Formloom/Typo.template", ENOENT, "FORMLOOM_DRAVIK" },
        { "full disk", "dialog.ini", "GenC.template", EFBIG, "Could NOT write", 2000 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is not rebuilt between cases: each relies on the one before having changed
        // nothing, which expectUntouched() has just checked.
        const auto before = snapshot(dir);
        // With --make and --locale the run has three outputs to write, so a failure in one must
        // also spare the other two.
        const Outcome r = morphane(dir, { "--generate", c.description, "--template", c.templateFile, "--make", "--locale" },
                                   c.fileLimit);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        expectUntouched(dir, before);
    }
    // A read-only description is read.
    chmod((dir + "/dialog.ini").c_str(), 0444);
    // This has to come last, since it succeeds and replaces dialog.c. Without --make and --locale
    // only the program is written, so the output is that one line.
    const Outcome ok = morphane(dir, { "--generate", "dialog.ini", "--template", "GenC.template" });
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(ok.out, "wrote dialog.c\n");
    EXPECT_EQ(ok.err, "");
}

// No output of a run may be one of its inputs, whatever name or link leads to it: the run is
// refused with 17 (EEXIST) and a message naming the input, and nothing changes.
TEST_F(SafeOutputs, OutputsNeverReplaceAnInput)
{
    const std::string dir = folder("run");
    writeFile(dir + "/in.gui", readFile(kExamples + "/dialog.gui"));
    ASSERT_EQ(gleanor(dir, { "in.gui", "dialog.ini" }).status, 0);
    writeFile(dir + "/GenC.template", readFile(kTemplate));
    for (const char *ext : { ".c", ".smake", ".cd" })
        writeFile(dir + "/dialog" + ext, std::string("old dialog") + ext + "\n");
    // A description whose catalog description would be itself.
    std::string self = readFile(dir + "/dialog.ini");
    // 28 is the length of the text searched for: 15 for ProjectFileName, 3 for " = " and 10 for
    // dialog.ini. The line end after it stays.
    self.replace(self.find("ProjectFileName = dialog.ini"), 28, "ProjectFileName = self.ini");
    // Output names come from ProjectFileName: self.ini gives the catalog description self.cd, the
    // very file the description is stored in.
    writeFile(dir + "/self.cd", self);
    // The link's target is relative, so it is resolved from the folder that holds the link.
    ASSERT_EQ(symlink("dialog.smake", (dir + "/soft.template").c_str()), 0);
    // A hard link has no target path to follow; only equal device and inode numbers show that both
    // names are one file.
    ASSERT_EQ(link((dir + "/dialog.cd").c_str(), (dir + "/hard.template").c_str()), 0);
    ASSERT_EQ(symlink("in.gui", (dir + "/gui.ini").c_str()), 0);

    // scanner picks the program: true runs gleanor, false runs morphane.
    const struct {
        const char *what;
        bool scanner;
        std::vector<std::string> args;
        const char *message;
    } cases[] = {
        { ".cd named like the description", false,
          { "--generate", "self.cd", "--template", "GenC.template", "--locale" },
          "Could NOT write self.cd: that file is the input self.cd!" },
        { ".c named like the template", false, { "--generate", "dialog.ini", "--template", "dialog.c" },
          "Could NOT write dialog.c: that file is the input dialog.c!" },
        { ".smake through a symbolic link", false,
          { "--generate", "dialog.ini", "--template", "soft.template", "--make", "--locale" },
          "Could NOT write dialog.smake: that file is the input soft.template!" },
        { ".cd through a hard link", false,
          { "--generate", "dialog.ini", "--template", "hard.template", "--make", "--locale" },
          "Could NOT write dialog.cd: that file is the input hard.template!" },
        { "dependency file on the description", false,
          { "--generate", "dialog.ini", "--template", "GenC.template", "-MD", "-MF", "dialog.ini" },
          "Could NOT write the dependency file dialog.ini: that file is dialog.ini!" },
        { "description through a link to the GUI", true, { "--batch", "in.gui", "gui.ini" },
          "that file is the input!" },
        { "dependency file on the GUI", true, { "--batch", "-MD", "-MF", "in.gui", "in.gui", "x.ini" },
          "Could NOT write the dependency file in.gui: that file is in.gui!" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Links are recorded by kind, but the files they lead to lie in the same folder under
        // their own names, so a write through a link would still show.
        const auto before = snapshot(dir);
        const Outcome r = c.scanner ? gleanor(dir, c.args) : morphane(dir, c.args);
        EXPECT_EQ(r.status, EEXIST) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        expectUntouched(dir, before);
    }
}

// The dependency file is one of the run's files, and a name that would reach the program's
// #include line or make's syntax is refused: either way nothing of the run replaces anything.
TEST_F(SafeOutputs, RunsThatCannotWriteEveryFileReplaceNone)
{
    const std::string dir = folder("run");
    writeFile(dir + "/in.gui", readFile(kExamples + "/dialog.gui"));
    ASSERT_EQ(gleanor(dir, { "in.gui", "dialog.ini" }).status, 0);
    writeFile(dir + "/GenC.template", readFile(kTemplate));
    const std::string description = readFile(dir + "/dialog.ini");
    // Stores a copy of the description under file with another ProjectFileName. A failed ASSERT
    // leaves only this lambda, not the test.
    const auto named = [&](const std::string &file, const std::string &projectFileName) {
        const std::string item = "ProjectFileName = dialog.ini\n";
        std::string text = description;
        const size_t at = text.find(item);
        ASSERT_NE(at, std::string::npos);
        writeFile(dir + "/" + file, text.replace(at, item.size(), "ProjectFileName = " + projectFileName + "\n"));
    };
    // "$", ";" and "=" have a meaning in make, so this name cannot go into a dependency rule
    // unchanged.
    named("make.ini", "CC=touch${IFS}x;true${IFS}a.ini");
    // The quote would end the string of an #include line, and the CR is a control character; the
    // expected message shows it escaped as \015.
    named("quote.ini", "x\"\rdialog.ini");
    named("cr.ini", "cr\rdialog.ini");
    // Here ProjectFileName is harmless and the file's own name holds the line end, so the message
    // must blame the description's name.
    named("new\nline.ini", "dialog.ini");
    // The dependency files get old contents too, so replacing one of them would show in the
    // snapshot.
    for (const char *ext : { ".c", ".smake", ".cd", ".ini.d", ".c.d" })
        writeFile(dir + "/dialog" + ext, std::string("old dialog") + ext + "\n");

    const std::vector<std::string> generate = { "--template", "GenC.template", "--make", "--locale" };
    const struct {
        const char *what;
        bool scanner;
        std::vector<std::string> args;
        int status;
        const char *message;
    } cases[] = {
        { "-MF into a missing folder", false, { "--generate", "dialog.ini", "-MD", "-MF", "no/dir/x.d" },
          ENOENT, "Could NOT write the dependency file no/dir/x.d" },
        { "scanner -MF into a missing folder", true, { "--batch", "-MD", "-MF", "no/x.d", "in.gui", "dialog.ini" },
          ENOENT, "Could NOT write the dependency file no/x.d" },
        { "a name make cannot read back", false, { "--generate", "make.ini", "-MD" }, EINVAL,
          "cannot be written in make syntax" },
        { "a quote and a CR in ProjectFileName", false, { "--generate", "quote.ini" }, EINVAL,
          "The file name \"x\\\"\\015dialog.ini\" (ProjectFileName) holds a control character" },
        { "a CR in ProjectFileName", false, { "--generate", "cr.ini" }, EINVAL, "(ProjectFileName)" },
        { "a line end in the description's name", false, { "--generate", "new\nline.ini" }, EINVAL,
          "(the description's own name)" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = snapshot(dir);
        std::vector<std::string> args = c.args;
        // The generator's rows list just what differs, and the shared arguments are added here.
        // The scanner's rows are already complete.
        if (!c.scanner)
            args.insert(args.end(), generate.begin(), generate.end());
        const Outcome r = c.scanner ? gleanor(dir, args) : morphane(dir, args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        expectUntouched(dir, before);
    }
}

// Out of memory at any point of a run: the out-of-memory status, never a crash or another
// error, and nothing replaced or left behind. A row of address-space limits finds the points
// where each program's allocations fail for a large input.
TEST_F(SafeOutputs, OutOfMemoryEndsWithItsStatusAndLeavesNothing)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limits leave";
#else
    const std::string dir = folder("run");
    std::string gadgets;
    g::GadgetRecord button;
    // One record is reused and only its id changes; the number of gadgets is what makes the
    // programs allocate a lot.
    for (uint32_t i = 0; i < 60000; i++) {
        button.id = i;
        gadgets += g::chunk("GADA", g::gadgetData(button));
    }
    g::WindowRecord window;
    window.name = "Big";
    writeFile(dir + "/big.gui", g::guiFile(g::screenData("S", 640, 256, 0, "topaz.font", 8),
                                           g::windowForm(window, g::form("GXGA", gadgets))));
    // An unlimited run shows that the input is valid, so the failures below come from the memory
    // limit.
    ASSERT_EQ(gleanor(dir, { "--batch", "big.gui", "big.ini" }).status, 0);
    writeFile(dir + "/GenC.template", readFile(kTemplate));
    for (const char *ext : { ".c", ".smake", ".cd" })
        writeFile(dir + "/Big" + ext, std::string("old") + ext + "\n");
    // A new scan writes the same bytes again, and a snapshot could not tell such a replacement
    // from an untouched file. The extra space makes it visible.
    writeFile(dir + "/big.ini", readFile(dir + "/big.ini") + " ");   // differs from a new scan

    const struct {
        const char *what;
        std::string program;
        std::vector<std::string> args;
    } programs[] = {
        { "scanner", kGleanor, { "--batch", "big.gui", "big.ini" } },
        { "generator", kMorphane, { "--generate", "big.ini", "--template", "GenC.template", "--make", "--locale", "-MD" } },
    };
    for (const auto &p : programs) {
        int outOfMemory = 0;
        // At most 32 runs for each program, from 8 MB up in steps of 8, ending at the first limit
        // that is enough.
        for (rlim_t megabytes = 8; megabytes <= 256; megabytes += 8) {
            SCOPED_TRACE(std::string(p.what) + " within " + std::to_string(megabytes) + " MB");
            const auto before = snapshot(dir);
            Launch run{ p.program, dir, base + "/ram", p.args };
            // Megabytes to bytes: 8 << 20 is 8388608.
            run.memoryLimit = megabytes << 20;
            const Outcome r = runOnce(run, base + "/log");
            // Death by a signal means a crash, for example on a null pointer after a failed
            // allocation.
            ASSERT_EQ(r.signal, 0) << r.err;
            // The run had enough memory and has replaced its outputs, so the comparison with
            // before no longer applies and larger limits would add nothing.
            if (r.status == 0)
                break;
            EXPECT_EQ(r.status, 103) << r.err;
            outOfMemory++;
            expectUntouched(dir, before);
        }
        // Without this check the test would pass even if the smallest limit were already enough
        // and no allocation had failed.
        EXPECT_GT(outOfMemory, 0) << p.what << " never ran out of memory";
    }
#endif
}

// A RAM: that cannot hold the scanner's temporary file stops the scan with a message and a
// non-zero status; the earlier description stays as it was.
TEST_F(SafeOutputs, UnusableRamStopsTheScan)
{
    const std::string dir = folder("run");
    writeFile(dir + "/in.gui", readFile(kExamples + "/dialog.gui"));
    ASSERT_EQ(gleanor(dir, { "--batch", "in.gui", "dialog.ini" }).status, 0);
    // The added line makes the file differ from what a scan writes, so a replacement would show.
    writeFile(dir + "/dialog.ini", readFile(dir + "/dialog.ini") + "; edited by hand\n");
    writeFile(base + "/plainfile", "x");
    const std::string shared = folder("runtime") + "/formloom";
    mkdir(shared.c_str(), 0700);
    // The umask takes bits away from mkdir's mode but not from chmod's, so the open permissions
    // need this separate call.
    chmod(shared.c_str(), 0777);
    const struct {
        const char *what;
        // An empty FORMLOOM_RAM unsets the variable that start() has set, so the last case makes
        // the program choose its default folder below XDG_RUNTIME_DIR.
        std::map<std::string, std::string> env;
        int status;
    } cases[] = {
        { "missing folder", { { "FORMLOOM_RAM", base + "/no/such/ram" } }, ENOENT },
        { "a file, not a folder", { { "FORMLOOM_RAM", base + "/plainfile" } }, ENOTDIR },
        { "a default folder others may write into",
          { { "FORMLOOM_RAM", "" }, { "XDG_RUNTIME_DIR", base + "/runtime" } }, EACCES },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = snapshot(dir);
        Launch run{ kGleanor, dir, base + "/ram", { "--batch", "in.gui", "dialog.ini" } };
        run.env = c.env;
        const Outcome r = runOnce(run, base + "/log");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find("cannot hold the scan's temporary file"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        expectUntouched(dir, before);
    }
}

// A description that can be read only once (a FIFO, standard input) gives the same files as
// the file itself, the catalog description included.
TEST_F(SafeOutputs, DescriptionFromAFifoIsReadOnce)
{
    const std::string dir = folder("run");
    writeFile(dir + "/in.gui", readFile(kExamples + "/menus.gui"));
    ASSERT_EQ(gleanor(dir, { "in.gui", "menus.ini" }).status, 0);
    writeFile(dir + "/GenC.template", readFile(kTemplate));
    const std::vector<std::string> args = { "--template", "GenC.template", "--make", "--locale" };
    // The generated comments name the description's file: the same name both times.
    std::vector<std::string> run = { "--generate", "desc.ini" };
    run.insert(run.end(), args.begin(), args.end());
    // A regular file under the name the FIFO gets later, so this run supplies the expected
    // outputs. They are called menus.*, after the ProjectFileName inside, not after desc.ini.
    writeFile(dir + "/desc.ini", readFile(dir + "/menus.ini"));
    ASSERT_EQ(morphane(dir, run).status, 0);
    std::map<std::string, std::string> expected;
    for (const char *ext : { ".c", ".smake", ".cd" }) {
        expected[ext] = readFile(dir + "/menus" + ext);
        ASSERT_FALSE(expected[ext].empty()) << ext;
        // Removed so that the second run has to write them anew; leftovers from the first would
        // pass the comparison.
        unlink((dir + "/menus" + ext).c_str());
    }

    unlink((dir + "/desc.ini").c_str());
    ASSERT_EQ(mkfifo((dir + "/desc.ini").c_str(), 0600), 0);
    // The writer delivers the bytes once and ends, so a program that opened the description a
    // second time would find no writer.
    const pid_t writer = feedFifo(dir + "/desc.ini", readFile(dir + "/menus.ini"));
    const Outcome r = morphane(dir, run);
    // Reaps the writer; its alarm bounds this wait even if the program did not open the FIFO.
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char *ext : { ".c", ".smake", ".cd" })
        EXPECT_EQ(readFile(dir + "/menus" + ext), expected[ext]) << ext;
}

// ---- Interruptions -------------------------------------------------------------------------------

// A signal at a random point of a run ends it before anything is replaced or after all of its
// files are; no temporary file survives either way.
TEST_F(SafeOutputs, InterruptedRunsReplaceNothingAndLeaveNoTemporary)
{
    // Inputs that take a while: a window with many gadgets, and a template that asks for
    // every gadget array many times.
    std::string gadgets;
    for (int i = 0; i < 8000; i++) {
        g::GadgetRecord gadget;
        gadget.id = static_cast<uint32_t>(i);
        gadget.srcLabel = "G" + std::to_string(i);
        gadgets += g::chunk("GADA", g::gadgetData(gadget));
    }
    const std::string big = g::form("GXUI", g::chunk("GGUI", g::screenData("S", 640, 256, 0, "topaz.font", 8)) +
                                                g::windowForm(g::WindowRecord(), g::form("GXGA", gadgets)));
    std::string slowTemplate;
    for (int i = 0; i < 5; i++)
        slowTemplate += "$GadgetsArray $ProjectName\n";

    // outputs lists the files a run replaces. The order of the two programs matters: gleanor's
    // lone run writes the out.ini that morphane reads.
    struct Program {
        const char *name;
        std::string program;
        std::vector<std::string> args;
        std::vector<std::string> outputs;
    } programs[] = {
        { "gleanor", kGleanor, { "in.gui", "out.ini" }, { "out.ini" } },
        { "morphane", kMorphane, { "--generate", "out.ini", "--template", "slow.template", "--make", "--locale" },
          { "out.c", "out.smake", "out.cd" } },
    };
    const std::string lone = folder("lone");
    writeFile(lone + "/in.gui", big);
    writeFile(lone + "/slow.template", slowTemplate);
    std::random_device device;
    // The seed goes into the trace, so a failure can be repeated with the same delays, though not
    // with exactly the same timing.
    const unsigned seed = device();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    for (const Program &p : programs) {
        SCOPED_TRACE(p.name);
        const auto began = std::chrono::steady_clock::now();
        ASSERT_EQ(runOnce({ p.program, lone, base + "/ram", p.args }, base + "/log").status, 0);
        // The length of an undisturbed run is the upper bound of the random delay, so the signals
        // spread over the whole run.
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
        std::map<std::string, std::string> whole;
        for (const std::string &o : p.outputs)
            whole[o] = readFile(lone + "/" + o);

        for (int signalNumber : { SIGINT, SIGTERM, SIGHUP }) {
            for (int attempt = 0; attempt < 3; attempt++) {
                const std::string dir = folder("run");
                writeFile(dir + "/in.gui", big);
                writeFile(dir + "/slow.template", slowTemplate);
                // This is morphane's input. For gleanor, out.ini is an output, and the loop below
                // overwrites it with the old text.
                writeFile(dir + "/out.ini", readFile(lone + "/out.ini"));
                for (const std::string &o : p.outputs)
                    writeFile(dir + "/" + o, "old " + o + "\n");
                const auto before = snapshot(dir);
                Launch run{ p.program, dir, base + "/ram", p.args };
                run.signal = signalNumber;
                run.delay = std::chrono::microseconds(std::uniform_int_distribution<long>(0, took.count())(random));
                SCOPED_TRACE("signal " + std::to_string(signalNumber) + " after " + std::to_string(run.delay.count()) + " us");
                const Outcome r = runOnce(run, base + "/log");
                // Every output is old, or every output is whole: nothing in between.
                auto replaced = before;
                for (const auto &[name, bytes] : whole)
                    replaced[name] = bytes;
                const auto after = snapshot(dir);
                // The signal may arrive before the first replacement or after the last, so both
                // states are allowed, but no mixture of them.
                if (r.signal) {
                    EXPECT_EQ(r.signal, signalNumber);
                    EXPECT_TRUE(after == before || after == replaced);
                } else {
                    // The run ended before the signal reached it, so it must have succeeded in
                    // full. A program that caught the signal and exited with a status of its own
                    // would fail here.
                    EXPECT_EQ(r.status, 0) << r.err;
                    EXPECT_TRUE(after == replaced);
                }
                EXPECT_TRUE(namesIn(base + "/ram").empty());
            }
        }
    }
}

// ---- Runs side by side ---------------------------------------------------------------------------

TEST_F(SafeOutputs, ParallelScansInOneRamGiveWhatEachGivesAlone)
{
    // The lone snapshots contain the input as well, so the comparison below also proves that each
    // parallel run left its own input alone.
    const char *examples[] = { "dialog", "twowindows" };
    std::map<std::string, std::map<std::string, std::string>> alone;
    for (const char *e : examples) {
        const std::string dir = folder(std::string("alone-") + e);
        writeFile(dir + "/in.gui", readFile(kExamples + "/" + e + ".gui"));
        ASSERT_EQ(gleanor(dir, { "in.gui", "out.ini" }).status, 0);
        alone[e] = snapshot(dir);
    }

    // Plant a link and a foreign file where a careless scan would write its screen group.
    const std::string ram = base + "/ram";
    mkdir(ram.c_str(), 0700);
    // The link's target does not exist. A scan that wrote through the link would create it, which
    // the last check of this test looks for.
    ASSERT_EQ(symlink((base + "/victim").c_str(), (ram + "/TempScan.ini").c_str()), 0);
    writeFile(ram + "/TempScan.ini.aaaaaa", "foreign\n");
    // RAM: is not empty here, so the end of the test compares it with this snapshot instead of
    // using expectUntouched().
    const auto planted = snapshot(ram);

    struct Started {
        pid_t pid;
        std::string example, dir, logs;
    };
    std::vector<Started> runs;
    for (int i = 0; i < 16; i++) {
        for (const char *e : examples) {
            const std::string dir = folder(std::string(e) + "-" + std::to_string(i));
            writeFile(dir + "/in.gui", readFile(kExamples + "/" + e + ".gui"));
            // The logs lie beside the run's folder and have their own name, so 32 runs neither mix
            // their output nor add files to the compared folders.
            const std::string logs = dir + ".log";
            // start() does not wait, so the runs overlap; the loop below collects them once all
            // have been started.
            runs.push_back({ start({ kGleanor, dir, ram, { "in.gui", "out.ini" } }, logs), e, dir, logs });
        }
    }
    for (const Started &s : runs) {
        SCOPED_TRACE(s.dir);
        // Failures in this loop are EXPECTs, so it goes on and reaps the remaining children too.
        const Outcome r = finish(s.pid, s.logs);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(snapshot(s.dir) == alone[s.example]) << "differs from the lone run of " << s.example;
    }
    EXPECT_EQ(snapshot(ram), planted);
    EXPECT_FALSE(exists(base + "/victim"));
}

// ---- Hostile files -------------------------------------------------------------------------------

TEST_F(SafeOutputs, HostileWindowNamesGiveEachWindowItsOwnSafeFile)
{
    std::string windows;
    // Path separators, the two special folder names, a climb out of the folder and control
    // characters, between plain names that show the scan carries on after them.
    const std::vector<std::string> names = { "Main", "a/b", ".", "..", "../../escape", "ctl\x01\x1b[2J\x7f", "x",
                                             "After" };
    for (const std::string &name : names) {
        g::WindowRecord w;
        w.name = name;
        windows += g::windowForm(w);
    }
    // A name of 600 characters without an end: it runs to the end of its chunk.
    windows += g::form("GXWD", g::chunk("WDDA", std::string(600, 'L')));
    const std::string gui = g::form("GXUI", g::chunk("GGUI", g::screenData("S", 640, 256, 0, "topaz.font", 8)) + windows);

    // folder() makes one level, so nest has to exist before nest/run.
    folder("nest");
    const std::string dir = folder("nest/run");
    // Taken while the run's folder is still empty. Subfolders are recorded by kind, so files
    // written inside nest do not show here and get their own check below.
    const auto outside = snapshot(base);
    writeFile(dir + "/in.gui", gui);
    const Outcome r = gleanor(dir, { "in.gui", "out.ini" });
    ASSERT_EQ(r.status, 0) << r.err;

    EXPECT_EQ(readFile(dir + "/in.gui"), gui);
    const std::vector<std::string> files = namesIn(dir);
    // The eight names and the 600-character one make nine windows; with the input that is ten
    // files, names.size() + 2. Two windows sharing a file would lower the count.
    EXPECT_EQ(files.size(), names.size() + 2) << r.out;          // the input and one per window
    // One dot is allowed, before the ending; slashes, control characters and further dots do not
    // match.
    const std::regex safe("out[A-Za-z0-9_-]*\\.ini|in\\.gui");
    for (const std::string &f : files) {
        EXPECT_TRUE(std::regex_match(f, safe)) << f;
        // 255 bytes is the usual limit for a file name on Linux, so the 600-character name has to
        // be shortened.
        EXPECT_LE(f.size(), 255u);
        if (f != "in.gui") {
            EXPECT_NE(r.out.find("wrote " + f + "\n"), std::string::npos) << f << " not reported:\n" << r.out;
        }
    }
    // Nothing was written next to the run's folder or above it.
    auto now = snapshot(base);
    now.erase("log.out");
    now.erase("log.err");
    EXPECT_EQ(now, outside);
    EXPECT_EQ(namesIn(base + "/nest"), std::vector<std::string>{ "run" });
    // Every window's description names itself and its window.
    for (const std::string &f : files) {
        if (f == "in.gui")
            continue;
        const std::string text = readFile(dir + "/" + f);
        // The leading and trailing line ends make this match a whole line, not a longer name that
        // merely contains f.
        EXPECT_NE(text.find("\nProjectFileName = " + f + "\n"), std::string::npos) << f;
    }
}

// Windows named alike, one after the other: each keeps its own description with its title and
// gadgets, and the scan says so.
TEST_F(SafeOutputs, WindowsOfTheSameNameStayApart)
{
    const std::vector<std::vector<std::string>> cases = { { "Same", "Same" }, { "A", "A", "A" }, { "x", "y", "y" } };
    for (const auto &names : cases) {
        SCOPED_TRACE(names[0] + " ... " + names.back());
        const std::string dir = folder("run");
        std::string windows;
        for (size_t i = 0; i < names.size(); i++) {
            g::WindowRecord w;
            w.name = names[i];
            // The titles differ though the names do not, and window i gets i + 1 gadgets, so a
            // lost, swapped or merged window shows up in the counts below.
            w.title = "Title " + std::to_string(i);
            std::string gadgets;
            for (size_t k = 0; k <= i; k++)
                gadgets += g::chunk("GADA", g::gadgetData(g::GadgetRecord()));
            windows += g::windowForm(w, g::form("GXGA", gadgets));
        }
        writeFile(dir + "/in.gui", g::guiFile(g::screenData("S", 640, 256, 0, "topaz.font", 8), windows));
        const Outcome r = gleanor(dir, { "--batch", "in.gui", "out.ini" });
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("have the same name"), std::string::npos) << r.err;
        const std::vector<std::string> written = filesIn(dir, ".ini");
        ASSERT_EQ(written.size(), names.size()) << r.out;
        // Each title once, with as many gadgets as its window has.
        std::map<std::string, size_t> gadgetsOf;
        for (const std::string &file : written) {
            const std::string text = readFile(file);
            const size_t at = text.find("WA_Title        = ");
            ASSERT_NE(at, std::string::npos) << file;
            // 18 is the length of the item text searched for, spaces included, so the title runs
            // from there to the end of the line.
            const std::string title = text.substr(at + 18, text.find('\n', at) - at - 18);
            size_t gadgets = 0;
            // p++ steps past the start of the match, so the next search finds the next section and
            // not the same one again.
            for (size_t p = 0; (p = text.find("[GadgetDataTags]", p)) != std::string::npos; p++)
                gadgets++;
            // emplace does not insert a title that is already there, which would mean that two
            // files describe the same window.
            EXPECT_TRUE(gadgetsOf.emplace(title, gadgets).second) << title << " twice";
        }
        // For x, y, y the titles 0, 1 and 2 must have 1, 2 and 3 gadgets. A missing title gives 0
        // and fails as well.
        for (size_t i = 0; i < names.size(); i++)
            EXPECT_EQ(gadgetsOf["Title " + std::to_string(i)], i + 1) << i;
    }
}

} // namespace
