// The terminal mode without a terminal: the menu bar's keys, and the screen and input of a
// window as the terminal shows and takes them.
#include "MenuBar.h"
#include "TerminalView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace rt {

namespace {

using wincore::InputEvent;

// Menu numbers count separator bars, so positions matter here. In Project, New is 0, Open 1, the
// bar 2, Recent 3 and Quit 4; under Recent, One is 0, the bar 1, Two 2 and Off 3. Inserting or
// moving an entry changes the FULLMENUNUM values the tests expect. The table also holds a disabled
// sub-item, item and whole menu, so that each kind of refusal can be tried.
NewMenu stripDescription[] = {
    { NM_TITLE, "Project", nullptr, 0, 0, nullptr },
    { NM_ITEM, "New", "N", 0, 0, nullptr },
    { NM_ITEM, "Open", nullptr, 0, 0, nullptr },
    { NM_ITEM, reinterpret_cast<CONST_STRPTR>(NM_BARLABEL), nullptr, 0, 0, nullptr },
    { NM_ITEM, "Recent", nullptr, 0, 0, nullptr },
    { NM_SUB, "One", nullptr, 0, 0, nullptr },
    { NM_SUB, reinterpret_cast<CONST_STRPTR>(NM_BARLABEL), nullptr, 0, 0, nullptr },
    { NM_SUB, "Two", nullptr, 0, 0, nullptr },
    { NM_SUB, "Off", nullptr, NM_ITEMDISABLED, 0, nullptr },
    { NM_ITEM, "Quit", "Q", 0, 0, nullptr },
    { NM_TITLE, "Edit", nullptr, 0, 0, nullptr },
    { NM_ITEM, "Cut", nullptr, NM_ITEMDISABLED, 0, nullptr },
    { NM_ITEM, "Wrap", nullptr, CHECKIT | MENUTOGGLE, 0, nullptr },
    { NM_TITLE, "View", nullptr, NM_MENUDISABLED, 0, nullptr },
    { NM_ITEM, "Small", nullptr, 0, 0, nullptr },
    { NM_END, nullptr, nullptr, 0, 0, nullptr },
};

constexpr int ESC = KEY_CODE_ESC, ENTER = KEY_CODE_ENTER, UP = KEY_CODE_UP, DOWN = KEY_CODE_DOWN,
              LEFT = KEY_CODE_LEFT, RIGHT = KEY_CODE_RIGHT;

// Opens a sample window with three gadgets and a menu strip, then feeds it events and reads back
// the screen text and the queued messages. Clicks are judged against the layout of the last draw,
// so show() has to come before click(). The view that remembers focus and scrolling belongs to the
// terminal mode, not to this object.
struct Shown {
    amiga::Gadget *glist = nullptr;
    std::vector<amiga::Gadget *> gadgets;
    Window *window = nullptr;
    Menu *strip = nullptr;

    // Takes the tags by value because it appends the closing TAG_DONE itself; callers must leave
    // that out. IDs follow the order of the calls, from 0.
    void add(ULONG kind, const char *label, int left, int top, int width, int height, std::vector<ULONG> tags)
    {
        tags.push_back(TAG_DONE);
        NewGadget ng{};
        ng.ng_LeftEdge = static_cast<WORD>(left);
        ng.ng_TopEdge = static_cast<WORD>(top);
        ng.ng_Width = static_cast<WORD>(width);
        ng.ng_Height = static_cast<WORD>(height);
        ng.ng_GadgetText = label;
        ng.ng_GadgetID = static_cast<UWORD>(gadgets.size());
        // The arguments are evaluated before the push, so back() is still the previous gadget. The
        // first gadget is chained to the context instead.
        gadgets.push_back(amiga::CreateGadgetA(kind, gadgets.empty() ? glist : gadgets.back(), &ng,
                                               reinterpret_cast<TagItem *>(tags.data())));
    }

