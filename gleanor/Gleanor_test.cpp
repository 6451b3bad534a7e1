// The scanner's driver run in-process: arguments and return codes, start-up failures, whole
// .gui files (built here, and the real ones of the corpus) and damaged ones.
#include "Gleanor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CorvaneLibs.h"
#include "Exec.h"
#include "GTBProject.h"
#include "GleanorTestSupport.h"
#include "StringFuncs.h"
#include "Window.h"
#include "Trace.h"

// These tests check the trace lines and dumps that the programs write with --verbose.
namespace {
// GoogleTest calls SetUp() of an environment once, before the first test runs, rather than once
// per test.
class VerboseTrace : public ::testing::Environment {
public:
    void SetUp() override { SetVerbose(true); }
};
// The variable exists so that the registration runs during static initialisation, before the tests
// start. GoogleTest takes ownership of the object, so it must not be deleted here.
const ::testing::Environment *const verboseTrace =
    ::testing::AddGlobalTestEnvironment(new VerboseTrace);
} // namespace

using namespace gleanortest;

namespace {

// Before any project window, requesters have no owner and the helper library says so.
const char kNoOwnerTrace[] = "NotifyUser() Calling GetActiveWindow()...\n";
// Closes the error output of a verbose run that got as far as scanning, also when an IFF error
// ended the scan. Runs that fail at start-up do not print it.
const char kClosingNotice[] =
    "User INFORMATION:\n"
    "GadToolsBox (c) sometimes places IDCMP values in its *.gui files\n"
    "that you might NOT want, I suggest that you click on the\n"
    "   'Edit Output' Button next & correct this.\n";

// The return value of GleanorMain() and what it wrote to the error output. Standard output is not
// captured here; a test that needs it starts its own capture around the run.
struct ScanResult {
    int status;
    std::string err;
};

// Gives each test a new directory and a known process state, since the driver runs inside the test
// process and the environment, the library faults and the requester owner are shared by all tests.
// Tests normally go through scan(), which writes the input and calls run(), which builds the
// arguments and captures the errors.
class DriverTest : public ::testing::Test {
protected:
    // Built with the fixture, before SetUp(), so the RAM: variable is in place before a run
    // starts, and removed with all its files after the test.
    TempDir dir;

    void SetUp() override
    {
        ResetHeadless();
        userinfo.window = nullptr;          // as in a fresh process: no requester owner yet
        ClearLibraryFaults();
        SetAllocationFailure(0);
        // projectGroup() expects exactly this author and an empty e-mail, so values from the
        // developer's own environment must not get through.
        setenv("FORMLOOM_AUTHOR", "Test Author", 1);
        unsetenv("FORMLOOM_EMAIL");
    }
    void TearDown() override
    {
        // Repeated here because a test may leave early through an ASSERT while a fault is still
        // set; the next test in the process must not inherit it.
        ClearLibraryFaults();
        SetAllocationFailure(0);
    }

