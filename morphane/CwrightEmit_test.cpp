/*
 * Pins down, character by character, the C source text that the emitters write for a window model.
 * The model lives in global variables, so a test first fills those through the fixture's set
 * functions, then runs one emitter into an in-memory sink and compares the text it collected.
 * Emitters that take a Run get one from buildRun() inside the capture call, after the globals are
 * filled, because the run is built from them. The fixture resets the globals before a test and
 * releases the records and strings afterwards. The window-tag tests add one step: they write a
 * description to a temporary file and open it as the global handle that the emitter searches.
 */
#include "CwrightEmit.h"
#include "Cwright.h"
#include "CwrightModel.h"
#include "CwrightRun.h"
#include "OutputSink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "IniFuncs.h"

namespace {

// Closes the locale block whatever the window holds, so the full and the empty window test both
// append it to their expected text.
const std::string ASL_BLOCK =
    "\n#  ifdef USE_ASL_REQ\n"
    "   SetTagItem( FileTags, ASLFR_TitleText,    (ULONG) CMsg( MSG_ASL_RTITLE,    MSG_ASL_RTITLE_STR    ));\n"
    "   SetTagItem( FileTags, ASLFR_PositiveText, (ULONG) CMsg( MSG_ASL_OKAY_BT,   MSG_ASL_OKAY_BT_STR   ));\n"
    "   SetTagItem( FileTags, ASLFR_NegativeText, (ULONG) CMsg( MSG_ASL_CANCEL_BT, MSG_ASL_CANCEL_BT_STR ));\n"
    "#  endif\n";

// One row of a gadget table. label becomes ng_GadgetText and source becomes ng_UserData, from
// which handler and message names are formed. A null pointer stays null in the record, so a row
// can tell a missing text from an empty one.
struct G {
    uint16_t    kind;
    uint16_t    id;
    uint16_t    choices;
    const char *label;
    const char *source;
};

// One row of a menu table, copied by setMenus into nm_Type, nm_Label, nm_CommKey and nm_UserData.
// Type 1 is a title and 2 an item; 0 stands for a record that was counted but not filled.
struct M {
    uint8_t     type;
    const char *label;      // nullptr: none; BAR: the bar marker
    const char *key;
    const char *source;
};
// Recognised by its address and not by its characters, so a row must use this constant itself; a
// literal with the same spelling need not compare equal.
const char *const BAR = "\x01<bar>";

// Runs an emitter against an in-memory sink; the text is what the emitter wrote.
template <typename F>
std::string capture(F emit)
{
    // A new sink for each call keeps the text of one emitter run out of the next comparison.
    Sink out;
    emit(out);
    return out.text();
}

class CwrightEmitTest : public ::testing::Test {
protected:
    // The strings that the gadget and menu records point to. The records are plain structs that
    // free nothing, so the fixture keeps the pointers here until TearDown.
    std::vector<char *> owned;

    // Returns a heap copy that the fixture owns, or null for null, so that the emitters meet a
    // truly absent string.
    char *copy(const char *text)
    {
        if (!text)
            return nullptr;
        char *p = strdup(text);
        owned.push_back(p);
        return p;
    }

    void SetUp() override
    {
        // The project name runs through the expected texts: DemoWdt, DemoNGad and MSG_Demo_STITLE
        // are all formed from it.
        strcpy(projectName, "Demo");
        windowIDCMP = windowFlags = 0;
        // With no description open, genWindowTags has nothing to search;
        // WindowTagsWithoutADescriptionWriteNothing relies on this null.
        aicopy = nullptr;
        ngads = nullptr;
        nmenus = nullptr;
        listStrings = mxStrings = cycleStrings = nullptr;
        gadgetCount = menuCount = itextCount = 0;
        numListStrings = numMxStrings = numCycleStrings = 0;
    }

    // Also called by hand between the cases of IDCMPLine, so it must bear being run twice: the
    // record pointers go back to null, which free accepts, and the list of owned strings is
    // emptied.
    void TearDown() override
    {
        free(ngads);
        free(nmenus);
        // Runs before the counts are zeroed below, so the counts still match the blocks that
        // setPool allocated.
        freeMultChoiceStrings();
        ngads = nullptr;
        nmenus = nullptr;
        gadgetCount = menuCount = itextCount = 0;
        numListStrings = numMxStrings = numCycleStrings = 0;
        windowIDCMP = windowFlags = 0;
        // Must free each copy once; clearing the vector afterwards keeps a second TearDown from
        // freeing the same pointers again.
        for (char *p : owned)
            free(p);
        owned.clear();
    }

