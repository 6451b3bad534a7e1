/*
 * Drives the front end through its own entry points on a headless window system and checks what
 * comes out. A test writes a settings file, queues input events, runs the program, and then
 * compares the requesters shown, the arguments that recording scripts logged, the error stream and
 * the global names and flags. The program state is global, so a fresh run needs the two reset
 * calls first, then the settings and events, and only then the start. Tests that inspect the open
 * window call the setup function themselves and shut down afterwards, because a full run closes
 * the window before it returns.
 */
#include "Morphane.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "CorvaneLibs.h"
#include "Dos.h"
#include "FileRequester.h"
#include "Window.h"
#include "WindowCore.h"

using namespace Morphane;

namespace {

namespace fs = std::filesystem;

// A file that does not exist reads as an empty string. The action cases rely on it: when no
// command ran there is no log, and that compares equal to an expected log of "".
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file. The stream is a temporary that is closed at the end of its statement,
// so the text is on disk before chmod sets the mode. With the default 0644 the file cannot be
// executed; scripts need 0755 passed in.
void writeFile(const std::string &path, const std::string &text, mode_t mode = 0644)
{
    std::ofstream(path, std::ios::binary) << text;
    chmod(path.c_str(), mode);
}

// The text a string gadget of the window holds.
std::string fieldOf(int gadgetNo)
{
    // The tag carries the address of this variable, and the call stores a pointer to the gadget's
    // text in it. It starts as 0 so that a gadget that delivers nothing gives "".
    uintptr_t text = 0;
    const TagItem get[] = { { GTST_String, reinterpret_cast<uintptr_t>(&text) }, { TAG_DONE, 0 } };
    GT_GetGadgetAttrsA(PSGadgets[gadgetNo], PSWnd, nullptr, get);
    return text ? reinterpret_cast<const char *>(text) : "";
}

std::string replaceAll(std::string text, const std::string &from, const std::string &to)
{
    // The search goes on behind the inserted text, so a replacement that itself contains the
    // searched text is not expanded again. The searched text must not be empty: it would match at
    // every position and the loop would not end.
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// A started front end in a private folder: its settings are the personal file of the program
// "fe", the commands it runs are scripts that record their arguments.
class FrontEnd : public testing::Test {
protected:
    // Gives each test its own folder, environment and reset program state. Relative names such as
    // "a.gui" or "o.ini" in the tests resolve inside that folder because it also becomes the
    // current directory.
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/morphane-fe-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // Kept for TearDown, which must leave the private folder before it deletes it.
        oldCwd = fs::current_path();
        fs::current_path(dir);
        fs::create_directories(dir + "/config/formloom");
        // Overwrites a value the caller's environment may have, so that the personal settings of
        // whoever runs the tests are not picked up in place of those written by settings().
        setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
        ResetHeadless();
        ResetFrontEnd();
        ClearLibraryFaults();
        // Exits with the code in the file rc, or kills itself when it says "kill".
        writeFile(dir + "/record",
                  "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done >> '" + dir + "/log'\n"
                  "echo >> '" + dir + "/log'\nrc=$(cat '" + dir + "/rc' 2>/dev/null)\n"
                  "[ \"$rc\" = kill ] && kill -9 $$\nexit ${rc:-0}\n",
                  0755);
        // The three commands are the same script with a different first argument, and that word
        // tells them apart in the log: a scan of a.gui into o.ini is logged as
        // "[scan][a.gui][o.ini]". The template deliberately names a file that is not there, so
        // generating C fails unless a test puts another template setting in front.
        baseSettings = "GENERATORPROGRAM=" + dir + "/record scan\nTEXTEDITOR=" + dir +
                       "/record edit\nTEXTVIEWER=" + dir + "/record view\nCTEMPLATEFILE=" + dir +
                       "/missing.template\n";
    }
    // Runs after a failed test too, so the faults and the allocation failure are switched off here
    // even where the test body does it itself; otherwise a test that stopped at an ASSERT would
    // pass them on to the next one.
    void TearDown() override
    {
        fs::current_path(oldCwd);
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(dir);
        SetAllocationFailure(0);
        ClearLibraryFaults();
    }

    // Writes the personal file anew, so a second call replaces the first instead of adding to it.
    // Call it before start() or before the settings are looked up.
    void settings(const std::string &text) { writeFile(dir + "/config/formloom/fe.info", text); }

    // Runs the whole program, from argument handling to shut-down, and returns its exit code. The
    // events have to be queued beforehand, since control comes back only when the window has
    // ended. The name becomes argv[0], which selects the settings file; it is copied into a
    // writable buffer and cut at 63 characters.
    int start(const char *name = "fe")
    {
        char arg0[64];
        snprintf(arg0, sizeof arg0, "%s", name);
        char *argv[] = { arg0, nullptr };
        testing::internal::CaptureStderr();
        const int rc = MorphaneMain(1, argv);
        // Replaced on each run, so it holds the error output of the latest start() only.
        err = testing::internal::GetCapturedStderr();
        return rc;
    }

    // Joins title and text with "|" in the order the requesters appeared, the same form as the
    // expected strings below. Comparing whole vectors therefore checks number and order as well as
    // wording.
    std::vector<std::string> shown() const
    {
        std::vector<std::string> out;
        for (const ShownRequester &r : ShownRequesters())
            out.push_back(r.title + "|" + r.text);
        return out;
    }

    // The list's strings lie in one block of equal slots, so entry i starts at i times the element
    // size and is read up to its terminating zero. Without a list the result is empty, the same as
    // for a list without entries.
    std::string listed() const
    {
        std::string out;
        if (!lvm)
            return out;
        for (int i = 0; i < lvm->lvm_Count; i++)
            out += std::string(reinterpret_cast<char *>(lvm->lvm_NodeStrs) + i * lvm->lvm_ElementSize) + "\n";
        return out;
    }

    std::string dir, err, baseSettings;
    fs::path oldCwd;
};

// Events as a person makes them: typing into a field, clicking a gadget, pressing a key.
struct Step {
    // The kind decides how the other two members are read: for KEY the gadget member holds the
    // character code, and for CHOOSE the text is a full path that queue() takes apart. CLICK and
    // KEY leave the text null.
    enum Kind { TYPE, CLICK, KEY, CHOOSE } kind;
    int gadget;
    const char *text;
};
Step type(int gadget, const char *text) { return { Step::TYPE, gadget, text }; }
Step click(int gadget) { return { Step::CLICK, gadget, nullptr }; }
Step key(char c) { return { Step::KEY, c, nullptr }; }
// The file requester of gadget 8 or 9, answered with drawer and file.
Step choose(int gadget, const char *drawerAndFile) { return { Step::CHOOSE, gadget, drawerAndFile }; }

// Only places the steps in the queues; nothing is carried out until the program's event loop takes
// them.
void queue(const std::vector<Step> &steps)
{
    for (const Step &s : steps) {
        switch (s.kind) {
        case Step::TYPE: QueueGadgetEvent(IDCMP_GADGETUP, static_cast<uint16_t>(s.gadget), s.text); break;
        case Step::CLICK: QueueGadgetEvent(IDCMP_GADGETUP, static_cast<uint16_t>(s.gadget)); break;
        case Step::KEY: QueueVanillaKey(static_cast<char>(s.gadget)); break;
        case Step::CHOOSE: {
            // Cuts behind the last slash, so "/w/x.ini" becomes the drawer "/w/" and the file
            // "x.ini". Without a slash rfind gives npos, which wraps to 0 when 1 is added: the
            // drawer is empty and the whole text is the file. The answer has to be waiting when
            // the click opens the requester, otherwise the requester counts as cancelled.
            const std::string both = s.text;
            const size_t slash = both.rfind('/');
            QueueFileAnswer(both.substr(0, slash + 1).c_str(), both.substr(slash + 1).c_str());
            QueueGadgetEvent(IDCMP_GADGETUP, static_cast<uint16_t>(s.gadget));
            break;
        }
        }
    }
}

// These constants have the "title|text" form that shown() builds, so they can be compared with its
// entries directly.
const std::string USER_ERROR = "User ERROR:|";
const std::string NO_INPUT = USER_ERROR + "Enter an input FileName first!";
const std::string NO_OUTPUT = USER_ERROR + "Enter an output FileName first!";
const std::string DONE = "Program STATUS:|Done translating, oh Great One!";
// Follows the command line in the message, hence the leading line break.
const std::string COULD_NOT = "\n   Could NOT be run by the System,\n  check your spelling!";

// Every gadget and key of the window. "$D" stands for the test's folder.
TEST_F(FrontEnd, ActionsKeysAndTheirMessages)
{
    // Members with a default may be left off the end of a case, but a case that needs a later one
    // has to spell out those before it, which is why some rows carry a run of empty strings.
    const struct {
        const char *what;
        std::vector<Step> steps;
        std::vector<std::string> shown;     // title|text of each requester, in order
        std::string log;                    // the arguments each command got, a line per run
        const char *rc = "";                // what the recording command exits with
        // Searched for inside the error output. An empty text is found at position 0, so a case
        // that leaves it empty says nothing about the error stream.
        const char *err = "";               // a text the error stream holds
        // Has to come first because the first entry of a name is the one that counts:
        // "GENERATORPROGRAM=$D/nothing" wins over the usual scanner that follows it.
        const char *settingsFirst = "";     // settings read before the usual ones
        size_t leftOver = 0;                // events not taken because the window had ended
    } cases[] = {
        { "C with an empty source field, the output filled",
          { type(SaveFileStr, "out.ini"), key('c') }, { NO_INPUT }, "" },
        { "P, then p: each name is required in turn",
          { key('P'), type(SrcFileStr, "a.gui"), key('p') }, { NO_INPUT, NO_OUTPUT }, "" },
        { "Make Project runs the scanner with the two names",
          { type(SrcFileStr, "my demo.gui"), type(SaveFileStr, "out.ini"), click(MakePrjBt) },
          {}, "[scan][my demo.gui][out.ini]\n" },
        { "a scanner that returns non-zero is reported like one that cannot start",
          { type(SrcFileStr, "a.gui"), type(SaveFileStr, "o.ini"), key('p') },
          { "Invalid ToolType?|$D/record scan a.gui o.ini" + COULD_NOT },
          "[scan][a.gui][o.ini]\n", "3", "$D/record scan a.gui o.ini\n  failed with ERROR#: 3\n" },
        { "a scanner killed by a signal",
          { type(SrcFileStr, "a.gui"), type(SaveFileStr, "o.ini"), key('p') },
          { "Invalid ToolType?|$D/record scan a.gui o.ini" + COULD_NOT },
          "[scan][a.gui][o.ini]\n", "kill", "failed with ERROR#: 137\n" },
        { "a scanner that does not exist",
          { type(SrcFileStr, "a.gui"), type(SaveFileStr, "o.ini"), key('P') },
          { "Invalid ToolType?|$D/nothing a.gui o.ini" + COULD_NOT }, "", "",
          "failed with ERROR#: -1\n", "GENERATORPROGRAM=$D/nothing\n" },
        { "file names with blanks, quotes, $, ; and a leading - are single arguments",
          { type(SrcFileStr, "-x;$HOME \"q\".gui"), type(SaveFileStr, "o'ut `id`.ini"), key('p') },
          {}, "[scan][./-x;$HOME \"q\".gui][o'ut `id`.ini]\n" },
        { "a % in a name reaches the requester as itself",
          { type(SrcFileStr, "100%d %s.gui"), type(SaveFileStr, "o.ini"), key('p') },
          { "Invalid ToolType?|$D/record scan 100%d %s.gui o.ini" + COULD_NOT },
          "[scan][100%d %s.gui][o.ini]\n", "1" },
        { "Edit Output and View Output; the editor's return code is not reported",
          { type(SaveFileStr, "out.ini"), key('e'), key('V'), click(EditBt), click(ViewBt) },
          {}, "[edit][out.ini]\n[view][out.ini]\n[edit][out.ini]\n[view][out.ini]\n", "5" },
        { "an editor killed by a signal is not reported either",
          { type(SaveFileStr, "out.ini"), key('E') }, {}, "[edit][out.ini]\n", "kill" },
        { "Edit and View need the output name",
          { key('e'), key('v') }, { NO_OUTPUT, NO_OUTPUT }, "" },
        { "an editor that cannot be started",
          { type(SaveFileStr, "out.ini"), key('e') },
          { "Invalid ToolType?|$D/plain.txt -w" + COULD_NOT }, "", "", "",
          "TEXTEDITOR=$D/plain.txt -w\n" },
        { "an empty editor setting",
          { type(SaveFileStr, "out.ini"), key('e') }, { "Invalid ToolType?|" + COULD_NOT }, "",
          "", "", "TEXTEDITOR=\n" },
        { "typing the output name derives the make-file and locale names",
          { type(SaveFileStr, "dir.v/demo.ini"), key('m'), key('O'), click(EditMkBt), click(EditLocBt) },
          {}, "[edit][dir.v/demo.smake]\n[edit][dir.v/demo.cd]\n[edit][dir.v/demo.smake]\n[edit][dir.v/demo.cd]\n" },
        { "an output chosen with the requester derives nothing",
          { choose(GetSaveFile, "/w/x.ini"), key('M'), key('o') },
          { USER_ERROR + "Generate an SMakeFile first!", USER_ERROR + "Generate a Locale file first!" }, "" },
        { "... until the check box is used",
          { choose(GetSaveFile, "/w/x.ini"), key('s'), key('M'), key('o') },
          { USER_ERROR + "Generate a Locale file first!" }, "[edit][/w/x.smake]\n" },
        { "Edit MakeFile needs the output name first",
          { key('m'), key('o') }, { NO_OUTPUT, NO_OUTPUT }, "" },
        { "Output Dravik Source only reports",
          { key('d'), type(SrcFileStr, "a.gui"), key('D'), type(SaveFileStr, "o.ini"), click(outDBt) },
          { NO_INPUT, NO_OUTPUT, DONE }, "" },
        { "a generator run that fails names the call with both flags",
          { type(SrcFileStr, "a.gui"), type(SaveFileStr, "o.ini"), click(GenLocChk), key('C') },
          { "Invalid ToolType?|cwright( o.ini, $D/missing.template, TRUE, FALSE )" + COULD_NOT }, "", "",
          "cwright( o.ini, $D/missing.template, TRUE, FALSE )\n  failed with ERROR#: " },
        { "C on a description that does not exist says so, and creates nothing",
          { type(SrcFileStr, "a.gui"), type(SaveFileStr, "none.ini"), key('c') },
          { USER_ERROR + "Cannot read the description none.ini:\nNo such file or directory.\n"
                         "Make it first with Make Project (P)." }, "" },
        { "C on a folder",
          { type(SrcFileStr, "a.gui"), type(SaveFileStr, "sub"), key('c') },
          { USER_ERROR + "Cannot read the description sub:\nIs a directory.\nMake it first with Make Project (P)." },
          "" },
        { "other keys do nothing",
          { key('z'), key('1'), key(' '), key('#') }, {}, "" },
        { "x ends the window",
          { key('x'), key('p') }, {}, "", "", "", "", 1 },
        { "Exit Program ends the window",
          { click(ExitBt), key('p') }, {}, "", "", "", "", 1 },
        { "the list view and the source field do nothing",
          { click(ToolsLV), type(SrcFileStr, "a.gui") }, {}, "" },
    };
    // The folder is shared by all cases of the table, so what one case could leave behind is
    // removed or rewritten before the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The resets keep requesters, names and unread events of one case out of the next; the
        // case ended by the x key, for example, leaves its last key in the queue.
        ResetHeadless();
        ResetFrontEnd();
        fs::remove(dir + "/log");
        fs::remove(dir + "/rc");
        // With no rc file the script's variable is empty and it exits with 0. The word "kill"
        // makes it end itself with signal 9, which the case expects to see reported as 128 + 9 =
        // 137.
        if (*c.rc)
            writeFile(dir + "/rc", c.rc);
        // Exists but has no execute permission, which gives the case of an editor that is found
        // and still cannot be started.
        writeFile(dir + "/plain.txt", "not a program\n");
        fs::create_directories(dir + "/sub");
        // A readable description, so that the C action on "o.ini" gets past its check of the input
        // and reaches the generator, where the missing template makes it fail.
        writeFile(dir + "/o.ini", readFile(FORMLOOM_SOURCE_DIR "/tests/fixtures/morphane/project.ini"));
        settings(replaceAll(c.settingsFirst, "$D", dir) + baseSettings);
        queue(c.steps);
        // The exit code stays 0 even when a command failed: such failures are reported by
        // requester and error stream, not by the program's result.
        EXPECT_EQ(start(), 0);
        std::vector<std::string> expected;
        for (const std::string &s : c.shown)
            expected.push_back(replaceAll(s, "$D", dir));
        EXPECT_EQ(shown(), expected);
        EXPECT_EQ(readFile(dir + "/log"), c.log);
        EXPECT_NE(err.find(replaceAll(c.err, "$D", dir)), std::string::npos) << err;
        // Asking for C source from a description that is not there must not leave an empty file of
        // that name.
        EXPECT_FALSE(fs::exists(dir + "/none.ini"));
        // Events still waiting show that the window ended before them: after x, the p that follows
        // is not handled and one message remains.
        EXPECT_EQ(QueuedMessages(), c.leftOver);
        EXPECT_EQ(wincore::TopWindow(), nullptr);
    }
}

