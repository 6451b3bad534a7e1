// The runtime's calls as a generated program makes them: gadget kinds and what each sends,
// menus and their numbers, tag data as wide as a pointer.
#include "RuntimeState.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>

namespace rt {

namespace {

// A window with one gadget of each kind under test, made through the program's own calls.
struct Fixture {
    // Head of the gadget list: CreateContext fills it, the window receives it through WA_Gadgets,
    // and the destructor frees the whole list through it.
    amiga::Gadget *glist = nullptr;
    // The gadgets in creation order; the tests address them by this index, so inserting a kind in
    // the constructor shifts the numbers they use.
    std::vector<amiga::Gadget *> gadgets;
    Window *window = nullptr;
    ::List list{};
    // Sized once and not grown afterwards, because the list links the nodes by address and a
    // reallocation would leave it pointing at freed memory.
    std::vector<::Node> nodes = std::vector<::Node>(12);
    std::vector<std::string> names;
    // The null pointer ends the labels, so this cycle has three entries, numbered 0 to 2.
    const char *cycleLabels[4] = { "One", "Two", "Three", nullptr };
    const char *mxLabels[3] = { "A", "B", nullptr };

    // Appends the closing TAG_DONE itself, so callers pass only tag and value pairs. Values are
    // ULONG, which in this runtime is wide enough to hold a pointer, as the label arrays need.
    amiga::Gadget *add(ULONG kind, const char *label, int top, int height, std::vector<ULONG> tags)
    {
        tags.push_back(TAG_DONE);
        NewGadget ng{};
        ng.ng_LeftEdge = 80;
        ng.ng_TopEdge = static_cast<WORD>(top);
        ng.ng_Width = 120;
        ng.ng_Height = static_cast<WORD>(height);
        ng.ng_GadgetText = label;
        // The ID equals the gadget's index in the vector, since the size is read before the new
        // gadget is added.
        ng.ng_GadgetID = static_cast<UWORD>(gadgets.size());
        // Gadgets are chained one behind the other: the first hangs on the context gadget, each
        // later one on its predecessor.
        amiga::Gadget *previous = gadgets.empty() ? glist : gadgets.back();
        amiga::Gadget *g = amiga::CreateGadgetA(kind, previous, &ng, reinterpret_cast<TagItem *>(tags.data()));
        gadgets.push_back(g);
        return g;
    }

