// The record writers on chunk data built byte by byte: exact lines, short chunks, line ends
// inside texts, long values, and the per-window output files.
#include "Gleanor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <functional>
#include <memory>

#include "GTBProject.h"
#include "OutputFile.h"
#include "GleanorTestSupport.h"
#include "StringFuncs.h"
#include "Window.h"

using namespace gleanortest;

namespace {

// The pointer goes into the string's own storage, so the string must outlive the call that reads
// it. That is why the tests keep chunk data in named variables and do not pass a temporary.
const uint8_t *bytes(const std::string &b) { return reinterpret_cast<const uint8_t *>(b.data()); }
// The writers take the chunk length as a signed 32-bit count next to the pointer. Passing the
// string's real size is what lets a cut string stand for a short chunk.
int32_t sizeOf(const std::string &b) { return static_cast<int32_t>(b.size()); }

// Nine lines that follow the name and file lines of a project group. With the header and those two
// lines a group has 12 lines, a count the tests below use to index into files. The author lines
// match what newState() puts in the presets.
const char kProjectTail[] =
    "ProjectAuthorName = Test Author\n"
    "ProjectAuthorEMail = \n"
    "ProjectVersion = 1.0\n"
    "ProjectGenerateIconSupport = 0\n"
    "ProjectGenerateASLSupport = 0\n"
    "ProjectGenerateActiveScreenCode = 1\n"
    "ProjectGenerateUnrolledGadgetLoop = 0\n"
    "ProjectGeneratePragmas = 0\n"
    "ProjectGenerateImageCode = 0\n";

// Seven lines, matching the arguments in writeScreen(). The font is given there as "topaz.font"
// and is written without its extension, and the display ID is padded to eight hexadecimal digits.
const char kScreenGroup[] =
    "[ScreenDataTags]\n"
    "SA_ScreenTitle  = Work Screen\n"
    "SA_Width        = 640\n"
    "SA_Height       = 256\n"
    "SA_DisplayID    = 0x00029004\n"
    "ScreenFontName  = topaz\n"
    "ScreenFontSize  = 8\n";

// The lines every window group has, for the default WindowRecord.
const char kWindowGroupHead[] =
    "[WindowDataTags]\n"
    "WA_CustomScreen = Project0Scr\n"
    "WA_Title        = Window title\n"
    "WA_ScreenTitle  = Screen title\n"
    "WA_IDCMP        = 0x0000027C\n"
    "WA_Flags        = 0x0000100E\n";
// Head and tail are separate because the optional window lines are written between them. Without
// optional lines a window group is 6 + 9 = 15 lines.
const char kWindowGroupTail[] =
    "WA_Left         = 10\n"
    "WA_Top          = 20\n"
    "WA_Width        = 300\n"
    "WA_Height       = 200\n"
    "WA_MinWidth     = 67\n"
    "WA_MinHeight    = 21\n"
    "WA_MaxWidth     = 640\n"
    "WA_MaxHeight    = 256\n"
    "WA_NewLookMenus = 1\n";

// The file argument is the full path as the writer prints it, so a test must pass the final name
// (after any change of extension) and not the one it started from.
std::string projectGroup(const std::string &name, const std::string &file)
{
    return "[ProjectDataTags]\nProjectName = " + name + "\nProjectFileName = " + file + "\n" + kProjectTail;
}

class RecordsTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string outName;
    // Held by pointer so that a test looping over cases can replace the whole state. Nothing here
    // closes the old state's output file, so a loop closes it before it calls newState() again.
    std::unique_ptr<gleanor::ScanState> scan;

    gleanor::ScanState &st() { return *scan; }
    // A new scan's state, with the project presets of every test.
    void newState()
    {
        scan = std::make_unique<gleanor::ScanState>();
        GTBProject::LoadDefaultSettings(scan->project.presets);
        // Set after LoadDefaultSettings, which fills the same presets and would otherwise decide
        // the author lines that kProjectTail spells out.
        StringNCopy(scan->project.presets.DefAuthorName, "Test Author", 512);
        StringNCopy(scan->project.presets.DefAuthorEMail, "", 512);
    }

    void SetUp() override
    {
        newState();
        ResetHeadless();
        outName = dir / "out.ini";
    }
    void TearDown() override
    {
        // A test may end with its output still open, also when an ASSERT leaves it early. A test
        // that closes the file itself must set outFile to null, or it would be closed a second
        // time here.
        if (st().outFile)
            fclose(st().outFile);
        st().outFile = nullptr;
        // Outputs that were not committed are dropped after the stream is closed, so one test's
        // pending files do not carry over into the next.
        output::DiscardAll();
        st().screenFile.remove();
    }
    // What the scan has written for a file so far: its output's temporary file while the run
    // is on, else the file itself.
    static std::string written(const std::string &name)
    {
        // An empty result means that no output is pending under this name. The final file is then
        // read, which also serves files that openOutput() opened directly, without the output
        // module.
        const std::string temp = output::TemporaryOf(name.c_str());
        return readFile(temp.empty() ? name : temp);
    }
    // An output file as the window writer leaves it open.
    void openOutput() { st().outFile = fopen(outName.c_str(), "w+"); }
    std::string output()
    {
        // The file is read back through its name, not through this stream, so text still in the
        // stdio buffer would be missing from the comparison.
        if (st().outFile)
            fflush(st().outFile);
        return written(outName);
    }
    std::string tempFile() { return readFile(st().screenFile.path()); }
    void writeScreen()
    {
        // These values are the ones kScreenGroup expects; change both together.
        const std::string s = screenData("Work Screen", 640, 256, 0x29004, "topaz.font", 8);
        gleanor::PrintScreenInfo(st(), bytes(s), sizeOf(s));
    }
    void writeWindow(const WindowRecord &w)
    {
        const std::string data = windowData(w);
        gleanor::PrintWindowInfo(st(), bytes(data), sizeOf(data));
    }
    // This is only the starting name. The window writer can store another one in the same field:
    // "demo.gui" becomes "demo.ini" once a window is written.
    void setOutFileName(const std::string &name) { StringNCopy(st().outFileName, name.c_str(), 512); }
};

// ---- Screen ------------------------------------------------------------------------------------

