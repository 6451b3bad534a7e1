// The window system as a person drives it: keys and clicks on gadgets, the messages they give,
// what the screen shows, easy requesters and the file requester answered with the keyboard.
#include "FileRequester.h"
#include "Window.h"
#include "WindowCore.h"

#include <gtest/gtest.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(SafeCells, EveryTextIsShownSafely)
{
    struct Case {
        const char *text;
        std::vector<uint32_t> cells;
    } cases[] = {
        { "ab", { 'a', 'b' } },
        { "a\tb", { 'a', ' ', 'b' } },
        { "a\x1b[2J", { 'a', '?', '[', '2', 'J' } },            // no escape reaches the terminal
        { "\x7f\x01", { '?', '?' } },
        { "\xc3\xa9", { 0xE9 } },                               // UTF-8 e-acute
        { "\xc2\x85", { '?' } },                                // a C1 control
        { "\xe6\x97\xa5", { '?' } },                            // a two-column character
        // Not UTF-8: an Amiga text in ISO-8859-1, its controls hidden.
        { "\xa9 1991", { 0xA9, ' ', '1', '9', '9', '1' } },
        { "\xe9t\xe9", { 0xE9, 't', 0xE9 } },
        { "\xff\x85", { 0xFF, '?' } },
        { "\xc3", { 0xC3 } },                                   // cut sequence
        { "\xe2\x82", { 0xE2, '?' } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(wincore::SafeCells(c.text, std::strlen(c.text)), c.cells) << c.text;
}

struct Message {
    uint32_t cls;
    uint16_t code;
    int gadget;                             // id, or -1
    bool operator==(const Message &o) const { return cls == o.cls && code == o.code && gadget == o.gadget; }
};

std::ostream &operator<<(std::ostream &out, const Message &m)
{
    return out << "{" << m.cls << "," << m.code << "," << m.gadget << "}";
}

constexpr uint32_t UP = IDCMP_GADGETUP, DOWN = IDCMP_GADGETDOWN, KEY = IDCMP_VANILLAKEY;

// A window of 400 x 240 with a string field (id 0), a check box (1), a button (2), a read-only
// list of 40 entries showing three (3) and a text display (4).
class GadgetWindow : public ::testing::Test {
protected:
    Gadget *glist = nullptr;
    Gadget *gadgets[5] = {};
    Window *window = nullptr;
    List list;
    std::vector<std::string> names;
    std::vector<Node> nodes;

    void SetUp() override
    {
        ResetHeadless();
        SetHeadlessScreenSize(80, 24);
        NewList(&list);
        names.resize(40);
        nodes.resize(40);
        for (int i = 0; i < 40; i++) {
            names[i] = "entry " + std::to_string(i) + (i == 5 ? std::string(80, 'x') : "");
            nodes[i] = Node{};
            nodes[i].ln_Name = &names[i][0];
            AddTail(&list, &nodes[i]);
        }
    }

    void open(const char *initial = "", uintptr_t maxChars = 20, uint32_t idcmp = UP | DOWN | KEY)
    {
        Gadget *g = CreateContext(&glist);
        struct Row { uint32_t kind; int x, y, w, h; const char *label; uint32_t place; } rows[] = {
            { STRING_KIND, 100, 30, 160, 20, "_Name:", PLACETEXT_LEFT },
            { CHECKBOX_KIND, 100, 60, 26, 11, "_Check", PLACETEXT_RIGHT },
            { BUTTON_KIND, 100, 90, 80, 20, "_Go", PLACETEXT_IN },
            { LISTVIEW_KIND, 20, 130, 200, 100, "List", PLACETEXT_ABOVE },
            { TEXT_KIND, 250, 130, 100, 20, "Text", PLACETEXT_ABOVE },
        };
        for (int i = 0; i < 5; i++) {
            NewGadget ng{};
            ng.ng_LeftEdge = static_cast<int16_t>(rows[i].x);
            ng.ng_TopEdge = static_cast<int16_t>(rows[i].y);
            ng.ng_Width = static_cast<int16_t>(rows[i].w);
            ng.ng_Height = static_cast<int16_t>(rows[i].h);
            ng.ng_GadgetText = rows[i].label;
            ng.ng_GadgetID = static_cast<uint16_t>(i);
            ng.ng_Flags = rows[i].place;
            TagItem tags[] = { { GT_Underscore, '_' }, { TAG_DONE, 0 }, { TAG_DONE, 0 }, { TAG_DONE, 0 } };
            if (i == 0) {
                tags[1] = { GTST_String, reinterpret_cast<uintptr_t>(initial) };
                tags[2] = { GTST_MaxChars, maxChars };
            } else if (i == 3) {
                tags[1] = { GTLV_Labels, reinterpret_cast<uintptr_t>(&list) };
                tags[2] = { GTLV_ReadOnly, 1 };
            } else if (i == 4) {
                tags[1] = { GTTX_Text, reinterpret_cast<uintptr_t>("shown\x1b[31m") };
            }
            g = gadgets[i] = CreateGadgetA(rows[i].kind, g, &ng, tags);
            ASSERT_NE(g, nullptr);
        }
        const TagItem windowTags[] = {
            { WA_Left, 120 }, { WA_Top, 60 }, { WA_Width, 400 }, { WA_Height, 240 },
            { WA_IDCMP, idcmp }, { WA_Gadgets, reinterpret_cast<uintptr_t>(glist) },
            { WA_Title, reinterpret_cast<uintptr_t>("Test window") }, { TAG_DONE, 0 },
        };
        window = OpenWindowTagList(nullptr, windowTags);
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override
    {
        if (window)
            CloseWindow(window);
        FreeGadgets(glist);
        ResetHeadless();
    }

    // Every message the queued input gives, until the input runs out.
    std::vector<Message> drain()
    {
        std::vector<Message> out;
        while (WaitPort(window->UserPort)) {
            while (IntuiMessage *m = GT_GetIMsg(window->UserPort)) {
                auto *g = static_cast<Gadget *>(m->IAddress);
                out.push_back(Message{ m->Class, m->Code, g ? g->GadgetID : -1 });
                GT_ReplyIMsg(m);
            }
        }
        return out;
    }

    std::string text()
    {
        uintptr_t value = 0;
        TagItem tags[] = { { GTST_String, reinterpret_cast<uintptr_t>(&value) }, { TAG_DONE, 0 } };
        EXPECT_EQ(GT_GetGadgetAttrsA(gadgets[0], window, nullptr, tags), 1);
        return reinterpret_cast<const char *>(value);
    }
};

TEST_F(GadgetWindow, KeysGiveTheMessagesGadToolsSends)
{
    open();
    QueueKey(KEY_CODE_TAB);                    // into the string field: editing
    QueueText("Ann");
    QueueKey(KEY_CODE_ENTER);                  // release, editing ends
    QueueText("d");                            // a plain key now
    QueueKey(KEY_CODE_TAB);                    // the check box
    QueueKey(' ');
    QueueKey(KEY_CODE_TAB);                    // the button
    QueueKey(KEY_CODE_ENTER);
    QueueKey(KEY_CODE_BACKTAB);                // back to the check box
    QueueKey(KEY_CODE_ENTER);
    QueueKey(KEY_CODE_ESC);                    // leaves the gadget
    QueueKey(KEY_CODE_ESC);                    // then is a key
    const std::vector<Message> expected = {
        { UP, 0, 0 }, { KEY, 'd', -1 }, { UP, 1, 1 }, { DOWN, 0, 2 }, { UP, 0, 2 }, { UP, 0, 1 }, { KEY, 27, -1 },
    };
    EXPECT_EQ(drain(), expected);
    EXPECT_EQ(text(), "Ann");
    EXPECT_EQ(gadgets[1]->Checked, 0);
    EXPECT_EQ(InputEnded(), INPUT_HANGUP);     // the queue ran out
}

TEST_F(GadgetWindow, TabFromAFieldReleasesItWithTheTabCode)
{
    open("x");
    QueueKey(KEY_CODE_TAB);
    QueueText("y");
    QueueKey(KEY_CODE_TAB);
    QueueKey(' ');
    EXPECT_EQ(drain(), (std::vector<Message>{ { UP, 9, 0 }, { UP, 1, 1 } }));
    EXPECT_EQ(text(), "y") << "typing replaces the text the field was entered with";
}

TEST_F(GadgetWindow, StringEditing)
{
    struct Case {
        const char *initial;
        std::vector<int> keys;
        const char *expected;
        uintptr_t maxChars;
    } cases[] = {
        { "hello", { KEY_CODE_HOME, 'X' }, "Xhello", 20 },
        { "hello", { KEY_CODE_LEFT, KEY_CODE_LEFT, KEY_CODE_BACKSPACE }, "helo", 20 },
        { "hello", { KEY_CODE_HOME, KEY_CODE_DELETE, KEY_CODE_END, '!' }, "ello!", 20 },
        { "hello", { 21, 'z' }, "z", 20 },                                  // Ctrl-U clears
        { "", { 'a', 'b', 'c', 'd', 'e', 'f', 'g' }, "abcde", 5 },          // the maximum holds
        { "", { 0xC3, 0xA9, 'x', KEY_CODE_LEFT, KEY_CODE_BACKSPACE }, "x", 20 },   // a whole character goes
        { "ab", { 2, 0x1b + 0x100, 'c' }, "abc", 20 },                      // control codes never enter
        { "ab", { KEY_CODE_RIGHT, KEY_CODE_DELETE, KEY_CODE_HOME, KEY_CODE_LEFT, '<' }, "<ab", 20 },
        // Entering a field selects its text: typing replaces it, Backspace clears it, a move
        // keeps it.
        { "root", { 'J', 'o' }, "Jo", 20 },
        { "root", { KEY_CODE_BACKSPACE, 'a' }, "a", 20 },
        { "root", { KEY_CODE_DELETE }, "", 20 },
        { "root", { KEY_CODE_END, 's' }, "roots", 20 },
    };
    for (const Case &c : cases) {
        TearDown();
        SetUp();
        open(c.initial, c.maxChars);
        QueueKey(KEY_CODE_TAB);
        for (int key : c.keys)
            QueueKey(key);
        QueueKey(KEY_CODE_ENTER);
        drain();
        EXPECT_EQ(text(), c.expected) << c.initial;
    }
}

TEST_F(GadgetWindow, ALongTextScrollsInsideItsField)
{
    open("", 200);
    QueueKey(KEY_CODE_TAB);
    const std::string typed = std::string(30, 'a') + "THE-END";      // the field is 20 cells wide
    QueueText(typed.c_str());
    drain();
    const std::string screen = LastScreenText();
    EXPECT_NE(screen.find("Name: aaaaaaaaaaaaTHE-END "), std::string::npos) << screen;
    EXPECT_EQ(text(), typed);
}

// Where a field can be typed into shows in plain text (its free cells are '_'), and while it is
// edited the field is reversed with the cell under the cursor standing out.
TEST_F(GadgetWindow, StringFieldsShowTheirExtentAndTheCursor)
{
    open("Ann");
    const std::string idle = ScreenText();
    EXPECT_NE(idle.find("Name: Ann" + std::string(17, '_') + " "), std::string::npos) << idle;
    const wincore::Rect field = wincore::RecordOf(gadgets[0])->rect;
    ASSERT_EQ(field.cols, 20);
    QueueKey(KEY_CODE_TAB);
    QueueKey(KEY_CODE_LEFT);
    drain();
    const wincore::Canvas &shown = wincore::HeadlessLastCanvas();
    EXPECT_EQ(shown.cursorCol, field.col + 2);
    EXPECT_EQ(shown.cursorRow, field.row);
    for (int c = field.col; c < field.col + field.cols; c++) {
        const wincore::Cell &cell = shown.cells[static_cast<size_t>(field.row * shown.cols + c)];
        EXPECT_EQ((cell.attr & wincore::AT_REVERSE) != 0, c != field.col + 2) << c;
        EXPECT_NE(cell.ch, static_cast<uint32_t>('_')) << c;
    }
}

TEST_F(GadgetWindow, TextsTooLongForTheirFieldShowTheyAreCut)
{
    const std::string name = "abcdefghijklmnopqrstuvwxyz0123";    // 30 characters, 20 cells
    open(name.c_str(), 64);
    const TagItem tags[] = { { GTTX_Text, reinterpret_cast<uintptr_t>("a text much too long for it") }, { TAG_DONE, 0 } };
    GT_SetGadgetAttrsA(gadgets[4], window, nullptr, tags);
    const std::string screen = ScreenText();
    EXPECT_NE(screen.find("Name: abcdefghijklmnopqrs> "), std::string::npos) << screen;
    const wincore::Rect shown = wincore::RecordOf(gadgets[4])->rect;
    const std::string cut = std::string("a text much too long for it").substr(0, static_cast<size_t>(shown.cols - 1)) + ">";
    EXPECT_NE(screen.find(cut), std::string::npos) << screen;
    EXPECT_EQ(text(), name) << "only the picture is cut";
}

TEST_F(GadgetWindow, ScreenShowsLabelsAndTextsSafely)
{
    open("fi\teld\x07");
    const std::string screen = ScreenText();
    for (const char *shown : { "Test window", "Name:", "[ ]", "Check", "Go   ]", "List", "entry 0",
                               "shown?[31m", "fi eld?" })
        EXPECT_NE(screen.find(shown), std::string::npos) << shown << "\n" << screen;
    EXPECT_EQ(screen.find('\x1b'), std::string::npos);
    // The long entry is cut at the list's edge, and the scroll bar says more lies below.
    EXPECT_EQ(screen.find(std::string(30, 'x')), std::string::npos);
    EXPECT_NE(screen.find("v"), std::string::npos);
}

TEST_F(GadgetWindow, ReadOnlyListScrollsAndSendsNothing)
{
    open();
    for (int i = 0; i < 4; i++)
        QueueKey(KEY_CODE_TAB);                // string, check box, button, list
    QueueKey(KEY_CODE_PAGEDOWN);
    QueueKey(KEY_CODE_DOWN);
    EXPECT_EQ(drain(), (std::vector<Message>{ { UP, 9, 0 } }));
    uintptr_t top = 0;
    TagItem tags[] = { { GTLV_Top, reinterpret_cast<uintptr_t>(&top) }, { TAG_DONE, 0 } };
    GT_GetGadgetAttrsA(gadgets[3], window, nullptr, tags);
    EXPECT_EQ(top, 3u);                        // a page (two of its three rows), then one more
    EXPECT_NE(ScreenText().find("entry 3"), std::string::npos);
    EXPECT_EQ(ScreenText().find("entry 0 "), std::string::npos);
}

// The list's frame has all four sides, its right side the scroll bar; keys and clicks on the
// bar scroll it, a click on an entry row picks that entry when the list is not read-only, and
// a click on the frame does nothing.
TEST_F(GadgetWindow, ListViewIsFramedAndScrollsByKeysAndClicks)
{
    open("", 20, UP | DOWN | KEY | IDCMP_MOUSEBUTTONS);
    ScreenText();
    const wincore::Rect r = wincore::RecordOf(gadgets[3])->rect;
    ASSERT_EQ(r.rows, 5);
    const wincore::Canvas &canvas = wincore::HeadlessLastCanvas();
    auto at = [&canvas](int col, int row) { return canvas.cells[static_cast<size_t>(row) * canvas.cols + col].ch; };
    const int right = r.col + r.cols - 1, bottom = r.row + r.rows - 1;
    EXPECT_EQ(at(r.col, r.row), wincore::LC_UL);
    EXPECT_EQ(at(right, r.row), wincore::LC_UR);
    EXPECT_EQ(at(r.col, bottom), wincore::LC_LL);
    EXPECT_EQ(at(right, bottom), wincore::LC_LR);
    for (int row = r.row + 1; row < bottom; row++)
        EXPECT_EQ(at(r.col, row), wincore::LC_V) << row;
    EXPECT_EQ(at(r.col + 1, r.row), wincore::LC_H);
    EXPECT_EQ(at(r.col + 1, bottom), wincore::LC_H);
    EXPECT_EQ(at(right, bottom - 1), static_cast<uint32_t>('v'));   // more below
    EXPECT_EQ(at(r.col + 1, r.row + 1), static_cast<uint32_t>('e'));  // "entry 0" inside the frame

    auto top = [this] {
        uintptr_t value = 0;
        TagItem tags[] = { { GTLV_Top, reinterpret_cast<uintptr_t>(&value) }, { TAG_DONE, 0 } };
        GT_GetGadgetAttrsA(gadgets[3], window, nullptr, tags);
        return static_cast<long>(value);
    };
    QueueClick(right, bottom - 1);             // the lower half of the bar: a page down
    QueueKey(KEY_CODE_DOWN);                   // the click gave the list the focus
    QueueClick(r.col + 2, r.row);              // the top side: nothing
    QueueClick(r.col + 2, r.row + 1);          // an entry of a read-only list: nothing
    EXPECT_EQ(drain(), std::vector<Message>{});
    EXPECT_EQ(top(), 3);
    EXPECT_EQ(at(right, r.row + 1), static_cast<uint32_t>('^'));

    wincore::HeadlessClear();                  // input again after the queue ran out
    const TagItem pickable[] = { { GTLV_ReadOnly, 0 }, { TAG_DONE, 0 } };
    GT_SetGadgetAttrsA(gadgets[3], window, nullptr, pickable);
    QueueClick(r.col + 2, r.row + 2);          // the second entry shown
    QueueClick(r.col + 2, bottom);             // the bottom side: nothing
    QueueClick(right, r.row + 1);              // the upper half of the bar: a page up
    EXPECT_EQ(drain(), (std::vector<Message>{ { UP, 4, 3 } }));
    EXPECT_EQ(top(), 1);
}

TEST_F(GadgetWindow, ClicksPressButtonsToggleBoxesAndEditFields)
{
    open("abc", 20, UP | DOWN | KEY | IDCMP_MOUSEBUTTONS);
    ScreenText();                              // lays the window out
    const wincore::Rect field = wincore::RecordOf(gadgets[0])->rect;
    const wincore::Rect box = wincore::RecordOf(gadgets[1])->rect;
    const wincore::Rect button = wincore::RecordOf(gadgets[2])->rect;
    QueueClick(box.col, box.row);
    QueueClick(button.col + 1, button.row);
    QueueClick(field.col + 1, field.row);      // editing, cursor after "a"
    QueueText("-");
    QueueClick(0, 23);                         // outside: the field is released
    EXPECT_EQ(drain(), (std::vector<Message>{ { UP, 1, 1 }, { DOWN, 0, 2 }, { UP, 0, 2 }, { UP, 0, 0 },
                                              { IDCMP_MOUSEBUTTONS, SELECTDOWN, -1 },
                                              { IDCMP_MOUSEBUTTONS, SELECTUP, -1 } }));
    EXPECT_EQ(text(), "a-bc");
    EXPECT_EQ(gadgets[1]->Checked, 1);
}

TEST_F(GadgetWindow, MessagesComeOnlyForTheClassesTheWindowListensFor)
{
    open("", 20, IDCMP_GADGETUP);
    QueueText("x");
    QueueKey(KEY_CODE_TAB);
    QueueKey(KEY_CODE_TAB);
    QueueKey(' ');
    EXPECT_EQ(drain(), (std::vector<Message>{ { UP, 9, 0 }, { UP, 1, 1 } }));
}

TEST_F(GadgetWindow, SmallTerminalAsksForMoreRoomThenShowsTheWindow)
{
    open("", 20, UP | IDCMP_REFRESHWINDOW);
    SetHeadlessScreenSize(30, 8);
    const std::string small = ScreenText();
    EXPECT_NE(small.find("please make it larger"), std::string::npos) << small;
    EXPECT_NE(small.find("50 x 12"), std::string::npos) << small;
    QueueText("x");                            // ignored while it does not fit
    QueueResize(100, 30);
    EXPECT_EQ(drain(), (std::vector<Message>{ { IDCMP_REFRESHWINDOW, 0, -1 } }));
    const std::string screen = ScreenText();
    EXPECT_NE(screen.find("Test window"), std::string::npos);
    EXPECT_EQ(screen.find('\n'), 100u);
}

// A file requester asked to put its window to sleep: the window shows it is inactive (title,
// focus) and nothing typed or clicked reaches it; without the tag it stays shown active.
TEST_F(GadgetWindow, AFileRequesterPutsItsWindowToSleep)
{
    open();
    QueueKey(KEY_CODE_TAB);                    // the field is being edited when the requester opens
    QueueKey(KEY_CODE_ENTER);
    drain();
    for (bool sleeps : { true, false }) {
        SCOPED_TRACE(sleeps ? "asleep" : "awake");
        const TagItem tags[] = {
            { ASLFR_Window, reinterpret_cast<uintptr_t>(window) }, { ASLFR_InitialLeftEdge, 400 },
            { ASLFR_InitialTopEdge, 0 }, { ASLFR_InitialWidth, 240 }, { ASLFR_InitialHeight, 200 },
            { ASLFR_SleepWindow, sleeps }, { ASLFR_PrivateIDCMP, 1 }, { TAG_DONE, 0 },
        };
        void *requester = AllocAslRequest(ASL_FileRequest, tags);
        ASSERT_NE(requester, nullptr);
        const wincore::Rect button = wincore::RecordOf(gadgets[2])->rect;
        QueueClick(button.col, button.row);    // the window's button, outside the requester
        QueueKey(KEY_CODE_ESC);
        EXPECT_FALSE(AslRequest(requester, nullptr));
        FreeAslRequest(requester);
        IntuiMessage *m = GT_GetIMsg(window->UserPort);
        EXPECT_EQ(m, nullptr);
        if (m)
            GT_ReplyIMsg(m);
        // The title's first cell, found in the text of the screen that was shown.
        std::istringstream lines(LastScreenText());
        size_t row = 0, col = std::string::npos;
        for (std::string line; std::getline(lines, line) && (col = line.find("Test window")) == std::string::npos;)
            row++;
        const wincore::Canvas &shown = wincore::HeadlessLastCanvas();
        ASSERT_LT(row, static_cast<size_t>(shown.rows));
        const uint16_t titleAttr = shown.cells[row * static_cast<size_t>(shown.cols) + col].attr;
        EXPECT_EQ((titleAttr & wincore::AT_REVERSE) != 0, !sleeps);
    }
    EXPECT_TRUE(drain().empty());              // the window took nothing afterwards either
}

TEST_F(GadgetWindow, CtrlCEndsTheInputForGood)
{
    open();
    QueueKey(KEY_CODE_CTRL_C);
    QueueText("ignored");
    EXPECT_EQ(WaitPort(window->UserPort), nullptr);
    EXPECT_EQ(InputEnded(), INPUT_INTERRUPTED);
    EXPECT_EQ(WaitPort(window->UserPort), nullptr);   // at once, without reading more
}

// ---- Easy requesters -----------------------------------------------------------------------

TEST(EasyRequesterBox, AnsweredWithTheKeyboardAndTheMouse)
{
    struct Case {
        std::vector<int> keys;
        int32_t answer;
    } cases[] = {
        { { KEY_CODE_ENTER }, 1 },
        { { KEY_CODE_RIGHT, KEY_CODE_ENTER }, 2 },
        { { KEY_CODE_RIGHT, KEY_CODE_RIGHT, ' ' }, 0 },        // the last button is 0
        { { KEY_CODE_LEFT, KEY_CODE_ENTER }, 0 },              // wraps round
        { { KEY_CODE_TAB, KEY_CODE_BACKTAB, KEY_CODE_ENTER }, 1 },
        { { KEY_CODE_ESC }, 0 },
        { { 'm' }, 2 },                                        // first letters
        { { 'N' }, 0 },
        { { 'q', KEY_CODE_ENTER }, 1 },                        // other keys do nothing
        { {}, 0 },                                             // the input ended
        { { KEY_CODE_CTRL_C, KEY_CODE_ENTER }, 0 },
    };
    EasyStruct easy = { 28, 0, "Question", "Line one %s\nline two", "Yes|Maybe|No", nullptr, nullptr };
    for (const Case &c : cases) {
        ResetHeadless();
        for (int key : c.keys)
            QueueKey(key);
        if (c.keys.empty())
            QueueHangup();
        testing::internal::CaptureStderr();
        EXPECT_EQ(EasyRequestArgs(HeadlessWindow(), &easy, nullptr, reinterpret_cast<long>("A")), c.answer);
        testing::internal::GetCapturedStderr();
        const std::string shown = LastScreenText();
        for (const char *part : { "Question", "Line one A", "line two", "[ Yes ]", "[ Maybe ]", "[ No ]" })
            EXPECT_NE(shown.find(part), std::string::npos) << part << "\n" << shown;
    }
    // A click on a button answers with it.
    ResetHeadless();
    QueueKey('q');
    testing::internal::CaptureStderr();
    EasyRequestArgs(HeadlessWindow(), &easy, nullptr, 0);
    testing::internal::GetCapturedStderr();
    const std::string shown = LastScreenText();
    size_t at = shown.find("[ Maybe ]");
    ASSERT_NE(at, std::string::npos);
    const size_t width = shown.find('\n') + 1;
    ResetHeadless();
    QueueClick(static_cast<int>(at % width) + 3, static_cast<int>(at / width));
    testing::internal::CaptureStderr();
    EXPECT_EQ(EasyRequestArgs(HeadlessWindow(), &easy, nullptr, 0), 2);
    testing::internal::GetCapturedStderr();
    ResetHeadless();
}

TEST(EasyRequesterBox, ResizedWhileOpenAndLongTextsWrapped)
{
    ResetHeadless();
    const std::string longLine = std::string(50, 'w') + " " + std::string(50, 'z');
    EasyStruct easy = { 28, 0, "T", longLine.c_str(), "OKAY", nullptr, nullptr };
    QueueResize(60, 12);
    QueueKey(KEY_CODE_ENTER);
    testing::internal::CaptureStderr();
    EXPECT_EQ(EasyRequestArgs(HeadlessWindow(), &easy, nullptr, 0), 0);
    testing::internal::GetCapturedStderr();
    const std::string shown = LastScreenText();
    EXPECT_EQ(shown.find('\n'), 60u);
    EXPECT_NE(shown.find(std::string(50, 'w')), std::string::npos);
    EXPECT_NE(shown.find(std::string(50, 'z')), std::string::npos);
    ResetHeadless();
}

// ---- File requester ------------------------------------------------------------------------

TEST(AmigaPattern, MatchesAsAmigaDOSDoes)
{
    struct Case {
        const char *pattern, *name;
        bool match;
    } cases[] = {
        { "#?.gui", "demo.gui", true },  { "#?.gui", "DEMO.GUI", true }, { "#?.gui", "demo.guix", false },
        { "#?.gui", ".gui", true },      { "?.c", "a.c", true },         { "?.c", "ab.c", false },
        { "#?.(c|h)", "x.h", true },     { "#?.(c|h)", "x.o", false },   { "a#bc", "abbbc", true },
        { "a#bc", "ac", true },          { "[a-c]x", "bx", true },       { "[a-c]x", "dx", false },
        { "~(#?.info)", "a.info", false }, { "~(#?.info)", "a.gui", true }, { "'?", "?", true },
        { "'?", "a", false },            { "#?", "anything", true },     { "", "x", true },
        { "(a|b", "a", true },           // cannot be read: everything is shown
        { "a.b", "aXb", false },         { "x(y)z", "xyz", true },       { "my 'odd'.gui", "my odd.gui", true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(MatchAmigaPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(FileRequesterPaths, ParentAndJoin)
{
    struct Case { const char *drawer, *parent; } parents[] = {
        { "Dravik:Formloom/sub", "Dravik:Formloom" }, { "Dravik:Formloom", "Dravik:" }, { "RAM:", "RAM:" },
        { "/a/b", "/a" }, { "/a", "/" }, { "/", "/" }, { "/a/b/", "/a" },
    };
    for (const Case &c : parents)
        EXPECT_EQ(ParentDrawer(c.drawer), c.parent) << c.drawer;
    EXPECT_EQ(JoinDrawer("RAM:", "x"), "RAM:x");
    EXPECT_EQ(JoinDrawer("/a", "x"), "/a/x");
    EXPECT_EQ(JoinDrawer("/a/", "x"), "/a/x");
    EXPECT_EQ(JoinDrawer("", "x"), "x");
}

class FileRequesterTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        ResetHeadless();
        char name[] = "/tmp/formloom-filereq-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override
    {
        ResetHeadless();
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    void touch(const std::string &name) { std::ofstream(dir + "/" + name) << "x"; }
};

TEST_F(FileRequesterTest, ListsDrawersFirstThenMatchingFilesThenVolumes)
{
    const std::string odd = "my 'odd' \"name\"; $(rm -rf x).gui";
    for (const std::string &f : { std::string("b.gui"), std::string("A.gui"), std::string("c.txt"), odd })
        touch(f);
    mkdir((dir + "/Zdir").c_str(), 0700);
    mkdir((dir + "/adir.gui").c_str(), 0700);
    std::vector<DrawerEntry> entries;
    std::string error;
    ASSERT_TRUE(ReadDrawer(dir, "#?.gui", entries, error));
    std::vector<std::string> names;
    for (const DrawerEntry &e : entries)
        names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{ "/", "adir.gui", "Zdir", "A.gui", "b.gui", odd, "RAM:", "Dravik:" }));

    EXPECT_FALSE(ReadDrawer(dir + "/missing", "#?", entries, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(entries.size(), 3u);             // the parent and the volumes are still offered
}

// The list options of the tags: icons hidden, drawers only, drawers filtered by the pattern;
// a tag the requester does not know is reported, not passed over.
TEST_F(FileRequesterTest, ListOptionsAndUnknownTags)
{
    for (const char *f : { "a.gui", "a.gui.info", "Drawer.INFO", "b.txt" })
        touch(f);
    mkdir((dir + "/x.gui").c_str(), 0700);
    mkdir((dir + "/other").c_str(), 0700);
    const struct {
        uint32_t flags2;
        std::vector<std::string> names;
    } cases[] = {
        { 0, { "/", "other", "x.gui", "a.gui", "a.gui.info", "RAM:", "Dravik:" } },
        { FRF_REJECTICONS, { "/", "other", "x.gui", "a.gui", "RAM:", "Dravik:" } },
        { FRF_DRAWERSONLY, { "/", "other", "x.gui", "RAM:", "Dravik:" } },
        { FRF_FILTERDRAWERS | FRF_REJECTICONS, { "/", "x.gui", "a.gui", "RAM:", "Dravik:" } },
    };
    for (const auto &c : cases) {
        FileRequestSettings settings;
        std::vector<uint32_t> unknown;
        const TagItem tags[] = { { ASLFR_Flags2, c.flags2 }, { TAG_DONE, 0 } };
        ReadFileRequestTags(settings, tags, &unknown);
        EXPECT_TRUE(unknown.empty());
        std::vector<DrawerEntry> entries;
        std::string error;
        ASSERT_TRUE(ReadDrawer(dir, "#?.gui#?", entries, error, &settings));
        std::vector<std::string> names;
        for (const DrawerEntry &e : entries)
            names.push_back(e.name);
        EXPECT_EQ(names, c.names) << c.flags2;
    }
    FileRequestSettings settings;
    std::vector<uint32_t> unknown;
    const TagItem tags[] = { { ASLFR_Flags1, FRF_DOPATTERNS | FRF_PRIVATEIDCMP }, { 0x80080099, 1 },
                             { ASLFR_SleepWindow, 1 }, { TAG_DONE, 0 } };
    ReadFileRequestTags(settings, tags, &unknown);
    EXPECT_EQ(unknown, std::vector<uint32_t>{ 0x80080099 });
    EXPECT_TRUE(settings.doPatterns && settings.privateIDCMP && settings.sleepWindow);
}

TEST_F(FileRequesterTest, ChosenWithTheKeyboard)
{
    touch("a.gui");
    touch("b.gui");
    touch("c.txt");
    mkdir((dir + "/sub").c_str(), 0700);
    std::ofstream(dir + "/sub/deep.gui") << "x";
    FileRequestSettings settings;
    settings.title = "Enter a File Name...";
    settings.drawer = dir;
    settings.pattern = "#?.gui";
    settings.doPatterns = true;
    settings.positive = " OKAY! ";
    settings.negative = " CANCEL! ";
    std::string drawer, file;

    // Down past the parent and the drawer to b.gui.
    for (int key : { KEY_CODE_DOWN, KEY_CODE_DOWN, KEY_CODE_DOWN, KEY_CODE_ENTER })
        QueueKey(key);
    ASSERT_TRUE(RunFileRequester(settings, drawer, file));
    EXPECT_EQ(drawer, dir);
    EXPECT_EQ(file, "b.gui");
    const std::string shown = LastScreenText();
    for (const char *part : { "Enter a File Name...", "/  (parent drawer)", "sub/", "a.gui", "RAM:  (volume)",
                              "Dravik:  (volume)", "OKAY!", "CANCEL!", "Pattern", "#?.gui" })
        EXPECT_NE(shown.find(part), std::string::npos) << part << "\n" << shown;
    EXPECT_EQ(shown.find("c.txt"), std::string::npos);
    EXPECT_EQ(shown.find("_|"), std::string::npos) << "a field runs into the frame\n" << shown;

    // The highlighted file fills the File field; Tab to OK takes it.
    QueueKey(KEY_CODE_DOWN);
    QueueKey(KEY_CODE_DOWN);
    for (int i = 0; i < 4; i++)
        QueueKey(KEY_CODE_TAB);                // pattern, drawer, file, OK
    QueueKey(KEY_CODE_ENTER);
    ASSERT_TRUE(RunFileRequester(settings, drawer, file));
    EXPECT_EQ(file, "a.gui");
    EXPECT_NE(LastScreenText().find("File    a.gui"), std::string::npos) << LastScreenText();

    // Into the drawer, then its file.
    for (int key : { KEY_CODE_DOWN, KEY_CODE_ENTER, KEY_CODE_DOWN, KEY_CODE_ENTER })
        QueueKey(key);
    ASSERT_TRUE(RunFileRequester(settings, drawer, file));
    EXPECT_EQ(drawer, dir + "/sub");
    EXPECT_EQ(file, "deep.gui");

    // A typed path names its drawer; the pattern can be changed.
    for (int i = 0; i < 3; i++)
        QueueKey(KEY_CODE_TAB);                // pattern, drawer, file
    QueueText("sub/new file.gui");
    QueueKey(KEY_CODE_ENTER);
    ASSERT_TRUE(RunFileRequester(settings, drawer, file));
    EXPECT_EQ(drawer, dir + "/sub");
    EXPECT_EQ(file, "new file.gui");

    // Escape, the cancel button and the end of input give no file.
    QueueKey(KEY_CODE_ESC);
    EXPECT_FALSE(RunFileRequester(settings, drawer, file));
    for (int i = 0; i < 5; i++)
        QueueKey(KEY_CODE_TAB);
    QueueKey(KEY_CODE_ENTER);
    EXPECT_FALSE(RunFileRequester(settings, drawer, file));
    QueueHangup();
    EXPECT_FALSE(RunFileRequester(settings, drawer, file));
}

// A click while a field is being edited ends the editing and acts at once.
TEST_F(FileRequesterTest, AClickWhileAFieldIsEditedActs)
{
    touch("a.gui");
    FileRequestSettings settings;
    settings.drawer = dir;
    settings.doPatterns = true;
    settings.positive = " OKAY! ";
    settings.negative = " CANCEL! ";
    std::string drawer, file;
    QueueKey(KEY_CODE_ESC);
    ASSERT_FALSE(RunFileRequester(settings, drawer, file));
    // Where the OK and Cancel buttons and the entry a.gui are.
    std::istringstream lines(LastScreenText());
    int ok[2] = { -1, -1 }, cancel[2] = { -1, -1 }, entry[2] = { -1, -1 };
    int row = 0;
    for (std::string line; std::getline(lines, line); row++) {
        for (auto [text, at] : { std::pair<const char *, int *>{ "OKAY!", ok }, { "CANCEL!", cancel }, { " a.gui", entry } }) {
            const size_t col = line.find(text);
            if (col != std::string::npos) {
                at[0] = static_cast<int>(col) + 1;
                at[1] = row;
            }
        }
    }
    ASSERT_GE(ok[1], 0);
    ASSERT_GE(cancel[1], 0);
    ASSERT_GE(entry[1], 0);

    const struct {
        std::vector<const int *> clicks;
        bool chosen;
        const char *file;
    } cases[] = {
        { { ok }, true, "typed.gui" },
        { { entry, ok }, true, "a.gui" },      // the click on the entry is not lost
        { { cancel }, false, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        for (int i = 0; i < 3; i++)
            QueueKey(KEY_CODE_TAB);            // pattern, drawer, file: editing it
        QueueText("typed.gui");
        for (const int *at : c.clicks)
            QueueClick(at[0], at[1]);
        file.clear();
        EXPECT_EQ(RunFileRequester(settings, drawer, file), c.chosen);
        EXPECT_EQ(file, c.file);
    }
}

// The front end asks a 640-pixel screen for a box of 190 pixels: too narrow for names, so it
// widens about the place asked for.
TEST_F(FileRequesterTest, ANarrowBoxWidensAboutItsPlace)
{
    SetHeadlessScreenSize(80, 24);
    FileRequestSettings settings;
    settings.title = "Narrow";
    settings.drawer = dir;
    settings.width = 190;
    settings.left = 225;
    settings.height = 430;
    settings.top = 25;
    std::string drawer, file;
    QueueKey(KEY_CODE_ESC);
    EXPECT_FALSE(RunFileRequester(settings, drawer, file));
    std::istringstream lines(LastScreenText());
    std::string line;
    while (std::getline(lines, line) && line.find("Narrow") == std::string::npos) {
    }
    const size_t left = line.find('+'), right = line.rfind('+');
    ASSERT_NE(left, std::string::npos) << LastScreenText();
    EXPECT_EQ(right - left + 1, 48u) << line;
    EXPECT_EQ(left + 24, (225 + 95) / 8u) << line;     // centred where the 190 pixels were
}

TEST_F(FileRequesterTest, ParentVolumesAndAnUnreadableDrawer)
{
    FileRequestSettings settings;
    settings.drawer = dir + "/gone";
    std::string drawer, file;
    QueueKey(KEY_CODE_ENTER);                  // the parent entry
    QueueKey(KEY_CODE_ESC);
    EXPECT_FALSE(RunFileRequester(settings, drawer, file));
    // The first screen said why the drawer was empty.
    QueueKey(KEY_CODE_ESC);
    RunFileRequester(settings, drawer, file);
    EXPECT_NE(LastScreenText().find("Cannot read this drawer"), std::string::npos) << LastScreenText();

    // The volume entries move there: RAM: is the second entry from the end.
    settings.drawer = dir;
    QueueKey(KEY_CODE_END);
    QueueKey(KEY_CODE_UP);
    QueueKey(KEY_CODE_ENTER);
    for (int i = 0; i < 2; i++)
        QueueKey(KEY_CODE_TAB);                // the drawer field (no pattern field), the file field
    QueueText("x.gui");
    QueueKey(KEY_CODE_ENTER);
    ASSERT_TRUE(RunFileRequester(settings, drawer, file));
    EXPECT_EQ(drawer, "RAM:");
    EXPECT_EQ(file, "x.gui");
}

TEST_F(FileRequesterTest, ThousandsOfEntries)
{
    for (int i = 0; i < 3000; i++)
        touch("f" + std::to_string(100000 + i) + ".gui");
    FileRequestSettings settings;
    settings.drawer = dir;
    std::string drawer, file;
    // Processor time, not the clock on the wall: a busy machine must not fail it.
    const std::clock_t start = std::clock();
    for (int i = 0; i < 100; i++)
        QueueKey(KEY_CODE_PAGEDOWN);
    QueueKey(KEY_CODE_END);
    for (int i = 0; i < 2; i++)
        QueueKey(KEY_CODE_UP);                 // above the two volumes
    QueueKey(KEY_CODE_ENTER);
    ASSERT_TRUE(RunFileRequester(settings, drawer, file));
    EXPECT_EQ(file, "f102999.gui");
    EXPECT_LT(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC, 10.0);
}

} // namespace

namespace {

// Tab goes through the gadgets as the window shows them, row by row and left to right,
// whatever order they were made in.
TEST(FocusOrder, TabFollowsReadingOrderNotCreationOrder)
{
    ResetHeadless();
    SetHeadlessScreenSize(80, 24);
    Gadget *glist = nullptr;
    Gadget *g = CreateContext(&glist);
    // Made bottom first: ids 0 (bottom), 1 (top right), 2 (top left).
    struct Row { int x, y; } rows[] = { { 20, 120 }, { 200, 20 }, { 20, 20 } };
    for (int i = 0; i < 3; i++) {
        NewGadget ng{};
        ng.ng_LeftEdge = static_cast<int16_t>(rows[i].x);
        ng.ng_TopEdge = static_cast<int16_t>(rows[i].y);
        ng.ng_Width = 80;
        ng.ng_Height = 14;
        ng.ng_GadgetText = "B";
        ng.ng_GadgetID = static_cast<uint16_t>(i);
        TagItem none[] = { { TAG_DONE, 0 } };
        g = CreateGadgetA(BUTTON_KIND, g, &ng, none);
        ASSERT_NE(g, nullptr);
    }
    const TagItem windowTags[] = {
        { WA_Width, 320 }, { WA_Height, 160 }, { WA_IDCMP, IDCMP_GADGETUP },
        { WA_Gadgets, reinterpret_cast<uintptr_t>(glist) }, { TAG_DONE, 0 },
    };
    Window *window = OpenWindowTagList(nullptr, windowTags);
    ASSERT_NE(window, nullptr);
    for (int tabs = 1; tabs <= 4; tabs++) {
        for (int k = 0; k < tabs; k++)
            QueueKey(KEY_CODE_TAB);
        QueueKey(KEY_CODE_ENTER);
        QueueKey(KEY_CODE_ESC);                // leave the gadget: the next round starts afresh
    }
    std::vector<int> pressed;
    while (WaitPort(window->UserPort))
        while (IntuiMessage *m = GT_GetIMsg(window->UserPort)) {
            if (m->Class == IDCMP_GADGETUP)
                pressed.push_back(static_cast<Gadget *>(m->IAddress)->GadgetID);
            GT_ReplyIMsg(m);
        }
    EXPECT_EQ(pressed, (std::vector<int>{ 2, 1, 0, 2 }));
    CloseWindow(window);
    FreeGadgets(glist);
    ResetHeadless();
}

} // namespace