    // Runs with --verbose, so that the dumps and the closing notice show, as the tests expect.
    ScanResult run(std::vector<std::string> args)
    {
        // Must come before the pointers are taken, because inserting moves the strings.
        args.insert(args.begin(), { "gleanor", "--verbose" });
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(&a[0]);
        // The terminating null pointer is not counted: the count passed below comes from args, not
        // from argv.
        argv.push_back(nullptr);
        testing::internal::CaptureStderr();
        ScanResult result;
        result.status = gleanor::GleanorMain(static_cast<int>(args.size()), argv.data());
        result.err = testing::internal::GetCapturedStderr();
        return result;
    }
    // Scans bytes written to in.gui into out.ini.
    ScanResult scan(const std::string &bytes, std::vector<std::string> options = {})
    {
        writeFile(dir / "in.gui", bytes);
        // The file names go after the options, input first, as the command line expects them.
        options.push_back(dir / "in.gui");
        options.push_back(dir / "out.ini");
        return run(options);
    }
    std::string projectGroup(const std::string &name, const std::string &file)
    {
        // The group as written when no options are given: version 1.0 and every switch off except
        // the active screen code. The e-mail line keeps the space after its equals sign although
        // the value is empty, and the text is compared exactly.
        return "[ProjectDataTags]\nProjectName = " + name + "\nProjectFileName = " + file +
               "\nProjectAuthorName = Test Author\nProjectAuthorEMail = \nProjectVersion = 1.0\n"
               "ProjectGenerateIconSupport = 0\nProjectGenerateASLSupport = 0\n"
               "ProjectGenerateActiveScreenCode = 1\nProjectGenerateUnrolledGadgetLoop = 0\n"
               "ProjectGeneratePragmas = 0\nProjectGenerateImageCode = 0\n";
    }
};

std::string screenChunk(const std::string &title = "Work")
{
    // Tests look for these values in the output, where 0x8000 appears as 0x00008000 and topaz.font
    // as topaz.
    return chunk("GGUI", screenData(title, 640, 256, 0x8000, "topaz.font", 8));
}

// A window with a bevel box, a text, two gadgets and a menu, in the nesting GadToolsBox uses.
std::string fullWindow(const std::string &name)
{
    WindowRecord w;
    w.name = name;
    GadgetRecord button, cycle;
    // The window's name is part of the source labels, so a test can tell which window a gadget in
    // an output file came from.
    button.srcLabel = name + "Button";
    cycle.kind = 7;
    cycle.id = 1;
    cycle.srcLabel = name + "Cycle";
    cycle.tags = { { 0x8008000E, 0 } };
    // One tag in four slots: the choices start at 168 + 4 * 8 = 200, after three empty slots. A
    // reader that went by the used tags would look for them at 176.
    cycle.slots = 4;
    cycle.kindData = choiceData({ "On", "Off" });
    // The order of the groups here is the order in which OneWindowMakesOneDescription expects the
    // records in the output. DamagedFilesReplaceNothing also relies on the gadgets coming before
    // the menu.
    return windowForm(w, form("GXBX", chunk("BBOX", bboxData(4, 5, 100, 50, 0))) +
                             form("GXTX", chunk("ITXT", itextData(1, 0, 1, 8, 9, "Label"))) +
                             form("GXGA", chunk("GADA", gadgetData(button)) + chunk("GADA", gadgetData(cycle))) +
                             form("GXMN", chunk("MEDA", menuData(256, false, 0, "Project", "", "")) +
                                              chunk("MEDA", menuData(512, false, 0, "Quit", "QuitItem", "Q"))));
}

// The output for the bevel box and text of fullWindow(); the numbers must be changed in both
// places. The draw mode is the third value passed to itextData(), but it is printed after the
// edges.
const char kFullWindowGroups[] =
    "[BevelBoxDataTags]\nBBOX_LeftEdge = 4\nBBOX_TopEdge  = 5\nBBOX_Width    = 100\nBBOX_Height   = 50\n"
    "BBOX_Type     = 0\n"
    "[IntuiTextDataTags]\nIT_FrontPen = 1\nIT_BackPen  = 0\nIT_LeftEdge = 8\nIT_TopEdge  = 9\nIT_DrawMode = 1\n"
    "IT_Text     = Label\n";

// ---- Arguments ---------------------------------------------------------------------------------

TEST_F(DriverTest, ArgumentCountAndQuestionMark)
{
    const std::string usage = "USAGE: gleanor <inputFile.gui> <outputFile.ini>\n";
    struct Case {
        // The arguments without the program name and --verbose, which run() puts in front.
        std::vector<std::string> args;
        int status;
    } cases[] = {
        { {}, 116 },
        { { "a.gui" }, 116 },
        { { "a.gui", "b.ini", "c" }, 116 },
        { { "?", "b.ini" }, 5 },
        { { "?x", "b.ini" }, 5 },
        { { "?" }, 5 },
        { { "--author", "X", "a.gui" }, 116 },
    };
    // A leading question mark gives 5 even when it is the only argument, so it is recognised
    // before the count is checked. In the last case --author takes X as its value, which leaves
    // one file name and therefore 116.
    for (const Case &c : cases) {
        const ScanResult r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, usage);
    }
    EXPECT_FALSE(exists(dir / "b.ini"));
}