TEST_F(RecordsTest, ScreenGroupGoesToTheTemporaryFileOnce)
{
    writeScreen();
    EXPECT_EQ(tempFile(), kScreenGroup);
    // This flag is what makes the second call below do nothing; tests that want another screen
    // group from the same state set it back to 0.
    EXPECT_EQ(st().printedCSI, 1);

    // Later stops with the property in scope leave the file alone.
    const std::string other = screenData("Other", 1, 2, 3, "other.font", 4);
    gleanor::PrintScreenInfo(st(), bytes(other), sizeOf(other));
    EXPECT_EQ(tempFile(), kScreenGroup);
}

TEST_F(RecordsTest, ScreenFieldsPastAShortChunkReadAsZero)
{
    // The short cases show that bytes past the end count as zero within a number too. At 89 bytes
    // only the high byte of the width 640 (0x0280) is left, so it reads as 0x0200 = 512, and the
    // later fields are 0 or empty. A title without NUL ends with the chunk: 8 bytes less the 4
    // before the title leave "Scre".
    struct Case {
        const char *name;
        std::string data;
        const char *expected;
    } cases[] = {
        { "font without extension", screenData("T", 1, 2, 0xFFFFFFFF, "fixed", 65535),
          "[ScreenDataTags]\nSA_ScreenTitle  = T\nSA_Width        = 1\nSA_Height       = 2\n"
          "SA_DisplayID    = 0xFFFFFFFF\nScreenFontName  = fixed\nScreenFontSize  = 65535\n" },
        { "cut inside the width", sized(screenData("Title", 640, 256, 0x29004, "topaz.font", 8), 89),
          "[ScreenDataTags]\nSA_ScreenTitle  = Title\nSA_Width        = 512\nSA_Height       = 0\n"
          "SA_DisplayID    = 0x00000000\nScreenFontName  = \nScreenFontSize  = 0\n" },
        { "title without NUL", std::string("\0\0\0\0Scre", 8),
          "[ScreenDataTags]\nSA_ScreenTitle  = Scre\nSA_Width        = 0\nSA_Height       = 0\n"
          "SA_DisplayID    = 0x00000000\nScreenFontName  = \nScreenFontSize  = 0\n" },
        { "line ends in the title", screenData("Evil\n[WindowDataTags]", 1, 1, 0, "a.font", 1),
          "[ScreenDataTags]\nSA_ScreenTitle  = Evil\nSA_Width        = 1\nSA_Height       = 1\n"
          "SA_DisplayID    = 0x00000000\nScreenFontName  = a\nScreenFontSize  = 1\n" },
        { "empty chunk", std::string(),
          "[ScreenDataTags]\nSA_ScreenTitle  = \nSA_Width        = 0\nSA_Height       = 0\n"
          "SA_DisplayID    = 0x00000000\nScreenFontName  = \nScreenFontSize  = 0\n" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this only the first case would be written. The exact comparison below also shows
        // that a new write replaces the temporary file's content and does not add to it.
        st().printedCSI = 0;
        gleanor::PrintScreenInfo(st(), bytes(c.data), sizeOf(c.data));
        EXPECT_EQ(tempFile(), c.expected);
    }
}

TEST_F(RecordsTest, LongScreenTitleKeepsSevenWholeLines)
{
    // A title without NUL runs over every other field to the chunk's end.
    const std::string s = std::string(4, '\0') + std::string(900, 'x');
    gleanor::PrintScreenInfo(st(), bytes(s), sizeOf(s));
    const std::vector<std::string> lines = linesOf(tempFile());
    ASSERT_EQ(lines.size(), 7u);
    // A line is held to 511 characters including its newline. "SA_ScreenTitle  = " takes 18 and
    // the newline 1, so 492 characters of the title remain. The newline survives the cut, which
    // keeps the next field on its own line.
    EXPECT_EQ(lines[1], "SA_ScreenTitle  = " + std::string(511 - 19, 'x') + "\n");
    // The numeric fields are filled with 'x' as well: 0x7878 is 30840, and four such bytes give
    // the display ID 0x78787878.
    EXPECT_EQ(lines[2], "SA_Width        = 30840\n");
    EXPECT_EQ(lines[4], "SA_DisplayID    = 0x78787878\n");
    EXPECT_EQ(lines[5], "ScreenFontName  = " + std::string(511 - 19, 'x') + "\n");
}

TEST_F(RecordsTest, TemporaryFileIsPrivateToTheRun)
{
    // Links and a foreign file planted under the names a scan might use are left alone.
    const std::string victim = dir / "victim";
    writeFile(victim, "precious\n");
    mkdir((dir / "ram").c_str(), 0700);
    // If the writer opened this fixed name, it would follow the link and overwrite the victim
    // file.
    ASSERT_EQ(symlink(victim.c_str(), (dir / "ram/TempScan.ini").c_str()), 0);
    writeFile(dir / "ram/TempScan.ini.000000", "foreign\n");

    writeScreen();
    EXPECT_EQ(st().printedCSI, 1);
    EXPECT_TRUE(ShownRequesters().empty());
    EXPECT_EQ(readFile(victim), "precious\n");
    EXPECT_EQ(readFile(dir / "ram/TempScan.ini.000000"), "foreign\n");
    const std::string own = st().screenFile.path();
    // rfind with position 0 matches only at the start, so this checks that the name is the known
    // prefix plus a suffix of its own.
    EXPECT_EQ(own.rfind(dir / "ram/TempScan.ini.", 0), 0u) << own;
    struct stat info;
    // lstat does not follow links, so a link in place of the file would fail the S_ISREG check;
    // stat would report the link's target and hide it.
    ASSERT_EQ(lstat(own.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(tempFile(), kScreenGroup);

    // Removal takes away the run's own file only; the planted link under the plain name has to
    // stay.
    st().screenFile.remove();
    EXPECT_FALSE(exists(own));
    EXPECT_TRUE(exists(dir / "ram/TempScan.ini"));
}

TEST_F(RecordsTest, SettingsDumpsGoToStandardError)
{
    // One buffer serves three record layouts. The author field starts at 12 and is 64 bytes long,
    // and the icon path follows at 76 with 128 bytes. The C record keeps its check boxes as 16
    // bits at 222 and the assembler record as 32 bits at 212, so the two values do not overlap.
    std::string settings(244, '\0');
    putText(settings, 12, "Jane");
    putText(settings, 76, "Icons/demo");
    put16(settings, 222, 0x1234);
    put32(settings, 212, 0xABCDEF01);
    // Texts are padded with spaces to their field width: "Jane" needs 64 - 4 = 60, and
    // "Icons/demo" in the next line needs 128 - 10 = 118.
    const std::string pad64 = std::string(60, ' ');
    const std::string pad128 = std::string(118, ' ');

    testing::internal::CaptureStderr();
    gleanor::PrintAuthorInfo(bytes(settings), sizeOf(settings));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Author (GTCO) Chunk contains:\n  Author  : Jane" + pad64 + "\n  IconPath: Icons/demo" + pad128 + "\n\n");

    testing::internal::CaptureStderr();
    gleanor::PrintCGenInfo(bytes(settings), sizeOf(settings));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Generate C (GENC) Chunk contains:\n  Author    : Jane" + pad64 + "\n  IconPath  : Icons/demo" +
                  pad128 + "\n\n  CheckBoxes: 0x1234\n\n");

    testing::internal::CaptureStderr();
    gleanor::PrintAssyGenInfo(bytes(settings), sizeOf(settings));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Generate Assy (GENA) Chunk contains:\n  Author    : Jane" + pad64 + "\n  IconPath  : Icons/demo" +
                  pad128 + "\n\n  CheckBoxes: 0xABCDEF01\n\n");

    // Texts are cut to their fields; a short chunk reads as empty.
    const std::string longAuthor = std::string(12, '\0') + std::string(80, 'a');
    testing::internal::CaptureStderr();
    gleanor::PrintAuthorInfo(bytes(longAuthor), sizeOf(longAuthor));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Author (GTCO) Chunk contains:\n  Author  : " +
                                                          std::string(64, 'a') + "\n  IconPath: " +
                                                          std::string(16, 'a') + std::string(112, ' ') + "\n\n");
}

