/*
 * Checks the small helpers for text, files, tag lists, menus, windows, arcs and colours against
 * fixed inputs and expected results. Most cases are tables walked by a loop, with a fresh writable
 * buffer or copy where the helper changes its argument. The window cases share a fixture, because
 * the headless window, the record of drawing calls and the planted library faults are global and
 * must be reset before each test. Those cases plant a fault or queue an answer first, call the
 * helper, then look at the result and at what was recorded.
 */
#include "CorvaneLibs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Blanks, tabs and newlines go from both ends, but a carriage return stays. A dot standing alone
// after a space is cut with the tail, so "abc . \t" gives "abc", while "abc. " keeps its dot.
TEST(Utilities, TrimSpaces)
{
    struct Case { const char *in; const char *out; } cases[] = {
        { "  name  ", "name" },   { "abc. ", "abc." },  { "abc . \t", "abc" }, { "\t\nx_\n", "x_" },
        { "a b", "a b" },         { "", "" },           { "   ", "" },         { "x", "x" },
        { " ", "" },              { "a.b", "a.b" },     { "_ ", "_" },         { "a\r", "a\r" },
    };
    for (const Case &c : cases) {
        // The helper needs writable text, so each literal is copied; a new case must fit in 31
        // characters plus the terminator.
        char b[32];
        std::strcpy(b, c.in);
        EXPECT_STREQ(TrimSpaces(b), c.out) << "[" << c.in << "]";
    }
    EXPECT_EQ(TrimSpaces(nullptr), nullptr);
}

TEST(Utilities, OpenFileTrimsTheName)
{
    char tmpl[] = "/tmp/corvane-open-XXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    close(fd);
    std::string padded = std::string("  ") + tmpl + " \n";
    // The call shortens its argument, so it gets a copy. The padded original names an existing
    // file in the later calls too, which leaves the bad mode as the only reason for their failure.
    std::string name = padded;
    FILE *f = OpenFile(&name[0], "r");
    ASSERT_NE(f, nullptr);
    fclose(f);
    // The string object keeps its old size after the cut, so c_str() is needed to stop at the new
    // terminator. Only the tail is removed from the buffer; the two leading spaces are still
    // there.
    EXPECT_EQ(std::string(name.c_str()), std::string("  ") + tmpl);   // cut in place
    char empty[] = "";
    char missing[] = "/nonexistent/dir/file";
    EXPECT_EQ(OpenFile(nullptr, "r"), nullptr);
    EXPECT_EQ(OpenFile(empty, "r"), nullptr);
    EXPECT_EQ(OpenFile(&padded[0], ""), nullptr);
    EXPECT_EQ(OpenFile(&padded[0], nullptr), nullptr);
    EXPECT_EQ(OpenFile(missing, "r"), nullptr);
    unlink(tmpl);
}

TEST(Utilities, SmallTextFunctions)
{
    char b[64] = "abc";
    EXPECT_EQ(strClear(b), 3);
    // Comparing four bytes shows that the whole text was zeroed; a string comparison would already
    // be content with a zero in the first byte.
    EXPECT_EQ(std::memcmp(b, "\0\0\0\0", 4), 0);
    EXPECT_EQ(strClear(nullptr), 0);

    std::strcpy(b, "abcd");
    EXPECT_EQ(reverse(b), 4);
    EXPECT_STREQ(b, "dcba");

    // The returned length counts the minus sign, so -45 gives 3. INT_MIN is the hard case, since
    // its positive counterpart does not fit in an int.
    struct Int { int value; const char *text; } ints[] = {
        { -45, "-45" }, { 0, "0" }, { 7, "7" }, { 1234567, "1234567" },
        { INT_MAX, "2147483647" }, { INT_MIN, "-2147483648" },
    };
    for (const Int &i : ints) {
        EXPECT_EQ(itoa(i.value, b), static_cast<int>(std::strlen(i.text)));
        EXPECT_STREQ(b, i.text);
    }

    EXPECT_STREQ(Byt2Str(b, 0x3C), "3C");
    // Only the low byte counts: 0x1FF is written as FF, and a small value such as 0x0A keeps its
    // leading zero.
    EXPECT_STREQ(Byt2Str(b, 0x1FF), "FF");
    EXPECT_STREQ(Byt2Str(b, 0x0A), "0A");
}