TEST_F(FrontEnd, CheckBoxesSetTheFlagsWithoutBeingToggledByKeys)
{
    // In the first run the click clears the make-file box, so its flag is 0 and stays 0 through
    // both keys, while the untouched locale flag keeps its starting value 1.
    settings(baseSettings);
    // Clicking toggles the box and runs its action; the keys only run the action.
    queue({ click(GenMakeChk), key('S'), key('s') });
    start();
    // The flags and names are globals that can still be read after the program has shut down.
    EXPECT_EQ(genSMakeFlag, 0);
    EXPECT_STREQ(mkFileName, "");
    EXPECT_EQ(genLocaleFlag, 1);

    ResetHeadless();
    ResetFrontEnd();
    // The chosen output derives no names by itself. L then runs the locale action with the box
    // still ticked, giving flag 1 and "/w/o.cd"; had the key toggled the box, the flag would be 0.
    // The two clicks clear and set the other box, which ends at 1 with "/w/o.smake".
    queue({ choose(GetSaveFile, "/w/o.ini"), key('L'), click(GenMakeChk), click(GenMakeChk) });
    start();
    EXPECT_EQ(genLocaleFlag, 1);
    EXPECT_STREQ(lcFileName, "/w/o.cd");
    EXPECT_EQ(genSMakeFlag, 1);
    EXPECT_STREQ(mkFileName, "/w/o.smake");
}