// ---- Window and output files ---------------------------------------------------------------------

TEST_F(RecordsTest, WindowGroupFollowsProjectAndScreenGroups)
{
    // The name has another extension on purpose: the output has to go to demo.ini, and the state
    // must then hold that name.
    setOutFileName(dir / "demo.gui");
    // The screen has to be written first, because the window writer copies the screen group out of
    // the temporary file into the new output.
    writeScreen();
    writeWindow(WindowRecord());
    ASSERT_NE(st().outFile, nullptr);
    fflush(st().outFile);
    const std::string file = dir / "demo.ini";
    EXPECT_EQ(written(file), projectGroup("Project0", file) + kScreenGroup + kWindowGroupHead + kWindowGroupTail);
    EXPECT_STREQ(st().outFileName, file.c_str());
    EXPECT_STREQ(st().prevCPrj, "Project0");
    EXPECT_EQ(st().printedCWI, 1);
    EXPECT_TRUE(ShownRequesters().empty());
}

TEST_F(RecordsTest, OptionalWindowItemsFollowTheirBits)
{
    // Each present bit switches one line on, but the lines keep a fixed order that is not the
    // order of the bits: with 0xFF the mouse queue (0x08) comes first and the inner width (0x01)
    // third. Bits 0x04 and 0x40 are also set in 0xFF and add no line.
    struct Case {
        uint32_t present;
        const char *lines;
    } cases[] = {
        { 0x00, "" },
        { 0x01, "WA_InnerWidth   = 400\n" },
        { 0x02, "WA_InnerHeight  = 65535\n" },
        { 0x08, "WA_MouseQueue   = 5\n" },
        { 0x10, "WA_RptQueue     = 3\n" },
        { 0x20, "WA_AutoAdjust   = 1\n" },
        { 0x80, "WA_PubScreenFallBack = 1\n" },
        { 0xFF, "WA_MouseQueue   = 5\nWA_RptQueue     = 3\nWA_InnerWidth   = 400\nWA_InnerHeight  = 65535\n"
                "WA_PubScreenFallBack = 1\nWA_AutoAdjust   = 1\n" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.present);
        // A fresh state is needed for each case. With the old one the same window name would count
        // as already seen, and nothing would be written.
        newState();
        setOutFileName(outName);
        writeScreen();
        WindowRecord w;
        w.present = c.present;
        w.innerWidth = 400;
        w.innerHeight = 65535;
        w.mouseQueue = 5;
        w.rptQueue = 3;
        writeWindow(w);
        const std::string text = output();
        // Drops the project and screen groups in front, so that the comparison covers the window
        // group up to the end of the file.
        const std::string group = text.substr(text.find("[WindowDataTags]"));
        EXPECT_EQ(group, std::string(kWindowGroupHead) + c.lines + kWindowGroupTail);
        if (c.present == 0) {
            EXPECT_EQ(linesOf(group).size(), 15u);
        }
        fclose(st().outFile);
        st().outFile = nullptr;
        // Gives up the pending output so that the next case can use the same file name again.
        output::DiscardAll();
    }
}

TEST_F(RecordsTest, WindowNumbersAreSignedAndShortRecordsReadAsZero)
{
    setOutFileName(outName);
    WindowRecord w;
    w.left = -5;
    w.top = -1;
    w.maxWidth = -1;
    w.newLook = 0x7FFFFFFF;
    // The new-look value lies past the cut, so it reads as 0 although the record was built with
    // 0x7FFFFFFF. The maximum width just before the cut is whole and still gives -1.
    std::string data = sized(windowData(w), 330);       // maximum height cut in half
    gleanor::PrintWindowInfo(st(), bytes(data), sizeOf(data));
    const std::string text = output();
    EXPECT_NE(text.find("WA_Left         = -5\nWA_Top          = -1\n"), std::string::npos);
    EXPECT_NE(text.find("WA_MaxWidth     = -1\nWA_MaxHeight    = 0\nWA_NewLookMenus = 0\n"), std::string::npos);
}

TEST_F(RecordsTest, WindowTextsStopAtLineEndsAndNames)
{
    setOutFileName(outName);
    WindowRecord w;
    w.name = "Main";
    // Without the stop at the line end, the rest of the title would land in the file as a WA_IDCMP
    // line of its own and be taken for a real setting.
    w.title = "Title\r\nWA_IDCMP = 0";
    w.screenTitle = "Line\nTwo";
    writeWindow(w);
    const std::string text = output();
    EXPECT_NE(text.find("ProjectName = Main\n"), std::string::npos);
    EXPECT_NE(text.find("WA_CustomScreen = MainScr\nWA_Title        = Title\nWA_ScreenTitle  = Line\n"),
              std::string::npos);
}