    // A window of height pixels: a button at the top, a check box and a string at the bottom.
    explicit Shown(int height)
    {
        // CreateContext has to run first: it sets glist, the head that the first gadget links to
        // and that the window and FreeGadgets later take.
        amiga::CreateContext(&glist);
        add(BUTTON_KIND, "Go", 16, 16, 64, 12, {});
        // Placed from the bottom edge, so a taller window pushes it and the string field down.
        // With 8-pixel cells, height 200 puts the check box at row 160 / 8 = 20 and the string at
        // 176 / 8 = 22; height 400 gives rows 45 and 47.
        add(CHECKBOX_KIND, "Loud", 120, height - 40, 26, 11, {});
        add(STRING_KIND, "Name", 120, height - 24, 160, 14, { GTST_MaxChars, 8 });
        // A window gets just the message classes named in its IDCMP flags, so each class that
        // drain() names has to be asked for here.
        window = amiga::OpenWindowTags(nullptr, WA_Width, 400, WA_Height, height,
                                       WA_IDCMP, IDCMP_GADGETUP | IDCMP_MENUPICK | IDCMP_CLOSEWINDOW |
                                                 IDCMP_VANILLAKEY | IDCMP_MOUSEBUTTONS,
                                       WA_Flags, WFLG_CLOSEGADGET, WA_Gadgets, glist, WA_Title, "Sample",
                                       TAG_DONE);
        strip = amiga::CreateMenus(stripDescription, TAG_DONE);
        amiga::SetMenuStrip(window, strip);
    }
    ~Shown()
    {
        // Order matters: pending messages are replied to while the port still exists, the strip is
        // detached before its menus are freed, and the gadgets are freed after the window that
        // uses them has closed.
        drain();
        amiga::ClearMenuStrip(window);
        amiga::FreeMenus(strip);
        amiga::CloseWindow(window);
        amiga::FreeGadgets(glist);
    }
    // Looks the state up at each call, so it refers to this object's window while that is the
    // current one; a test should not open a second window beside it.
    WindowState &state() { return *CurrentWindow(); }
    // The messages queued, as "CLASS code" words.
    std::string drain()
    {
        std::string out;
        // Class and Code are read before the reply, since a message must not be touched once it
        // has been given back. Emptying the queue also lets the next check see just what its own
        // event caused.
        while (IntuiMessage *m = amiga::GT_GetIMsg(window->UserPort)) {
            const char *name = m->Class == IDCMP_GADGETUP ? "up" : m->Class == IDCMP_MENUPICK ? "menu"
                             : m->Class == IDCMP_CLOSEWINDOW ? "close" : m->Class == IDCMP_VANILLAKEY ? "key"
                             : m->Class == IDCMP_MOUSEBUTTONS ? "mouse" : "other";
            out += (out.empty() ? "" : " ") + std::string(name) + " " + std::to_string(m->Code);
            amiga::GT_ReplyIMsg(m);
        }
        return out;
    }
    std::string show(int cols, int rows)
    {
        wincore::Canvas canvas;
        canvas.reset(cols, rows);
        // Besides painting, TerminalDraw records the canvas size and the window's place in the
        // view. Later input is measured against them, so a show() with a new size also changes how
        // the next event is taken.
        TerminalDraw(state(), canvas);
        return canvas.asText();
    }
    // True means that a message is waiting for the program. Keys that just move the focus, scroll,
    // edit or open a menu return false.
    bool key(int key)
    {
        InputEvent e;
        e.type = InputEvent::KEY;
        e.key = key;
        return TerminalInput(state(), e);
    }
    // Coordinates are screen cells, with the title row as row 0, so window row r is passed as r +
    // 1. Button 1 selects; another number opens or closes the menu bar.
    bool click(int col, int row, int button = 1)
    {
        InputEvent e;
        e.type = InputEvent::CLICK;
        e.col = col;
        e.row = row;
        e.button = button;
        return TerminalInput(state(), e);
    }
};

} // namespace

