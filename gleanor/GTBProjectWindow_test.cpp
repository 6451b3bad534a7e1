// The project window as a person uses it: every key, action and requester of the dialog,
// driven through the headless window services with queued input.
#include "GTBProject.h"

#include <gtest/gtest.h>

#include <map>

#include "GleanorTestSupport.h"
#include "OutputFile.h"
#include "StringFuncs.h"
#include "Window.h"

using namespace gleanortest;

namespace {

// A script of keys: printable bytes are typed; \t is Tab, \b Shift-Tab, \r Enter, \x1b Escape,
// \x03 Ctrl-C, \x15 Ctrl-U (clears a field).
void queueScript(const std::string &script)
{
    // Read as unsigned, so the bytes of a UTF-8 character are queued as values from 128 up and not
    // as negative numbers.
    for (unsigned char c : script) {
        switch (c) {
        case '\t': QueueKey(KEY_CODE_TAB); break;
        case '\b': QueueKey(KEY_CODE_BACKTAB); break;
        case '\r': QueueKey(KEY_CODE_ENTER); break;
        case 0x1b: QueueKey(KEY_CODE_ESC); break;
        // Control bytes such as \x03 and \x15 also take this way and reach the dialog under their
        // own codes.
        default: QueueKey(c); break;
        }
    }
}

// Parses a written description back into names and values. Lines without " = ", such as the group
// heading, are skipped, and a repeated name keeps its last value.
std::map<std::string, std::string> itemsOf(const std::string &text)
{
    std::map<std::string, std::string> items;
    for (const std::string &line : linesOf(text)) {
        // For "ProjectVersion = 1.0\n" eq is 14 and the size 21, so the value starts at 17 and has
        // 21 - 14 - 4 = 3 characters: the 4 stands for " = " and the newline. An empty value gives
        // length 0.
        const size_t eq = line.find(" = ");
        if (eq != std::string::npos)
            items[line.substr(0, eq)] = line.substr(eq + 3, line.size() - eq - 4);
    }
    return items;
}

// Gives the tests an interactive project with fixed presets, a temporary directory and an 80 x 24
// headless screen. Tests queue their keys first and then call getProjectInfo, which reads them as
// if typed.
class ProjectWindowTest : public ::testing::Test {
protected:
    TempDir dir;
    GTBProject::ProjectInfo info;