TEST_F(RecordsTest, LongWindowNameIsCutBeforeItsScreenSuffix)
{
    setOutFileName(outName);
    const std::string data(700, 'n');       // a name without NUL runs over every field
    // No screen was written, so the file has no screen group. The 12 project lines take indexes 0
    // to 11, the window header is 12 and WA_CustomScreen is 13.
    gleanor::PrintWindowInfo(st(), bytes(data), sizeOf(data));
    const std::vector<std::string> lines = linesOf(output());
    ASSERT_GT(lines.size(), 20u);
    EXPECT_EQ(lines[1], "ProjectName = " + std::string(511 - 15, 'n') + "\n");
    // The name is shortened and the suffix kept whole: 18 characters of key, 489 of name, 3 of
    // "Scr" and the newline make 511. Cutting the finished line instead would lose the suffix. The
    // project line has no suffix and so keeps 496 characters of the name.
    EXPECT_EQ(lines[13], "WA_CustomScreen = " + std::string(511 - 22, 'n') + "Scr\n");
    EXPECT_EQ(lines[14], "WA_Title        = " + std::string(511 - 19, 'n') + "\n");
}

TEST_F(RecordsTest, EachNewWindowNameGetsItsOwnFile)
{
    setOutFileName(dir / "demo.ini");
    writeScreen();
    WindowRecord main, prefs, about;
    main.name = "Main";
    prefs.name = "Prefs";
    about.name = "About";
    writeWindow(main);
    writeWindow(main);               // the same record seen again: not written, no project window
    // A name that differs from the previous one starts a new file. Its name is built from the
    // first output's base and not from the last file's, so the third window gets demoAbout1.ini.
    writeWindow(prefs);
    writeWindow(about);
    fclose(st().outFile);
    st().outFile = nullptr;

    // One project group, one screen group and one window group. A larger count would mean that the
    // repeated record was written again or that another window went into this file.
    EXPECT_EQ(linesOf(written(dir / "demo.ini")).size(), 12u + 7u + 15u);
    const std::string prefsProject = projectGroup("Prefs", dir / "demoPrefs0.ini");
    EXPECT_EQ(written(dir / "demoPrefs0.ini").substr(0, prefsProject.size()), prefsProject);
    EXPECT_NE(written(dir / "demoPrefs0.ini").find("WA_CustomScreen = PrefsScr\n"), std::string::npos);
    EXPECT_NE(written(dir / "demoAbout1.ini").find("ProjectFileName = " + (dir / "demoAbout1.ini") + "\n"),
              std::string::npos);
    // The counter runs on over the whole scan and does not restart for a new name: Prefs took 0
    // and About took 1.
    EXPECT_EQ(st().pCount, 2);
}

TEST_F(RecordsTest, MakeUniqueFileNameKeepsTheFolderAndMakesTheWindowNameSafe)
{
    // The cases share one state, so the digit before ".ini" is the case's position in the table;
    // inserting or moving a case shifts the digits after it. Only a dot in the last part of the
    // path counts as an extension, as "my.dir" and "../v1.2" show. In the window name, letters,
    // digits, '-' and '_' stay and the other characters here turn into '_', so "../../etc/passwd"
    // cannot lead out of the folder.
    struct Case {
        const char *base, *window, *expected;
    } cases[] = {
        { "Work:GUI/demo.ini", "Prefs", "Work:GUI/demoPrefs0.ini" },
        { "Work:my.dir/demo.ini", "Prefs", "Work:my.dir/demoPrefs1.ini" },
        { "./out.ini", "W", "./outW2.ini" },
        { "../v1.2/r.ini", "W", "../v1.2/rW3.ini" },
        { "nodot", "W", "nodotW4.ini" },
        { "/tmp/out.ini", "../../etc/passwd", "/tmp/out______etc_passwd5.ini" },
        { "out.ini", "a.b c\t\x7f\xe9-_Z", "outa_b_c___-_Z6.ini" },
        { "out.ini", "..", "out__7.ini" },
    };
    for (const Case &c : cases)
        EXPECT_STREQ(gleanor::MakeUniqueFileName(st(), c.base, c.window), c.expected);

    // A long window name is cut so that the file name stays one a file system takes.
    const std::string longWindow(600, 'w');
    const std::string made = gleanor::MakeUniqueFileName(st(), "dir/out.ini", longWindow.c_str());
    // The limit of 255 applies to the last part of the path, without "dir/". "out" takes 3, the
    // digit 1 and ".ini" 4, which leaves 247 characters for the window name. The digit survives
    // the cut, since it keeps names apart.
    EXPECT_EQ(made, "dir/out" + std::string(255 - 3 - 1 - 4, 'w') + "8.ini");

    const std::string longBase(600, 'b');
    const char *name = gleanor::MakeUniqueFileName(st(), longBase.c_str(), "Win");
    // A base this long uses up the room on its own: the result stops at 512 characters and has no
    // window name, digit or extension.
    EXPECT_EQ(std::string(name), std::string(512, 'b'));
}

TEST_F(RecordsTest, WindowNamesCompareOverThirtyThreeCharacters)
{
    setOutFileName(dir / "same.ini");
    WindowRecord a, b;
    // The names differ only in their 34th character, which is past the compared part. The second
    // window therefore counts as the first one seen again and gets no file.
    a.name = std::string(33, 'N') + "A";
    b.name = std::string(33, 'N') + "B";
    writeWindow(a);
    writeWindow(b);
    fclose(st().outFile);
    st().outFile = nullptr;
    // After the commit the files stand under their final names, so counting the .ini files in the
    // folder shows how many outputs the scan made.
    EXPECT_EQ(output::CommitAll(), 0);
    EXPECT_EQ(filesIn(dir.path, ".ini").size(), 1u);
    EXPECT_EQ(std::string(st().prevCPrj), std::string(33, 'N'));
}