TEST(Utilities, HexDumpLine)
{
    // The first case passes its length because the data holds a zero byte, at which a string built
    // from the bare literal would end. A blank follows each full group of four bytes, and bytes
    // such as 0x00, 0x7F and 0x80 appear as dots.
    struct Case { std::string data; const char *line; } cases[] = {
        { std::string("\x41\x42\x00\x7F\x20", 5), "4142007F 20AB.." },
        { "ABCD", "41424344 ABCD" },
        { "abcdefgh", "61626364 65666768 abcdefgh" },
        { "\x1F\x80", "1F80.." },
    };
    for (const Case &c : cases) {
        char b[64];
        int n = static_cast<int>(c.data.size());
        EXPECT_EQ(MakeHexASCIIStr(b, reinterpret_cast<const uint8_t *>(c.data.data()), n), 4 * n);
        // The line is padded to four characters per byte. Five bytes give 15 visible characters
        // and five blanks up to 20, the first blank being the printable byte 0x20 itself.
        EXPECT_EQ(std::string(b), std::string(c.line) + std::string(4 * n - std::strlen(c.line), ' '));
    }
    // With no bytes the buffer must still be terminated, so it starts with other text that has to
    // vanish.
    char b[4] = "x";
    EXPECT_EQ(MakeHexASCIIStr(b, reinterpret_cast<const uint8_t *>("a"), 0), 0);
    EXPECT_STREQ(b, "");
}

TEST(Utilities, FGetSDropsTheNewline)
{
    FILE *f = tmpfile();
    ASSERT_NE(f, nullptr);
    fputs("first\nsecond line\nlast", f);
    rewind(f);
    // Eight bytes hold seven characters and the terminator, so "second line" splits after "second
    // " and the newline is dropped from the piece that contains it.
    char b[8];
    EXPECT_STREQ(FGetS(b, sizeof b, f), "first");
    EXPECT_STREQ(FGetS(b, sizeof b, f), "second ");     // a long line comes in pieces
    EXPECT_STREQ(FGetS(b, sizeof b, f), "line");
    EXPECT_STREQ(FGetS(b, sizeof b, f), "last");
    EXPECT_EQ(FGetS(b, sizeof b, f), nullptr);
    EXPECT_EQ(FGetS(b, 0, f), nullptr);
    fclose(f);
}

TEST(Utilities, GetPathName)
{
    // The directory ends just after the last slash or, without one, after the colon. The length
    // then limits the characters copied: 4 leaves "Work" of "Work:Docs/", and 0 leaves an empty
    // string.
    struct Case { const char *path; int length; const char *dir; } cases[] = {
        { "Work:Docs/a.txt", 100, "Work:Docs/" }, { "Work:a.txt", 100, "Work:" },
        { "a.txt", 100, "" },                     { "/tmp/x/y.gui", 100, "/tmp/x/" },
        { "Work:Docs/a.txt", 4, "Work" },         { "dir/", 100, "dir/" },
        { "Work:Docs/a.txt", 0, "" },
    };
    for (const Case &c : cases) {
        char b[128];
        // The fill makes a missing terminator visible: for "a.txt" or a length of 0 the helper has
        // to write one at b[0] itself.
        std::memset(b, 'x', sizeof b);
        EXPECT_EQ(GetPathName(b, c.path, c.length), b);
        EXPECT_STREQ(b, c.dir) << c.path;
    }
}

TEST(Utilities, TagLists)
{
    // The pair behind TAG_DONE is there to catch a walk that runs past the end, and tag 5 occurs
    // twice to show which pair is changed.
    TagItem tags[] = { { 5, 50 }, { 6, 60 }, { 5, 55 }, { TAG_DONE, 0 }, { 7, 70 } };
    SetTagItem(tags, 9, 1);                     // absent: nothing changes
    SetTagItem(tags, 7, 1);                     // past the end: not reached
    EXPECT_EQ(tags[4].ti_Data, 70u);
    for (const TagItem &t : { tags[0], tags[1], tags[2] })
        EXPECT_NE(t.ti_Data, 1u);
    SetTagItem(tags, 5, 99);                    // only the first pair
    EXPECT_EQ(tags[0].ti_Data, 99u);
    EXPECT_EQ(tags[2].ti_Data, 55u);
    SetTagItem(tags, 6, 66);
    EXPECT_EQ(tags[1].ti_Data, 66u);
    SetTagItem(tags, TAG_DONE, 3);              // the end pair is tested too
    EXPECT_EQ(tags[3].ti_Data, 3u);
    // There is nothing to compare here; a null list only has to be survived.
    SetTagItem(nullptr, 5, 1);

    TagItem pair = { 1, 1 };
    EXPECT_EQ(SetTagPair(&pair, 0x80080002, 42), &pair);
    EXPECT_EQ(pair.ti_Tag, 0x80080002u);
    EXPECT_EQ(pair.ti_Data, 42u);
    EXPECT_EQ(SetTagPair(nullptr, 1, 2), nullptr);
}