// Drives MenuBar directly, with no window, so a failure here points to the menu walk rather than
// to the terminal view.
TEST(MenuBarKeys, KeysWalkTheMenusAndPickMenuNumbers)
{
    Menu *strip = amiga::CreateMenus(stripDescription, TAG_DONE);
    ASSERT_NE(strip, nullptr);
    struct Case {
        std::vector<int> keys;
        UWORD picked;                       // MENUNULL: nothing
    };
    // The bar opens on the first entry of the first menu. Three Downs go 0, 1, 3, 4, passing over
    // the separator at 2, and in the sub-menu one Down goes from 0 to 2. Sideways there are three
    // menus: Left from the first wraps to the disabled View, and three Rights come back to
    // Project.
    const Case cases[] = {
        { { ENTER }, FULLMENUNUM(0, 0, NOSUB) },
        { { DOWN, ENTER }, FULLMENUNUM(0, 1, NOSUB) },
        { { DOWN, DOWN, DOWN, ENTER }, FULLMENUNUM(0, 4, NOSUB) },             // the bar is skipped
        { { UP, ENTER }, FULLMENUNUM(0, 4, NOSUB) },                           // round to the last
        { { DOWN, DOWN, ENTER }, MENUNULL },                                   // Enter opens the sub-menu ...
        { { DOWN, DOWN, ENTER, ENTER }, FULLMENUNUM(0, 3, 0) },                // ... and picks in it
        { { DOWN, DOWN, RIGHT, DOWN, ENTER }, FULLMENUNUM(0, 3, 2) },          // its bar skipped too
        { { DOWN, DOWN, RIGHT, DOWN, DOWN, ENTER }, MENUNULL },                // a disabled sub-item
        { { DOWN, DOWN, RIGHT, LEFT, DOWN, ENTER }, FULLMENUNUM(0, 4, NOSUB) },// Left closes the sub-menu
        { { DOWN, DOWN, RIGHT, ESC, DOWN, ENTER }, FULLMENUNUM(0, 4, NOSUB) },  // so does Esc
        { { RIGHT, ENTER }, MENUNULL },                                        // Cut is disabled
        { { RIGHT, DOWN, ENTER }, FULLMENUNUM(1, 1, NOSUB) },
        { { LEFT, ENTER }, MENUNULL },                                         // a disabled menu
        { { RIGHT, RIGHT, RIGHT, ENTER }, FULLMENUNUM(0, 0, NOSUB) },          // round to the first
        { { ESC, ENTER }, MENUNULL },                                          // closed
        { { KEY_CODE_F10, ENTER }, MENUNULL },
    };
    for (const Case &c : cases) {
        // A new bar for each case keeps the position of one key sequence from leaking into the
        // next.
        MenuBar bar;
        ASSERT_TRUE(bar.start(strip));
        UWORD picked = MENUNULL;
        // Keys go on being sent after the bar has closed. That is how the cases with Esc or F10
        // before Enter prove that a closed bar picks nothing.
        for (int key : c.keys) {
            UWORD code = MENUNULL;
            if (bar.key(strip, key, code) == MenuBar::PICKED)
                picked = code;
        }
        std::string keys;
        for (int key : c.keys)
            keys += std::to_string(key) + " ";
        EXPECT_EQ(picked, c.picked) << "keys " << keys;
        // Checked for picks alone, because a sequence without one may rightly end with the bar
        // still open, as when Enter has just opened a sub-menu.
        if (picked != MENUNULL) {
            EXPECT_FALSE(bar.isOpen()) << "a pick closes the bar";
        }
    }
    // The refusal matters to the callers: the terminal view turns a false from start() into the
    // status text that the window has no menus.
    MenuBar bar;
    EXPECT_FALSE(bar.start(nullptr)) << "no strip, no bar";
    amiga::FreeMenus(strip);
}

TEST(MenuBarKeys, BarShowsTitlesEntriesMarksAndCommandKeys)
{
    Shown s(200);
    const std::string closed = s.show(80, 30);
    EXPECT_EQ(closed.find("Project"), std::string::npos) << "the bar shows only when asked";
    ASSERT_FALSE(s.key(KEY_CODE_F10));
    std::string shown = s.show(80, 30);
    // Position 0 of the first line is required, so the bar must replace the screen title from the
    // first cell and not merely appear somewhere in the row.
    EXPECT_EQ(shown.substr(0, shown.find('\n')).find("  Project   Edit   View"), 0u) << shown;
    EXPECT_NE(shown.find("| New     Alt-N   |"), std::string::npos) << shown;
    EXPECT_NE(shown.find("| Recent        > |"), std::string::npos) << shown;
    EXPECT_NE(shown.find("|-----------------|"), std::string::npos) << "the bar label" << shown;
    s.key(RIGHT);
    s.key(DOWN);
    EXPECT_TRUE(s.key(ENTER)) << s.show(80, 30);
    EXPECT_EQ(s.drain(), "menu " + std::to_string(FULLMENUNUM(1, 1, NOSUB)));
    // Reopening starts again at Project, so one Right is enough to reach Edit.
    s.key(KEY_CODE_F10);
    s.key(RIGHT);
    EXPECT_NE(s.show(80, 30).find("[x] Wrap"), std::string::npos) << "the pick set its check mark";
    EXPECT_FALSE(s.key(ENTER)) << "Cut is disabled";
    // The menu bar leaves its reason as a note, which the view copies to the status at the start
    // of the help line. It stays there until the next key or click.
    EXPECT_NE(s.show(80, 30).find("\"Cut\" is disabled"), std::string::npos);
    s.key(ESC);
}

