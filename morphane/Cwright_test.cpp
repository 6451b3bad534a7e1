/*
 * Runs the whole generator through cwright() on small descriptions and templates, and checks its
 * result code, its messages, the files it writes and the state it leaves. Most tests use the
 * CwrightTest fixture, which gives each one a fresh working directory. Its run() helper captures
 * the error stream and checks after every run that the shared pointers are cleared and no
 * descriptor stays open. Tests write their input files first, call run(), then read the outputs
 * back by relative name. The plain tests at the end exercise the name, memory and catalog helpers
 * directly.
 */
#include "Cwright.h"
#include "CwrightModel.h"
#include "CwrightRun.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Dos.h"
#include "Exec.h"
#include "OutputFile.h"
#include "Trace.h"

// These tests check the trace lines and dumps that the programs write with --verbose.
namespace {
// The expected error texts contain trace lines, so verbose output is switched on once, before the
// first test runs.
class VerboseTrace : public ::testing::Environment {
public:
    void SetUp() override { SetVerbose(true); }
};
// The initialiser registers the environment before main() starts; the test framework then owns the
// object and deletes it.
const ::testing::Environment *const verboseTrace =
    ::testing::AddGlobalTestEnvironment(new VerboseTrace);
} // namespace

namespace {

// A description as the scanner writes it: project, screen and window groups.
const char *const kDescription =
    "[ProjectDataTags]\n"
    "ProjectName = Demo\n"
    "ProjectFileName = MyProg.ini\n"
    "ProjectAuthorName = Jane Doe\n"
    "ProjectAuthorEMail = jane@example.org\n"
    "ProjectVersion = 2.5\n"
    "ProjectGenerateIconSupport = 1\n"
    "ProjectGenerateASLSupport = 0\n"
    "ProjectGenerateActiveScreenCode = 0\n"
    "ProjectGenerateUnrolledGadgetLoop = 1\n"
    "ProjectGeneratePragmas = 1\n"
    "ProjectGenerateImageCode = 0\n"
    "[ScreenDataTags]\n"
    "SA_ScreenTitle  = Demo Screen\n"
    "SA_Width        = 640\n"
    "SA_Height       = 256\n"
    "SA_DisplayID    = 0x00029000\n"
    "ScreenFontName  = Times New Roman\n"
    "ScreenFontSize  = 15\n"
    "[WindowDataTags]\n"
    "WA_CustomScreen = DemoScr\n"
    "WA_Title        = Demo Window\n"
    "WA_ScreenTitle  = Demo Screen\n"
    "WA_IDCMP        = 0x00000240\n"
    "WA_Flags        = 0x0000100F\n"
    "WA_Left         = 10\n"
    "WA_Top          = 20\n"
    "WA_Width        = 300\n"
    "WA_Height       = 120\n"
    "WA_MinWidth     = 100\n"
    "WA_MinHeight    = 50\n"
    "WA_MaxWidth     = 640\n"
    "WA_MaxHeight    = 256\n"
    "WA_NewLookMenus = 1\n";

// The same window with a bevel box, a text, a cycle and a button gadget and a menu.
const std::string kRichDescription = std::string(kDescription) +
    "[BevelBoxDataTags]\n"
    "BBOX_LeftEdge = 4\n"
    "BBOX_TopEdge  = 4\n"
    "BBOX_Width    = 292\n"
    "BBOX_Height   = 60\n"
    "BBOX_Type     = 1\n"
    "[IntuiTextDataTags]\n"
    "IT_FrontPen = 1\n"
    "IT_BackPen  = 0\n"
    "IT_LeftEdge = 12\n"
    "IT_TopEdge  = 8\n"
    "IT_DrawMode = 1\n"
    "IT_Text     = Pick one:\n"
    "[GadgetDataTags]\n"
    "GA_Left     = 20\n"
    "GA_Top      = 30\n"
    "GA_Width    = 100\n"
    "GA_Height   = 14\n"
    "GA_ID       = 0\n"
    "GA_Flags    = 0x00000010\n"
    "GA_Label    = _Mode\n"
    "GA_SrcLabel = ModeCycle\n"
    "GA_Type     = 7\n"
    "0x8008000E  = 0x00000000\n"
    "0x80080040  = 0x0000005F\n"
    "GA_NumberOfChoices = 3\n"
    "GA_ChoiceString = One\n"
    "GA_ChoiceString = Two\n"
    "GA_ChoiceString = Three\n"
    "[GadgetDataTags]\n"
    "GA_Left     = 20\n"
    "GA_Top      = 80\n"
    "GA_Width    = 80\n"
    "GA_Height   = 14\n"
    "GA_ID       = 1\n"
    "GA_Flags    = 0x00000010\n"
    "GA_Label    = _Quit\n"
    "GA_SrcLabel = QuitBt\n"
    "GA_Type     = 1\n"
    "0x80080040  = 0x0000005F\n"
    "[MenuDataTags]\n"
    "NM_Title    = Project\n"
    "NM_Flags    = 0x0000\n"
    "[MenuItemDataTags]\n"
    "NM_Label    = About...\n"
    "NM_Flags    = 0x0000\n"
    "NM_CommKey  = ?\n"
    "NM_SrcLabel = AboutMI\n"
    "[MenuItemDataTags]\n"
    "NM_Label    = NM_BARLABEL\n"
    "NM_Flags    = 0\n"
    "NM_CommKey  = 0\n"
    "NM_SrcLabel = 0\n"
    "[MenuItemDataTags]\n"
    "NM_Label    = Quit\n"
    "NM_Flags    = 0x0000\n"
    "NM_CommKey  = Q\n"
    "NM_SrcLabel = QuitMI\n";

// Mixes project items, screen items and derived names, so one short output shows that values from
// several sources reached the template.
const char *const kProjectTemplate =
    "/* $SourceFileName for $ProjectName $ProjectVersion by $ProjectAuthorName */\n"
    "font $ScreenFontName $ScreenFontSize catalog $CatalogName\n";

// The option lines kDescription's flags give.
const char *const kOptionDefines =
    "#define USE_TOOLTYPES      1\n"
    "#define USE_PRAGMA_HEADERS 1\n"
    "#define UNROLL_GADGET_LOOP 1\n";

// Every identifier the processor knows; a template of all of them exercises the whole model.
const char *const kIdentifiers[] = {
    "$DateToday", "$ProjectName", "$SourceFileName", "$ProjectFileName", "$ProjectVersion",
    "$ProjectAuthorName", "$MXStrings", "$CycleStrings", "$ListViewStrings", "$ScreenFontName",
    "$MassagedScreenFontName", "$LocaleHeader", "$CatalogName", "$IncludeCorvane",
    "$GUIVariables", "$WindowIDCMPFlags", "$WindowFlags", "$ActiveScreenSupport",
    "$IconSupport", "$ImageSupport", "$ASLSupport", "$ScreenFontSize",
    "$ProgramOptionDefines", "$IncludePragmas", "$GadgetIDs", "$IntuiTextArray",
    "$MenuFunctionNames", "$MenuArray", "$GadgetTypesArray", "$GadgetFunctionNames",
    "$GadgetsArray", "$GadgetTagsArray", "$LocaleStrings", "$GadgetFunctions",
    "$MenuFunctions", "$BevelBoxRenderFunction", "$IntuiTextRenderFunction",
    "$SetupScreenCode", "$CloseScreenCode", "$CloseWindowCode", "$OpenWindowDefn",
    "$IDCMPHandlers", "$IDCMPCode", "$CloseGUI", "$OpenGUI", "$MainSettings",
};

// Gives one line per identifier, such as "<<GadgetIDs>>$GadgetIDs". The marker leaves out the "$",
// so the processor does not replace it and a test can find where each expansion begins.
std::string allIdentifiersTemplate()
{
    std::string text;
    for (const char *id : kIdentifiers)
        text += std::string("<<") + (id + 1) + ">>" + id + "\n";
    return text;
}

// Replaces the line that begins with `start` (the whole line) by `line`, or drops it when
// `line` is empty.
std::string withLine(const std::string &text, const std::string &start, const std::string &line)
{
    // The line is matched by its beginning, and only the first match is changed, so a start that
    // fits several lines affects the topmost one. Every line is written back with a newline, even
    // if the last one had none.
    std::istringstream in(text);
    std::string out, current;
    bool replaced = false;
    while (std::getline(in, current)) {
        if (!replaced && current.compare(0, start.size(), start) == 0) {
            replaced = true;
            if (!line.empty())
                out += line + "\n";
            continue;
        }
        out += current + "\n";
    }
    // Catches a misspelt start, which would otherwise hand back the description unchanged and let
    // a test check nothing.
    EXPECT_TRUE(replaced) << "no line starts with " << start;
    return out;
}

std::string without(const std::string &text, const std::string &start)
{
    return withLine(text, start, "");
}

// Stream identities differ from run to run; a failed open's 0x00000000 is kept.
std::string normalised(const std::string &text)
{
    // The lookahead leaves eight zeros alone, so "0x00000000" still shows a failed open while
    // "0x5581A2C0" becomes "0xSTREAM". Any other number of exactly this form in upper-case digits
    // is replaced as well.
    static const std::regex id("0x(?!00000000)[0-9A-F]{8}");
    return std::regex_replace(text, id, "0xSTREAM");
}

int openDescriptors()
{
    // The count includes "." and ".." and the descriptor opendir() itself holds. These are the
    // same in each call, so only the difference between two counts has a meaning.
    int count = 0;
    if (DIR *d = opendir("/proc/self/fd")) {
        while (readdir(d))
            count++;
        closedir(d);
    }
    return count;
}

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    // A nonzero return stops the walk, so an entry that cannot be removed ends the clean-up there.
    return remove(path);
}