// The answers are exactly 0 or 1, not the masked bit, and a different flag being set must not
// count as selected.
TEST(Utilities, MenuAndGadgetFlags)
{
    MenuItem item = {};
    EXPECT_EQ(IsMenuChecked(&item), 0);
    item.Flags = CHECKED;
    EXPECT_EQ(IsMenuChecked(&item), 1);
    EXPECT_EQ(IsMenuChecked(nullptr), 0);
    Gadget gadget = {};
    gadget.Flags = 0x0040;
    EXPECT_EQ(IsGadgetSelected(&gadget), 0);
    gadget.Flags |= GFLG_SELECTED;
    EXPECT_EQ(IsGadgetSelected(&gadget), 1);
    EXPECT_EQ(IsGadgetSelected(nullptr), 0);
}

// The structures are linked by address, so the chain is built from its far end. The first menu
// holds open, image, recent with one sub-item, and quit; the second holds a single item that
// shares its title.
TEST(Utilities, FindMenuPtrSearchesTitlesItemsAndSubItems)
{
    IntuiText tOpen = { 0, 1, 0, 0, 0, nullptr, "Open", nullptr };
    IntuiText tRecent = { 0, 1, 0, 0, 0, nullptr, "Recent", nullptr };
    IntuiText tA = { 0, 1, 0, 0, 0, nullptr, "a.gui", nullptr };
    IntuiText tQuit = { 0, 1, 0, 0, 0, nullptr, "Quit", nullptr };
    IntuiText tProject = { 0, 1, 0, 0, 0, nullptr, "Project", nullptr };   // an item named like the next menu
    MenuItem sub = {};
    sub.Flags = ITEMTEXT;
    sub.ItemFill = &tA;
    MenuItem quit = {};
    quit.Flags = ITEMTEXT;
    quit.ItemFill = &tQuit;
    MenuItem recent = {};
    recent.Flags = ITEMTEXT;
    recent.ItemFill = &tRecent;
    recent.SubItem = &sub;
    recent.NextItem = &quit;
    // ITEMTEXT stays clear although ItemFill points to a text, so the search has to pass over this
    // item and go on to the ones linked behind it.
    MenuItem image = {};                 // an image item has no text
    image.ItemFill = &tOpen;
    image.NextItem = &recent;
    MenuItem open = {};
    open.Flags = ITEMTEXT;
    open.ItemFill = &tOpen;
    open.NextItem = &image;
    MenuItem projectItem = {};
    projectItem.Flags = ITEMTEXT;
    projectItem.ItemFill = &tProject;
    Menu second = {};
    second.MenuName = "Project";
    second.FirstItem = &projectItem;
    Menu first = {};
    first.MenuName = "File";
    first.FirstItem = &open;
    first.NextMenu = &second;

    // The same call returns addresses of menus, items and sub-items, so a caller must know which
    // kind of structure a name belongs to.
    EXPECT_EQ(CFFindMenuPtr(&first, "File"), &first);
    EXPECT_EQ(CFFindMenuPtr(&first, "Open"), &open);
    EXPECT_EQ(CFFindMenuPtr(&first, "a.gui"), &sub);
    EXPECT_EQ(CFFindMenuPtr(&first, "Quit"), &quit);
    EXPECT_EQ(CFFindMenuPtr(&first, "Project"), &second);   // the title comes before its items
    // Names must match in full and in case: neither "open" nor "Ope" finds "Open".
    EXPECT_EQ(CFFindMenuPtr(&first, "open"), nullptr);
    EXPECT_EQ(CFFindMenuPtr(&first, "Ope"), nullptr);
    EXPECT_EQ(CFFindMenuPtr(&first, nullptr), nullptr);
    EXPECT_EQ(CFFindMenuPtr(nullptr, "File"), nullptr);
}