TEST(TerminalMode, MouseWorksMenusGadgetsAndTheCloseGadget)
{
    Shown s(200);
    std::string screen = s.show(80, 30);
    // The window sits at the top left, below the title row: its frame on row 1.
    ASSERT_EQ(screen.substr(screen.find('\n') + 1, 3), "+-[") << screen;
    // The menu button shows the bar at the title under the pointer; a click picks.
    EXPECT_FALSE(s.click(12, 0, 3));
    std::string shown = s.show(80, 30);
    ASSERT_NE(shown.find("Wrap"), std::string::npos) << shown;
    // Each canvas row ends in a newline, so the number of newlines before the word is its screen
    // row. This avoids tying the test to the layout of the drop-down.
    const size_t rowOfWrap = static_cast<size_t>(std::count(shown.begin(), shown.begin() + static_cast<long>(shown.find("Wrap")), '\n'));
    EXPECT_TRUE(s.click(14, static_cast<int>(rowOfWrap)));
    EXPECT_EQ(s.drain(), "menu " + std::to_string(FULLMENUNUM(1, 1, NOSUB)));
    // The button at pixels (16, 16): cell column 2, row 2 of the window.
    EXPECT_TRUE(s.click(3, 1 + 2));
    EXPECT_EQ(s.drain(), "up 0");
    // The check box toggles; a click on empty window space is a mouse button message.
    EXPECT_TRUE(s.click(15, 1 + 20));
    EXPECT_EQ(s.drain(), "up 1");
    // Window cell (40, 10) is sent as the pixel at its middle: 40 * 8 + 4 = 324 and 10 * 8 + 4 =
    // 84. One click gives two messages, the press and the release.
    EXPECT_TRUE(s.click(40, 1 + 10));
    EXPECT_EQ(s.drain(), "mouse 104 mouse 232");
    // The string field edits with keys; Enter sends it, held to its 8 characters.
    EXPECT_FALSE(s.click(20, 1 + 22));
    // Editing starts from the field's present text, which is empty. The ninth and tenth
    // characters, i and j, meet the length check and are dropped without ending the edit.
    for (char c : std::string("abcdefghij"))
        s.key(c);
    EXPECT_TRUE(s.key(ENTER));
    EXPECT_EQ(s.drain(), "up 0");
    EXPECT_EQ(reinterpret_cast<GadgetState *>(s.gadgets[2])->text, "abcdefgh");
    // Window row 0, columns 2 to 4, is the close gadget. Enter has already ended the edit, so this
    // click does not send the text a second time.
    EXPECT_TRUE(s.click(3, 1));                 // [x] on the title bar
    EXPECT_EQ(s.drain(), "close 0");
}

TEST(TerminalMode, TallWindowsScrollWithTheFocusAndTinyTerminalsGetAMessage)
{
    Shown s(400);                               // 50 rows of cells
    std::string screen = s.show(60, 20);
    // All the help would take 119 cells. Dropping need 0 leaves 82, need 1 leaves 67 and need 2
    // leaves 44, which fits in 60: the scroll keys, F10 and Esc.
    EXPECT_NE(screen.find("PageUp/PageDown scroll"), std::string::npos) << screen;
    EXPECT_NE(screen.find("F10 menus  Esc close"), std::string::npos) << "the keys out stay:\n" << screen;
    // The view has 20 - 2 = 18 rows and starts at the top, while the field lies at row 47.
    EXPECT_EQ(screen.find("Name"), std::string::npos) << "the string field is below the view";
    // The focus starts on the button, so the first Tab reaches the check box and the second the
    // string field. The view moves at the next draw, when the window is placed again.
    s.key(KEY_CODE_TAB);
    s.key(KEY_CODE_TAB);                         // to the string field at the bottom
    screen = s.show(60, 20);
    EXPECT_NE(screen.find("Name ["), std::string::npos) << screen;
    // A page is 18 - 1 = 17 rows. Three pages are 51, more than the greatest offset of 50 - 18 =
    // 32, and the draw clamps the result to 0. Scrolling also stops the view following the focus,
    // which would otherwise pull it back down.
    s.key(KEY_CODE_PAGEUP);
    s.key(KEY_CODE_PAGEUP);
    s.key(KEY_CODE_PAGEUP);
    screen = s.show(60, 20);
    EXPECT_NE(screen.find("[x] Sample"), std::string::npos) << "back at the top:\n" << screen;
    // Just under the limits of 20 x 5. "The terminal (19 x" fills 18 cells and "4)" would need 3
    // more, so it wraps; "make it at least 20" is exactly 19 and stays on one row.
    EXPECT_EQ(s.show(19, 4), "The terminal (19 x \n4) is too small:   \nmake it at least 20\nx 5 characters.    \n");
    // A word wider than the row is cut, leaving T; the next word would need a second row, so
    // drawing stops.
    EXPECT_EQ(s.show(1, 1), "T\n");
    EXPECT_EQ(s.show(0, 0), "");
    // The last draw was 0 x 0, so the event takes the path for screens that are too small, where
    // Esc is the one key acted on.
    EXPECT_TRUE(s.key(ESC)) << "Esc still closes";
    EXPECT_EQ(s.drain(), "close 0");
}

} // namespace rt