    Fixture()
    {
        amiga::CreateContext(&glist);
        add(CYCLE_KIND, "Cycle", 10, 14, { GTCY_Labels, reinterpret_cast<ULONG>(cycleLabels) });
        add(MX_KIND, "Radio", 30, 9, { GTMX_Labels, reinterpret_cast<ULONG>(mxLabels), GTMX_Active, 1 });
        // The level 9 lies outside -5 to 5 on purpose; a test checks that creation already holds
        // it at 5.
        add(SLIDER_KIND, "Slider", 60, 11, { GTSL_Min, static_cast<ULONG>(-5), GTSL_Max, 5, GTSL_Level, 9 });
        add(INTEGER_KIND, "Number", 80, 14, { GTIN_Number, 7, GTIN_MaxChars, 4 });
        add(LISTVIEW_KIND, "List", 100, 36, {});
        add(SCROLLER_KIND, "Scroll", 140, 11, { GTSC_Total, 10, GTSC_Visible, 4 });
        add(TEXT_KIND, "Text", 160, 12, { GTTX_Text, reinterpret_cast<ULONG>("shown") });
        // The list header must be initialised before the first AddTail, which links through it.
        NewList(&list);
        // All names are stored before any node takes a pointer to one. Short strings keep their
        // characters inside the string object, so growing the vector after taking data() would
        // leave ln_Name dangling.
        for (int i = 0; i < 12; i++) {
            names.push_back("entry " + std::to_string(i));
        }
        for (int i = 0; i < 12; i++) {
            nodes[static_cast<size_t>(i)].ln_Name = names[static_cast<size_t>(i)].data();
            AddTail(&list, &nodes[static_cast<size_t>(i)]);
        }
        ::TagItem labels[] = { { GTLV_Labels, reinterpret_cast<uintptr_t>(&list) }, { TAG_DONE, 0 } };
        ::GT_SetGadgetAttrsA(reinterpret_cast<::Gadget *>(gadgets[4]), nullptr, nullptr, labels);
        window = amiga::OpenWindowTags(nullptr, WA_Width, 300, WA_Height, 200,
                                       WA_IDCMP, IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_MOUSEMOVE | IDCMP_MENUPICK,
                                       WA_Gadgets, glist, WA_Title, "Test", TAG_DONE);
    }
    ~Fixture()
    {
        // Messages a test left unread are taken and replied to while the port still exists. The
        // window is closed next, and the gadgets it shows are freed last.
        while (IntuiMessage *m = amiga::GT_GetIMsg(window->UserPort))
            amiga::GT_ReplyIMsg(m);
        amiga::CloseWindow(window);
        amiga::FreeGadgets(glist);
    }
    // The cast works because the gadget record is the first member of GadgetState, so both share
    // one address. It holds only for gadgets the runtime created.
    GadgetState &gadget(size_t i) { return *reinterpret_cast<GadgetState *>(gadgets[i]); }
    // The messages queued since the last call, as "CLASS code" words.
    std::string messages()
    {
        // Emptying the queue here means each call reports only what the latest action sent, for
        // example "up 1" for a gadget-up message with code 1.
        std::string out;
        while (IntuiMessage *m = amiga::GT_GetIMsg(window->UserPort)) {
            out += (out.empty() ? "" : " ") + std::string(m->Class == IDCMP_GADGETUP ? "up" :
                                                          m->Class == IDCMP_GADGETDOWN ? "down" :
                                                          m->Class == IDCMP_MOUSEMOVE ? "move" : "other") +
                   " " + std::to_string(m->Code);
            amiga::GT_ReplyIMsg(m);
        }
        return out;
    }
};

} // namespace

TEST(RuntimeKinds, EachKindSendsWhatTheEventLoopReads)
{
    Fixture f;
    ASSERT_NE(f.window, nullptr);
    // The fixture's window was opened last, so it is the current one.
    WindowState &w = *CurrentWindow();
    struct Case {
        size_t gadget;
        const char *action;     // click or type
        const char *argument;
        const char *messages;
        int value;              // the gadget's value afterwards (-99: not checked)
    };
    // The rows run in order on one fixture, each starting from the value the row before left. The
    // slider goes 5, -5, -4, 5. The message code is an unsigned 16-bit word, so -5 arrives as
    // 65536 - 5 = 65531. The scroller's highest top is 10 - 4 = 6.
    const Case cases[] = {
        { 0, "click", "", "up 1", 1 },                 // cycle steps ...
        { 0, "click", "", "up 2", 2 },
        { 0, "click", "", "up 0", 0 },                 // ... and wraps
        { 0, "click", "back", "up 2", 2 },             // backwards wraps too
        { 1, "click", "A", "down 0", 0 },              // radio buttons: one selected
        { 1, "click", "", "down 1", 1 },
        { 2, "click", "", "up 65531", -5 },            // from its maximum back to the minimum
        { 2, "click", "", "up 65532", -4 },            // a negative level as the real code
        { 2, "click", "99", "up 5", 5 },               // a level beyond the bounds is held
        { 5, "click", "99", "up 6", 6 },               // scroller top: total minus visible
        { 3, "type", "1x2y3", "up 0", -99 },           // integer field drops letters
    };
    EXPECT_EQ(f.gadget(2).value, 5) << "the initial level 9 is held at the maximum";
    for (const Case &c : cases) {
        std::string error;
        bool ok = std::strcmp(c.action, "click") == 0 ? ClickGadget(w, f.gadget(c.gadget), c.argument, error)
                                                     : TypeInto(w, f.gadget(c.gadget), c.argument, error);
        EXPECT_TRUE(ok) << error;
        EXPECT_EQ(f.messages(), c.messages) << c.action << " " << c.gadget << " " << c.argument;
        // The integer field is checked by its text after the loop, hence the marker that skips the
        // value.
        if (c.value != -99) {
            EXPECT_EQ(f.gadget(c.gadget).value, c.value) << c.action << " " << c.gadget << " " << c.argument;
        }
    }
    EXPECT_EQ(f.gadget(3).text, "123");
    std::string error;
    // A text gadget only displays, so the click must be refused with a reason the script's writer
    // can read.
    EXPECT_FALSE(ClickGadget(w, f.gadget(6), "", error));
    EXPECT_EQ(error, "gadget \"Text\" shows a value and takes no clicks");
    EXPECT_FALSE(ClickGadget(w, f.gadget(0), "Four", error));
    EXPECT_EQ(error, "cycle \"Cycle\" has no entry \"Four\"");
}

TEST(RuntimeKinds, ListViewScrollsToTheEntryPicked)
{
    Fixture f;
    WindowState &w = *CurrentWindow();
    GadgetState &list = f.gadget(4);
    std::string error;
    ASSERT_TRUE(ClickGadget(w, list, "entry 9", error)) << error;
    EXPECT_EQ(f.messages(), "up 9");
    // The selection is read from the platform record inside the union, the one the helper library
    // also uses.
    EXPECT_EQ(list.g.Selected, 9);
    EXPECT_GT(list.listTop, 0);                       // 36 pixels show four rows
    std::vector<std::string> text = WindowText(w);
    std::string all;
    for (const std::string &l : text) all += l + "\n";
    // The picture marks the selected entry with '>'. Entry 9 can only appear if the list scrolled,
    // and the scroll must also have moved entry 0 out of sight.
    EXPECT_NE(all.find(">entry 9"), std::string::npos) << all;
    EXPECT_EQ(all.find("entry 0"), std::string::npos) << all;
    EXPECT_NE(all.find('^'), std::string::npos) << "more entries above";
}

TEST(RuntimeMenus, NumbersResolveThroughItemAddressAndCheckMarksExclude)
{
    Fixture f;
    WindowState &w = *CurrentWindow();
    // Only the address matters: it serves as the user data that must come back through the menu
    // item.
    int action = 0;
    // The number after the flags is a mask of the items an entry excludes, bit 0 being the menu's
    // first item. Small has 2 (bit 1, Large) and Large has 1 (bit 0, Small). The flag 0x10 makes
    // Second a disabled entry.
    NewMenu menu[] = {
        { NM_TITLE, "Project", nullptr, 0, 0, nullptr },
        { NM_ITEM, "Open", "O", 0, 0, &action },
        { NM_ITEM, reinterpret_cast<CONST_STRPTR>(NM_BARLABEL), nullptr, 0, 0, nullptr },
        { NM_ITEM, "Recent", nullptr, 0, 0, nullptr },
        { NM_SUB, "First", nullptr, 0, 0, nullptr },
        { NM_SUB, "Second", nullptr, 0x10, 0, nullptr },
        { NM_TITLE, "View", nullptr, 0, 0, nullptr },
        { NM_ITEM, "Small", nullptr, CHECKIT | CHECKED, 2, nullptr },
        { NM_ITEM, "Large", nullptr, CHECKIT, 1, nullptr },
        { NM_END, nullptr, nullptr, 0, 0, nullptr },
    };
    Menu *strip = amiga::CreateMenus(menu, TAG_DONE);
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(amiga::SetMenuStrip(f.window, strip));
    std::string error;
    ASSERT_TRUE(PickMenu(w, { "Project", "Recent", "First" }, error)) << error;
    IntuiMessage *m = amiga::GT_GetIMsg(f.window->UserPort);
    ASSERT_NE(m, nullptr);
    // Menu 0, item 2, sub-item 0: Open is item 0, the bar item 1 and Recent item 2.
    EXPECT_EQ(m->Code, FULLMENUNUM(0, 2, 0));       // the bar counts as an item
    MenuItem *item = amiga::ItemAddress(strip, m->Code);
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char *>(static_cast<IntuiText *>(item->ItemFill)->IText), "First");
    amiga::GT_ReplyIMsg(m);