class WindowUtilities : public ::testing::Test {
protected:
    void SetUp() override
    {
        CloseLibs();
        ClearLibraryFaults();
        SetAllocationFailure(0);
        ResetHeadless();
    }
    // A test may end with a fault still planted, so it is lifted here for whatever runs next,
    // including tests that do not use this fixture.
    void TearDown() override { ClearLibraryFaults(); }
};

TEST_F(WindowUtilities, DisplayTitleKeepsTheScreenTitle)
{
    Window *w = HeadlessWindow();
    w->ScreenTitle = "Screen";
    std::string longTitle(100, 't');
    EXPECT_EQ(DisplayTitle(w, longTitle.c_str()), 0);
    // Titles are cut to 80 characters, and a null title afterwards leaves the current one standing
    // while still reporting 0.
    EXPECT_EQ(std::string(w->Title), longTitle.substr(0, 80));
    EXPECT_STREQ(w->ScreenTitle, "Screen");
    EXPECT_EQ(DisplayTitle(w, nullptr), 0);
    EXPECT_EQ(std::string(w->Title), longTitle.substr(0, 80));
    EXPECT_EQ(DisplayTitle(nullptr, "x"), 0);
    EXPECT_EQ(OpenLibrariesNow(), 0);
    SetLibraryFault("intuition.library", LIBRARY_FAILS);
    EXPECT_EQ(DisplayTitle(w, "new"), -1);
    EXPECT_EQ(std::string(w->Title), longTitle.substr(0, 80));
}

TEST_F(WindowUtilities, ScreenModeRequester)
{
    TagItem noScreen[] = { { 0x80080001, 0 }, { TAG_DONE, 0 } };
    TagItem tags[] = { { 0x80080028, 0 }, { TAG_DONE, 0 } };
    QueueScreenModeAnswer(0x50031000);
    // Without the 0x80080028 tag the helper must return before asking the user. The queued answer
    // proves it, as it is still there for the next call.
    EXPECT_EQ(getScreenModeID(noScreen, nullptr, "Mode"), 0);
    EXPECT_EQ(getScreenModeID(tags, nullptr, "Mode"), 0x50031000);
    // The helper writes into the caller's tag list, so that list has to be writable.
    EXPECT_NE(tags[0].ti_Data, 0u);
    EXPECT_EQ(getScreenModeID(tags, nullptr, "Mode"), 0);       // cancelled
    SetAllocationFailure(1);
    // An answer is waiting, so the 0 that follows comes from the failed allocation and not from a
    // cancelled requester. To the caller both look the same, as does a failure of asl.library or
    // utility.library; only the gadtools.library failure gives -3.
    QueueScreenModeAnswer(1);
    EXPECT_EQ(getScreenModeID(tags, nullptr, "Mode"), 0);
    SetLibraryFault("asl.library", LIBRARY_FAILS);
    EXPECT_EQ(getScreenModeID(tags, nullptr, "Mode"), 0);
    SetLibraryFault("utility.library", LIBRARY_FAILS);
    EXPECT_EQ(getScreenModeID(tags, nullptr, "Mode"), 0);
    SetLibraryFault("gadtools.library", INTERFACE_FAILS);
    EXPECT_EQ(getScreenModeID(tags, nullptr, "Mode"), -3);
    EXPECT_EQ(OpenLibrariesNow(), 0);
}