// Each test runs in a directory of its own (under RAM:), so relative project file names land
// there.
class CwrightTest : public ::testing::Test {
protected:
    // The ASSERT checks leave SetUp() at the first failure, and the test body is then not run.
    void SetUp() override
    {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldDir = cwd;
        const std::string ram = RamDir();
        // Without a RAM: directory the tests fall back to /tmp. mkdtemp() replaces the six X
        // characters with a unique ending.
        std::string pattern = (ram.empty() ? std::string("/tmp") : ram) + "/cwright-XXXXXX";
        // mkdtemp() writes the final name into its argument, so it needs a writable, terminated
        // buffer and not the string's constant data.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        ASSERT_NE(mkdtemp(buffer.data()), nullptr) << strerror(errno);
        dir = buffer.data();
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }

    void TearDown() override
    {
        // A test that ended early may have left a simulated failure switched on, which would spoil
        // the tests after it.
        SimulateMissingGadTools(0);
        SetAllocationFailure(0);
        // The old directory is restored before the test's own is deleted, so the process is not
        // left in a directory that is gone.
        EXPECT_EQ(chdir(oldDir.c_str()), 0);
        // FTW_DEPTH visits the contents before their directory, as remove() needs an empty one;
        // FTW_PHYS keeps the walk from following symbolic links out of the tree.
        nftw(dir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

    static void write(const std::string &name, const std::string &text)
    {
        std::ofstream(name, std::ios::binary) << text;
    }

    // The option lines a run of description writes (through "$ProgramOptionDefines").
    std::string optionDefines(const std::string &description)
    {
        // This is a full run of its own: it overwrites MyProg.c, so a test must check its main
        // output first. The description must still name MyProg as its project file.
        write("o.template", "$ProgramOptionDefines");
        std::string err;
        EXPECT_EQ(run(description, "o.template", 0, 0, &err), 0) << err;
        return read("MyProg.c");
    }

    static std::string read(const std::string &name)
    {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // What a run leaves in its folder besides its files: temporaries start with ".".
    static std::vector<std::string> temporaries()
    {
        // Looks at the current directory only, and counts every dot entry other than "." and "..",
        // whoever made it.
        std::vector<std::string> found;
        if (DIR *d = opendir(".")) {
            while (const dirent *e = readdir(d))
                if (e->d_name[0] == '.' && strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                    found.push_back(e->d_name);
            closedir(d);
        }
        return found;
    }

    static bool exists(const std::string &name)
    {
        struct stat st;
        return stat(name.c_str(), &st) == 0;
    }

    // One cwright() run; its error stream in *err.
    int32_t run(const std::string &ini, const std::string &templ, int16_t makeFlag,
                int16_t localeFlag, std::string *err = nullptr)
    {
        // cwright() takes the description's name as a writable array, so the name is copied into a
        // zeroed buffer of 512 bytes; a longer name would be cut at 511 characters.
        char iniFile[512] = {};
        snprintf(iniFile, sizeof iniFile, "%s", ini.c_str());
        // Counted before the capture starts and compared after it has ended, so the capture's own
        // file does not enter the difference.
        const int descriptors = openDescriptors();
        testing::internal::CaptureStderr();
        const int32_t result = cwright(iniFile, templ.c_str(), makeFlag, localeFlag);
        const std::string captured = testing::internal::GetCapturedStderr();
        if (err)
            *err = captured;
        // Whatever happened, the run holds nothing afterwards.
        EXPECT_EQ(aicopy, nullptr);
        // These checks also hold for failed runs, so every failure case in this file tests the
        // release of the run state as well.
        EXPECT_EQ(scanCatalog, nullptr);
        EXPECT_EQ(ngads, nullptr);
        EXPECT_EQ(nmenus, nullptr);
        EXPECT_EQ(gadgetCount, 0);
        EXPECT_EQ(openDescriptors(), descriptors);
        return result;
    }

    std::string oldDir, dir;
};

TEST_F(CwrightTest, RunReadsProjectDataAndFillsTemplate)
{
    write("MyGUI.ini", kDescription);
    write("t.template", kProjectTemplate);
    std::string err;
    ASSERT_EQ(run("MyGUI.ini", "t.template", 0, 0, &err), 0) << err;

    // The project file name loses its ending and gains ".c" for the output, so "MyProg.ini" leads
    // to MyProg.c. The source name shown in the text comes from the description file instead, so
    // MyGUI.ini gives MyGUI.c.
    EXPECT_STREQ(projectName, "Demo");
    EXPECT_STREQ(projectFileName, "MyProg");
    EXPECT_STREQ(pFName, "MyProg.c");
    EXPECT_STREQ(projectAuthorName, "Jane Doe");
    EXPECT_STREQ(projectAuthorEMail, "jane@example.org");
    EXPECT_STREQ(projectVersion, "2.5");
    EXPECT_STREQ(screenFontName, "Times New Roman");
    EXPECT_EQ(screenFontSize, 15);
    EXPECT_STREQ(catalogName, "MyProg.catalog");
    EXPECT_STREQ(sourceFileName, "MyGUI.c");

    EXPECT_EQ(read("MyProg.c"),
              "/* MyGUI.c for Demo 2.5 by Jane Doe */\n"
              "font Times New Roman 15 catalog MyProg.catalog\n");
    // Both side-output flags were 0, so neither the make file nor the locale description may
    // appear.
    EXPECT_FALSE(exists("MyProg.smake"));
    EXPECT_FALSE(exists("MyProg.cd"));

    // The whole log is compared, which fixes the order: the output is opened during set-up, before
    // the template, and closed last.
    const std::string expected =
        "sourceFileName = MyGUI.c\n"
        "fopen( \"MyProg.c\", \"w\" ) => 0xSTREAM; called from SetupProgram()\n"
        "   Number of Gadgets = 0\n"
        "fopen( \"t.template\", \"r\" ) => 0xSTREAM; called from cwright()\n"
        "fclose( 0xSTREAM ); called from processTemplate\n"
        "processTemplate() File scan complete.\n"
        "fclose( 0xSTREAM ); called from cwright()\n";
    EXPECT_EQ(normalised(err), expected);

    // Done last, because this second run replaces MyProg.c.
    EXPECT_EQ(optionDefines("MyGUI.ini"), kOptionDefines);
}

TEST_F(CwrightTest, TraceLinesShowTheStreamsLow32Bits)
{
    write("a.txt", "x");
    testing::internal::CaptureStderr();
    FILE *f = myFOpen("a.txt", "r", "here");
    myFClose(f, "there");
    FILE *g = myFOpen("no/such/file", "r", "again");
    // Read right after the failed open, before the calls below can change errno.
    const int savedErrno = errno;
    myFClose(nullptr, "none");
    // The close is traced but skipped for the standard output. Its trace line holds an address
    // this test does not predict, which is why only the start of the log is compared below.
    myFClose(stdout, "stdout");
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(g, nullptr);
    EXPECT_EQ(savedErrno, ENOENT);       // the trace line does not disturb the error code

    // Built with the same mask as the trace uses: on a 64-bit system the upper half of the address
    // is dropped, leaving eight hexadecimal digits.
    char id[16];
    snprintf(id, sizeof id, "0x%08lX",
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(f) & 0xFFFFFFFFu));
    const std::string expected = std::string("fopen( \"a.txt\", \"r\" ) => ") + id +
        "; called from here\n"
        "fclose( " + id + " ); called from there\n"
        "fopen( \"no/such/file\", \"r\" ) => 0x00000000; called from again\n"
        "fclose( 0x00000000 ); called from none\n";
    EXPECT_EQ(err.substr(0, expected.size()), expected);
    EXPECT_NE(fflush(stdout), EOF);      // the standard output is never closed
}

TEST_F(CwrightTest, FilesOpenThroughAmigaPaths)
{
    // Outputs opened for writing belong to this object's run and reach their target through its
    // commit().
    output::Run outputs;
    testing::internal::CaptureStderr();
    FILE *f = myFOpen("RAM:cwright-trace-test.txt", "w", "test");
    ASSERT_NE(f, nullptr);
    myFClose(f, "test");
    testing::internal::GetCapturedStderr();
    // exists() asks the system directly, so the "RAM:" path has to be turned into a host path
    // first.
    const std::string host = HostPath("RAM:cwright-trace-test.txt");
    EXPECT_FALSE(exists(host));            // written beside it until the run commits
    EXPECT_EQ(outputs.commit(), 0);
    EXPECT_TRUE(exists(host));
    // The file lies outside the test's own directory, so TearDown() would not remove it.
    remove(host.c_str());
}

// The failure table: the result and every message, in order.
TEST_F(CwrightTest, FailuresGiveTheirMessagesAndResults)
{
    const std::string d = kDescription;
    // Each case changes one thing in a working description, and its messages are listed innermost
    // first: the missing item, then the function that gave up, then SetupProgram(). The output's
    // open line appears only in cases that fail after the project data has been read, such as the
    // missing window item.
    struct Case {
        const char *what;
        std::string description;       // written to MyGUI.ini unless empty
        const char *iniPath;
        int32_t result;
        std::string messages;          // after "sourceFileName = ..."
        bool outputOpened;             // the output was created before the failure
    } cases[] = {
        {"description cannot be opened", "", "no/dir/MyGUI.ini", 9,
         "iniOpenFile() returned a NULL!\nSetupProgram() Failed with 9!\n", false},
        {"description file empty", "", "Empty.ini", 4,
         "Failed to find [ProjectDataTags]!\nsetupProjectStuff() failed with 4\n"
         "SetupProgram() Failed with 4!\n", false},
        {"no project group", d.substr(d.find("[ScreenDataTags]")), "MyGUI.ini", 4,
         "Failed to find [ProjectDataTags]!\nsetupProjectStuff() failed with 4\n"
         "SetupProgram() Failed with 4!\n", false},
        {"project item missing", without(d, "ProjectAuthorEMail"), "MyGUI.ini", 5,
         "Failed to find ProjectAuthorEMail!\nsetupProjectStuff() failed with 5\n"
         "SetupProgram() Failed with 5!\n", false},
        {"ScreenFontName missing", without(d, "ScreenFontName"), "MyGUI.ini", 5,
         "Failed to find ScreenFontName!\nsetupProjectStuff() failed with 5\n"
         "SetupProgram() Failed with 5!\n", false},
        {"ScreenFontSize missing", without(d, "ScreenFontSize"), "MyGUI.ini", 5,
         "Failed to find ScreenFontSize!\nsetupProjectStuff() failed with 5\n"
         "SetupProgram() Failed with 5!\n", false},
        {"flag item missing", without(d, "ProjectGeneratePragmas"), "MyGUI.ini", 5,
         "setupProjectStuff() failed with 5\nSetupProgram() Failed with 5!\n", false},
        {"output cannot be created",
         withLine(d, "ProjectFileName", "ProjectFileName = no/dir/MyProg.ini"), "MyGUI.ini",
         ENOENT,
         "fopen( \"no/dir/MyProg.c\", \"w\" ) => 0x00000000; called from SetupProgram()\n"
         "Could NOT open no/dir/MyProg.c for output!\nSetupProgram() Failed with 2!\n", false},
        {"window items missing", without(d, "WA_Left"), "MyGUI.ini", 5,
         "fopen( \"MyProg.c\", \"w\" ) => 0xSTREAM; called from SetupProgram()\n"
         "Did NOT find \"WA_Left\" item!\n"
         "fclose( 0xSTREAM ); called from cwright()\nSetupProgram() Failed with 5!\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a case that writes no description would find the one left by the case
        // before it.
        remove("MyGUI.ini");
        write("MyProg.c", "old source\n");
        if (!c.description.empty())
            write("MyGUI.ini", c.description);
        std::string err;
        // The template does not exist, but none of these runs gets far enough to open it. Both
        // side flags are 1, so the absence of the side files below is due to the failure and not
        // to the flags.
        EXPECT_EQ(run(c.iniPath, "absent.template", 1, 1, &err), c.result);
        // This line comes first in every case because the source name is derived from the path
        // alone, before the description is opened; "no/dir/MyGUI.ini" also gives MyGUI.c.
        const std::string head = std::string("sourceFileName = ") +
            (std::string(c.iniPath) == "Empty.ini" ? "Empty.c" : "MyGUI.c") + "\n";
        EXPECT_EQ(normalised(err), head + c.messages);
        // Whatever the run had begun, the earlier source file is as it was.
        EXPECT_EQ(read("MyProg.c"), "old source\n");
        EXPECT_TRUE(temporaries().empty());
        EXPECT_FALSE(exists("MyProg.smake"));
        EXPECT_FALSE(exists("MyProg.cd"));
    }
}

TEST_F(CwrightTest, MissingGadToolsFailsWith122)
{
    write("MyGUI.ini", kDescription);
    // The run stops before any file is opened, as the two-line log shows, so no template has to be
    // written for this test. TearDown() switches the simulation off.
    SimulateMissingGadTools(1);
    std::string err;
    EXPECT_EQ(run("MyGUI.ini", "t.template", 0, 0, &err), 122);
    EXPECT_EQ(err, "sourceFileName = MyGUI.c\nSetupProgram() Failed with 122!\n");
    EXPECT_FALSE(exists("MyProg.c"));
}

TEST_F(CwrightTest, MissingTemplateLeavesTheOldOutputs)
{
    write("MyGUI.ini", kRichDescription);
    write("MyProg.c", "handlers filled in by hand\n");
    std::string err;
    // The description is sound, so set-up succeeds and the output is already open when the
    // template fails; the result is the system's code for the missing file.
    EXPECT_EQ(run("MyGUI.ini", "no-such.template", 1, 1, &err), ENOENT);
    // Only the end of the log is compared, since the gadgets and menus of the rich description add
    // lines before it.
    const std::string tail =
        "fopen( \"no-such.template\", \"r\" ) => 0x00000000; called from cwright()\n"
        "cwright() Could NOT open no-such.template for input!\n"
        "fclose( 0xSTREAM ); called from cwright()\n";
    const std::string n = normalised(err);
    // A shorter log would make the subtraction below wrap around, so the test stops here instead.
    ASSERT_GE(n.size(), tail.size());
    EXPECT_EQ(n.substr(n.size() - tail.size()), tail);
    EXPECT_EQ(read("MyProg.c"), "handlers filled in by hand\n");
    EXPECT_FALSE(exists("MyProg.smake"));
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(CwrightTest, MissingDravikTemplateSaysWhereDravikPoints)
{
    write("MyGUI.ini", kDescription);
    // Points the "Dravik:" prefix at this test's directory, which exists but has no Formloom
    // folder, so the template cannot be found there.
    setenv("FORMLOOM_DRAVIK", dir.c_str(), 1);
    std::string err;
    EXPECT_EQ(run("MyGUI.ini", "Dravik:Formloom/Nope.template", 0, 0, &err), ENOENT);
    // The environment belongs to the whole process and would otherwise reach later tests.
    unsetenv("FORMLOOM_DRAVIK");
    EXPECT_NE(err.find("Dravik: is " + dir + " (from FORMLOOM_DRAVIK); set FORMLOOM_DRAVIK"),
              std::string::npos) << err;
    EXPECT_FALSE(exists("MyProg.c"));
}

// A side output that cannot be created fails the run: the source file and the make file of
// the run are not written either, and the old ones stay.
TEST_F(CwrightTest, SideOutputsThatCannotBeCreatedGiveTheSystemCode)
{
    write("MyGUI.ini", kDescription);
    write("t.template", kProjectTemplate);
    write("MyProg.c", "old source\n");

    // A directory in the make file's place: the locale description is not attempted.
    ASSERT_EQ(mkdir("MyProg.smake", 0700), 0);
    std::string err;
    EXPECT_EQ(run("MyGUI.ini", "t.template", 1, 1, &err), EISDIR);
    EXPECT_EQ(read("MyProg.c"), "old source\n");
    EXPECT_FALSE(exists("MyProg.cd"));
    // The template was read without trouble, so cwright()'s message about a template it cannot
    // open must not appear.
    EXPECT_EQ(err.find("cwright() Could NOT"), std::string::npos);

    // Now the obstacle moves to the locale description, which comes after the make file. The make
    // file could be created this time, yet it must not appear, because the outputs of a run
    // succeed or fail together.
    ASSERT_EQ(rmdir("MyProg.smake"), 0);
    ASSERT_EQ(mkdir("MyProg.cd", 0700), 0);
    EXPECT_EQ(run("MyGUI.ini", "t.template", 1, 1, &err), EISDIR);
    EXPECT_FALSE(exists("MyProg.smake"));
    EXPECT_EQ(read("MyProg.c"), "old source\n");
    EXPECT_TRUE(temporaries().empty());

    // Once every output can be made, all of them are written.
    ASSERT_EQ(rmdir("MyProg.cd"), 0);
    EXPECT_EQ(run("MyGUI.ini", "t.template", 1, 1, &err), 0);
    EXPECT_NE(read("MyProg.c"), "old source\n");
    EXPECT_NE(read("MyProg.smake"), "");
    EXPECT_NE(read("MyProg.cd"), "");
    EXPECT_TRUE(temporaries().empty());
}

// An output that does not reach its file whole (here a file-size limit, as with a full disk)
// is reported, the run fails, and no file of it replaces an old one.
TEST_F(CwrightTest, OutputThatCannotBeWrittenWholeFailsTheRun)
{
    write("MyGUI.ini", kDescription);
    // The 8192 extra characters push the output past the limit of 4096 bytes set below, while the
    // messages stay well under it.
    write("t.template", kProjectTemplate + std::string(8192, 'x'));
    write("MyProg.c", "old source\n");
    // The limit covers every file the process writes, and lowering the hard limit cannot be undone
    // without privileges, so the run takes place in a child process.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default this signal kills a process that exceeds the limit. When it is ignored, the
        // write fails with EFBIG and the generator can report it.
        signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = { 4096, 4096 };
        const int errFd = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Status 126 marks a failed set-up in the child; it differs from EFBIG, so the parent's
        // comparison fails rather than passing by accident.
        if (errFd < 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(126);
        // The run's error stream goes to a file, because a capture in the parent's memory would
        // not see what the child writes.
        dup2(errFd, 2);
        char iniFile[512] = "MyGUI.ini";
        // _exit() leaves without running the test framework's clean-up a second time in the child.
        // A process status carries eight bits, which is enough for EFBIG.
        _exit(cwright(iniFile, "t.template", 1, 0) & 0xFF);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Tells a normal end from death by a signal, for which the exit status would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EFBIG);
    EXPECT_NE(read("err.txt").find("Could NOT write MyProg.c (Error # = " + std::to_string(EFBIG) + ")!\n"),
              std::string::npos)
        << read("err.txt");
    EXPECT_EQ(read("MyProg.c"), "old source\n");
    EXPECT_FALSE(exists("MyProg.smake"));
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(CwrightTest, SideOutputsOnlyForFlagsOfExactlyOne)
{
    write("MyGUI.ini", kDescription);
    write("t.template", kProjectTemplate);
    // The value 2 is nonzero but must not switch an output on. The last row shows that the two
    // flags do not hinder each other.
    const struct { int16_t make, locale; bool smake, cd; } cases[] = {
        {0, 0, false, false}, {2, 0, false, false}, {0, 2, false, false},
        {1, 0, true, false}, {0, 1, false, true}, {1, 1, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "make " << c.make << ", locale " << c.locale);
        // Removes what the previous case wrote, so the checks below speak of this run alone.
        remove("MyProg.smake");
        remove("MyProg.cd");
        EXPECT_EQ(run("MyGUI.ini", "t.template", c.make, c.locale), 0);
        EXPECT_EQ(exists("MyProg.smake"), c.smake);
        EXPECT_EQ(exists("MyProg.cd"), c.cd);
    }
}

TEST_F(CwrightTest, ProjectFileNameDecidesWhereOutputsGo)
{
    write("t.template", kProjectTemplate);
    // The directory is literally called "Work:Src" on the host, and the outputs are expected under
    // that same name.
    ASSERT_EQ(mkdir("Work:Src", 0700), 0);
    ASSERT_EQ(mkdir("my.dir", 0700), 0);
    // The file name is cut at its last dot, even one inside a directory name, so "my.dir/Prog"
    // becomes "my" and the source lands in my.c. A leading dot alone is kept. The catalog name
    // drops the path and stops at the first dot, so ".hidden" leaves nothing before ".catalog".
    const struct {
        const char *value, *fileName, *source, *catalog;
    } cases[] = {
        {"Work:Src/MyProg.c", "Work:Src/MyProg", "Work:Src/MyProg.c", "MyProg.catalog"},
        {"MyProg", "MyProg", "MyProg.c", "MyProg.catalog"},
        {"my.dir/Prog", "my", "my.c", "my.catalog"},
        {".hidden", ".hidden", ".hidden.c", ".catalog"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        write("MyGUI.ini", withLine(kDescription, "ProjectFileName",
                                    std::string("ProjectFileName = ") + c.value));
        std::string err;
        ASSERT_EQ(run("MyGUI.ini", "t.template", 1, 1, &err), 0) << err;
        EXPECT_STREQ(projectFileName, c.fileName);
        EXPECT_STREQ(pFName, c.source);
        EXPECT_STREQ(catalogName, c.catalog);
        EXPECT_TRUE(exists(c.source));
        EXPECT_TRUE(exists(std::string(c.fileName) + ".smake"));
        EXPECT_TRUE(exists(std::string(c.fileName) + ".cd"));
    }
}

TEST_F(CwrightTest, ItemsAreFoundOnlyInTheirOrder)
{
    write("t.template", kProjectTemplate);
    const std::string d = kDescription;
    // The offsets of the two headers split the description into project, screen and window parts,
    // which are joined again below with the screen part first.
    const size_t screen = d.find("[ScreenDataTags]"), window = d.find("[WindowDataTags]");
    const std::string screenFirst =
        d.substr(screen, window - screen) + d.substr(0, screen) + d.substr(window);
    // The version line is taken out and put back above ProjectName. The search for ProjectVersion
    // goes on from where ProjectName was found, so it no longer meets the line although it is in
    // the right group.
    std::string versionFirst = without(d, "ProjectVersion");
    versionFirst.insert(versionFirst.find("ProjectName"), "ProjectVersion = 2.5\n");

    const struct { const char *what; std::string description; std::string message; } cases[] = {
        {"screen group before project group", screenFirst, "Failed to find ScreenFontName!\n"},
        {"ProjectVersion before ProjectName", versionFirst, "Failed to find ProjectVersion!\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        write("MyGUI.ini", c.description);
        std::string err;
        // An item out of order gives the same result as a missing one.
        EXPECT_EQ(run("MyGUI.ini", "t.template", 0, 0, &err), 5);
        EXPECT_NE(err.find(c.message + "setupProjectStuff() failed with 5\n"), std::string::npos)
            << err;
    }
}

// The flags and the font size are searched from the group's header again, so they are found
// wherever they stand in their group.
TEST_F(CwrightTest, LaterLookupsStartAgainFromTheGroupHeader)
{
    write("t.template", kProjectTemplate);
    const std::string d = kDescription;
    // Moves the size above the font name, to the top of the screen group; in the ordinary
    // description it follows the name.
    std::string sizeFirst = without(d, "ScreenFontSize");
    sizeFirst.insert(sizeFirst.find("SA_ScreenTitle"), "ScreenFontSize  = 15\n");
    // The six flag lines reach from the first flag to the screen header, so they can be cut out as
    // one block and put back above ProjectName.
    const size_t flags = d.find("ProjectGenerateIconSupport"), screen = d.find("[ScreenDataTags]");
    std::string flagsFirst = d.substr(0, flags) + d.substr(screen);
    flagsFirst.insert(flagsFirst.find("ProjectName"), d.substr(flags, screen - flags));

    for (const std::string &description : {sizeFirst, flagsFirst}) {
        write("MyGUI.ini", description);
        std::string err;
        ASSERT_EQ(run("MyGUI.ini", "t.template", 0, 0, &err), 0) << description << err;
        EXPECT_EQ(screenFontSize, 15);
        EXPECT_STREQ(screenFontName, "Times New Roman");
        EXPECT_STREQ(projectVersion, "2.5");
        EXPECT_EQ(optionDefines("MyGUI.ini"), kOptionDefines);
    }
}

TEST_F(CwrightTest, FlagIsOnExactlyForTheNumberOne)
{
    write("t.template", kProjectTemplate);
    // The value is read as a number and compared with 1, so "01" and "1x" switch the option on,
    // while "2", "-1", "yes" and an empty value leave it off.
    const struct { const char *value; int16_t flag; } cases[] = {
        {"1", 1}, {"0", 0}, {"2", 0}, {"", 0}, {"yes", 0}, {"01", 1}, {"1x", 1}, {"-1", 0},
        {"4294967297", 1},                 // wraps to 1 as the number reader does
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        write("MyGUI.ini", withLine(kDescription, "ProjectGenerateIconSupport",
                                    std::string("ProjectGenerateIconSupport = ") + c.value));
        // The option is judged by the generated line: its define is present when the flag is on
        // and left out when it is off.
        EXPECT_EQ(optionDefines("MyGUI.ini").find("#define USE_TOOLTYPES") != std::string::npos,
                  c.flag == 1);
    }
}

TEST_F(CwrightTest, LongValuesAreCutToTheirFields)
{
    write("t.template", "$ProjectName|$ProjectVersion\n");
    // Longer than the 80-byte field, which holds 79 characters and the terminator, so 41 of the
    // 120 characters are lost. The version loses 21 of its 100 in the same way.
    const std::string longName(120, 'N');
    std::string d = withLine(kDescription, "ProjectName", "ProjectName = " + longName);
    d = withLine(d, "ProjectVersion", "ProjectVersion = " + std::string(100, '9'));
    write("MyGUI.ini", d);
    ASSERT_EQ(run("MyGUI.ini", "t.template", 0, 0), 0);
    EXPECT_EQ(std::string(projectName), longName.substr(0, 79));
    EXPECT_EQ(read("MyProg.c"), longName.substr(0, 79) + "|" + std::string(79, '9') + "\n");
}

TEST_F(CwrightTest, SourceFileNameComesFromTheDescriptionsName)
{
    // The description has no ending to cut, so ".c" is simply appended. The output is still called
    // MyProg.c, because that name comes from the project data.
    write("MyGUI", kDescription);
    write("t.template", "[$SourceFileName]");
    ASSERT_EQ(run("MyGUI", "t.template", 0, 0), 0);
    EXPECT_EQ(read("MyProg.c"), "[MyGUI.c]");
}

TEST_F(CwrightTest, SecondRunIsLikeASingleRun)
{
    write("Rich.ini", kRichDescription);
    // Given its own project file name, so its three outputs do not collide with those of the rich
    // description.
    write("Plain.ini", withLine(kDescription, "ProjectFileName", "ProjectFileName = Plain.ini"));
    write("all.template", allIdentifiersTemplate());
    // Keeps the date text the same for all runs, so a change of day between them cannot make the
    // outputs differ.
    setenv("SOURCE_DATE_EPOCH", "1079395200", 1);

    std::string first, after, rich;
    ASSERT_EQ(run("Plain.ini", "all.template", 1, 1, &first), 0) << first;
    // Taken now, because the third run writes the same three files again.
    const std::string single = read("Plain.c") + read("Plain.smake") + read("Plain.cd");
    // This run fills the shared state with gadgets, menus, texts and boxes. If any of it outlived
    // the run, it would show in the plain output that follows.
    ASSERT_EQ(run("Rich.ini", "all.template", 1, 1, &rich), 0) << rich;
    ASSERT_EQ(run("Plain.ini", "all.template", 1, 1, &after), 0) << after;
    unsetenv("SOURCE_DATE_EPOCH");

    EXPECT_EQ(read("Plain.c") + read("Plain.smake") + read("Plain.cd"), single);
    EXPECT_EQ(normalised(after), normalised(first));
    // Makes sure that the run in between really produced something different; otherwise the
    // comparison above would prove little.
    EXPECT_NE(read("MyProg.c"), read("Plain.c"));
}

// Rows that call emitters must reach them: an emitter never writes its identifier back.
TEST_F(CwrightTest, EveryIdentifierIsReplaced)
{
    // The rich description gives the gadget, menu, text and box emitters something to write.
    write("MyGUI.ini", kRichDescription);
    write("all.template", allIdentifiersTemplate());
    std::string err;
    ASSERT_EQ(run("MyGUI.ini", "all.template", 0, 0, &err), 0) << err;
    const std::string out = read("MyProg.c");
    for (const char *id : kIdentifiers) {
        SCOPED_TRACE(id);
        const std::string marker = std::string("<<") + (id + 1) + ">>";
        const size_t at = out.find(marker);
        ASSERT_NE(at, std::string::npos);
        // Looks directly behind the marker: if "<<GadgetIDs>>" is followed by "$GadgetIDs" again,
        // nothing replaced it. An empty expansion passes, since the next character is then a
        // newline.
        EXPECT_NE(out.compare(at + marker.size(), strlen(id), id), 0) << "written back unchanged";
    }
}

// Every allocation of a run may fail: the run ends with a result, releases everything, and
// the model's failures are reported with 103.
TEST_F(CwrightTest, SurvivesEveryAllocationFailure)
{
    write("MyGUI.ini", kRichDescription);
    write("all.template", allIdentifiersTemplate());
    // A first run without failures measures how many allocations there are. The loop then repeats
    // the run that many times and lets the first, second and later allocations fail in turn.
    const long before = AllocationCount();
    ASSERT_EQ(run("MyGUI.ini", "all.template", 0, 0), 0);
    const long allocations = AllocationCount() - before;
    ASSERT_GT(allocations, 0);

    // The message checks in the loop are made only for result 103, so without this flag they could
    // be skipped in every round unnoticed.
    bool modelFailureSeen = false;
    for (long n = 1; n <= allocations; n++) {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " fails");
        SetAllocationFailure(n);
        std::string err;
        const int32_t result = run("MyGUI.ini", "all.template", 0, 0, &err);
        // Switched off before the results are judged, so the simulated failure covers the run and
        // nothing after it.
        SetAllocationFailure(0);
        // A result of 0 is allowed, as a run may get by without the block it was refused; 9 is the
        // code for a description that could not be loaded.
        EXPECT_TRUE(result == 0 || result == 9 || result == 103) << result << "\n" << err;
        if (result == 103) {
            modelFailureSeen = true;
            EXPECT_NE(err.find("NO Memory for "), std::string::npos) << err;
            EXPECT_NE(err.find("SetupProgram() Failed with 103!\n"), std::string::npos) << err;
        }
    }
    EXPECT_TRUE(modelFailureSeen);
}

TEST(CwrightNames, MassageSrcFileNameCutsAtTheLastDot)
{
    // The last dot counts even when it belongs to a directory, so "Work:my.dir/Prog" loses its
    // file part. A dot in first place is kept, since cutting there would leave an empty name.
    const struct { const char *in, *out; } cases[] = {
        {"MyProg.ini", "MyProg"}, {"a.b.c", "a.b"}, {"Work:my.dir/Prog", "Work:my"},
        {".ini", ".ini"}, {"NoDot", "NoDot"}, {"", ""}, {"x.", "x"},
    };
    for (const auto &c : cases) {
        // The name is cut in place, so each case gets a writable copy.
        char text[64];
        snprintf(text, sizeof text, "%s", c.in);
        EXPECT_STREQ(massageSrcFileName(text), c.out) << c.in;
    }
    EXPECT_EQ(massageSrcFileName(nullptr), nullptr);
}

TEST(CwrightNames, SourceAndCatalogNames)
{
    // Everything up to the last ":" or "/" is dropped first, so the dot in "dir.x/name" plays no
    // part. "Work:" has no file part and leaves just ".c".
    const struct { const char *path, *source; } sources[] = {
        {"RAM:Work/MyGUI.ini", "MyGUI.c"}, {"MyGUI", "MyGUI.c"}, {"dir.x/name", "name.c"},
        {"a.b.ini", "a.b.c"}, {"Work:", ".c"},
    };
    for (const auto &c : sources)
        EXPECT_STREQ(makeSourceName(c.path), c.source) << c.path;
    // A name too long for the buffer keeps its ".c".
    const std::string longName(600, 'x');
    const std::string derived = makeSourceName(longName.c_str());
    // The buffer holds 511 characters and the terminator: 509 from the name and 2 for ".c".
    EXPECT_EQ(derived.size(), 511u);
    EXPECT_EQ(derived.substr(509), ".c");
    // The cut looks at the first 511 characters: a last dot at the 510th is found there.
    const std::string dotted = std::string(400, 'x') + "." + std::string(108, 'y') + ".ini";
    // The text has 400 + 1 + 108 + 4 = 513 characters, with its last dot at offset 509. The first
    // 511 characters still include that dot, so 509 are kept before ".c".
    EXPECT_EQ(std::string(makeSourceName(dotted.c_str())), dotted.substr(0, 509) + ".c");

    // Unlike the source name, the catalog name stops at the first dot: "a.b.c" gives "a.catalog"
    // here, while "a.b.ini" gives "a.b.c" above.
    const struct { const char *name, *catalog; } catalogs[] = {
        {"Work:Src/MyProg.c", "MyProg.catalog"}, {"a.b.c", "a.catalog"}, {"Plain", "Plain.catalog"},
    };
    for (const auto &c : catalogs) {
        makeCatalogName(c.name);
        EXPECT_STREQ(catalogName, c.catalog) << c.name;
    }
    makeCatalogName(std::string(100, 'c').c_str());
    // The name gives way to its ending: 71 + 8 characters make 79, which fills the 80-byte field
    // with its terminator.
    EXPECT_EQ(std::string(catalogName), std::string(71, 'c') + ".catalog");
}

TEST(CwrightMemory, AllocationsAreZeroFilledAndReleasesTolerant)
{
    auto *block = static_cast<unsigned char *>(MyAllocVec(64, 0, "test( block )"));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; i++)
        ASSERT_EQ(block[i], 0);
    MyFreeVec(block, "test( block )");
    // A size of zero gives null without asking for memory, so callers cannot take null alone as a
    // sign of exhausted memory.
    EXPECT_EQ(MyAllocVec(0, 0, "test( empty )"), nullptr);
    // The argument picks which of the coming allocations fails, and 1 means the very next one.
    SetAllocationFailure(1);
    EXPECT_EQ(MyAllocVec(16, 0, "test( failing )"), nullptr);
    SetAllocationFailure(0);
    MyFreeVec(nullptr, "test( none )");
    // The all-ones pointer marks a menu bar and was not allocated. MyFreeVec() passes over it as
    // it does over null, so both may be handed to it.
    MyFreeVec(reinterpret_cast<void *>(~static_cast<uintptr_t>(0)), "test( bar marker )");
}

TEST(CwrightCatalog, WithoutCatalogTheDefaultTextIsUsed)
{
    // No run is active, so no catalog is open; the text then comes back as given and the number
    // plays no part.
    EXPECT_STREQ(CMsg(60, "[ProjectDataTags]"), "[ProjectDataTags]");
    EXPECT_STREQ(CMsg(999, "anything"), "anything");
}

} // namespace
