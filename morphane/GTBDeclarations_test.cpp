/*
 * Checks the declaration emitters by comparing their whole output with expected C source,
 * character for character. The GUI model lives in global tables, so the fixture fills them with C
 * allocations before an emitter runs and frees them afterwards. The helper emitted() builds the
 * run from those globals and the options at the moment of the call, then returns the text
 * collected by the sink. A test therefore sets up the model first, emits second, and clears the
 * model before loading another one.
 */
#include "CwrightModel.h"
#include "Cwright.h"
#include "CwrightRun.h"
#include "GTBDeclarations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "OutputSink.h"

#include <type_traits>

namespace {

// Accepts both emitter signatures. The Run is built afresh on each call, so its name tables match
// the model as it stands then.
template <typename F>
std::string emitted(F emit, const ProgramOptions &options = {})
{
    Sink out;
    // The choice has to be made at compile time: with a plain if, both calls would be compiled,
    // and one of them does not fit the emitter's signature.
    if constexpr (std::is_invocable_v<F, Sink &, const Run &>)
        emit(out, buildRun(options));
    else
        emit(out);
    return out.text();
}

// One row of gadget input. The three strings may be null, and setGadgets copies them, so literals
// are fine here.
struct Gad {
    uint16_t    left, top, width, height;
    uint16_t    kind, id;
    uint32_t    flags;
    const char *label;
    const char *source;
    const char *tags;
};

struct Menu {
    uint8_t     type;
    // Stored as it is, because copying a marker or a number as a string would read a bad address.
    // Real texts must be passed through copy() by the test.
    char       *label;      // may be NM_BARLABEL or any pointer value
    const char *key;
    uint16_t    flags;
    const char *source;
};

// Owns the global model for the length of a test. The tables come from calloc and the strings from
// strdup, so all of them are released with free.
class DeclarationsTest : public ::testing::Test {
protected:
    // Strings handed out by copy(), including those the tables point to; TearDown frees them here
    // and not through the tables.
    std::vector<char *> owned;

    char *copy(const char *text)
    {
        // Null stays null, so that a test can tell a missing string from an empty one.
        if (!text)
            return nullptr;
        char *p = strdup(text);
        owned.push_back(p);
        return p;
    }

    // Drops the old pointers without freeing them, relying on the previous TearDown to have
    // released its tables.
    void SetUp() override
    {
        strcpy(projectName, "Demo");
        windowIDCMP = windowFlags = 0;
        ngads = nullptr;
        gtags = nullptr;
        nmenus = nullptr;
        itxt = nullptr;
        gadgetCount = menuCount = itextCount = 0;
    }

    // Tests also call this in the middle to start again with an empty model, so it must leave a
    // state in which it can run a second time. The project name and the window position and size
    // are kept.
    void TearDown() override
    {
        free(ngads);
        free(gtags);
        free(nmenus);
        free(itxt);
        // Null pointers make the next round of free calls harmless and let the emitters see an
        // absent table.
        ngads = nullptr;
        gtags = nullptr;
        nmenus = nullptr;
        itxt = nullptr;
        gadgetCount = menuCount = itextCount = 0;
        windowIDCMP = windowFlags = 0;
        for (char *p : owned)
            free(p);
        // Without this a second TearDown would free the same strings again.
        owned.clear();
    }

    // Replaces the table pointers without freeing them, so call it once per model, with a TearDown
    // in between.
    void setGadgets(const std::vector<Gad> &list)
    {
        gadgetCount = static_cast<int32_t>(list.size());
        // calloc zeroes the fields not set below, and the extra record keeps the allocation
        // non-empty even for an empty list.
        ngads = static_cast<GadgetRecord *>(calloc(list.size() + 1, sizeof(GadgetRecord)));
        gtags = static_cast<char **>(calloc(list.size() + 1, sizeof(char *)));
        for (size_t i = 0; i < list.size(); i++) {
            GadgetRecord &g = ngads[i];
            g.ng_LeftEdge = list[i].left;
            g.ng_TopEdge = list[i].top;
            g.ng_Width = list[i].width;
            g.ng_Height = list[i].height;
            g.kind = list[i].kind;
            g.ng_GadgetID = list[i].id;
            g.ng_Flags = list[i].flags;
            g.ng_GadgetText = copy(list[i].label);
            g.ng_UserData = copy(list[i].source);
            // A null tag text is stored as an empty string, so these rows exercise the empty-text
            // case of outputGadgetTagsArray.
            gtags[i] = copy(list[i].tags ? list[i].tags : "");
        }
    }