TEST_F(WindowUtilities, DrawArc)
{
    Window *w = HeadlessWindow();
    drawArc(w, 110, 50, 60, 50, 0.5);
    // This refers to the live record, which is cleared before each of the next arcs, so later
    // checks ask for it again.
    const std::vector<DrawOp> &ops = DrawnOps();
    // Half a radian is about 28.6 degrees. Drawing goes in steps of one degree and stops after the
    // first point past the sweep, so 29 is included: one move and 30 lines.
    ASSERT_EQ(ops.size(), 31u);                  // the move and the points at 0 to 29 degrees
    EXPECT_EQ(ops[0].kind, DRAW_MOVE);
    EXPECT_EQ(ops[0].x, 110);
    EXPECT_EQ(ops[0].y, 50);
    for (int d = 0; d <= 29; d++) {
        double a = d * 0.017453292519943295;
        EXPECT_EQ(ops[d + 1].kind, DRAW_LINE);
        // Coordinates are truncated, not rounded, and the expected values must be cast in the same
        // way.
        EXPECT_EQ(ops[d + 1].x, static_cast<int>(60 + std::cos(a) * 50));
        EXPECT_EQ(ops[d + 1].y, static_cast<int>(50 + std::sin(a) * 50));
    }
    EXPECT_EQ(ops[30].y, 74);                    // 50 + sin(29 degrees) * 50 = 74.2

    DrawnOps().clear();
    // A negative sweep runs the other way round, so the last y is 50 - 24.2, truncated to 25.
    drawArc(w, 110, 50, 60, 50, -0.5);
    ASSERT_EQ(DrawnOps().size(), 31u);
    EXPECT_EQ(DrawnOps()[30].y, static_cast<int>(50 - std::sin(29 * 0.017453292519943295) * 50));

    DrawnOps().clear();
    // The start lies 3 across and 4 down from the centre, giving a radius of 5. A sweep of 7.0 is
    // more than a full turn of about 6.28, so one ellipse replaces the lines.
    drawArc(w, 63, 54, 60, 50, 7.0);
    ASSERT_EQ(DrawnOps().size(), 1u);
    EXPECT_EQ(DrawnOps()[0].kind, DRAW_ELLIPSE);
    EXPECT_EQ(DrawnOps()[0].w, 5);
    EXPECT_EQ(DrawnOps()[0].h, 5);

    DrawnOps().clear();
    drawArc(w, 10, 10, 0, 0, 0.0);               // angle 0 is not past a sweep of 0; 1 degree is
    EXPECT_EQ(DrawnOps().size(), 3u);
    drawArc(nullptr, 10, 10, 0, 0, 1.0);
    EXPECT_EQ(DrawnOps().size(), 3u);
    EXPECT_EQ(OpenLibrariesNow(), 0);
}

TEST(Utilities, ColourModels)
{
    // Red, green and blue run from 0 to 15, hue is in degrees, and saturation and value are
    // percentages. For 6,3,3 the value is 6/15 = 40 and the saturation (6-3)/6 = 50; for 15,7,0
    // the hue is 60*7/15 = 28.
    struct Case { ColourModel in; ColourModel out; } toHSV[] = {
        { { 15, 0, 0 }, { 0, 100, 100 } },   { { 0, 15, 0 }, { 120, 100, 100 } },
        { { 0, 0, 0 }, { 0, 0, 0 } },        { { 0, 0, 15 }, { 240, 100, 100 } },
        { { 15, 15, 15 }, { 0, 0, 100 } },   { { 15, 0, 15 }, { 300, 100, 100 } },
        { { 15, 7, 0 }, { 28, 100, 100 } },  { { 6, 3, 3 }, { 0, 50, 40 } },
    };
    for (const Case &c : toHSV) {
        ColourModel col = c.in;
        RGB2HSV(&col);
        EXPECT_EQ(col.c1, c.out.c1) << c.in.c1 << "," << c.in.c2 << "," << c.in.c3;
        EXPECT_EQ(col.c2, c.out.c2);
        EXPECT_EQ(col.c3, c.out.c3);
    }
    // Hue 360 is accepted as red like 0, but 361 and other values out of range give black.
    struct Case toRGB[] = {
        { { 240, 100, 100 }, { 0, 0, 15 } }, { { 0, 0, 100 }, { 15, 15, 15 } },
        { { 0, 100, 100 }, { 15, 0, 0 } },   { { 60, 100, 100 }, { 15, 15, 0 } },
        { { 360, 100, 100 }, { 15, 0, 0 } }, { { 361, 100, 100 }, { 0, 0, 0 } },
        { { 120, 100, 100 }, { 0, 15, 0 } }, { { INT_MAX, INT_MAX, INT_MAX }, { 0, 0, 0 } },
    };
    for (const Case &c : toRGB) {
        ColourModel col = c.in;
        HSV2RGB(&col);
        EXPECT_EQ(col.c1, c.out.c1) << c.in.c1 << "," << c.in.c2 << "," << c.in.c3;
        EXPECT_EQ(col.c2, c.out.c2);
        EXPECT_EQ(col.c3, c.out.c3);
    }
    ColourModel huge = { 0, INT_MIN, INT_MAX };     // out of range values stay defined
    HSV2RGB(&huge);
    ColourModel odd = { -15, INT_MAX, INT_MIN };
    RGB2HSV(&odd);
}

} // namespace