TEST_F(RecordsTest, WindowAfterAOneCharacterNameGetsItsOwnFile)
{
    setOutFileName(dir / "one.ini");
    writeScreen();
    WindowRecord x, second;
    x.name = "X";
    second.name = "Second";
    writeWindow(x);
    // Stands for a gadget record that follows the first window. It must stay in the first file
    // when the second window opens another one.
    fputs("[GadgetDataTags]\n", st().outFile);
    writeWindow(second);
    fclose(st().outFile);
    st().outFile = nullptr;
    EXPECT_EQ(st().writeError, 0);
    EXPECT_EQ(output::CommitAll(), 0);

    const std::string first = dir / "one.ini", other = dir / "oneSecond0.ini";
    std::string expected = projectGroup("X", first) + kScreenGroup + kWindowGroupHead + kWindowGroupTail;
    // The shared head text names the default window's screen. The 11 characters of "Project0Scr"
    // are replaced by the name built from "X".
    expected.replace(expected.find("Project0Scr"), 11, "XScr");
    EXPECT_EQ(readFile(first), expected + "[GadgetDataTags]\n");
    EXPECT_NE(readFile(other).find("ProjectName = Second\n"), std::string::npos);
    EXPECT_EQ(filesIn(dir.path, ".ini").size(), 2u);
}