    // Overwrites ngads without freeing a former array, so a second call within one test needs a
    // TearDown in between.
    void setGadgets(const std::vector<G> &list)
    {
        gadgetCount = static_cast<int32_t>(list.size());
        // The extra record keeps the request above zero bytes for an empty list and leaves a
        // zeroed record after the last one. calloc also zeroes the fields that the table does not
        // set.
        ngads = static_cast<GadgetRecord *>(calloc(list.size() + 1, sizeof(GadgetRecord)));
        for (size_t i = 0; i < list.size(); i++) {
            ngads[i].kind = list[i].kind;
            ngads[i].ng_GadgetID = list[i].id;
            ngads[i].numChoices = list[i].choices;
            ngads[i].ng_GadgetText = copy(list[i].label);
            ngads[i].ng_UserData = copy(list[i].source);
        }
    }

    // For tests where nothing but the kind matters: the gadgets share ID 0, one label and one
    // source.
    void setKinds(const std::vector<uint16_t> &kinds)
    {
        std::vector<G> list;
        for (uint16_t k : kinds)
            list.push_back({k, 0, 0, "Label", "src"});
        setGadgets(list);
    }

    // A block allocated for `total` counted strings, holding the given ones from slot 0.
    void setPool(int kind, int32_t total, const std::vector<const char *> &strings)
    {
        // Picks the global count that belongs to the kind; a kind other than list view or MX falls
        // through to the cycle pool. The count is stored before allocMultStrings is called,
        // because that call is told the kind but not the size.
        int32_t *count = kind == LISTVIEW_KIND ? &numListStrings
                       : kind == MX_KIND       ? &numMxStrings : &numCycleStrings;
        const char ***block = kind == LISTVIEW_KIND ? &listStrings
                            : kind == MX_KIND       ? &mxStrings : &cycleStrings;
        *count = total;
        *block = allocMultStrings(kind);
        // A fatal assertion leaves this helper only, which is why the helper returns void; the
        // calling test goes on.
        ASSERT_NE(*block, nullptr);
        for (size_t i = 0; i < strings.size(); i++)
            setChoiceString(kind, static_cast<int32_t>(i), strings[i]);
    }