TEST_F(DriverTest, OptionErrorsAndInformation)
{
    ScanResult r = run({ "--frobnicate", "a.gui", "b.ini" });
    EXPECT_EQ(r.status, 116);
    // Searches for the message instead of comparing all of the output, so other text around it
    // does not matter.
    EXPECT_NE(r.err.find("unknown option \"--frobnicate\""), std::string::npos);
    r = run({ "a.gui", "b.ini", "--author" });
    EXPECT_EQ(r.status, 116);
    EXPECT_NE(r.err.find("--author needs a value"), std::string::npos);

    // run() captures only the error output, so the version and help texts, which go to standard
    // output, need a capture of their own around it.
    testing::internal::CaptureStdout();
    r = run({ "--version" });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "gleanor (Formloom) 0.1\n");
    EXPECT_EQ(r.status, 0);
    testing::internal::CaptureStdout();
    r = run({ "--help" });
    const std::string help = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.status, 0);
    // Position 0 means that the usage line opens the help text.
    EXPECT_EQ(help.find("USAGE: gleanor [OPTIONS] <inputFile.gui> <outputFile.ini>\n"), 0u);
    EXPECT_NE(help.find("--no-active-screen"), std::string::npos);
}

TEST_F(DriverTest, EmptyAuthorStopsBeforeTheInputIsOpened)
{
    setenv("FORMLOOM_AUTHOR", "", 1);
    // The input does not exist, so opening it would give ENOENT and a message. Getting 116 without
    // that message shows that the author is checked first.
    const ScanResult r = run({ dir / "missing.gui", dir / "out.ini" });
    EXPECT_EQ(r.status, 116);
    EXPECT_NE(r.err.find("project author is empty"), std::string::npos);
    EXPECT_EQ(r.err.find("Could NOT open"), std::string::npos);

    // The same with an empty value given as an option; the environment variable is still empty
    // too.
    const ScanResult r2 = run({ "--author", "", dir / "missing.gui", dir / "out.ini" });
    EXPECT_EQ(r2.status, 116);
    EXPECT_FALSE(exists(dir / "out.ini"));
}

TEST_F(DriverTest, OptionsFillTheProjectGroup)
{
    writeFile(dir / "in.gui", form("GXUI", screenChunk() + windowForm(WindowRecord())));
    // Mixes both ways of giving a value, --author=X and --email X, and puts "--" between the file
    // names. The output is named without a suffix and is expected as out.ini.
    const ScanResult r = run({ "--batch", "--author=Jane Doe", "--email", "jane@example.org", "--project-version", "3.1",
                        "--asl", "--icon", "--unroll", "--image", "--pragmas", "--no-active-screen",
                        dir / "in.gui", "--", dir / "out" });
    EXPECT_EQ(r.status, 0);
    const std::string file = dir / "out.ini";
    // Position 0 requires the file to begin with this text. The expected text is close to 390
    // characters long with a directory under /tmp, so the limit of 400 has to rise if lines are
    // added to the group.
    EXPECT_EQ(readFile(file).substr(0, 400).find(
                  "[ProjectDataTags]\nProjectName = Project0\nProjectFileName = " + file +
                  "\nProjectAuthorName = Jane Doe\nProjectAuthorEMail = jane@example.org\nProjectVersion = 3.1\n"
                  "ProjectGenerateIconSupport = 1\nProjectGenerateASLSupport = 1\n"
                  "ProjectGenerateActiveScreenCode = 0\nProjectGenerateUnrolledGadgetLoop = 1\n"
                  "ProjectGeneratePragmas = 1\nProjectGenerateImageCode = 1\n[ScreenDataTags]\n"),
              0u);
}