    void SetUp() override
    {
        // Depends on the environment and the account, so author and e-mail are replaced right
        // after; the version and the boxes keep their built-in defaults.
        GTBProject::LoadDefaultSettings(info.presets);
        StringNCopy(info.presets.DefAuthorName, "Test Author", 512);
        StringNCopy(info.presets.DefAuthorEMail, "", 512);
        info.interactive = true;
        ResetHeadless();
        SetHeadlessScreenSize(80, 24);
    }
    void TearDown() override
    {
        // Outputs that a test left uncommitted are dropped, so they cannot turn up in the next
        // test.
        output::DiscardAll();
        ResetHeadless();
    }
    // The project information of a new run with the same presets, shown as a window.
    void newRun()
    {
        // Saved first, because the next line replaces the whole structure. Starting anew also
        // clears breakReason; otherwise the cases after a Ctrl-C would return at once without a
        // window.
        const GTBProject::Presets presets = info.presets;
        info = GTBProject::ProjectInfo();
        info.presets = presets;
        info.interactive = true;
    }
};

TEST_F(ProjectWindowTest, EveryActionKeyAndRequester)
{
    struct Requester { std::string title, text; };
    struct Case {
        const char *name;
        // Some literals are split after \x15 because a hex escape takes in all hex digits that
        // follow: "\x15" "Ann" written as one literal would read the A as part of the escape.
        std::string script;
        int result;
        // Lists just the items a case cares about; others in the file are not compared.
        std::map<std::string, std::string> items;              // empty: no file written
        // In the order shown. %DIR% stands for the temporary directory, whose path is known only
        // at run time.
        std::vector<Requester> requesters;
        const char *file = "out.gui";
    } cases[] = {
        { "author typed, D", "\r\x15" "Ann Example\rd", 0,
          { { "ProjectAuthorName", "Ann Example" }, { "ProjectAuthorEMail", "" }, { "ProjectVersion", "1.0" },
            { "ProjectGenerateActiveScreenCode", "1" }, { "ProjectGenerateASLSupport", "0" } }, {} },
        { "upper-case D confirms too", "D", 0, { { "ProjectAuthorName", "Test Author" } }, {} },
        { "empty author is refused, then given", "\r\x15\rD\r\rBob\rd", 0, { { "ProjectAuthorName", "Bob" } },
          { { "User ERROR:", "You have to at least enter the Author's name!" } } },
        { "a key typed into a field is no shortcut", "\r\x15zd\rd", 0, { { "ProjectAuthorName", "zd" } }, {} },
        { "e-mail and version", "\t\x15me@example.org\t\x15" "2.0b\rd", 0,
          { { "ProjectAuthorEMail", "me@example.org" }, { "ProjectVersion", "2.0b" } }, {} },
        { "version keeps to 32 characters", "\t\t\x15" + std::string(40, '9') + "\rd", 0,
          { { "ProjectVersion", std::string(32, '9') } }, {} },
        { "check boxes with Space, Done with Enter", "\t\t\t \t \t \t\t\t \t\r", 0,
          { { "ProjectGenerateASLSupport", "1" }, { "ProjectGenerateIconSupport", "1" },
            { "ProjectGenerateActiveScreenCode", "0" }, { "ProjectGenerateUnrolledGadgetLoop", "0" },
            { "ProjectGenerateImageCode", "0" }, { "ProjectGeneratePragmas", "1" } }, {} },
        { "Shift-Tab walks back to the Done button", "\b ", 0, { { "ProjectAuthorName", "Test Author" } }, {} },
        { "a box toggled twice is clear again", "\t\t\t\r\rd", 0, { { "ProjectGenerateASLSupport", "0" } }, {} },
        { "control characters never enter a field", "\r\x15" "A\x07\x01" "B\x05" "C\rd", 0,
          { { "ProjectAuthorName", "BAC" } }, {} },       // Ctrl-A and Ctrl-E move
        { "UTF-8 is kept whole", "\r\x15Zo\xc3\xab\rd", 0, { { "ProjectAuthorName", "Zo\xc3\xab" } }, {} },
        { "Escape ends editing and leaves the field", "\r\x15\x1b\x1b" "d\r\tEve\rd", 0,
          { { "ProjectAuthorName", "Eve" } }, { { "User ERROR:", "You have to at least enter the Author's name!" } } },
        { "Ctrl-C ends the run", "\rAnn\x03", GTBProject::PROJECT_INTERRUPTED, {}, {} },
        { "the terminal goes away", "\rAnn", GTBProject::PROJECT_HANGUP, {}, {} },
        // The dialog starts at the author's field; entering it selects the preset, so typing
        // replaces it.
        { "typing replaces the preset author", "\rJane Doe\rd", 0, { { "ProjectAuthorName", "Jane Doe" } }, {} },
        { "an output that cannot be created", "d\r\r", 0, {},
          { { "System PROBLEM:", "Could NOT open %DIR%/no/such/x.ini file!" },
            { "System PROBLEM:", "The Project file did NOT get written correctly!" } }, "no/such/x" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newRun();
        // Keys and requesters of the case before must not count in this one; the screen size is
        // set again afterwards.
        ResetHeadless();
        SetHeadlessScreenSize(80, 24);
        const std::string input = dir / c.file;
        char massaged[513];
        StringNCopy(massaged, input.c_str(), 511);
        // The expected path comes from the same function the dialog uses, so "out.gui" is looked
        // for as "out.ini".
        GTBProject::MassageFileName(massaged);
        const std::string output = massaged;
        // Most cases share one output name, and a file left by an earlier case would break the
        // check that nothing was written.
        std::remove(output.c_str());
        queueScript(c.script);
        // A break prints a message, which is captured to be checked below and kept out of the
        // test's own output.
        testing::internal::CaptureStderr();
        EXPECT_EQ(GTBProject::getProjectInfo(info, "Dialog", input.c_str()), c.result);
        const std::string errors = testing::internal::GetCapturedStderr();
        if (c.items.empty()) {
            // Nothing may be waiting to be committed, and nothing may be on disk either.
            EXPECT_FALSE(output::IsPending(output.c_str()));
            EXPECT_FALSE(exists(output));
        } else {
            // The description is a pending output until it is committed, so the file is read only
            // after this.
            EXPECT_EQ(output::CommitAll(), 0);
            const auto items = itemsOf(readFile(output));
            EXPECT_EQ(items.at("ProjectName"), "Dialog");
            EXPECT_EQ(items.at("ProjectFileName"), output);
            for (const auto &item : c.items)
                EXPECT_EQ(items.at(item.first), item.second) << item.first;
        }
        // An assertion that stops the test, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(ShownRequesters().size(), c.requesters.size());
        for (size_t i = 0; i < c.requesters.size(); i++) {
            std::string text = c.requesters[i].text;
            const size_t at = text.find("%DIR%");
            if (at != std::string::npos)
                text.replace(at, 5, dir.path);
            EXPECT_EQ(ShownRequesters()[i].title, c.requesters[i].title);
            EXPECT_EQ(ShownRequesters()[i].text, text);
        }
        if (c.result == GTBProject::PROJECT_INTERRUPTED) {
            EXPECT_NE(errors.find("interrupted in the project window"), std::string::npos) << errors;
        }
        // Holds for confirmed cases too: they return 0 and leave no break reason.
        EXPECT_EQ(info.breakReason, c.result);
        EXPECT_EQ(HeadlessWindow(), ActiveWindowNow());       // the dialog's window is closed
    }
}

// D writes exactly what the window shows: a field cleared after it was confirmed writes
// empty, a field left without Enter writes its text, and nothing of one window's dialog leaks
// into the next window's description.
TEST_F(ProjectWindowTest, WhatTheWindowShowsIsWhatIsWritten)
{
    // A preset that is not empty, so that an empty e-mail in the file proves the field was cleared
    // and not just left alone.
    StringNCopy(info.presets.DefAuthorEMail, "pre@set.org", 512);
    const struct {
        const char *name;
        // In the first script Tab enters the e-mail field, Ctrl-U clears it, the address is typed
        // and Enter confirms it; Enter edits again, Ctrl-U and Enter confirm it empty, and d is
        // Done. The last script needs two Tabs before D: one would stop in the version field,
        // where D is typed as text.
        std::string script;
        std::map<std::string, std::string> items;
    } cases[] = {
        { "e-mail confirmed, then cleared", "\t\x15me@example.org\r\r\x15\rd", { { "ProjectAuthorEMail", "" } } },
        { "preset e-mail cleared", "\t\x15\rd", { { "ProjectAuthorEMail", "" } } },
        { "version confirmed, then cleared", "\t\t\x15" "2.0\r\r\x15\rd", { { "ProjectVersion", "" } } },
        { "author confirmed, then changed", "\r\x15" "Ann\r\r\x15" "Bob\rd", { { "ProjectAuthorName", "Bob" } } },
        { "e-mail left with Tab, not Enter", "\t\x15x@y.org\t\tD", { { "ProjectAuthorEMail", "x@y.org" } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newRun();
        ResetHeadless();
        SetHeadlessScreenSize(80, 24);
        const std::string file = dir / "shown.ini";
        queueScript(c.script);
        ASSERT_EQ(GTBProject::getProjectInfo(info, "Dialog", file.c_str()), 0);
        EXPECT_EQ(output::CommitAll(), 0);
        const auto items = itemsOf(readFile(file));
        for (const auto &item : c.items)
            EXPECT_EQ(items.at(item.first), item.second) << item.first;
    }

    // Window 1 changes every field and box; window 2 is confirmed as it opens and writes its
    // own presets, every one of them (an empty e-mail field included).
    StringNCopy(info.presets.DefAuthorEMail, "", 512);
    // Called once for both windows on purpose: the second dialog has to start from the info that
    // the first one filled, or a leak between them could not show.
    newRun();
    ResetHeadless();
    SetHeadlessScreenSize(80, 24);
    queueScript("\r\x15One\t\x15one@example.org\r\t\x15" "9.9\r\t \t \t \t \t \t d");
    ASSERT_EQ(GTBProject::getProjectInfo(info, "First", (dir / "one.ini").c_str()), 0);
    queueScript("d");
    ASSERT_EQ(GTBProject::getProjectInfo(info, "Second", (dir / "two.ini").c_str()), 0);
    // Both descriptions are pending at this point and are committed together.
    EXPECT_EQ(output::CommitAll(), 0);
    const auto first = itemsOf(readFile(dir / "one.ini"));
    const auto second = itemsOf(readFile(dir / "two.ini"));
    // The first value of a pair is expected in window one's file, the second in window two's. The
    // active-screen box goes from 1 to 0 because its preset is set, while the other five go from 0
    // to 1.
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        { "ProjectAuthorName", { "One", "Test Author" } },
        { "ProjectAuthorEMail", { "one@example.org", "" } },
        { "ProjectVersion", { "9.9", "1.0" } },
        { "ProjectGenerateASLSupport", { "1", "0" } },
        { "ProjectGenerateIconSupport", { "1", "0" } },
        { "ProjectGenerateActiveScreenCode", { "0", "1" } },
        { "ProjectGenerateUnrolledGadgetLoop", { "1", "0" } },
        { "ProjectGenerateImageCode", { "1", "0" } },
        { "ProjectGeneratePragmas", { "1", "0" } },
    };
    for (const auto &[item, values] : expected) {
        EXPECT_EQ(first.at(item), values.first) << item;
        EXPECT_EQ(second.at(item), values.second) << item;
    }
}

// Uses one info for both calls without newRun, so the break reason of the first is still there for
// the second.
TEST_F(ProjectWindowTest, AfterABreakNoFurtherWindowIsShown)
{
    queueScript("\x03");
    testing::internal::CaptureStderr();
    EXPECT_EQ(GTBProject::getProjectInfo(info, "One", (dir / "a.gui").c_str()), GTBProject::PROJECT_INTERRUPTED);
    // If a second window did open, this key would confirm it and leave b.ini pending, which the
    // last check would notice.
    queueScript("d");
    EXPECT_EQ(GTBProject::getProjectInfo(info, "Two", (dir / "b.gui").c_str()), GTBProject::PROJECT_INTERRUPTED);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(output::IsPending((dir / "b.ini").c_str()));
}

// Checks presets twice, as drawn on the screen and as written to the file. The three boxes are set
// opposite to their defaults, so a preset that was ignored would show.
TEST_F(ProjectWindowTest, OptionsPresetTheGadgets)
{
    StringNCopy(info.presets.DefAuthorName, "Pre Set", 512);
    StringNCopy(info.presets.DefAuthorEMail, "pre@set.org", 512);
    StringNCopy(info.presets.DefVersionString, "3.1", 32);
    info.presets.DefASLChk = 1;
    info.presets.DefActiveScrChk = 0;
    info.presets.DefPragmaChk = 1;
    queueScript("d");
    const std::string file = dir / "pre.ini";
    ASSERT_EQ(GTBProject::getProjectInfo(info, "Dialog", file.c_str()), 0);
    EXPECT_EQ(output::CommitAll(), 0);
    // Still available after the dialog has closed, so the window's last contents can be searched
    // here.
    const std::string screen = LastScreenText();
    for (const char *shown : { "Project Author: Pre Set", "Project Author EMail: pre@set.org", "Project Version: 3.1",
                               "[x]  ASL Support generation", "[ ]  Use Active Screen", "[x]  Include #pragmas" })
        EXPECT_NE(screen.find(shown), std::string::npos) << shown << "\n" << screen;
    const auto items = itemsOf(readFile(file));
    EXPECT_EQ(items.at("ProjectAuthorName"), "Pre Set");
    EXPECT_EQ(items.at("ProjectAuthorEMail"), "pre@set.org");
    EXPECT_EQ(items.at("ProjectVersion"), "3.1");
    EXPECT_EQ(items.at("ProjectGenerateASLSupport"), "1");
    EXPECT_EQ(items.at("ProjectGenerateActiveScreenCode"), "0");
    EXPECT_EQ(items.at("ProjectGeneratePragmas"), "1");
}

// Every gadget, label, title and text of the window is on an 80 x 24 screen in full, and on a
// large one too.
TEST_F(ProjectWindowTest, TheWholeWindowFitsTheTerminal)
{
    // The smaller size tests that nothing is cut off, the larger one that the layout also holds
    // with room to spare.
    for (auto size : { std::pair<int, int>{ 80, 24 }, std::pair<int, int>{ 200, 60 } }) {
        ResetHeadless();
        SetHeadlessScreenSize(size.first, size.second);
        newRun();
        queueScript("d");
        ASSERT_EQ(GTBProject::getProjectInfo(info, "Dialog", (dir / "fit.gui").c_str()), 0);
        // Just the screen matters here, so the description is dropped instead of written.
        output::DiscardAll();
        const std::string screen = LastScreenText();
        for (const char *shown : { "Formloom Gleanor", "Dravik Gleanor needs more Project information:",
                                   "Project Name: Dialog", "Project FileName: ", "fit.gui",
                                   "Project Author: Test Author", "Project Author EMail:", "Project Version: 1.0",
                                   "Select which options you want:", "[ ]  ASL Support generation",
                                   "[ ]  Icon Support generation", "[x]  Use Active Screen",
                                   "[ ]  Unroll Gadget Loop", "[ ]  Use BOOPSI getFile Image",
                                   "[ ]  Include #pragmas", "DONE!" })
            EXPECT_NE(screen.find(shown), std::string::npos) << shown << "\n" << screen;
        // The option boxes stand inside the bevel box, the button outside it, on its own row.
        const std::vector<std::string> lines = linesOf(screen);
        // boxTop is the row of the caption inside the box, not of its upper edge; -1 means not
        // found yet.
        int boxTop = -1, boxBottom = -1;
        for (int r = 0; r < static_cast<int>(lines.size()); r++) {
            if (lines[r].find("Select which options") != std::string::npos)
                boxTop = r;
            // Takes the first edge below the caption, so an edge further down does not replace it.
            if (boxTop >= 0 && boxBottom < 0 && r > boxTop && lines[r].find("+---") != std::string::npos)
                boxBottom = r;
        }
        ASSERT_GE(boxTop, 0);
        // Leaves room for the six option rows between caption and lower edge: with the caption on
        // row 10 they are rows 11 to 16 and the edge is on 17 or later. It also guarantees that
        // the rows read by the next loop exist.
        ASSERT_GT(boxBottom, boxTop + 6) << screen;
        for (int r = boxTop + 1; r < boxTop + 7; r++)
            EXPECT_NE(lines[r].find("]  "), std::string::npos) << lines[r];
    }
}

} // namespace