    ASSERT_TRUE(PressKey(w, "Alt-o", error)) << error;        // command keys ignore case
    m = amiga::GT_GetIMsg(f.window->UserPort);
    ASSERT_NE(m, nullptr);
    // The program finds its handler this way: message code to item address, item to user data.
    EXPECT_EQ(GTMENUITEM_USERDATA(amiga::ItemAddress(strip, m->Code)), &action);
    amiga::GT_ReplyIMsg(m);

    EXPECT_FALSE(PickMenu(w, { "Project", "Recent", "Second" }, error));
    EXPECT_EQ(error, "menu entry \"Second\" is disabled");
    EXPECT_FALSE(PickMenu(w, { "Project", "Recent" }, error)) << "an item with sub-items is no pick";

    ASSERT_TRUE(PickMenu(w, { "View", "Large" }, error)) << error;
    // NOSUB fills the sub-item part of the number for an entry that has no sub-items.
    MenuItem *small = amiga::ItemAddress(strip, FULLMENUNUM(1, 0, NOSUB));
    MenuItem *large = amiga::ItemAddress(strip, FULLMENUNUM(1, 1, NOSUB));
    EXPECT_TRUE(large->Flags & CHECKED);
    EXPECT_FALSE(small->Flags & CHECKED) << "Large excludes Small";
    // The strip is detached before it is freed, because the fixture's window stays open until the
    // end of the test.
    amiga::ClearMenuStrip(f.window);
    amiga::FreeMenus(strip);
}