    void setMenus(const std::vector<Menu> &list)
    {
        menuCount = static_cast<int32_t>(list.size());
        nmenus = static_cast<MenuRecord *>(calloc(list.size() + 1, sizeof(MenuRecord)));
        for (size_t i = 0; i < list.size(); i++) {
            nmenus[i].nm_Type = list[i].type;
            // The label is taken over uncopied; if it came from copy() it is already on the owned
            // list.
            nmenus[i].nm_Label = list[i].label;
            nmenus[i].nm_CommKey = copy(list[i].key);
            nmenus[i].nm_Flags = list[i].flags;
            nmenus[i].nm_UserData = copy(list[i].source);
        }
    }

    void setTexts(const std::vector<ITextRecord> &list)
    {
        itextCount = static_cast<int32_t>(list.size());
        itxt = static_cast<ITextRecord *>(calloc(list.size() + 1, sizeof(ITextRecord)));
        for (size_t i = 0; i < list.size(); i++) {
            // The whole record is copied first and its text pointer replaced after that; the other
            // way round, the assignment would put the caller's pointer back.
            itxt[i] = list[i];
            itxt[i].IText = copy(list[i].IText);
        }
    }

    // Ok-Button has the action name Ok; "-bad" cuts to an empty action name, so that gadget
    // keeps the ID macro ID_ but has no handler.
    void fiveGadgets()
    {
        // The rows cover two flags together, a label cut at a control character, a missing label,
        // an id of 7 that differs from index 3, and numbers wider than their print columns.
        setGadgets({
            {10, 20, 80, 14, 1, 0, 0x22, "Ok", "Ok-Button", "GA_Disabled, 1, TAG_DONE,\n"},
            {100, 5, 120, 14, 12, 1, 0x20, "Say \"x\"\x01tail", nullptr, nullptr},
            {1, 2, 3, 4, 2, 2, 0, nullptr, "check", nullptr},
            {1000, 0, 65535, 0, 4, 7, 0x01, nullptr, nullptr, nullptr},
            {0, 0, 0, 0, 1, 9, 0x10, "X", "-bad", nullptr},
        });
    }
};

TEST_F(DeclarationsTest, GUIVariables)
{
    const std::string head =
        "PRIVATE struct Screen *DemoScr        = NULL;\n"
        "PRIVATE UBYTE         *PubScreenName = \"Workbench\";\n"
        "PRIVATE APTR           VisualInfo    = NULL;\n\n"
        "PRIVATE struct TextFont     *DemoFont = NULL;\n"
        "PRIVATE struct TextAttr     *Font, Attr;\n"
        "PRIVATE struct CompFont      CFont = { 0, };\n\n"
        "PRIVATE struct Window       *DemoWnd   = NULL;\n";
    const std::string tail =
        "PRIVATE struct IntuiMessage  DemoMsg = { 0, };\n\n"
        "PRIVATE UWORD  DemoLeft   = 65535;\n"
        "PRIVATE UWORD  DemoTop    = 20;\n"
        "PRIVATE UWORD  DemoWidth  = 300;\n"
        "PRIVATE UWORD  DemoHeight = 200;\n"
        "PRIVATE UBYTE *DemoWdt    = NULL;   // WA_Title\n"
        "PRIVATE UBYTE *ScrTitle = NULL;   // WA_ScreenTitle\n";
    // 65535 must come out as that and not as -1. These values survive the TearDown below, so the
    // same tail is expected in all three checks.
    winLeft = 65535;
    winTop = 20;
    winWidth = 300;
    winHeight = 200;

    fiveGadgets();
    setMenus({{1, copy("Project"), nullptr, 0, nullptr}});
    EXPECT_EQ(emitted(outputGUIVars),
              head +
              "PRIVATE struct Menu         *DemoMenus = NULL;\n"
              "PRIVATE struct Gadget       *DemoGList = NULL;\n"
              "PRIVATE struct Gadget       *DemoGadgets[ Demo_CNT ] = { 0, };\n\n" + tail);
    // Empties the model, so both the menu pointer and the gadget pointer array must disappear from
    // the next output.
    TearDown();

    // The window code always creates a gadget context in GList.
    EXPECT_EQ(emitted(outputGUIVars),
              head + "PRIVATE struct Gadget       *DemoGList = NULL;\n" + tail);

    // The menu-pick handler refers to Menus even without menu entries.
    windowIDCMP = 0x100;
    EXPECT_EQ(emitted(outputGUIVars),
              head +
              "PRIVATE struct Menu         *DemoMenus = NULL;\n"
              "PRIVATE struct Gadget       *DemoGList = NULL;\n" + tail);
}

TEST_F(DeclarationsTest, OptionDefinesAndPragmas)
{
    ProgramOptions options;
    // With all six on, the comparison also fixes the order of the defines.
    options.useActiveScreen = options.useToolTypes = options.useBoopsiImage = options.useASLReq =
        options.usePragmas = options.unrollGadgetLoop = 1;
    EXPECT_EQ(emitted(outputPgmOptions, options),
              "#define USE_ACTIVE_SCREEN  1\n"
              "#define USE_TOOLTYPES      1\n"
              "#define USE_BOOPSI_IMAGE   1\n"
              "#define USE_ASL_REQ        1\n"
              "#define USE_PRAGMA_HEADERS 1\n"
              "#define UNROLL_GADGET_LOOP 1\n");
    EXPECT_EQ(emitted(outputPragmaHeaders, options),
              "#include <pragmas/exec_pragmas.h>\n"
              "#include <pragmas/intuition_pragmas.h>\n"
              "#include <pragmas/gadtools_pragmas.h>\n"
              "#include <pragmas/graphics_pragmas.h>\n"
              "#include <pragmas/utility_pragmas.h>\n");

    // Only the value 1 switches an option on.
    options.useActiveScreen = options.useToolTypes = options.useBoopsiImage = options.useASLReq =
        options.usePragmas = 2;
    // A negative value is covered as well, since a test for truth would take it as on.
    options.unrollGadgetLoop = -1;
    EXPECT_EQ(emitted(outputPgmOptions, options), "");
    EXPECT_EQ(emitted(outputPragmaHeaders, options), "");
    // The others remain at 2 or -1, so exactly one line shows that the options do not affect each
    // other.
    options.useASLReq = 1;
    EXPECT_EQ(emitted(outputPgmOptions, options), "#define USE_ASL_REQ        1\n");
}

// SetUp leaves the counts at zero and the tables null, and the emitters must return before writing
// even an array header.
TEST_F(DeclarationsTest, GadgetEmittersWithoutGadgetsWriteNothing)
{
    for (void (*emit)(Sink &) : {outputGadgetTypesArray, outputGadgetTagsArray, outputITextArray})
        EXPECT_EQ(emitted(emit), "");
    // The leading :: is needed because inside a test body plain Run finds the member function of
    // ::testing::Test, not the struct.
    for (void (*emit)(Sink &, const ::Run &) : {outputGadgetIDs, outputGadgetFuncDecls,
                                              outputGadgetArray, outputGadgetFuncDefs,
                                              outputMenuFuncDecls, outputMenuArray,
                                              outputMenuFuncDefs})
        EXPECT_EQ(emitted(emit), "");
}

TEST_F(DeclarationsTest, GadgetDeclarations)
{
    fiveGadgets();

    // The values are the indexes 0 to 4, while the gadget with id 7 appears as ID_7 with value 3.
    // The count line covers all five.
    EXPECT_EQ(emitted(outputGadgetIDs),
              "#define ID_Ok \t0\n"
              "#define ID_1 \t1\n"
              "#define ID_check \t2\n"
              "#define ID_7 \t3\n"
              "#define ID_ \t4\n"
              "\n#define Demo_CNT \t\t5\n");

    // Five entries break after the third, and the short last line is ended by the closing text.
    EXPECT_EQ(emitted(outputGadgetTypesArray),
              "PRIVATE UWORD DemoGTypes[ Demo_CNT ] = {\n\n"
              "      BUTTON_KIND,      STRING_KIND,    CHECKBOX_KIND,\n"
              "    LISTVIEW_KIND,      BUTTON_KIND,\n};\n\n");

    // Four lines for five gadgets: the last one has an action, but its name comes out empty, so it
    // gets neither prototype nor remark.
    EXPECT_EQ(emitted(outputGadgetFuncDecls),
              "PRIVATE int OkClicked( void );\n"
              "// Gadget 1 has NO User-defined Action! ----------------- \n"
              "PRIVATE int checkClicked( void );\n"
              "// Gadget 3 has NO User-defined Action! ----------------- \n");

    // Widths in the format are minimums, so 1000 and 65535 print in full and push the row wider.
    // The second label stops before byte 0x01, with its quotes escaped.
    EXPECT_EQ(emitted(outputGadgetArray),
              "PRIVATE struct NewGadget DemoNGad[ Demo_CNT ] = {\n\n"
              "    10,  20,  80,  14, \"Ok\", NULL,\n"
              "   ID_Ok, NG_HIGHLABEL | PLACETEXT_RIGHT, NULL, (APTR) OkClicked,\n\n"
              "   100,   5, 120,  14, \"Say \\\"x\\\"\", NULL,\n"
              "   ID_1, NG_HIGHLABEL, NULL, (APTR) NULL,\n\n"
              "     1,   2,   3,   4, NULL, NULL,\n"
              "   ID_check, 0, NULL, (APTR) checkClicked,\n\n"
              "   1000,   0, 65535,   0, NULL, NULL,\n"
              "   ID_7, PLACETEXT_LEFT, NULL, (APTR) NULL,\n\n"
              "     0,   0,   0,   0, \"X\", NULL,\n"
              "   ID_, PLACETEXT_IN, NULL, (APTR) NULL,\n\n"
              "};\n");

    // The first tag text ends with a newline of its own and the emitter adds another, hence the
    // blank line after it.
    EXPECT_EQ(emitted(outputGadgetTagsArray),
              "PRIVATE ULONG DemoGTags[] = {\n\n"
              "   GA_Disabled, 1, TAG_DONE,\n\n"
              "   TAG_DONE,\n"
              "   TAG_DONE,\n"
              "   TAG_DONE,\n"
              "   TAG_DONE,\n"
              "\n};\n");

    // Only the two gadgets with a usable action name get stubs; the remark shows the shortened
    // name, Ok for Ok-Button.
    EXPECT_EQ(emitted(outputGadgetFuncDefs),
              "PRIVATE int OkClicked( void )\n"
              "{\n   // Action for Ok:\n\n   return( TRUE );\n}\n\n"
              "PRIVATE int checkClicked( void )\n"
              "{\n   // Action for check:\n\n   return( TRUE );\n}\n\n");
}

TEST_F(DeclarationsTest, GadgetTypesBreakAfterEveryThirdEntry)
{
    // With a count that divides by three, the line break after the third entry meets the one
    // before the closing brace and leaves a blank line.
    setGadgets(std::vector<Gad>(3, Gad{0, 0, 0, 0, 13, 0, 0, "T", "t", nullptr}));
    EXPECT_EQ(emitted(outputGadgetTypesArray),
              "PRIVATE UWORD DemoGTypes[ Demo_CNT ] = {\n\n"
              "        TEXT_KIND,        TEXT_KIND,        TEXT_KIND,\n\n};\n\n");
}

TEST_F(DeclarationsTest, IntuiTextArrays)
{
    // One text takes the form without a _TNUM macro, and the -3 shows that offsets keep their
    // sign.
    setTexts({{1, 0, 1, 5, -3, nullptr, const_cast<char *>("Name:"), nullptr}});
    EXPECT_EQ(emitted(outputITextArray),
              "PRIVATE struct IntuiText DemoIT = {\n\n"
              "   1, 0, JAM2,   5,  -3, NULL, \"Name:\", NULL\n};\n");
    // Needed before the next setTexts, which would otherwise lose the first table without freeing
    // it.
    TearDown();

    // A record counted but never filled prints the empty text.
    setTexts({{2, 1, 3, 100, 200, nullptr, const_cast<char *>("Tab\there \"q\""), nullptr},
              {0, 0, 0, 0, 0, nullptr, nullptr, nullptr}});
    // The tab becomes \011. C reads at most three octal digits, so the letter after it cannot join
    // the escape.
    EXPECT_EQ(emitted(outputITextArray),
              "#define Demo_TNUM 2\n\n"
              "PRIVATE struct IntuiText DemoIT[ Demo_TNUM ] = {\n\n"
              "   2, 1, JAM2 | COMPLEMENT, 100, 200, NULL, \"Tab\\011here \\\"q\\\"\", NULL,\n"
              "   0, 0, JAM1,   0,   0, NULL, \"\", NULL,\n"
              "\n};\n");
}

TEST_F(DeclarationsTest, MenuArrayRows)
{
    // Covers each row type with text, bar and missing labels, plus type 9, which is none of them.
    // The zero-type row in the middle must not end the output.
    setMenus({
        {1, copy("Project\tX"), nullptr, 0, "projMenu"},
        {2, copy("Open..."), "O", 0, "openItem"},
        {2, NM_BARLABEL, nullptr, 0, nullptr},
        {2, copy("Quit"), "0", 0x0001, "-x"},
        {3, copy("Say \"x\""), "\"", 0x0010, "q"},
        {3, NM_BARLABEL, nullptr, 0, nullptr},
        {2, nullptr, "Ctrl", 0, "Do-It"},
        {0, nullptr, nullptr, 0, nullptr},
        {0x40, copy("Ign"), "NULL", 0x8000, nullptr},
        {0x82, reinterpret_cast<char *>(0x1234), "\\", 0xABCD, "imItem"},
        {0x83, NM_BARLABEL, nullptr, 0, nullptr},
        {9, copy("Odd"), "K", 0, "odd"},
    });

    // Twelve model rows give a size of 13. The keys "0" and "NULL" print as 0, "Ctrl" shrinks to
    // its first letter, and the handler "q" is too short to be named in its row.
    EXPECT_EQ(emitted(outputMenuArray),
              "PRIVATE struct NewMenu DemoNMenu[ 13 ] = {\n\n"
              "   NM_TITLE, \"Project\", NULL, 0, 0L, NULL,\n\n"
              "    NM_ITEM, \"Open...\", \"O\", 0x0000, 0L, (APTR) openItem,\n\n"
              "    NM_ITEM, (STRPTR) NM_BARLABEL, NULL, 0, 0L, NULL,\n"
              "    // ---------------------------------------------\n\n"
              "    NM_ITEM, \"Quit\", 0, 0x0001, 0L, (APTR) NULL,\n\n"
              "     NM_SUB, \"Say \\\"x\\\"\", \"\\\"\", 0x0010, 0L, (APTR) NULL,\n\n"
              "     NM_SUB, (STRPTR) NM_BARLABEL, NULL, 0, 0L, NULL,\n"
              "     // ---------------------------------------------\n\n"
              "    NM_ITEM, \"GARBAGE\", \"C\", 0x0000, 0L, (APTR) Do,\n\n"
              "    NM_IGNORE, \"Ign\", 0, 0x8000, 0L, (APTR) NULL,\n\n"
              "    IM_ITEM, 0x00001234, \"\\\\\", 0xABCD, 0L, (APTR) imItem,\n\n"
              "     IM_SUB, (STRPTR) NM_BARLABEL, NULL, 0, 0L, NULL,\n"
              "     // ---------------------------------------------\n\n"
              "    NM_ITEM, (STRPTR) NM_BARLABEL, NULL, 0, 0L, NULL,\n"
              "    // ---------------------------------------------\n\n"
              "   NM_END, NULL, NULL, 0, 0L, NULL\n\n"
              "};\n");

    // Numbers in the remarks are model indexes from 0. Row 8 has no action either, but its type
    // 0x40 is filtered out before the remark. Row 3 is silent because "-x" leaves no name.
    EXPECT_EQ(emitted(outputMenuFuncDecls),
              "PRIVATE int openItem( void );\n"
              "// Menu item 2 has NO User-Defined Action (BAR_LABEL?\?)! ------------ \n"
              "PRIVATE int q( void );\n"
              "// Menu item 5 has NO User-Defined Action (BAR_LABEL?\?)! ------------ \n"
              "PRIVATE int Do( void );\n"
              "PRIVATE int imItem( void );\n"
              "// Menu item 10 has NO User-Defined Action (BAR_LABEL?\?)! ------------ \n");

    // Six stubs against four prototypes: projMenu belongs to a title and odd to type 9, and this
    // emitter does not filter by type.
    EXPECT_EQ(emitted(outputMenuFuncDefs),
              "PRIVATE int projMenu( void )\n{\n   // Action for projMenu:\n\n   return( TRUE );\n}\n\n"
              "PRIVATE int openItem( void )\n{\n   // Action for openItem:\n\n   return( TRUE );\n}\n\n"
              "PRIVATE int q( void )\n{\n   // Action for q:\n\n   return( TRUE );\n}\n\n"
              "PRIVATE int Do( void )\n{\n   // Action for Do:\n\n   return( TRUE );\n}\n\n"
              "PRIVATE int imItem( void )\n{\n   // Action for imItem:\n\n   return( TRUE );\n}\n\n"
              "PRIVATE int odd( void )\n{\n   // Action for odd:\n\n   return( TRUE );\n}\n\n");
}

TEST_F(DeclarationsTest, TextFunctions)
{
    const char *modes[] = {"JAM1", "JAM2", "COMPLEMENT", "JAM2 | COMPLEMENT", "INVERSVID",
                           "JAM2 | INVERSVID", "JAM1"};
    // Runs one past the named modes, so that 6 has to take the JAM1 fallback.
    for (uint32_t m = 0; m < 7; m++)
        EXPECT_STREQ(drawModeToStr(m), modes[m]) << m;
    EXPECT_STREQ(drawModeToStr(0xFFFFFFFF), "JAM1");

    const struct { const char *key; const char *text; } keys[] = {
        {nullptr, "0"}, {"NULL", "0"}, {"0", "0"}, {"", "0"}, {"null", "\"n\""},
        {"O", "\"O\""}, {"Ctrl", "\"C\""}, {"00", "\"0\""}, {"0\r", "\"0\""},
        {"\"", "\"\\\"\""}, {"\\", "\"\\\\\""}, {"\x01", "\"\\001\""}, {"'", "\"'\""},
    };
    // The comparison is finished before the next call overwrites the decoder's buffer, so the
    // pointer can be used directly.
    for (const auto &k : keys)
        EXPECT_STREQ(decodeCommKey(k.key), k.text) << (k.key ? k.key : "(none)");

    // Covers no flags, 0x20 alone, 0x20 with another bit, and other bits without it, which are the
    // four paths through decodeGadgetFlags.
    const struct { uint32_t flags; const char *text; } flags[] = {
        {0, "0"}, {0x20, "NG_HIGHLABEL"}, {0x22, "NG_HIGHLABEL | PLACETEXT_RIGHT"},
        {0x02, "PLACETEXT_RIGHT"}, {0x10, "PLACETEXT_IN"},
    };
    for (const auto &f : flags)
        EXPECT_STREQ(decodeGadgetFlags(f.flags), f.text) << f.flags;
}

TEST_F(DeclarationsTest, LocaleStringsGoToTheOutput)
{
    // Searching backwards from position 0 can match only at the very start, so 0 means the output
    // begins with this line; what follows it is not checked.
    EXPECT_EQ(emitted(outputLocaleStrs).rfind(
                  "   ScrTitle = CMsg( MSG_Demo_STITLE, MSG_Demo_STITLE_STR ); // WA_ScreenTitle\n", 0),
              0u);
}

} // namespace