// ---- Start-up failures -------------------------------------------------------------------------

TEST_F(DriverTest, InputThatCannotBeOpened)
{
    // The return code is the errno value of the failed open.
    ScanResult r = run({ dir / "missing.gui", dir / "out.ini" });
    EXPECT_EQ(r.status, ENOENT);
    EXPECT_EQ(r.err, "Could NOT open file " + (dir / "missing.gui") + "!\n");

    // A directory gets the same message as a missing file; only the return code tells the two
    // apart.
    r = run({ dir.path, dir / "out.ini" });
    EXPECT_EQ(r.status, EISDIR);
    EXPECT_EQ(r.err, "Could NOT open file " + dir.path + "!\n");
}

TEST_F(DriverTest, NotAnIffFile)
{
    // Plain text, an empty file and a FORM cut short. The last needs its length of 10 spelled out,
    // because the literal contains NULs; its stored length of 2 is also too small for the
    // four-byte type.
    for (const std::string &bytes : { std::string("This is plain text, not IFF at all.\n"), std::string(),
                                       std::string("FORM\0\0\0\2GX", 10) }) {
        const ScanResult r = scan(bytes);
        EXPECT_EQ(r.status, 20);
        EXPECT_EQ(r.err, "OpenIFF() function FAILED!\nFile scan aborted, ERROR # -10:\n\n   IFF ERROR: Not an IFF file.\n");
        EXPECT_FALSE(exists(dir / "out.ini"));
    }
}

TEST_F(DriverTest, LibrariesThatDoNotOpen)
{
    struct Case {
        const char *library;
        LibraryFault fault;
        const char *message;
    } cases[] = {
        { "iffparse.library", LIBRARY_FAILS, "Could NOT open iffparse.library V50!\n" },
        { "iffparse.library", INTERFACE_FAILS, "Could NOT open iffparse.IFace V50!\n" },
        { "locale.library", LIBRARY_FAILS, "Could NOT open locale.library V50!\n" },
        { "locale.library", INTERFACE_FAILS, "Could NOT open LocaleIFace V50!\n" },
    };
    // The input is valid, so the failure can only come from the fault that is set.
    writeFile(dir / "in.gui", form("GXUI", screenChunk()));
    // Each failing start has to close whatever it had opened before the fault, so the number of
    // open libraries must return to this value after every case.
    const int openBefore = OpenLibrariesNow();
    for (const Case &c : cases) {
        // Removes the fault of the previous case, so that exactly one is active. All cases return
        // 122, and the message alone shows which step failed.
        ClearLibraryFaults();
        SetLibraryFault(c.library, c.fault);
        const ScanResult r = run({ dir / "in.gui", dir / "out.ini" });
        EXPECT_EQ(r.status, 122);
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(OpenLibrariesNow(), openBefore) << c.message;
    }
}

TEST_F(DriverTest, ReaderHandleThatCannotBeAllocated)
{
    writeFile(dir / "in.gui", form("GXUI", screenChunk()));
    // Calls the driver directly instead of through run(), so that the allocation fault is set only
    // around the call itself. The pointers below refer to these strings, which must therefore stay
    // unchanged until the call returns.
    std::vector<std::string> args = { "gleanor", dir / "in.gui", dir / "out.ini" };
    std::vector<char *> argv = { &args[0][0], &args[1][0], &args[2][0], nullptr };
    testing::internal::CaptureStderr();
    SetAllocationFailure(1);
    const int status = gleanor::GleanorMain(3, argv.data());
    // Switched off at once, before the captured text is fetched and compared.
    SetAllocationFailure(0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "AllocIFF() function FAILED!\n");
    EXPECT_EQ(status, ENOMEM);
}