    // As with setGadgets, a former array is not freed, so call it once per test.
    void setMenus(const std::vector<M> &list)
    {
        menuCount = static_cast<int32_t>(list.size());
        nmenus = static_cast<MenuRecord *>(calloc(list.size() + 1, sizeof(MenuRecord)));
        for (size_t i = 0; i < list.size(); i++) {
            nmenus[i].nm_Type = list[i].type;
            // NM_BARLABEL is a marker value and not a string, so it is stored as it is and kept
            // out of the owned list; copying or freeing it would treat the marker as text.
            nmenus[i].nm_Label = list[i].label == BAR ? NM_BARLABEL : copy(list[i].label);
            nmenus[i].nm_CommKey = copy(list[i].key);
            nmenus[i].nm_UserData = copy(list[i].source);
        }
    }
};

TEST_F(CwrightEmitTest, MxArraysReadTheirChoicesFromTheRunningPoolIndex)
{
    // The button between the two MX gadgets has no choices and must not shift the pool index.
    // Gadget 0 takes slots 0 and 1, so the gadget with ID 2 starts at slot 2, which holds "Alpha".
    setGadgets({{MX_KIND, 0, 2, "Mode", "mode"},
                {1, 1, 0, "Ok", "ok"},
                {MX_KIND, 2, 1, "Pick", "pick"}});
    setPool(MX_KIND, 3, {"One", "Two", "Alpha"});

    // The count macro includes the closing NULL: two choices give MX_0_CNT 3, one choice gives
    // MX_2_CNT 2.
    EXPECT_EQ(capture([](Sink &s) { genMultStrings(s, buildRun(), MX_KIND); }),
              "#define MX_0_CNT   3\n\n"
              "PRIVATE UBYTE *MX_0Lbls[ MX_0_CNT ] = {\n\n"
              "   \"One\",\n"
              "   \"Two\",\n"
              "   NULL\n"
              "};\n"
              "#define MX_2_CNT   2\n\n"
              "PRIVATE UBYTE *MX_2Lbls[ MX_2_CNT ] = {\n\n"
              "   \"Alpha\",\n"
              "   NULL\n"
              "};\n");

    // No cycle gadgets, and kinds without choices, write nothing.
    EXPECT_EQ(capture([](Sink &s) { genMultStrings(s, buildRun(), CYCLE_KIND); }), "");
    EXPECT_EQ(capture([](Sink &s) { genMultStrings(s, buildRun(), 3); }), "");
}

// A cycle or MX gadget without choices whose tag list points at its labels gets the array
// with only its NULL, so that the reference compiles; without the reference it gets none.
TEST_F(CwrightEmitTest, LabelArrayWithoutChoicesWhenTheTagsReferToIt)
{
    // None of the three has choices, so the tag strings below alone decide whether an array is
    // written.
    setGadgets({{CYCLE_KIND, 7, 0, "Size", "sizeCY"}, {CYCLE_KIND, 8, 0, "None", "noneCY"},
                {MX_KIND, 17, 0, "Mode", "modeMX"}});
    char cy7[] = "GTCY_Labels, (ULONG) &CY_7Lbls, TAG_DONE,\n";
    char none[] = "GA_Disabled, 1, TAG_DONE,\n";
    char mx17[] = "GTMX_Labels, (ULONG) &MX_17Lbls, TAG_DONE,\n";
    // One string per gadget in the order of the gadget table, then a null. The middle one mentions
    // no label array, so gadget 8 gets none.
    char *tags[] = {cy7, none, mx17, nullptr};
    // Points the global at arrays on this test's stack, so it must not outlive the test.
    gtags = tags;

    // No choices plus the closing NULL makes a count of 1.
    EXPECT_EQ(capture([](Sink &s) { genMultStrings(s, buildRun(), CYCLE_KIND); }),
              "#define CY_7_CNT   1\n\nPRIVATE UBYTE *CY_7Lbls[ CY_7_CNT ] = {\n\n   NULL\n};\n");
    EXPECT_EQ(capture([](Sink &s) { genMultStrings(s, buildRun(), MX_KIND); }),
              "#define MX_17_CNT   1\n\nPRIVATE UBYTE *MX_17Lbls[ MX_17_CNT ] = {\n\n   NULL\n};\n");
    // Neither SetUp nor TearDown touches gtags, so without this line later tests would read a dead
    // stack array. The checks above are non-fatal, so a mismatch still reaches it.
    gtags = nullptr;
}

TEST_F(CwrightEmitTest, ListViewDeclarationsOnlyForListViewsWithChoices)
{
    setGadgets({{LISTVIEW_KIND, 1, 0, "Empty", "emptyLV"},
                {LISTVIEW_KIND, 3, 3, "Files", "fileList"},
                {LISTVIEW_KIND, 4, 1, "Anon", nullptr}});
    // The empty list view takes no slot: ID 3 reads slots 0 to 2 and ID 4 reads slot 3.
    setPool(LISTVIEW_KIND, 4, {"a", "b", "c", "d"});

    // The names follow the rules of buildProgramNames. The source "fileList" plus "List" gives
    // fileListList, and with the ID it gives fileList3_lvm. With no source the list is plain List,
    // while "4_lvm" starts with a digit and so gains an underscore: _4_lvm.
    EXPECT_EQ(capture([](Sink &s) { genMultStrings(s, buildRun(), LISTVIEW_KIND); }),
              "#define LV3_NUM_ELEMENTS  4\n#define ELEMENT_SIZE       80\n\n"
              "PRIVATE struct List         fileListList   = { 0, };\n"
              "PRIVATE struct ListViewMem *fileList3_lvm = NULL;\n\n"
              "#define LV_3_CNT 4\n\n"
              "PRIVATE UBYTE *LV_3Lbls[ LV_3_CNT ] = {\n\n"
              "   \"a\",\n"
              "   \"b\",\n"
              "   \"c\",\n"
              "   NULL\n"
              "};\n"
              // Without a source label the names lack their name part.
              "#define LV4_NUM_ELEMENTS  2\n#define ELEMENT_SIZE       80\n\n"
              "PRIVATE struct List         List   = { 0, };\n"
              "PRIVATE struct ListViewMem *_4_lvm = NULL;\n\n"
              "#define LV_4_CNT 2\n\n"
              "PRIVATE UBYTE *LV_4Lbls[ LV_4_CNT ] = {\n\n"
              "   \"d\",\n"
              "   NULL\n"
              "};\n");
}

TEST_F(CwrightEmitTest, CycleChoicesAreEscapedAndMissingSlotsAreEmpty)
{
    // Three choices counted, two loaded; the second gadget lies wholly past the pool.
    setGadgets({{CYCLE_KIND, 7, 3, "Say", "say"}, {CYCLE_KIND, 8, 2, "More", "more"}});
    // The gadgets count 3 + 2 = 5 choices against a pool of 2. Gadget 7 wants slots 0 to 2 and
    // gadget 8 slots 3 and 4, so slots 2 to 4 come out as empty strings and the array sizes still
    // match their count macros.
    setPool(CYCLE_KIND, 2, {"Say \"hi\"", "C:\\dir\tx"});

    // Quotes and backslashes are escaped, and the tab becomes a three-digit octal escape; C reads
    // at most three octal digits, so a digit after it could not be taken as part of the escape.
    EXPECT_EQ(capture([](Sink &s) { genMultStrings(s, buildRun(), CYCLE_KIND); }),
              "#define CY_7_CNT   4\n\n"
              "PRIVATE UBYTE *CY_7Lbls[ CY_7_CNT ] = {\n\n"
              "   \"Say \\\"hi\\\"\",\n"
              "   \"C:\\\\dir\\011x\",\n"
              "   \"\",\n"
              "   NULL\n"
              "};\n"
              "#define CY_8_CNT   3\n\n"
              "PRIVATE UBYTE *CY_8Lbls[ CY_8_CNT ] = {\n\n"
              "   \"\",\n"
              "   \"\",\n"
              "   NULL\n"
              "};\n");
}

TEST_F(CwrightEmitTest, LocaleBlockWithTextsGadgetsAndMenus)
{
    // A single text is written as DemoIT without an index; IntuiTextLocaleLinesByCount covers the
    // indexed form.
    itextCount = 1;
    // The IDs differ from the positions on purpose: label arrays and choice messages use the ID
    // (MX_3Lbls), while DemoNGad is indexed by position, so ID 12 appears as DemoNGad[ 3 ].
    setGadgets({{MX_KIND, 3, 2, "Mode", "modeMX"},
                {1, 1, 0, "Ok", nullptr},           // labelled, no source label
                {2, 2, 0, nullptr, "noLabel"},
                {CYCLE_KIND, 12, 1, "Pick", "pick"},
                {LISTVIEW_KIND, 5, 0, "List", "lst"},
                {1, 6, 0, "Bad", ""}});              // source label filtered to nothing
    // Labels are filtered for the message names, so "Open..." gives MSG_MENU_Open. In key names
    // letters and digits stay and other characters become two hex digits: "?" gives 3F, and a zero
    // followed by a carriage return gives 00D. A key of just "0" counts as no key, so Quit has no
    // key line.
    setMenus({{1, "Project", nullptr, nullptr},
              {2, "Open...", "O", "openItem"},
              {2, BAR, nullptr, nullptr},
              {2, "Quit", "0", "quit"},
              {2, "Help?", "?", "help"},
              {0, nullptr, nullptr, nullptr},        // counted but never filled
              {2, "Redo", "0\r", "redo"}});          // a key read from a CRLF file

    // A choice message joins the ID and the choice index, so ID 3 with index 1 gives
    // MSG_GAD_31_MXLBL. Gadgets lacking a label or a source leave a comment line in place of an
    // assignment, and the unfilled menu record is written like a bar.
    EXPECT_EQ(capture([](Sink &s) { LocaleStrings(s, buildRun()); }),
              "   ScrTitle = CMsg( MSG_Demo_STITLE, MSG_Demo_STITLE_STR ); // WA_ScreenTitle\n"
              "   DemoWdt  = CMsg( MSG_Demo_WTITLE, MSG_Demo_WTITLE_STR ); // WA_Title\n\n"
              "   DemoIT.IText = (UBYTE *) CMsg( MSG_ITXT_Demo0, MSG_ITXT_Demo0_STR );\n\n"
              "   MX_3Lbls[0] = CMsg( MSG_GAD_30_MXLBL, MSG_GAD_30_MXLBL_STR );\n"
              "   MX_3Lbls[1] = CMsg( MSG_GAD_31_MXLBL, MSG_GAD_31_MXLBL_STR );\n"
              "   // MX_3Lbls[2] = NULL;\n\n"
              "   DemoNGad[ 0 ].ng_GadgetText = CMsg( MSG_GAD_modeMX, MSG_GAD_modeMX_STR );\n"
              "   // Generic (or Unlabeled) Gadget?? ---------------- \n"
              "   // Generic (or Unlabeled) Gadget?? ---------------- \n"
              "   CY_12Lbls[0] = CMsg( MSG_GAD_120_CYLBL, MSG_GAD_120_CYLBL_STR );\n"
              "   // CY_12Lbls[1] = NULL;\n\n"
              "   DemoNGad[ 3 ].ng_GadgetText = CMsg( MSG_GAD_pick, MSG_GAD_pick_STR );\n"
              "   DemoNGad[ 4 ].ng_GadgetText = CMsg( MSG_GAD_lst, MSG_GAD_lst_STR );\n"
              "   // Generic (or Unlabeled) Gadget?? ---------------- \n"
              "\n   // ---- Menu Strings (if any): -------------------------------- \n"
              "   DemoNMenu[ 0 ].nm_Label = CMsg( MSG_MENU_Project, MSG_MENU_Project_STR );\n"
              "   DemoNMenu[ 1 ].nm_Label = CMsg( MSG_MENU_Open, MSG_MENU_Open_STR );\n"
              "   // BAR_LABEL?? ------------------------------------- \n"
              "   DemoNMenu[ 3 ].nm_Label = CMsg( MSG_MENU_Quit, MSG_MENU_Quit_STR );\n"
              "   DemoNMenu[ 4 ].nm_Label = CMsg( MSG_MENU_Help, MSG_MENU_Help_STR );\n"
              "   // BAR_LABEL?? ------------------------------------- \n"
              "   DemoNMenu[ 6 ].nm_Label = CMsg( MSG_MENU_Redo, MSG_MENU_Redo_STR );\n"
              "\n   // ----- Menu Key strings (if any): ---------------------------- \n"
              "   DemoNMenu[ 1 ].nm_CommKey = CMsg( MSG_MENUKEY_O, MSG_MENUKEY_O_STR );\n"
              "   DemoNMenu[ 4 ].nm_CommKey = CMsg( MSG_MENUKEY_3F, MSG_MENUKEY_3F_STR );\n"
              "   DemoNMenu[ 6 ].nm_CommKey = CMsg( MSG_MENUKEY_00D, MSG_MENUKEY_00D_STR );\n"
              + ASL_BLOCK);
}

TEST_F(CwrightEmitTest, LocaleBlockOfAnEmptyWindow)
{
    // The menu heading is written even without menus, but the heading for menu keys is not.
    EXPECT_EQ(capture([](Sink &s) { LocaleStrings(s, buildRun()); }),
              "   ScrTitle = CMsg( MSG_Demo_STITLE, MSG_Demo_STITLE_STR ); // WA_ScreenTitle\n"
              "   DemoWdt  = CMsg( MSG_Demo_WTITLE, MSG_Demo_WTITLE_STR ); // WA_Title\n\n"
              "\n   // ---- Menu Strings (if any): -------------------------------- \n"
              + ASL_BLOCK);
}

TEST_F(CwrightEmitTest, IntuiTextLocaleLinesByCount)
{
    // A count of zero or below writes nothing, one text gives a plain variable, and two or more
    // give array elements. Message numbers start at 0 in both forms.
    const struct { int32_t count; const char *text; } cases[] = {
        {0, ""},
        {-1, ""},
        {1, "   DemoIT.IText = (UBYTE *) CMsg( MSG_ITXT_Demo0, MSG_ITXT_Demo0_STR );\n\n"},
        {2, "   DemoIT[0].IText = (UBYTE *) CMsg( MSG_ITXT_Demo0, MSG_ITXT_Demo0_STR );\n"
            "   DemoIT[1].IText = (UBYTE *) CMsg( MSG_ITXT_Demo1, MSG_ITXT_Demo1_STR );\n"
            "\n"},
    };
    for (const auto &c : cases) {
        itextCount = c.count;
        std::string text = capture([](Sink &s) { outputITextLocaleStrings(s); });
        // Adds the count to a failure message, which tells the table's cases apart.
        EXPECT_EQ(text, c.text) << c.count;
    }
}

TEST_F(CwrightEmitTest, ChoiceLocaleLinesOfOneGadget)
{
    // Twelve choices bring the index to two digits: ID 1 with index 11 is MSG_GAD_111_LVLBL. The
    // other two are a kind without choice labels and a cycle gadget with none.
    setGadgets({{LISTVIEW_KIND, 1, 12, "L", "lv"}, {1, 2, 0, "B", "b"}, {CYCLE_KIND, 11, 0, "C", "c"}});

    std::string text = capture([](Sink &s) { outputChoiceLocaleStrings(s, buildRun(), 0); });
    EXPECT_NE(text.find("   LV_1Lbls[11] = CMsg( MSG_GAD_111_LVLBL, MSG_GAD_111_LVLBL_STR );\n"
                        "   // LV_1Lbls[12] = NULL;\n\n"), std::string::npos);
    // rfind with position 0 can match at the start alone, so this checks that the text begins with
    // the first choice.
    EXPECT_EQ(text.rfind("   LV_1Lbls[0] = CMsg( MSG_GAD_10_LVLBL, MSG_GAD_10_LVLBL_STR );\n", 0), 0u);
    EXPECT_EQ(capture([](Sink &s) { outputChoiceLocaleStrings(s, buildRun(), 1); }), "");
    EXPECT_EQ(capture([](Sink &s) { outputChoiceLocaleStrings(s, buildRun(), 2); }), "");
}

TEST_F(CwrightEmitTest, IDCMPLine)
{
    // The names in the order the emitter writes them, which is not the order of the bits:
    // IDCMP_CLOSEWINDOW (0x200) comes before IDCMP_GADGETDOWN (0x20).
    const std::string all =
        "IDCMP_CLOSEWINDOW | IDCMP_GADGETDOWN | IDCMP_GADGETUP | IDCMP_MENUPICK | "
        "IDCMP_VANILLAKEY | IDCMP_RAWKEY | IDCMP_NEWSIZE | IDCMP_REFRESHWINDOW | "
        "IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE | IDCMP_REQSET | IDCMP_REQCLEAR | "
        "IDCMP_NEWPREFS | IDCMP_DISKINSERTED | IDCMP_DISKREMOVED | IDCMP_ACTIVEWINDOW | "
        "IDCMP_INACTIVEWINDOW | IDCMP_DELTAMOVE | IDCMP_INTUITICKS | IDCMP_IDCMPUPDATE | "
        "IDCMP_MENUHELP | IDCMP_CHANGEWINDOW | IDCMP_GADGETHELP | IDCMP_MENUVERIFY | "
        "IDCMP_SIZEVERIFY | IDCMP_REQVERIFY";
    // A gadget macro takes over the classes it covers, and what remains is written by name. With a
    // button, 0x260 loses 0x40 to BUTTONIDCMP and leaves IDCMP_CLOSEWINDOW and IDCMP_GADGETDOWN;
    // 0x40 alone leaves nothing, hence 0L. Repeated kinds give one macro, in order of first
    // appearance, and kinds 0 and 10 have no macro, so just the line break is written. Bits
    // without a name, such as 0x00020000, add nothing.
    const struct {
        std::vector<uint16_t> kinds;
        uint32_t              idcmp;
        std::string           line;
    } cases[] = {
        {{}, 0x00000000, "0L,\n\n"},
        {{}, 0x00020000, "0L,\n\n"},
        {{}, 0x08000000, "0L,\n\n"},
        {{1}, 0x00020000, "0L,\n\n"},                  // nothing left: no gadget macros either
        {{1}, 0x00000260, "BUTTONIDCMP | \n           IDCMP_CLOSEWINDOW | IDCMP_GADGETDOWN,\n\n"},
        {{1}, 0x00000040, "BUTTONIDCMP | \n           0L,\n\n"},
        {{4}, 0x00000208, "LISTVIEWIDCMP |\n           \n           IDCMP_CLOSEWINDOW,\n\n"},
        {{4}, 0x00400078, "LISTVIEWIDCMP |\n           \n           0L,\n\n"},
        {{2, 1, 2, 1}, 0x00000040, "CHECKBOXIDCMP | BUTTONIDCMP | \n           0L,\n\n"},
        {{0, 10}, 0x00000200, "\n           IDCMP_CLOSEWINDOW,\n\n"},
        {{5, 9, 11, 6, 13, 12, 3, 7, 8}, 0x00000270,
         "MXIDCMP | SCROLLERIDCMP | SLIDERIDCMP | NUMBERIDCMP | TEXTIDCMP | STRINGIDCMP | "
         "INTEGERIDCMP | CYCLEIDCMP | PALETTEIDCMP | \n           IDCMP_CLOSEWINDOW,\n\n"},
        {{}, 0xFFFFFFFF, all + ",\n\n"},
    };
    for (const auto &c : cases) {
        if (!c.kinds.empty())
            setKinds(c.kinds);
        // Set in each round, since the TearDown at the end of the round zeroes it.
        windowIDCMP = c.idcmp;
        EXPECT_EQ(capture([](Sink &s) { genWIDCMPFlags(s); }),
                  "         WA_IDCMP,        " + c.line)
            << std::hex << c.idcmp;
        // Frees this case's gadgets, so that a case with an empty kind list really runs without
        // any.
        TearDown();
    }
}

TEST_F(CwrightEmitTest, GadgetIDCMPsReturnTheUncoveredClasses)
{
    // Without gadgets the mask comes back unchanged and nothing is written.
    EXPECT_EQ(capture([](Sink &s) { EXPECT_EQ(genGadgetIDCMPs(s, 0x278u), 0x278u); }), "");

    setKinds({4, 1});
    uint32_t left = 0;
    // The result is stored through a reference because capture returns the text alone. Of
    // 0x00400278 the list view covers 0x00400078, which leaves 0x200; the button's 0x40 is already
    // gone by then, yet its macro is still written.
    EXPECT_EQ(capture([&](Sink &s) { left = genGadgetIDCMPs(s, 0x00400278); }),
              "LISTVIEWIDCMP |\n           BUTTONIDCMP | \n           ");
    EXPECT_EQ(left, 0x200u);
}

TEST_F(CwrightEmitTest, WindowFlagsLine)
{
    // The line breaks are part of the expected text: they follow certain flags, not a certain line
    // width.
    const std::string all =
        "WFLG_ACTIVATE | WFLG_SIZEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET\n          "
        " | WFLG_CLOSEGADGET | WFLG_SIZEBRIGHT | WFLG_SIZEBBOTTOM | WFLG_SIMPLE_REFRESH\n          "
        " | WFLG_SUPER_BITMAP\n          "
        " | WFLG_OTHER_REFRESH\n          "
        " | WFLG_BACKDROP | WFLG_REPORTMOUSE | WFLG_GIMMEZEROZERO\n          "
        " | WFLG_BORDERLESS | WFLG_RMBTRAP | WFLG_NOCAREREFRESH\n          "
        " | WFLG_NW_EXTENDED | WFLG_NEWLOOKMENUS,\n\n";
    // WFLG_OTHER_REFRESH is the two-bit value 0xC0, so it needs both bits: 0x40 gives
    // WFLG_SIMPLE_REFRESH alone, while 0xC0 gives all three refresh names. The break after
    // WFLG_DEPTHGADGET comes when another flag stands before it, so 0x06 ends with the comma on a
    // line of its own and 0x04 does not. The unnamed bit 0x2000 gives 0L.
    const struct { uint32_t flags; std::string line; } cases[] = {
        {0x00000000, "0L,\n\n"},
        {0x00002000, "0L,\n\n"},
        {0x00000040, "WFLG_SIMPLE_REFRESH,\n\n"},
        {0x000000C0, "WFLG_SIMPLE_REFRESH | WFLG_SUPER_BITMAP\n           | WFLG_OTHER_REFRESH\n          ,\n\n"},
        {0x00000004, "WFLG_DEPTHGADGET,\n\n"},
        {0x00020000, "WFLG_NOCAREREFRESH,\n\n"},
        {0x0000100F, "WFLG_ACTIVATE | WFLG_SIZEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET\n           | WFLG_CLOSEGADGET,\n\n"},
        {0x00000006, "WFLG_DRAGBAR | WFLG_DEPTHGADGET\n          ,\n\n"},
        {0xFFFFFFFF, all},
    };
    for (const auto &c : cases) {
        windowFlags = c.flags;
        EXPECT_EQ(capture([](Sink &s) { genWindowFlags(s); }), "         WA_Flags,         " + c.line)
            << std::hex << c.flags;
    }
}

// Adds a real description file to the fixture, since genWindowTags reads from an open ini handle
// and not from the model's records.
class WindowTagsTest : public CwrightEmitTest {
protected:
    char fileName[512] = {};