TEST(FrontEndNames, MakeFileAndLocaleNamesFollowTheOutputName)
{
    // The name is cut at the first dot behind the last slash, so "demo.x.ini" gives "demo" while
    // the dot in "my.dir/" is left alone. An empty output gives empty names. Long names lose the
    // end of the stem and not the extension: 506 + 6 and 509 + 3 both come to 512 characters.
    const struct { std::string output, make, locale; } cases[] = {
        { "Work:demo.ini", "Work:demo.smake", "Work:demo.cd" },
        { "demo.x.ini", "demo.smake", "demo.cd" },
        { "./out.ini", "./out.smake", "./out.cd" },              // a "." of a folder is no extension
        { "my.dir/demo.ini", "my.dir/demo.smake", "my.dir/demo.cd" },
        { "demo", "demo.smake", "demo.cd" },                      // the scanner adds ".ini" to it
        { "ab", "ab.smake", "ab.cd" },
        { "out/", "out/.smake", "out/.cd" },
        { "", "", "" },
        { std::string(600, 'n'), std::string(506, 'n') + ".smake", std::string(509, 'n') + ".cd" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.output.substr(0, 40));
        // Both functions leave their result in a global buffer, mkFileName and lcFileName, which
        // the checks below read. No window is needed for them.
        makeMakeFileName(c.output.c_str());
        makeLocaleFileName(c.output.c_str());
        EXPECT_EQ(mkFileName, c.make);
        EXPECT_EQ(lcFileName, c.locale);
    }
}