// ---- Whole files ---------------------------------------------------------------------------------

TEST_F(DriverTest, OneWindowMakesOneDescription)
{
    const ScanResult r = scan(form("GXUI", screenChunk() + fullWindow("Main")));
    EXPECT_EQ(r.status, 0);
    // Only the notice: with a window in the file, the trace about a missing requester owner does
    // not appear.
    EXPECT_EQ(r.err, kClosingNotice);
    const std::string file = dir / "out.ini";
    const std::string text = readFile(file);
    const std::string head = projectGroup("Main", file) +
                             "[ScreenDataTags]\nSA_ScreenTitle  = Work\nSA_Width        = 640\nSA_Height       = 256\n"
                             "SA_DisplayID    = 0x00008000\nScreenFontName  = topaz\nScreenFontSize  = 8\n"
                             "[WindowDataTags]\nWA_CustomScreen = MainScr\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // The rest of the window group, between the head and the first bevel box, is not compared
    // here.
    const size_t groups = text.find("[BevelBoxDataTags]");
    ASSERT_NE(groups, std::string::npos);
    const std::string rest = text.substr(groups);
    // sizeof counts the NUL at the end of the array, hence the - 1.
    EXPECT_EQ(rest.substr(0, sizeof kFullWindowGroups - 1), kFullWindowGroups);
    // The records in file order, each once.
    std::vector<std::string> headers;
    for (const std::string &line : linesOf(rest))
        if (line[0] == '[')
            headers.push_back(line);
    // Two gadget headers for the button and the cycle gadget, and one each for the menu and its
    // item.
    EXPECT_EQ(headers, (std::vector<std::string>{ "[BevelBoxDataTags]\n", "[IntuiTextDataTags]\n",
                                                  "[GadgetDataTags]\n", "[GadgetDataTags]\n", "[MenuDataTags]\n",
                                                  "[MenuItemDataTags]\n" }));
    // The choices are the end of the cycle gadget's record, directly before the menu. They are
    // found only if all four slots, including the empty ones, are skipped.
    EXPECT_NE(rest.find("GA_NumberOfChoices = 2\nGA_ChoiceString = On\nGA_ChoiceString = Off\n[MenuDataTags]\n"),
              std::string::npos);
    // The screen group's private file is gone with the run.
    EXPECT_TRUE(namesIn(dir / "ram").empty());
}

// A description that cannot be written whole (here a file-size limit, as with a full disk)
// is reported and the scan does not end as a success.
TEST_F(DriverTest, DescriptionThatCannotBeWrittenWholeIsReported)
{
    writeFile(dir / "in.gui", form("GXUI", screenChunk() + fullWindow("Main")));
    const std::string in = dir / "in.gui", out = dir / "out.ini", err = dir / "err.txt";
    // The file-size limit and the ignored signal would stay in force for all later tests, so the
    // run takes place in a child process.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default SIGXFSZ ends the process. When it is ignored, the write fails with EFBIG
        // instead, which is the error the driver has to report.
        signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = { 800, 800 };      // the project and screen groups fit
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // 126 differs from EFBIG, so a failed preparation cannot pass for the expected result.
        if (errFd < 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(126);
        // The child's error output goes to a file, since the parent can read only that after the
        // child has ended. The limit of 800 bytes applies to this file as well.
        dup2(errFd, 2);
        char *argv[] = { const_cast<char *>("gleanor"), const_cast<char *>(in.c_str()),
                         const_cast<char *>(out.c_str()), nullptr };
        // _exit() leaves without the exit handlers and buffered output that the child inherited
        // from the test program.
        _exit(gleanor::GleanorMain(3, argv));
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Fails if a signal ended the child, in which case there would be no exit status to compare.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EFBIG);
    EXPECT_NE(readFile(err).find("Could NOT write file " + out + " (Error # = " +
                                 std::to_string(EFBIG) + ")!\n"),
              std::string::npos)
        << readFile(err);
}