TEST(RuntimeTags, PointersAboveFourGigabytesReachTheGadget)
{
    // A text placed where no 32-bit value can point: the tag array must carry it whole.
    void *high = mmap(reinterpret_cast<void *>(0x7a0000000000ULL), 4096, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(high, MAP_FAILED);
    // Without MAP_FIXED the address given to mmap is only a hint, so the test first makes sure
    // that the page really lies above 32 bits. Otherwise it would pass without testing anything.
    ASSERT_GT(reinterpret_cast<uintptr_t>(high), 0xFFFFFFFFULL);
    std::strcpy(static_cast<char *>(high), "far away");
    amiga::Gadget *glist = nullptr;
    amiga::CreateContext(&glist);
    ULONG tags[] = { GTTX_Text, reinterpret_cast<ULONG>(high), TAG_DONE };
    NewGadget ng{};
    ng.ng_Width = 80;
    ng.ng_Height = 12;
    amiga::Gadget *g = amiga::CreateGadgetA(TEXT_KIND, glist, &ng, reinterpret_cast<TagItem *>(tags));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(reinterpret_cast<GadgetState *>(g)->text, "far away");
    // Varargs tags too: the title pointer of OpenWindowTags.
    Window *w = amiga::OpenWindowTags(nullptr, WA_Width, 100, WA_Height, 50, WA_Title, high, TAG_DONE);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char *>(w->Title), "far away");
    amiga::CloseWindow(w);
    amiga::FreeGadgets(glist);
    // The page goes last, after the window and the gadget that were given its address.
    munmap(high, 4096);
}

TEST(RuntimeLevels, OnlyPlainNumberFormatsAreUsed)
{
    // LevelText needs no window or created gadget here, only the value and the format.
    GadgetState g;
    g.value = -42;
    struct Case { const char *format; const char *shown; };
    // "%4ld" pads -42 to four characters. The rejected formats would misuse the one number passed:
    // "%s" would read it as a pointer, "%n" would write through it, and a second "%ld" would read
    // an argument that is not there.
    const Case cases[] = {
        { "%4ld", " -42" }, { "%ld%%", "-42%" }, { "%d", "-42" }, { "%s", "-42" }, { "%ld %ld", "-42" },
        { "%n", "-42" }, { "", "-42" },
    };
    for (const Case &c : cases) {
        g.levelFormat = c.format;
        EXPECT_EQ(LevelText(g), c.shown) << c.format;
    }
}

} // namespace rt