TEST_F(FrontEnd, WindowLayoutGadgetsAndTitles)
{
    settings(baseSettings);
    // Called directly instead of through start(), so that the window stays open while its parts
    // are examined.
    ASSERT_EQ(SetupProgram(), 0);
    ASSERT_NE(PSWnd, nullptr);
    // 640 x 480 headless screen, borders 4/2/4/2, screen font 8: offsets 4 and 11.
    EXPECT_EQ(PSWnd->LeftEdge, (640 - 615) / 2);
    // The window is centred by its inner size, before the borders are added: (480 - 425) / 2 = 27,
    // and likewise (640 - 615) / 2 = 12 with the half dropped. The full height is 438.
    EXPECT_EQ(PSWnd->TopEdge, (480 - 425) / 2);
    EXPECT_EQ(PSWnd->Width, 615 + 4 + 4);
    EXPECT_EQ(PSWnd->Height, 425 + 11 + 2);
    EXPECT_EQ(PSWnd->Flags & WFLG_CLOSEGADGET, 0u);
    EXPECT_NE(PSWnd->Flags & WFLG_RMBTRAP, 0u);
    // Compared as a whole, so an added or dropped event class is noticed. Close requests are not
    // among them, which is why the close test further down has to add that class first.
    EXPECT_EQ(PSWnd->IDCMPFlags, IDCMP_GADGETUP | IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE | IDCMP_INTUITICKS |
                                     IDCMP_REFRESHWINDOW | IDCMP_VANILLAKEY);
    EXPECT_STRNE(PSWnd->Title, "");
    EXPECT_STRNE(PSWnd->ScreenTitle, HeadlessScreen()->Title);

    // The rows stand in the order of the gadget numbers, with positions inside the borders. The
    // underscore in a label marks the key letter, as it does in the label given to the gadget.
    const struct { int kind, left, top, width, height; const char *label; uint32_t place; } rows[PS_CNT] = {
        { STRING_KIND, 130, 7, 360, 19, "Source File:", PLACETEXT_LEFT },
        { STRING_KIND, 130, 32, 360, 19, "Save to File:", PLACETEXT_LEFT },
        { LISTVIEW_KIND, 20, 80, 575, 195, "Program ToolTypes:", PLACETEXT_ABOVE | NG_HIGHLABEL },
        { BUTTON_KIND, 40, 314, 120, 19, "_Edit Output", PLACETEXT_IN },
        { BUTTON_KIND, 40, 340, 120, 19, "_View Output", PLACETEXT_IN },
        { BUTTON_KIND, 330, 285, 130, 19, "Output _C Source", PLACETEXT_IN },
        { BUTTON_KIND, 430, 390, 170, 19, "Output _Dravik Source", PLACETEXT_IN },
        { BUTTON_KIND, 235, 390, 140, 19, "E_xit Program", PLACETEXT_IN },
        { BUTTON_KIND, 500, 7, 40, 19, "ASL", PLACETEXT_IN },
        { BUTTON_KIND, 500, 32, 40, 19, "ASL", PLACETEXT_IN },
        { CHECKBOX_KIND, 275, 315, 26, 11, "Generate _SMakeFile", PLACETEXT_RIGHT },
        { CHECKBOX_KIND, 275, 340, 26, 11, "Generate _Locale", PLACETEXT_RIGHT },
        { BUTTON_KIND, 430, 315, 90, 19, "Edit _MakeFile", PLACETEXT_IN },
        { BUTTON_KIND, 430, 340, 90, 19, "Edit L_ocale", PLACETEXT_IN },
        { BUTTON_KIND, 40, 288, 120, 19, "Make _Project", PLACETEXT_IN },
    };
    // Counts only the gadgets of the table, and serves as row index and expected gadget number at
    // once.
    int n = 0;
    for (Gadget *g = PSWnd->FirstGadget; g; g = g->NextGadget) {
        const auto *rec = static_cast<const wincore::GadgetRec *>(g->Private);
        if (!rec || !rec->cls || rec->cls->kind == GENERIC_KIND)
            continue;                           // the context
        // Stops the test before a surplus gadget would index past the end of the table.
        ASSERT_LT(n, PS_CNT);
        SCOPED_TRACE(rows[n].label);
        // The actions reach their gadgets through this array by number, so it has to agree with
        // the order of the window's own list.
        EXPECT_EQ(g, PSGadgets[n]);
        EXPECT_EQ(g->GadgetID, n);
        EXPECT_EQ(static_cast<int>(rec->cls->kind), rows[n].kind);
        EXPECT_EQ(g->LeftEdge, rows[n].left + 4);
        EXPECT_EQ(g->TopEdge, rows[n].top + 11);
        EXPECT_EQ(g->Width, rows[n].width);
        EXPECT_EQ(g->Height, rows[n].height);
        std::string label = rows[n].label;
        // The mark is taken out of the label and its position kept: "E_xit Program" becomes "Exit
        // Program" with underscore 1, the index of the x. A label without a mark has -1.
        const size_t mark = label.find('_');
        if (mark != std::string::npos)
            label.erase(mark, 1);
        EXPECT_EQ(rec->label, label);
        EXPECT_EQ(rec->underscore, mark == std::string::npos ? -1 : static_cast<int>(mark));
        // The record holds the highlight apart from the placement, so the two are put together
        // again to match the flags in the table.
        EXPECT_EQ(rec->placement | (rec->highlight ? NG_HIGHLABEL : 0), rows[n].place);
        n++;
    }
    EXPECT_EQ(n, PS_CNT);
    // Both boxes start ticked, in keeping with runs in which a flag is 1 without any click on its
    // box.
    for (int box : { GenMakeChk, GenLocChk }) {
        uintptr_t checked = 0;
        const TagItem get[] = { { GTCB_Checked, reinterpret_cast<uintptr_t>(&checked) }, { TAG_DONE, 0 } };
        GT_GetGadgetAttrsA(PSGadgets[box], PSWnd, nullptr, get);
        EXPECT_EQ(checked, 1u);
    }

    // The two bevel boxes, drawn again on every refresh request.
    auto bevels = [] {
        // Picks the bevel boxes out of everything drawn, so other drawing operations do not
        // disturb the comparison.
        std::vector<std::vector<int>> out;
        for (const DrawOp &op : DrawnOps())
            if (op.kind == DRAW_BEVELBOX)
                out.push_back({ op.x, op.y, op.w, op.h });
        return out;
    };
    // Window coordinates with the offsets 4 and 11 already added: the second box lies at 20, 274
    // inside the borders.
    const std::vector<std::vector<int>> boxes = { { 264, 285, 279, 98 }, { 24, 285, 165, 98 } };
    EXPECT_EQ(bevels(), boxes);
    // Forgets the drawing done at setup, so that the next comparison sees only what the refresh
    // request draws. The tick and the mouse move queued after it must add no further boxes.
    DrawnOps().clear();
    QueueIDCMP(IDCMP_REFRESHWINDOW);
    QueueIDCMP(IDCMP_INTUITICKS);
    QueueIDCMP(IDCMP_MOUSEMOVE);
    EXPECT_EQ(HandlePSIDCMP(), 0);              // the close request after them ends it
    EXPECT_EQ(bevels(), boxes);
    // A close request is handled although the window asks for none (it has no close gadget).
    ShutdownProgram();
    ResetHeadless();
    ASSERT_EQ(SetupProgram(), 0);
    // The window has to accept this event class before such a message is queued for it.
    ModifyIDCMP(PSWnd, PSWnd->IDCMPFlags | IDCMP_CLOSEWINDOW);
    QueueIDCMP(IDCMP_CLOSEWINDOW);
    // Queued behind the close request to show that nothing after it is handled: the key stays in
    // the queue, and the complaint about a missing input name does not appear.
    QueueVanillaKey('d');
    EXPECT_EQ(HandlePSIDCMP(), 0);
    // The event loop closes the window itself on a close request and clears the pointer, so the
    // shut-down that follows has to cope with a window that is already gone.
    EXPECT_EQ(PSWnd, nullptr);
    EXPECT_EQ(QueuedMessages(), 1u);
    EXPECT_TRUE(ShownRequesters().empty());
    ShutdownProgram();
    ShutdownProgram();                          // a second shut-down finds nothing to release
    EXPECT_EQ(wincore::TopWindow(), nullptr);
    EXPECT_EQ(PSWnd, nullptr);
}