TEST_F(DriverTest, EveryWindowGetsItsFile)
{
    const ScanResult r = scan(form("GXUI", screenChunk() + fullWindow("Main") + fullWindow("Prefs") + fullWindow("About")));
    EXPECT_EQ(r.status, 0);
    // The first window takes the output name as given. Each later one puts its own name and a
    // number, counted from 0, before the suffix.
    const std::string names[] = { dir / "out.ini", dir / "outPrefs0.ini", dir / "outAbout1.ini" };
    const char *windows[] = { "Main", "Prefs", "About" };
    for (int i = 0; i < 3; i++) {
        const std::string text = readFile(names[i]);
        EXPECT_EQ(text.find(projectGroup(windows[i], names[i])), 0u) << names[i];
        EXPECT_NE(text.find(std::string("GA_SrcLabel = ") + windows[i] + "Cycle\n"), std::string::npos);
        // First and last position are the same, so a window's file does not also hold the group of
        // another window.
        EXPECT_EQ(text.find("[WindowDataTags]"), text.rfind("[WindowDataTags]"));
        // The three windows differ only in their names, so their descriptions must have equally
        // many lines; a record lost or carried over from another window would change the number.
        EXPECT_EQ(linesOf(text).size(), linesOf(readFile(names[0])).size());
    }
    // No files beyond the three that were checked.
    EXPECT_EQ(filesIn(dir.path, ".ini").size(), 3u);
}

TEST_F(DriverTest, FileWithoutWindowWritesOnlyTheScreenGroup)
{
    // The gadget group stands directly in the outer form, outside any window, and must not cause a
    // description to be written.
    const ScanResult r = scan(form("GXUI", screenChunk("Lonely") + form("GXGA", chunk("GADA", gadgetData(GadgetRecord())))));
    EXPECT_EQ(r.status, 0);
    // Without a window the closing requester has no owner, so the trace line comes before the
    // notice.
    EXPECT_EQ(r.err, std::string(kNoOwnerTrace) + kClosingNotice);
    EXPECT_TRUE(filesIn(dir.path, ".ini").empty());
    EXPECT_TRUE(namesIn(dir / "ram").empty());
}

TEST_F(DriverTest, EachRunStartsAfresh)
{
    // The next run has its own screen group, and the window numbering starts again.
    const std::string twoWindows = form("GXUI", screenChunk("First") + fullWindow("Main") + fullWindow("Prefs"));
    scan(twoWindows);
    // Removed so that finding it again proves that the second run wrote it. A number carried over
    // from the first run would give outPrefs1.ini instead.
    unlink((dir / "outPrefs0.ini").c_str());
    scan(form("GXUI", screenChunk("Second") + fullWindow("Main") + fullWindow("Prefs")));
    EXPECT_TRUE(exists(dir / "outPrefs0.ini"));
    EXPECT_FALSE(exists(dir / "outPrefs1.ini"));
    // The title must come from the second file, not from a screen group left over from the first
    // run.
    EXPECT_NE(readFile(dir / "out.ini").find("SA_ScreenTitle  = Second\n"), std::string::npos);
}