namespace rt {

// Checks that hit areas match the drawing for gadgets whose parts react differently: arrows and
// track, list rows and frames, radio buttons and their labels.
TEST(TerminalMode, ClicksLandWhereTheGadgetShowsThem)
{
    amiga::Gadget *glist = nullptr;
    amiga::CreateContext(&glist);
    const char *choices[] = { "A", "B", "C", nullptr };
    std::vector<std::string> names = { "e0", "e1", "e2", "e3", "e4", "e5" };
    ::List list{};
    // Sized once and never grown: the list links the nodes by address, and each node points into a
    // string of names, so both vectors must stay put while the window is open.
    std::vector<::Node> nodes(names.size());
    NewList(&list);
    for (size_t i = 0; i < names.size(); i++) {
        nodes[i].ln_Name = names[i].data();
        AddTail(&list, &nodes[i]);
    }
    struct Made { ULONG kind; int left, top, width, height; std::vector<ULONG> tags; };
    // In cells, the slider covers columns 10 to 24 at row 2, the list starts at row 5 and the
    // radio buttons at row 12; on the screen each is one row lower.
    const Made made[] = {
        { SLIDER_KIND, 80, 16, 120, 11, { GTSL_Min, 0, GTSL_Max, 10, GTSL_Level, 5 } },
        { LISTVIEW_KIND, 80, 40, 120, 40, { GTLV_Labels, reinterpret_cast<ULONG>(&list) } },
        { MX_KIND, 16, 96, 17, 9, { GTMX_Labels, reinterpret_cast<ULONG>(choices) } },
    };
    amiga::Gadget *previous = glist;
    for (const Made &m : made) {
        // Copied because the table is const and the tag list still needs its TAG_DONE.
        std::vector<ULONG> tags = m.tags;
        tags.push_back(TAG_DONE);
        NewGadget ng{};
        ng.ng_LeftEdge = static_cast<WORD>(m.left);
        ng.ng_TopEdge = static_cast<WORD>(m.top);
        ng.ng_Width = static_cast<WORD>(m.width);
        ng.ng_Height = static_cast<WORD>(m.height);
        previous = amiga::CreateGadgetA(m.kind, previous, &ng, reinterpret_cast<TagItem *>(tags.data()));
    }
    // IDCMP_MOUSEBUTTONS is left out on purpose of the last case: a click on empty space must then
    // queue nothing.
    Window *window = amiga::OpenWindowTags(nullptr, WA_Width, 300, WA_Height, 200,
                                           WA_IDCMP, IDCMP_GADGETUP | IDCMP_GADGETDOWN, WA_Gadgets, glist, TAG_DONE);
    ASSERT_NE(window, nullptr);
    wincore::Canvas canvas;
    canvas.reset(80, 30);
    // The clicks below need this draw: until a window has been drawn its visible area is empty,
    // and a click outside that area is ignored.
    TerminalDraw(*CurrentWindow(), canvas);
    // Screen cells: the window's cell (c, r) is at (c, r + 1).
    struct Case { int col, row; const char *messages; };
    // The cases share one window and build on each other, so their order counts. The slider goes
    // 5, 4, 5, 4, and scrolling the list by a line is what makes its first row show entry 1.
    const Case cases[] = {
        { 10, 3, "up 4" },                 // the slider's left arrow steps down
        { 24, 3, "up 5" },                 // its right arrow steps up
        { 16, 3, "up 4" },                 // the track: the level under the pointer
        { 12, 8, "up 1" },                 // the list's second row
        { 12, 10, "" },                    // its bottom frame scrolls it a line
        { 12, 7, "up 1" },                 // so its first row is the second entry
        { 2, 16, "down 2" },               // the third radio button
        { 5, 13, "down 0" },               // the first, by its label
        { 60, 20, "" },                    // no gadget, no mouse messages asked for
    };
    for (const Case &c : cases) {
        InputEvent e;
        e.type = InputEvent::CLICK;
        e.col = c.col;
        e.row = c.row;
        TerminalInput(*CurrentWindow(), e);
        std::string got;
        while (IntuiMessage *m = amiga::GT_GetIMsg(window->UserPort)) {
            got += (got.empty() ? "" : " ") + std::string(m->Class == IDCMP_GADGETUP ? "up " : "down ") +
                   std::to_string(m->Code);
            amiga::GT_ReplyIMsg(m);
        }
        EXPECT_EQ(got, c.messages) << "click at " << c.col << ", " << c.row;
    }
    amiga::CloseWindow(window);
    amiga::FreeGadgets(glist);
}

} // namespace rt