// A derived name that is the input, or a file this scan wrote, ends the scan with EEXIST.
TEST_F(RecordsTest, WindowFileThatWouldOverwriteTheInputOrAnOutputFailsTheRun)
{
    // In the first case window A opens out.ini and B would get outB0.ini, which is the input. In
    // the second the clash is between two outputs: the counter stands directly after the name, so
    // "x1" with 0 and "x" with 10 both give "outx10.ini".
    struct Case {
        const char *what;
        std::string input;
        std::vector<std::string> windows;
        const char *message;
    } cases[] = {
        { "the input", dir / "outB0.ini", { "A", "B" }, "that file is the input!" },
        { "an output", dir / "in.gui", { "A", "x1", "x" }, "already written by this scan!" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        newState();
        // Written again for each case so that the check at the end can tell whether the scan, or
        // the discarding of its outputs, touched a file it did not make.
        writeFile(dir / "outB0.ini", "input bytes\n");
        StringNCopy(st().inFileName, c.input.c_str(), 512);
        setOutFileName(dir / "out.ini");
        testing::internal::CaptureStderr();
        for (const std::string &name : c.windows) {
            if (name == "x")
                st().pCount = 10;          // "x1" with 0 and "x" with 10 meet in outx10.ini
            WindowRecord w;
            w.name = name;
            writeWindow(w);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(st().writeError, EEXIST);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // The test does not rely on whether the refused window leaves a file open; it closes one
        // if there is one.
        if (st().outFile)
            fclose(st().outFile);
        st().outFile = nullptr;
        output::DiscardAll();
        EXPECT_EQ(readFile(dir / "outB0.ini"), "input bytes\n");
    }
}

TEST_F(RecordsTest, MissingTemporaryFileLeavesOutTheScreenGroup)
{
    setOutFileName(outName);
    // No screen was written before, so there is no temporary file to copy. The user is told, and
    // the project and window groups are still written.
    writeWindow(WindowRecord());
    ASSERT_EQ(ShownRequesters().size(), 1u);
    EXPECT_EQ(ShownRequesters()[0].title, "System PROBLEM:");
    EXPECT_EQ(ShownRequesters()[0].text, "Temporary file RAM:TempScan.ini was deleted!\n");
    EXPECT_EQ(output(), projectGroup("Project0", outName) + kWindowGroupHead + kWindowGroupTail);
}

TEST_F(RecordsTest, UnwritableOutputSkipsTheWindowUntilAFileOpens)
{
    // The folders do not exist, so opening the output fails.
    const std::string bad = dir / "missing/dir/out.ini";
    setOutFileName(bad);
    writeScreen();
    writeWindow(WindowRecord());
    EXPECT_EQ(st().outFile, nullptr);
    // The flag stays 0 because nothing was written. The window does not count as done, and a later
    // record can try again.
    EXPECT_EQ(st().printedCWI, 0);
    // One failed open is reported three times, from the inside out: the file that could not be
    // opened, the project part that was not written, and last the window writer's own message
    // under its system title.
    ASSERT_EQ(ShownRequesters().size(), 3u);
    EXPECT_EQ(ShownRequesters()[0].text, "Could NOT open " + bad + " file!");
    EXPECT_EQ(ShownRequesters()[1].text, "The Project file did NOT get written correctly!");
    EXPECT_EQ(ShownRequesters()[2].title, "System PROBLEM:");
    EXPECT_EQ(ShownRequesters()[2].text, "Could NOT open file " + bad + "!\n");

    // The records that follow have nowhere to go.
    const std::string box = bboxData(1, 2, 3, 4, 5);
    // outFile is null here, so the writer has to return without writing; using the stream would
    // crash the run.
    gleanor::PrintBevelBoxInfo(st(), bytes(box), sizeOf(box));
    EXPECT_FALSE(exists(bad));
}

// ---- Gadgets -----------------------------------------------------------------------------------

std::string commonLines(const GadgetRecord &g)
{
    char buffer[1024];
    snprintf(buffer, sizeof buffer,
             "[GadgetDataTags]\nGA_Left     = %u\nGA_Top      = %u\nGA_Width    = %u\nGA_Height   = %u\n"
             "GA_ID       = %u\nGA_Flags    = 0x%08X\nGA_Label    = %s\nGA_SrcLabel = %s\nGA_Type     = %u\n",
             g.left, g.top, g.width, g.height, g.id, g.flags, g.label.c_str(), g.srcLabel.c_str(), g.kind);
    return buffer;
}

struct GadgetCase {
    const char *name;
    GadgetRecord gadget;
    std::string lines;                            // expected after the common part
};

// With slots at -1 the slot count is left to gadgetData. A larger count than the tags leaves
// unused slots before the kind data and so moves its start.
GadgetRecord gadgetOf(uint32_t kind, std::vector<std::pair<uint32_t, uint32_t>> tags = {}, int slots = -1,
                      std::string kindData = "")
{
    GadgetRecord g;
    g.kind = kind;
    g.tags = std::move(tags);
    g.slots = slots;
    g.kindData = std::move(kindData);
    return g;
}

const std::pair<uint32_t, uint32_t> kCycleLabels = { 0x8008000E, 0x0732BEF8 };
// For a slider (kind 11) the number in this pair is not printed: the text from the kind data takes
// its place. On another kind the same tag prints its number like any other.
const std::pair<uint32_t, uint32_t> kLevelFormat = { 0x8008002A, 0x12345678 };
// The value 0 does not end the tag list, only a tag of 0 does, so this pair is still written.
const std::pair<uint32_t, uint32_t> kStringTag = { 0x8008002D, 0 };

// Kind data sits right after the tag slots, however many there are; the slot counts here
// include ones the fixed offsets of the usual layout would misplace (3 and 5 for a cycle
// gadget, 7 for a string gadget).
TEST_F(RecordsTest, GadgetGroups)
{
    const std::string cycleTag = "0x8008000E  = 0x0732BEF8\n";
    // Kinds 4, 5 and 7 carry a list of choices, 12 and 13 one default text, and 11 a format text.
    // For a default text the stated length decides: length 0 writes no lines, while an empty text
    // with its NUL writes a count of 1 and an empty string. In the case with odd lengths, 7 covers
    // "Pad", its NUL and "pad"; the text ends at the NUL, but the next one is looked for after all
    // 7 bytes. A long choice is cut to 79 characters without losing the one after it.
    const GadgetCase cases[] = {
        { "button without tags", gadgetOf(1), "" },
        { "empty labels", [] { GadgetRecord g; g.label = ""; g.srcLabel = ""; return g; }(), "" },
        { "tags", gadgetOf(3, { { 0x8008002F, 0 }, { 0x80080030, 5 } }),
          "0x8008002F  = 0x00000000\n0x80080030  = 0x00000005\n" },
        { "unused slots after the tags", gadgetOf(2, { { 0x80080004, 1 } }, 6), "0x80080004  = 0x00000001\n" },
        { "stale pair after an unused slot", gadgetOf(2, { { 0x80080004, 1 }, { 0, 0 }, { 0x80080005, 9 } }),
          "0x80080004  = 0x00000001\n" },
        { "cycle One Two Three, 4 slots", gadgetOf(7, { kCycleLabels }, 4, choiceData({ "One", "Two", "Three" })),
          cycleTag + "GA_NumberOfChoices = 3\nGA_ChoiceString = One\nGA_ChoiceString = Two\n"
                     "GA_ChoiceString = Three\n" },
        { "cycle with 3 slots", gadgetOf(7, { kCycleLabels }, 3, choiceData({ "Low", "High" })),
          cycleTag + "GA_NumberOfChoices = 2\nGA_ChoiceString = Low\nGA_ChoiceString = High\n" },
        { "cycle with 5 slots", gadgetOf(7, { kCycleLabels, { 0x8008000F, 1 } }, 5, choiceData({ "A", "B" })),
          cycleTag + "0x8008000F  = 0x00000001\nGA_NumberOfChoices = 2\nGA_ChoiceString = A\nGA_ChoiceString = B\n" },
        { "mx", gadgetOf(5, {}, 4, choiceData({ "A", "B" })),
          "GA_NumberOfChoices = 2\nGA_ChoiceString = A\nGA_ChoiceString = B\n" },
        { "list view without strings", gadgetOf(4, {}, 6, choiceData({})), "GA_NumberOfChoices = 0\n" },
        { "list view", gadgetOf(4, {}, 6, choiceData({ "." })), "GA_NumberOfChoices = 1\nGA_ChoiceString = .\n" },
        // The next text starts after the stated length, whatever the bytes up to it hold.
        { "lengths that are not the texts'", gadgetOf(7, {}, 0, choiceData({}, 4) + counted("Pad", 7) + "pad" +
                                                                   std::string("\x00\x02" "Cu", 4) +
                                                                   std::string(2, '\0') + counted("Z")),
          "GA_NumberOfChoices = 4\nGA_ChoiceString = Pad\nGA_ChoiceString = Cu\nGA_ChoiceString = \n"
          "GA_ChoiceString = Z\n" },
        { "choice of 255 characters", gadgetOf(7, {}, 4, choiceData({ std::string(254, 'c') + "e", "Next" })),
          "GA_NumberOfChoices = 2\nGA_ChoiceString = " + std::string(79, 'c') + "\nGA_ChoiceString = Next\n" },
        { "choice with a line end", gadgetOf(5, {}, 4, choiceData({ "Up\r\n[MenuDataTags]", "Down" })),
          "GA_NumberOfChoices = 2\nGA_ChoiceString = Up\nGA_ChoiceString = Down\n" },
        { "string without default", gadgetOf(12, { kStringTag }, 8, counted("ignored", 0)), "0x8008002D  = 0x00000000\n" },
        { "string with default, 8 slots", gadgetOf(12, { kStringTag }, 8, counted("serial.device")),
          "0x8008002D  = 0x00000000\nGA_NumberOfChoices = 1\nGA_DefaultString = serial.device\n" },
        { "string with default, 7 slots", gadgetOf(12, { kStringTag }, 7, counted("T:")),
          "0x8008002D  = 0x00000000\nGA_NumberOfChoices = 1\nGA_DefaultString = T:\n" },
        { "string with an empty default", gadgetOf(12, {}, 8, counted("")),
          "GA_NumberOfChoices = 1\nGA_DefaultString = \n" },
        { "text with default", gadgetOf(13, {}, 3, counted("Hello")), "GA_NumberOfChoices = 1\nGA_DefaultString = Hello\n" },
        { "slider level format", gadgetOf(11, { kLevelFormat, { 0x80080027, 7 } }, 11, counted("%2ld")),
          "0x8008002A  = %2ld\n0x80080027  = 0x00000007\n" },
        { "slider level format cut by its length", gadgetOf(11, { kLevelFormat }, 11, counted("%2ld", 2)),
          "0x8008002A  = %2\n" },
        { "slider with 2 slots", gadgetOf(11, { kLevelFormat }, 2, counted("%3ld%%")), "0x8008002A  = %3ld%%\n" },
        { "level format tag on another kind", gadgetOf(9, { { 0x8008002A, 9 } }, -1, counted("%2ld")),
          "0x8008002A  = 0x00000009\n" },
        { "kind 10 writes no tags", gadgetOf(10, { { 0x80080001, 1 } }), "" },
        { "kind above 13 writes no tags", gadgetOf(14, { { 0x80080001, 1 } }), "" },
        { "generic", gadgetOf(0, { { 0x80080001, 0xFFFFFFFF } }), "0x80080001  = 0xFFFFFFFF\n" },
    };
    for (const GadgetCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Opening with "w+" empties the file, so each case is compared with its own output only.
        openOutput();
        const std::string data = gadgetData(c.gadget);
        testing::internal::CaptureStderr();
        gleanor::PrintGadgetInfo(st(), bytes(data), sizeOf(data));
        // A whole record must not cause a note on standard error; notes are for choice lists that
        // end too early.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(output(), commonLines(c.gadget) + c.lines);
        fclose(st().outFile);
        st().outFile = nullptr;
    }
}

// Nothing is read past the chunk: a pair must fit whole, the kind data needs its first word,
// and a choice list ends where the chunk does, its count then being the texts it holds.
TEST_F(RecordsTest, ShortGadgetChunksEndAtTheChunkEnd)
{
    struct Case {
        const char *name;
        GadgetRecord gadget;
        size_t cut;                 // bytes dropped from the end
        std::string lines, note;
    };
    // The list claims 5 texts but holds 3. It is 25 bytes long: 2 for the count, then 8, 7 and 8
    // for the texts, each with a 2-byte length and a NUL. The cuts below are measured from its
    // end.
    const std::string choices = choiceData({ "Alpha", "Beta", "Gamma" }, 5);
    // Cutting 3 bytes takes the NUL and two letters of "Gamma", so "Gam" still counts as a third
    // text. Cutting 7 leaves one byte of its length word, so the list ends after two. With 65535
    // slots claimed, dropping the list and 8 * 65534 bytes leaves a single 8-byte pair, and the
    // reader must stop there, whatever the slot count says.
    const Case cases[] = {
        { "pair cut short", gadgetOf(7, { kCycleLabels, { 0x80080001, 0x11223344 } }, 2, choices),
          choices.size() + 2, "0x8008000E  = 0x0732BEF8\n", "" },
        { "no room for the kind data's first word", gadgetOf(4, {}, 6, choices), choices.size() - 1, "", "" },
        { "a huge slot count", gadgetOf(7, { kCycleLabels }, 65535, choices), choices.size() + 8 * 65534, "0x8008000E  = 0x0732BEF8\n", "" },
        { "choice list cut by the chunk's end", gadgetOf(7, {}, 4, choices), 3,
          "GA_NumberOfChoices = 3\nGA_ChoiceString = Alpha\nGA_ChoiceString = Beta\nGA_ChoiceString = Gam\n",
          "Gadget \"OkGad\": its record ends after 3 of its 5 choice strings; only those are written.\n" },
        { "list ending inside a length", gadgetOf(5, {}, 4, choices), 7,
          "GA_NumberOfChoices = 2\nGA_ChoiceString = Alpha\nGA_ChoiceString = Beta\n",
          "Gadget \"OkGad\": its record ends after 2 of its 5 choice strings; only those are written.\n" },
        { "count alone", gadgetOf(4, {}, 6, choices), choices.size() - 2, "GA_NumberOfChoices = 0\n",
          "Gadget \"OkGad\": its record ends after 0 of its 5 choice strings; only those are written.\n" },
        { "default text cut", gadgetOf(12, {}, 8, counted("serial.device")), 8,
          "GA_NumberOfChoices = 1\nGA_DefaultString = serial\n", "" },
        { "level format cut", gadgetOf(11, { kLevelFormat }, 11, counted("%4ld")), 3, "0x8008002A  = %4\n", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openOutput();
        const std::string data = gadgetData(c.gadget);
        const std::string cut = data.substr(0, data.size() - c.cut);
        testing::internal::CaptureStderr();
        gleanor::PrintGadgetInfo(st(), bytes(cut), sizeOf(cut));
        // Only a choice list cut short is reported, with the number found and the number claimed.
        // A default text or a format that is cut gives no note.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.note);
        EXPECT_EQ(output(), commonLines(c.gadget) + c.lines);
        fclose(st().outFile);
        st().outFile = nullptr;
    }

    // Nothing of the record but its first bytes.
    openOutput();
    // The length is given because the data holds NUL bytes. The two words are big-endian, 5 and 6,
    // and what follows them reads as zero or empty, so the type is 0.
    const std::string tiny("\x00\x05\x00\x06", 4);
    gleanor::PrintGadgetInfo(st(), bytes(tiny), sizeOf(tiny));
    EXPECT_EQ(output(), "[GadgetDataTags]\nGA_Left     = 5\nGA_Top      = 6\nGA_Width    = 0\nGA_Height   = 0\n"
                        "GA_ID       = 0\nGA_Flags    = 0x00000000\nGA_Label    = \nGA_SrcLabel = \nGA_Type     = 0\n");
}

TEST_F(RecordsTest, LongValuesAreCutToWholeLines)
{
    GadgetRecord g = gadgetOf(12, {}, 8, counted(std::string(600, 'd')));
    g.label = std::string(60, 'L');
    openOutput();
    std::string data = gadgetData(g);
    gleanor::PrintGadgetInfo(st(), bytes(data), sizeOf(data));
    std::vector<std::string> lines = linesOf(output());
    ASSERT_EQ(lines.size(), 12u);
    // "GA_DefaultString = " takes 19 characters and the newline 1, which leaves 491 of the 600.
    // The common part is ten lines and the count line is index 10, so the text is at 11.
    EXPECT_EQ(lines[11], "GA_DefaultString = " + std::string(511 - 20, 'd') + "\n");
    fclose(st().outFile);

    openOutput();
    // 0xFFFF is the largest length the 16-bit word can state, and the chunk really holds that many
    // bytes, so here the cut comes from the line limit and not from the chunk's end.
    data = gadgetData(gadgetOf(11, { kLevelFormat }, 11, counted(std::string(70000, 'f'), 0xFFFF)));
    gleanor::PrintGadgetInfo(st(), bytes(data), sizeOf(data));
    lines = linesOf(output());
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[10], "0x8008002A  = " + std::string(511 - 15, 'f') + "\n");
}

// ---- Menus, bevel boxes, texts -----------------------------------------------------------------

TEST_F(RecordsTest, MenuGroups)
{
    // The type is in the high byte of its word: 256, 512 and 768 are title, item and sub-item.
    // 1024 and a plain 1 match none of them and write nothing. A separator bar ignores its texts,
    // flags and key. Flags show their low 16 bits, so 0x12345 gives 0x2345. A title has no key or
    // source label lines, even if the record holds them.
    struct Case {
        const char *name;
        std::string data;
        const char *expected;
    } cases[] = {
        { "title", menuData(256, false, 0x0001, "Project", "ignored", "P"),
          "[MenuDataTags]\nNM_Title    = Project\nNM_Flags    = 0x0001\n" },
        { "item", menuData(512, false, 0x0009, "Open...", "OpenItem", "O"),
          "[MenuItemDataTags]\nNM_Label    = Open...\nNM_Flags    = 0x0009\nNM_CommKey  = O\nNM_SrcLabel = OpenItem\n" },
        { "item without command key", menuData(512, false, 0, "Quit", "QuitItem", ""),
          "[MenuItemDataTags]\nNM_Label    = Quit\nNM_Flags    = 0x0000\nNM_CommKey  = 0\nNM_SrcLabel = QuitItem\n" },
        { "sub-item", menuData(768, false, 0x12345, "Sub", "SubItem", "?"),
          "[MenuSubItemDataTags]\nNM_Label    = Sub\nNM_Flags    = 0x2345\nNM_CommKey  = ?\nNM_SrcLabel = SubItem\n" },
        { "separator bar", menuData(512, true, 0xFFFF, "text", "label", "K"),
          "[MenuItemDataTags]\nNM_Label    = NM_BARLABEL\nNM_Flags    = 0\nNM_CommKey  = 0\nNM_SrcLabel = 0\n" },
        { "sub-item separator", menuData(768, true, 0, "", "", ""),
          "[MenuSubItemDataTags]\nNM_Label    = NM_BARLABEL\nNM_Flags    = 0\nNM_CommKey  = 0\nNM_SrcLabel = 0\n" },
        { "other type", menuData(1024, false, 0, "X", "Y", "Z"), "" },
        { "type in the low byte", menuData(1, false, 0, "X", "Y", "Z"), "" },
        { "short item", sized(menuData(512, false, 3, "Cut", "Label", "C"), 22),
          "[MenuItemDataTags]\nNM_Label    = Cu\nNM_Flags    = 0x0003\nNM_CommKey  = 0\nNM_SrcLabel = \n" },
        { "line end in the text", menuData(512, false, 0, "A\nNM_Label = B", "L\r", "k"),
          "[MenuItemDataTags]\nNM_Label    = A\nNM_Flags    = 0x0000\nNM_CommKey  = k\nNM_SrcLabel = L\n" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openOutput();
        gleanor::PrintMenuInfo(st(), bytes(c.data), sizeOf(c.data));
        EXPECT_EQ(output(), c.expected);
        fclose(st().outFile);
        st().outFile = nullptr;
    }
}

TEST_F(RecordsTest, BevelBoxAndTextGroups)
{
    openOutput();
    const std::string box = bboxData(250, 132, 269, 61, 1);
    gleanor::PrintBevelBoxInfo(st(), bytes(box), sizeOf(box));
    // The left edge is written unsigned here: 0xFFFE gives 65534, unlike a window's edges, which
    // can be negative.
    const std::string text = itextData(2, 255, 1, 0xFFFE, 40, "Select:");
    gleanor::PrintIntuiTextInfo(st(), bytes(text), sizeOf(text));
    // Seven bytes hold three whole words and the high byte of the height: 0x1234 becomes 0x1200 =
    // 4608, and the type after it is 0.
    const std::string shortBox = sized(bboxData(1, 2, 3, 0x1234, 5), 7);
    gleanor::PrintBevelBoxInfo(st(), bytes(shortBox), sizeOf(shortBox));
    // Five bytes hold the two pens, the draw mode and the high byte of the left edge, so 0x0102
    // becomes 0x0100 = 256. The top edge is then 0 and the text empty.
    const std::string shortText = sized(itextData(1, 2, 3, 0x0102, 5, "gone"), 5);
    gleanor::PrintIntuiTextInfo(st(), bytes(shortText), sizeOf(shortText));
    EXPECT_EQ(output(),
              "[BevelBoxDataTags]\nBBOX_LeftEdge = 250\nBBOX_TopEdge  = 132\nBBOX_Width    = 269\n"
              "BBOX_Height   = 61\nBBOX_Type     = 1\n"
              "[IntuiTextDataTags]\nIT_FrontPen = 2\nIT_BackPen  = 255\nIT_LeftEdge = 65534\nIT_TopEdge  = 40\n"
              "IT_DrawMode = 1\nIT_Text     = Select:\n"
              "[BevelBoxDataTags]\nBBOX_LeftEdge = 1\nBBOX_TopEdge  = 2\nBBOX_Width    = 3\n"
              "BBOX_Height   = 4608\nBBOX_Type     = 0\n"
              "[IntuiTextDataTags]\nIT_FrontPen = 1\nIT_BackPen  = 2\nIT_LeftEdge = 256\nIT_TopEdge  = 0\n"
              "IT_DrawMode = 3\nIT_Text     = \n");
}

} // namespace

// A description longer than the generator's INI store holds is refused when it is closed; the
// count is that of the store: lines end at a newline, and a last line without one counts.
TEST(DescriptionLength, MoreLinesThanTheLimitIsSeen)
{
    // Exactly the limit is still accepted. "a\nb\nc" is three lines although the last has no
    // newline, so it passes a limit of 3 and exceeds 2. Empty lines count, and an empty file has
    // no lines and does not exceed 0.
    const struct {
        const char *text;
        long limit;
        bool more;
    } cases[] = {
        {"a\nb\nc\n", 3, false}, {"a\nb\nc\n", 2, true},   {"a\nb\nc", 2, true},
        {"a\nb\nc", 3, false},   {"\n\n\n\n", 3, true},    {"", 0, false},
        {"abcdef\n", 1, false},  {"abcdef", 0, true},
    };
    for (const auto &c : cases) {
        FILE *file = tmpfile();
        ASSERT_NE(file, nullptr);
        fputs(c.text, file);
        // After writing, the stream stands at its end, so MoreLinesThan has to go back to the
        // start itself to count these lines.
        fflush(file);
        EXPECT_EQ(gleanor::MoreLinesThan(file, c.limit), c.more) << c.text << " / " << c.limit;
        fclose(file);
    }
}