TEST_F(FrontEnd, FileRequesterSizeDrawerAndChoice)
{
    // Gives the data of the first entry with this tag. A tag that is absent gives all ones instead
    // of 0, so it cannot be mistaken for a tag that was passed with the value 0.
    auto tag = [](uint32_t t) -> uintptr_t {
        for (const TagItem &item : LastFileRequestTags())
            if (item.ti_Tag == t)
                return item.ti_Data;
        return ~uintptr_t(0);
    };
    // The requester is centred across the screen: (640 - 190) / 2 = 225, and (599 - 400) / 2 = 99
    // with the half dropped. The narrower screen gets the wider requester, so the width does not
    // simply follow the screen's.
    const struct { int16_t screenWidth; uintptr_t width, left; } screens[] = { { 640, 190, 225 }, { 599, 400, 99 } };
    for (const auto &s : screens) {
        SCOPED_TRACE(s.screenWidth);
        ResetHeadless();
        ResetFrontEnd();
        HeadlessScreen()->Width = s.screenWidth;
        settings(baseSettings + "FILEPATH=/src/gui\nSAVEPATH=/out\n");
        queue({ choose(GetSrcFile, "/picked/demo.gui") });
        start();
        EXPECT_EQ(tag(0x80080005), s.width);
        EXPECT_EQ(tag(0x80080003), s.left);
        EXPECT_EQ(tag(0x80080006), 430u);            // height: the screen's less 50
        // Half of the 50 lines left free, so the requester is centred vertically too: 25 + 430 +
        // 25 = 480.
        EXPECT_EQ(tag(0x80080004), 25u);
        EXPECT_STREQ(reinterpret_cast<const char *>(tag(0x8008000A)), "#?.gui");
        EXPECT_STREQ(reinterpret_cast<const char *>(tag(0x80080001)), "Enter a File Name...");
        EXPECT_STREQ(reinterpret_cast<const char *>(tag(0x80080012)), " OKAY! ");
        EXPECT_STREQ(reinterpret_cast<const char *>(tag(0x80080013)), " CANCEL! ");
        EXPECT_EQ(tag(0x80080016), 4u);
        EXPECT_NE(tag(0x80080002), 0u);              // the parent window
        // The requester knows every tag of the list: none is passed over unread.
        FileRequestSettings read;
        std::vector<uint32_t> unknown;
        // A copy, because the reader walks a plain array and needs the closing TAG_DONE added
        // below. Whatever tag it does not recognise it reports in the vector.
        std::vector<TagItem> list = LastFileRequestTags();
        list.push_back(TagItem{ TAG_DONE, 0 });
        ReadFileRequestTags(read, list.data(), &unknown);
        EXPECT_EQ(unknown, std::vector<uint32_t>{});
        EXPECT_TRUE(read.doPatterns);
        EXPECT_TRUE(read.rejectIcons);
        EXPECT_TRUE(read.sleepWindow);
        EXPECT_TRUE(read.privateIDCMP);
        EXPECT_NE(read.window, nullptr);
    }

    // The source requester starts in FILEPATH, then where the last choice was made; the output
    // requester starts in SAVEPATH; a cancelled requester changes nothing.
    ResetHeadless();
    ResetFrontEnd();
    settings(baseSettings + "FILEPATH=/src/gui\nSAVEPATH=/out\n");
    // A cancelled requester shows where it started and changes nothing.
    auto startDrawer = [&](int (*action)()) {
        action();
        return std::string(reinterpret_cast<const char *>(tag(0x80080009)));
    };
    // The actions are called directly from here on, so the window must stay open: start() would
    // have closed it.
    ASSERT_EQ(SetupProgram(), 0);
    // Looks up the settings and hands them to processToolTypes, which takes over FILEPATH and
    // SAVEPATH. The name is given without ".info", although the file has it.
    FindIcon(processToolTypes, nullptr, (dir + "/config/formloom/fe").c_str());
    EXPECT_EQ(startDrawer(GetSrcFileClicked), "/src/gui");
    QueueFileAnswer("/picked/", "demo.gui");
    GetSrcFileClicked();
    EXPECT_EQ(fieldOf(SrcFileStr), "/picked/demo.gui");
    // The last chosen drawer now takes the place of FILEPATH, kept exactly as it was answered,
    // with its slash.
    EXPECT_EQ(startDrawer(GetSrcFileClicked), "/picked/");
    EXPECT_EQ(fieldOf(SrcFileStr), "/picked/demo.gui");
    // The output requester remembers its drawer separately: choosing a source in "/picked/" has
    // not moved it away from SAVEPATH.
    EXPECT_EQ(startDrawer(GetSaveFileClicked), "/out");
    QueueFileAnswer("Work:", "other.ini");
    GetSaveFileClicked();
    EXPECT_EQ(fieldOf(SaveFileStr), "Work:other.ini");
    QueueFileAnswer("x", "y.ini");                   // a drawer of one character chooses nothing
    GetSaveFileClicked();
    EXPECT_EQ(fieldOf(SaveFileStr), "Work:other.ini");
    ShutdownProgram();
}