namespace rt {

TEST(TerminalMode, WhatLiesOutsideTheWindowIsCutOffAtItsFrame)
{
    // A button and a bevel box that run past the right and bottom edges of a 200 x 80 window
    // (25 x 10 cells), as in a GUI whose window was made smaller after they were placed.
    amiga::Gadget *glist = nullptr;
    amiga::CreateContext(&glist);
    NewGadget ng{};
    // Pixel 160 is column 20 and the button is 15 cells wide, so five of its cells, columns 20 to
    // 24, lie inside the 25-column window.
    ng.ng_LeftEdge = 160;
    ng.ng_TopEdge = 24;
    ng.ng_Width = 120;
    ng.ng_Height = 12;
    ng.ng_GadgetText = "Far away";
    ULONG none[] = { TAG_DONE };
    amiga::CreateGadgetA(BUTTON_KIND, glist, &ng, reinterpret_cast<TagItem *>(none));
    Window *window = amiga::OpenWindowTags(nullptr, WA_Width, 200, WA_Height, 80, WA_Gadgets, glist,
                                           WA_Title, "Small", TAG_DONE);
    ASSERT_NE(window, nullptr);
    // From cell (5, 5) the box would span 50 x 25 cells, crossing both the right and the bottom
    // edge.
    amiga::DrawBevelBox(window->RPort, 40, 40, 400, 200, TAG_DONE);
    wincore::Canvas canvas;
    canvas.reset(60, 20);
    TerminalDraw(*CurrentWindow(), canvas);
    std::istringstream in(canvas.asText());
    int row = 0;
    // The row is counted in the loop header, so the skipped title and help rows still count.
    for (std::string line; std::getline(in, line); row++) {
        if (row == 0 || row == 19)
            continue;                                  // the screen's title and help rows
        // Column 25 is the first one right of the window. Downwards the window takes screen rows 1
        // to 10, so the rows after 10 must be wholly blank.
        EXPECT_EQ(line.find_first_not_of(' ', 25), std::string::npos) << "row " << row << ":\n" << canvas.asText();
        if (row > 10) {
            EXPECT_EQ(line.find_first_not_of(' '), std::string::npos) << "row " << row << ":\n" << canvas.asText();
        }
    }
    EXPECT_NE(canvas.asText().find("[  Fa"), std::string::npos) << "the part inside shows:\n" << canvas.asText();
    amiga::CloseWindow(window);
    amiga::FreeGadgets(glist);
}

} // namespace rt