    // Writes the description to a temporary file, opens it as the global handle, and returns the
    // tag lines written for it. File and handle are gone on return, so a test may call it
    // repeatedly.
    std::string tagsOf(const std::string &description)
    {
        // mkstemp needs the six trailing X characters and replaces them in this buffer, so
        // fileName afterwards holds the real path for opening and removing.
        snprintf(fileName, sizeof fileName, "%s/cwrightemit-XXXXXX", P_tmpdir);
        int fd = mkstemp(fileName);
        // Non-fatal, because a fatal assertion cannot be used in a function that returns a value.
        EXPECT_GE(fd, 0);
        // The stream takes over the descriptor, so the fclose below closes both; it also flushes
        // the text before the file is opened for reading.
        FILE *f = fdopen(fd, "w");
        fputs(description.c_str(), f);
        fclose(f);

        aicopy = iniOpenFile(fileName, 1, DEFAULT_DELIMITERS);
        EXPECT_NE(aicopy, nullptr);
        std::string text = capture([](Sink &s) { genWindowTags(s); });
        if (aicopy)
            iniExit(aicopy);
        // The handle has been released, so the global must not keep pointing at it.
        aicopy = nullptr;
        remove(fileName);
        return text;
    }
};

TEST_F(WindowTagsTest, SearchesGoForwardThroughTheWindowGroup)
{
    const std::string head =
        "[ProjectDataTags]\nProjectName = Demo\n"
        "[ScreenDataTags]\nSA_Left = 0\n"
        "[WindowDataTags]\nWA_CustomScreen = DemoScr\nWA_Title        = Demo\n";
    // The WA_MinWidth of the next group is bait: a search that ran past the window group would
    // report it as 1.
    const std::string tail = "[GadgetDataTags]\nWA_MinWidth = 1\nGA_Left = 0\n";

    // The scanner's order: the size limits stand before the new-look item and are not found.
    EXPECT_EQ(tagsOf(head +
                     "WA_AutoAdjust   = 1\nWA_Left         = 0\nWA_MinWidth     = 50\n"
                     "WA_MinHeight    = 20\nWA_MaxWidth     = 640\nWA_MaxHeight    = 480\n"
                     "WA_NewLookMenus = 1\n" + tail),
              "         WA_AutoAdjust,    TRUE,\n         WA_NewLookMenus,  TRUE,\n");

    // WA_AutoAdjust is missing here, yet WA_NewLookMenus is still found: a failed search does not
    // use up the items it passed.
    EXPECT_EQ(tagsOf(head + "WA_Left         = 0\nWA_NewLookMenus = 0\n" + tail),
              "         WA_NewLookMenus,  FALSE,\n");

    // A switch of "00" counts as FALSE and "yes" as TRUE. The limits are read as leading numbers,
    // so "9999x" gives 9999 and -1 keeps its sign. They stand after the new-look item here, so the
    // forward search reaches them.
    EXPECT_EQ(tagsOf(head +
                     "WA_AutoAdjust   = 00\nWA_NewLookMenus = yes\nWA_MinWidth     = 40\n"
                     "WA_MinHeight    = 30\nWA_MaxWidth     = -1\nWA_MaxHeight    = 9999x\n" + tail),
              "         WA_AutoAdjust,    FALSE,\n"
              "         WA_NewLookMenus,  TRUE,\n"
              "         WA_MinWidth,      40,\n"
              "         WA_MinHeight,     30,\n"
              "         WA_MaxWidth,      -1,\n"
              "         WA_MaxHeight,     9999,\n");

    // Items of the next group do not belong to the window.
    EXPECT_EQ(tagsOf(head + "[GadgetDataTags]\nWA_AutoAdjust = 1\nWA_NewLookMenus = 1\n"), "");
}

TEST_F(CwrightEmitTest, WindowTagsWithoutADescriptionWriteNothing)
{
    EXPECT_EQ(capture([](Sink &s) { genWindowTags(s); }), "");
}

} // namespace