TEST_F(FrontEnd, SettingsFileVariants)
{
    // 211 characters in all, 11 for the name with its "=" and 200 for the value. The list shows
    // the first 80, so 69 of the value, while the setting itself keeps all 200. The table holds a
    // pointer into this string, which therefore has to outlive it.
    const std::string longLine = "TEXTVIEWER=" + std::string(200, 'v');
    std::string many;
    for (int i = 0; i < 5000; i++)
        many += "ENTRY" + std::to_string(i) + "=x\n";
    const struct {
        const char *what;
        // A std::string because one case contains a zero byte. Its given length of 19 also drops
        // the final line break, so it covers a last line that is not terminated: the line is still
        // listed, and the value before the zero byte is "a".
        std::string text;
        std::string listed;                  // the list view's lines
        const char *editor, *viewer, *program;
    } cases[] = {
        { "empty: every default, an empty list", "", "", "C:Ed", "MultiView", "Dravik:C/Gleanor" },
        { "one tool type", "TEXTEDITOR=C:MyEd\n", "TEXTEDITOR=C:MyEd\n", "C:MyEd", "MultiView", "Dravik:C/Gleanor" },
        { "after an empty line: used, not listed", "A=1\n\nTEXTEDITOR=later\n", "A=1\n", "later", "MultiView",
          "Dravik:C/Gleanor" },
        { "CRLF lines", "TEXTEDITOR=vi\r\nGENERATORPROGRAM=g x\r\n", "TEXTEDITOR=vi\nGENERATORPROGRAM=g x\n", "vi",
          "MultiView", "g x" },
        { "names in any case, a line without '='", "texteditor=nano\nTEXTVIEWER\n", "texteditor=nano\nTEXTVIEWER\n",
          "nano", "", "Dravik:C/Gleanor" },
        { "an overlong line is cut to 80 in the list", longLine + "\n", longLine.substr(0, 80) + "\n", "C:Ed",
          longLine.c_str() + 11, "Dravik:C/Gleanor" },
        { "binary bytes", std::string("TEXTEDITOR=a\0b\n\xff\xfe\x01=\n", 19), std::string("TEXTEDITOR=a\n\xff\xfe\x01=\n"),
          "a", "MultiView", "Dravik:C/Gleanor" },
    };
    // The first pass runs the whole program and looks at the values, which outlast the shut-down.
    // The list does not, so a second pass builds it step by step.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ResetHeadless();
        ResetFrontEnd();
        settings(c.text);
        QueueIDCMP(IDCMP_INTUITICKS);
        // Looked at while the window is open: an action that reads the list and the values.
        EXPECT_EQ(start(), 0);
        // A name that is not set has its default, but a name without "=" counts as set to nothing:
        // "TEXTVIEWER" alone gives an empty viewer, not "MultiView".
        EXPECT_STREQ(TTTextEditor, c.editor);
        EXPECT_STREQ(TTTextViewer, c.viewer);
        EXPECT_STREQ(TTProgram, c.program);
        // No case sets the template, so its default has to hold throughout.
        EXPECT_STREQ(TTCTemplateFile, "Dravik:Formloom/GenC.template");
        EXPECT_TRUE(shown().empty());
    }

    // The list itself, checked before shut-down releases it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ResetHeadless();
        ResetFrontEnd();
        settings(c.text);
        ASSERT_EQ(SetupProgram(), 0);
        // The list is built from this global and not from an argument, so it must be set before
        // SetupToolsListView is called.
        diskobj = FindTools(nullptr, (dir + "/config/formloom/fe").c_str(), "/");
        ASSERT_NE(diskobj, nullptr);
        processToolTypes(diskobj);
        EXPECT_EQ(SetupToolsListView("fe"), 0);
        EXPECT_EQ(listed(), c.listed);
        // An empty list is passed to the gadget as a null pointer, not as a list without entries.
        EXPECT_EQ(PSGadgets[ToolsLV]->Labels, c.listed.empty() ? nullptr : &ToolsList);
        ShutdownProgram();
    }

    // Thousands of entries: the list shows what the settings reader keeps, in order.
    ResetHeadless();
    ResetFrontEnd();
    settings(many);
    ASSERT_EQ(SetupProgram(), 0);
    diskobj = FindTools(nullptr, (dir + "/config/formloom/fe").c_str(), "/");
    EXPECT_EQ(SetupToolsListView("fe"), 0);
    ASSERT_NE(lvm, nullptr);
    // More than 1000 entries must have been kept, so the slot with index 999 read below exists.
    // The test leaves open how many of the 5000 are kept beyond that.
    EXPECT_GT(ToolCount, 1000);
    EXPECT_STREQ(reinterpret_cast<char *>(lvm->lvm_NodeStrs) + 999 * lvm->lvm_ElementSize, "ENTRY999=x");
    ShutdownProgram();
}