namespace rt {

TEST(TerminalMode, LabelsAndTitlesGiveWayToFramesAndGadgets)
{
    amiga::Gadget *glist = nullptr;
    amiga::CreateContext(&glist);
    amiga::Gadget *last = glist;
    // Captures last by reference and moves it on, so each gadget is chained to the one added
    // before it.
    auto add = [&](ULONG kind, const char *label, int left, int top, int width, ULONG place) {
        NewGadget ng{};
        ng.ng_LeftEdge = static_cast<WORD>(left);
        ng.ng_TopEdge = static_cast<WORD>(top);
        ng.ng_Width = static_cast<WORD>(width);
        ng.ng_Height = 12;
        ng.ng_GadgetText = label;
        ng.ng_Flags = place;
        ULONG none[] = { TAG_DONE };
        last = amiga::CreateGadgetA(kind, last, &ng, reinterpret_cast<TagItem *>(none));
    };
    // Buttons that share a cell; a field whose left label would run over the field before it.
    add(BUTTON_KIND, "Add", 16, 80, 96, PLACETEXT_IN);
    // Add covers columns 2 to 13 and Delete starts at 104 / 8 = 13, so the two share a cell, drawn
    // as a single bar. Together they take 12 + 12 - 1 = 23 cells.
    add(BUTTON_KIND, "Delete", 104, 80, 96, PLACETEXT_IN);
    add(INTEGER_KIND, nullptr, 16, 104, 64, PLACETEXT_LEFT);
    // The field starts at column 15 and the integer field before it ends at column 9. That leaves
    // columns 10 to 14, five cells, so the label is cut to "Min B".
    add(STRING_KIND, "Min Baud", 120, 104, 80, PLACETEXT_LEFT);
    Window *window = amiga::OpenWindowTags(nullptr, WA_Width, 300, WA_Height, 140, WA_Gadgets, glist,
                                           WA_Title, "Labels", TAG_DONE);
    ASSERT_NE(window, nullptr);
    // A box whose title starts on its corner.
    amiga::DrawBevelBox(window->RPort, 16, 16, 200, 40, TAG_DONE);
    IntuiText title{ 1, 0, JAM2, 0, 0, nullptr, reinterpret_cast<UBYTE *>(const_cast<char *>("Destination")), nullptr };
    // Printed two pixels above the box's top edge and from its left edge, yet the title has to
    // land on the frame's row and leave the corner in place.
    amiga::PrintIText(window->RPort, &title, 16, 14);
    // WindowText gives the window alone, without the screen's title row, so an index here is
    // simply the pixel row divided by 8.
    std::vector<std::string> lines = WindowText(*CurrentWindow());
    std::string all;
    for (const std::string &l : lines)
        all += l + "\n";
    ASSERT_GT(lines.size(), 13u);
    EXPECT_EQ(lines[2].substr(2, 13), "+Destination-") << all;
    EXPECT_EQ(lines[10].substr(2, 23), "[   Add    |  Delete  ]") << all;
    EXPECT_EQ(lines[13].substr(2, 14), "[0     ]Min B[") << all;
    amiga::CloseWindow(window);
    amiga::FreeGadgets(glist);
}

} // namespace rt