// A scan that ends with an IFF error fails with 20 and replaces no description.
TEST_F(DriverTest, DamagedFilesReplaceNothing)
{
    const std::string good = form("GXUI", screenChunk() + fullWindow("Main") + fullWindow("Prefs"));
    const size_t firstGadget = good.find("GADA");
    ASSERT_NE(firstGadget, std::string::npos);
    std::string badId = good;
    // The type of a FORM follows its id and length, four bytes each, so the id starts eight bytes
    // before GXMN.
    badId.replace(good.find("GXMN") - 8, 4, std::string("\x01\x02\x03\x04", 4));   // id of the FORM GXMN
    struct Case {
        const char *name;
        std::string bytes;
        const char *error;
    } cases[] = {
        { "cut inside the second gadget", good.substr(0, good.find("GADA", firstGadget + 4) + 100),
          "File scan aborted, ERROR # -5:\n\n   IFF ERROR: Stream read error.\n" },
        { "invalid id after the gadgets", badId,
          "File scan aborted, ERROR # -9:\n\n   IFF ERROR: IFF syntax error.\n" },
        { "cut inside the second window", good.substr(0, good.rfind("WDDA") + 50),
          "File scan aborted, ERROR # -5:\n\n   IFF ERROR: Stream read error.\n" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Put back for every case, so each one starts with an old description that has to survive.
        writeFile(dir / "out.ini", "old description\n");
        unlink((dir / "outPrefs0.ini").c_str());
        const ScanResult r = scan(c.bytes);
        EXPECT_EQ(r.status, 20);
        EXPECT_EQ(r.err, std::string(c.error) + kClosingNotice);
        EXPECT_EQ(readFile(dir / "out.ini"), "old description\n");
        // The complete list of names, so a half-written description or a leftover temporary file
        // would show up.
        EXPECT_EQ(namesIn(dir.path), (std::vector<std::string>{ "in.gui", "out.ini", "ram" }));
        EXPECT_TRUE(namesIn(dir / "ram").empty());
    }
}

// By default a run is quiet but for one line per file written.
TEST_F(DriverTest, QuietByDefault)
{
    writeFile(dir / "in.gui", form("GXUI", screenChunk() + fullWindow("Main") + fullWindow("Prefs")));
    // Calls the driver directly because run() always adds --verbose.
    std::vector<std::string> args = { "gleanor", dir / "in.gui", dir / "out.ini" };
    std::vector<char *> argv = { &args[0][0], &args[1][0], &args[2][0], nullptr };
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(gleanor::GleanorMain(3, argv.data()), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // One line per window, in the order of the windows in the file.
    EXPECT_EQ(out, "wrote " + (dir / "out.ini") + "\nwrote " + (dir / "outPrefs0.ini") + "\n");
}

TEST_F(DriverTest, RecordsStayVisibleOnlyWhileTheirGroupLasts)
{
    // A gadget group with a text group nested in it: the gadget is in scope at the text's stop
    // and is written again there, after the text; the window record in scope at every stop is
    // written once.
    GadgetRecord g;
    // The text group lies inside the gadget group, after the gadget, so the inner group ends while
    // the gadget's group is still open.
    const std::string bytes = form("GXUI", screenChunk() +
                                               windowForm(WindowRecord(),
                                                          form("GXGA", chunk("GADA", gadgetData(g)) +
                                                                           form("GXTX", chunk("ITXT", itextData(1, 0, 1, 2, 3, "T"))))));
    EXPECT_EQ(scan(bytes).status, 0);
    const std::string text = readFile(dir / "out.ini");
    std::vector<std::string> headers;
    for (const std::string &line : linesOf(text))
        if (line[0] == '[')
            headers.push_back(line);
    // The whole list is compared, so a second window header or a missing repeat of the gadget
    // fails the test.
    EXPECT_EQ(headers, (std::vector<std::string>{ "[ProjectDataTags]\n", "[ScreenDataTags]\n", "[WindowDataTags]\n",
                                                  "[GadgetDataTags]\n", "[IntuiTextDataTags]\n", "[GadgetDataTags]\n" }));
}

TEST_F(DriverTest, SettingsChunksAreDumpedOnceEachFromTheirPreferencesGroups)
{
    // As GadToolsBox writes them: each settings chunk in a FORM PREF of its own, after a PRHD.
    auto settings = [](const std::string &author, uint32_t checkBoxes) {
        // The author has 64 bytes before the path at 76. The check box value is stored at both 212
        // and 222, so one builder serves all the chunk kinds used below.
        std::string b(244, '\0');
        putText(b, 12, author);
        putText(b, 76, "SYS:");
        put16(b, 222, checkBoxes);
        put32(b, 212, checkBoxes);
        return b;
    };
    auto pref = [](const std::string &id, const std::string &data) {
        // An empty six-byte PRHD chunk comes first, then the settings chunk under test.
        return form("PREF", chunk("PRHD", std::string(6, '\0')) + chunk(id, data));
    };
    // The dump fills the author up to 64 columns and the path up to 128. Each test value has four
    // characters, which leaves 60 and 124 spaces; a value of another length needs different
    // padding.
    const std::string pad64(60, ' '), pad128(124, ' ');
    ScanResult r = scan(form("GXUI", screenChunk() + pref("GTCO", settings("Jane", 0)) +
                                         pref("GENC", settings("Joan", 5)) + pref("GENA", settings("June", 3))));
    EXPECT_EQ(r.status, 0);
    // The GTCO dump has no check box line, while GENC and GENA print theirs as four hexadecimal
    // digits.
    EXPECT_EQ(r.err, "Author (GTCO) Chunk contains:\n  Author  : Jane" + pad64 + "\n  IconPath: SYS:" + pad128 + "\n\n"
                     "Generate C (GENC) Chunk contains:\n  Author    : Joan" + pad64 + "\n  IconPath  : SYS:" + pad128 +
                     "\n\n  CheckBoxes: 0x0005\n\n"
                     "Generate Assy (GENA) Chunk contains:\n  Author    : June" + pad64 + "\n  IconPath  : SYS:" +
                     pad128 + "\n\n  CheckBoxes: 0x0003\n\n" + kNoOwnerTrace + kClosingNotice);

    // In any other group they are chunks like any other.
    r = scan(form("GXUI", screenChunk() + form("PRHD", chunk("GTCO", settings("Jane", 0)))));
    EXPECT_EQ(r.err, std::string(kNoOwnerTrace) + kClosingNotice);
}

// ---- Real files ----------------------------------------------------------------------------------

std::vector<std::string> realGuiFiles()
{
    // The directory macro is joined to the path as adjacent string literals, so it must be defined
    // as a literal. A directory that does not exist simply adds no files.
    std::vector<std::string> files = filesIn(FORMLOOM_SOURCE_DIR "/examples", ".gui");
    for (const char *corpus : { FORMLOOM_SOURCE_DIR "/fuzz/corpus/gleanor", FORMLOOM_SOURCE_DIR "/../shared/corpus/gui" })
        for (const std::string &f : filesIn(corpus, ".gui"))
            files.push_back(f);
    return files;
}

TEST_F(DriverTest, EveryExampleAndCorpusFileScansCleanly)
{
    const std::vector<std::string> files = realGuiFiles();
    // Without this the loop below would pass on an empty list, for example when the source
    // directory is wrong.
    ASSERT_FALSE(files.empty());
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        // Starts each file with an empty output directory, so a description left by the previous
        // file cannot satisfy the checks. On the first pass there is nothing to remove.
        removeTree(dir / "out");
        mkdir((dir / "out").c_str(), 0700);
        const ScanResult r = run({ file, dir / "out/gui.ini" });
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err.find("IFF ERROR"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("PROBLEM"), std::string::npos) << r.err;
        const std::string text = readFile(dir / "out/gui.ini");
        // Each real file must yield a description with all three main groups, the project group at
        // the very start.
        EXPECT_EQ(text.find("[ProjectDataTags]\n"), 0u);
        EXPECT_NE(text.find("[ScreenDataTags]\n"), std::string::npos);
        EXPECT_NE(text.find("[WindowDataTags]\n"), std::string::npos);
        for (const std::string &line : linesOf(text)) {
            // The newline is included, so a line holds at most 510 characters of text.
            EXPECT_LE(line.size(), 511u);
            // Can fail only on the last line, since linesOf() keeps an unterminated rest; it
            // catches a description that was cut off.
            EXPECT_EQ(line.back(), '\n');
        }
    }
}

} // namespace