TEST_F(FrontEnd, StartFailures)
{
    // No settings anywhere: the message, 20, and no window left open.
    EXPECT_EQ(start("fe-without-settings"), 20);
    // The message names the program's own folder, the place that is used when there is no personal
    // file.
    EXPECT_NE(err.find("did NOT find the icon for " + ProgramDir() + "/fe-without-settings!\n"), std::string::npos)
        << err;
    EXPECT_EQ(wincore::TopWindow(), nullptr);

    // The window cannot be set up.
    settings(baseSettings);
    // Makes the setup fail at the gadget library. The settings are written first, because a
    // missing file would end the program earlier with a different message.
    SetLibraryFault("gadtools.library", LIBRARY_FAILS);
    EXPECT_NE(start(), 0);
    EXPECT_EQ(err, "Could NOT setup program: fe\n");
    EXPECT_EQ(wincore::TopWindow(), nullptr);
    ClearLibraryFaults();

    // The list's memory runs out.
    ResetHeadless();
    ResetFrontEnd();
    ASSERT_EQ(SetupProgram(), 0);
    diskobj = FindTools(nullptr, (dir + "/config/formloom/fe").c_str(), "/");
    // Armed only after the window and the settings are in place, so that the failure meets the
    // list's memory and not an allocation made before it.
    SetAllocationFailure(1);
    EXPECT_EQ(SetupToolsListView("fe"), 103);
    SetAllocationFailure(0);
    EXPECT_EQ(shown(), (std::vector<std::string>{ "System PROBLEM:|Ran out of Memory, bailing out!" }));
    ShutdownProgram();

    // CountTools without an icon, or with an empty one.
    testing::internal::CaptureStderr();
    diskobj = nullptr;
    EXPECT_EQ(CountTools(), 20);
    // Just the end mark, which is what settings without entries look like. CountTools then falls
    // back to the same 20 as for a null pointer, but with a message of its own.
    char *none[] = { nullptr };
    diskobj = none;
    EXPECT_EQ(CountTools(), 20);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "diskobj was NULL, returning default tool count value of 20!\n"
              "toolArray[0] was NULL, returning default tool count value of 20!\n");
    // The global pointed to an array of this function, so it is cleared before that array goes out
    // of scope.
    diskobj = nullptr;
}