namespace rt {

// A window of 600 x 400 pixels (75 x 50 cells) whose first gadget lies at its bottom right,
// a vertical scroller on its left; with or without a close gadget.
struct Large {
    amiga::Gadget *glist = nullptr;
    Window *window = nullptr;
    // The far button is created first so that it holds the initial focus at cell (60, 45), well
    // outside a small view. This shows that a window opens at its top left whatever is focused.
    explicit Large(bool closeGadget)
    {
        amiga::CreateContext(&glist);
        NewGadget ng{};
        ng.ng_LeftEdge = 480;
        ng.ng_TopEdge = 360;
        ng.ng_Width = 80;
        ng.ng_Height = 12;
        ng.ng_GadgetText = "Far";
        ULONG none[] = { TAG_DONE };
        amiga::Gadget *g = amiga::CreateGadgetA(BUTTON_KIND, glist, &ng, reinterpret_cast<TagItem *>(none));
        // Cleared so that the button's label does not carry over to the scroller.
        ng = NewGadget{};
        ng.ng_LeftEdge = 16;
        ng.ng_TopEdge = 40;
        ng.ng_Width = 16;
        ng.ng_Height = 80;
        ng.ng_GadgetID = 1;
        ULONG vertical[] = { GTSC_Total, 10, GTSC_Visible, 2, GTSC_Top, 3, PGA_Freedom, LORIENT_VERT, TAG_DONE };
        amiga::CreateGadgetA(SCROLLER_KIND, g, &ng, reinterpret_cast<TagItem *>(vertical));
        window = amiga::OpenWindowTags(nullptr, WA_Width, 600, WA_Height, 400, WA_Gadgets, glist,
                                       WA_IDCMP, IDCMP_GADGETUP | IDCMP_CLOSEWINDOW | IDCMP_MOUSEMOVE,
                                       WA_Flags, closeGadget ? WFLG_CLOSEGADGET : 0, WA_Title, "Large", TAG_DONE);
    }
    ~Large()
    {
        while (IntuiMessage *m = amiga::GT_GetIMsg(window->UserPort))
            amiga::GT_ReplyIMsg(m);
        amiga::CloseWindow(window);
        amiga::FreeGadgets(glist);
    }
    std::string show(int cols = 40, int rows = 12)
    {
        wincore::Canvas canvas;
        canvas.reset(cols, rows);
        TerminalDraw(*CurrentWindow(), canvas);
        return canvas.asText();
    }
    bool key(int k)
    {
        InputEvent e;
        e.type = InputEvent::KEY;
        e.key = k;
        return TerminalInput(*CurrentWindow(), e);
    }
    // Index 1 because the window's gadgets are kept in the order they were created, the button
    // being 0.
    GadgetState &scroller() { return *CurrentWindow()->gadgets[1]; }
    static std::string lastLine(const std::string &screen)
    {
        // Drops the final newline first, so the screen must have at least one row. With a single
        // row rfind finds nothing, and npos + 1 wraps to 0, giving the whole text.
        std::string s = screen.substr(0, screen.size() - 1);
        return s.substr(s.rfind('\n') + 1);
    }
};

TEST(TerminalMode, LargeWindowsOpenAtTheirTopLeftAndScrollBothWays)
{
    Large l(true);
    std::string screen = l.show();
    EXPECT_NE(screen.find("[x] Large"), std::string::npos) << "the title shows at the start:\n" << screen;
    std::string help = Large::lastLine(screen);
    EXPECT_NE(help.find("Esc close"), std::string::npos) << help;
    EXPECT_NE(help.find("PageUp/PageDown scroll"), std::string::npos) << help;
    EXPECT_EQ(help.find("F10"), std::string::npos) << "no menus, no F10: " << help;
    // Even without the lesser keys, the two scroll hints and Esc need 52 cells; dropping the
    // Home/End hint as well leaves 33.
    EXPECT_LE(help.size(), 40u);
    // Each End moves 40 - 1 = 39 columns. Two make 78, which the draw clamps to 75 - 40 = 35, the
    // right edge; two Homes from there clamp to 0.
    l.key(KEY_CODE_END);
    l.key(KEY_CODE_END);
    screen = l.show();
    EXPECT_EQ(screen.find("[x] Large"), std::string::npos) << "scrolled sideways:\n" << screen;
    EXPECT_NE(screen.find("-+"), std::string::npos) << "the right edge shows:\n" << screen;
    l.key(KEY_CODE_HOME);
    l.key(KEY_CODE_HOME);
    EXPECT_NE(l.show().find("[x] Large"), std::string::npos);
    // Moving the focus to the far gadget brings it into view.
    l.key(KEY_CODE_BACKTAB);
    l.key(KEY_CODE_TAB);
    EXPECT_NE(l.show().find("[  Far"), std::string::npos) << l.show();
}

TEST(TerminalMode, AVerticalScrollerTakesUpAndDown)
{
    Large l(true);
    l.key(KEY_CODE_TAB);                       // to the scroller
    ASSERT_EQ(l.scroller().value, 3);
    // For a gadget that runs down the window, Up and Down change its value instead of moving the
    // focus; Tab is then the way to leave it.
    l.key(KEY_CODE_DOWN);
    EXPECT_EQ(l.scroller().value, 4);
    l.key(KEY_CODE_UP);
    l.key(KEY_CODE_UP);
    EXPECT_EQ(l.scroller().value, 2);
    l.key(KEY_CODE_RIGHT);
    EXPECT_EQ(l.scroller().value, 2) << "Right does not move a vertical scroller";
}

TEST(TerminalMode, WithoutACloseGadgetEscSaysWhyAndTheHelpNamesCtrlC)
{
    Large l(false);
    // The 75 columns fit in 80, but 50 rows exceed the 22 there are, so the help still offers
    // scrolling. It is read before Esc is pressed, while there is no status text.
    std::string help = Large::lastLine(l.show(80, 24));
    EXPECT_NE(help.find("Ctrl-C quit"), std::string::npos) << help;
    EXPECT_EQ(help.find("Esc"), std::string::npos) << help;
    EXPECT_FALSE(l.key(KEY_CODE_ESC));
    EXPECT_EQ(CurrentWindow()->queue.size(), 0u);
    help = Large::lastLine(l.show(80, 24));
    // The status is 56 characters and "Ctrl-C quit" 11, so both fit in 80 and the reason is shown
    // uncut.
    EXPECT_NE(help.find("no close gadget"), std::string::npos) << help;
    EXPECT_NE(help.find("Ctrl-C"), std::string::npos) << help;
}

} // namespace rt