TEST_F(FrontEnd, PersonalSettingsComeFirst)
{
    // Only the last part of the program's path is used: "/usr/bin/fe" leads to "fe" in the program
    // folder as long as there is no personal file.
    EXPECT_EQ(SettingsIconName("/usr/bin/fe"), ProgramDir() + "/fe");
    // An empty file is enough, since its existence decides and not its content.
    settings("");
    EXPECT_EQ(SettingsIconName("/usr/bin/fe"), dir + "/config/formloom/fe");
    EXPECT_EQ(SettingsIconName("fe"), dir + "/config/formloom/fe");
    // Without XDG_CONFIG_HOME: ~/.config; a relative XDG_CONFIG_HOME is not used.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    const char *home = getenv("HOME");
    // Copied into a string, because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::string oldHome = home ? home : "";
    setenv("HOME", dir.c_str(), 1);
    fs::create_directories(dir + "/.config/formloom");
    writeFile(dir + "/.config/formloom/fe.info", "");
    EXPECT_EQ(SettingsIconName("fe"), dir + "/.config/formloom/fe");
    // TearDown does not touch HOME, so it is put back here for the tests that follow.
    setenv("HOME", oldHome.c_str(), 1);
}

TEST_F(FrontEnd, OutputCSourceGeneratesWithBothFlags)
{
    const std::string golden = std::string(FORMLOOM_SOURCE_DIR) + "/tests/golden/pipeline/dialog/";
    fs::copy_file(golden + "dialog.ini", dir + "/dialog.ini");
    // A fixed time for the generator, so that the output does not depend on the day of the run and
    // can be compared with stored files.
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    settings(baseSettings + "CTEMPLATEFILE=" FORMLOOM_SOURCE_DIR "/templates/GenC.template\n");
    // The template setting further down is not read: the first one names a missing file.
    settings("CTEMPLATEFILE=" FORMLOOM_SOURCE_DIR "/templates/GenC.template\n" + baseSettings);
    // No dialog.gui is put in the folder: the C action wants the source name filled in, but works
    // from the description dialog.ini.
    queue({ type(SrcFileStr, "dialog.gui"), type(SaveFileStr, "dialog.ini"), key('c') });
    EXPECT_EQ(start(), 0);
    unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_EQ(shown(), (std::vector<std::string>{ DONE }));
    // Both boxes are ticked from the start, so the make-file and the locale file are written along
    // with the C source without a click. The C source is only checked for existence; the other two
    // must match byte for byte.
    for (const char *f : { "dialog.c", "dialog.smake", "dialog.cd" })
        EXPECT_TRUE(fs::exists(dir + "/" + f)) << f;
    EXPECT_EQ(readFile(dir + "/dialog.smake"), readFile(golden + "dialog.smake"));
    EXPECT_EQ(readFile(dir + "/dialog.cd"), readFile(golden + "dialog.cd"));
}

} // namespace
