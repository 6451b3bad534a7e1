/*
 * Checks the symbol tables through their public functions. The small lookups are driven from lists
 * of cases, each holding a function pointer, an input and the expected text, first for values that
 * have rows and then for values that must fall to the default. The gadget tag table is walked
 * through gadgetTagRows and tested for unique names, value ranges, shared values and round trips,
 * then compared row by row with a second list written out here. The tests share no state, so they
 * can run in any order.
 */
#include "GadgetTags.h"

#include <cstring>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

using SymbolLookup = const char *(*)(int32_t);
using TagLookup    = const char *(*)(uint32_t);

// One expected answer of a lookup that takes a signed number. Keeping the function in the row lets
// one loop cover several lookups.
struct SymbolCase {
    SymbolLookup lookup;
    int32_t      value;
    const char  *name;
};

// The same for the lookups that take a tag. They need their own type because a function taking
// uint32_t cannot be stored in a SymbolLookup pointer.
struct TagCase {
    TagLookup   lookup;
    uint32_t    value;
    const char *name;
};

} // namespace

// Every listed row of the small lookups, then the defaults and the values that must not match.
TEST(GadgetTags, SymbolRows)
{
    const SymbolCase rows[] = {
        {getGadgetType, 0, "GENERIC_KIND"},
        {getGadgetType, 1, "BUTTON_KIND"},
        {getGadgetType, 2, "CHECKBOX_KIND"},
        {getGadgetType, 3, "INTEGER_KIND"},
        {getGadgetType, 4, "LISTVIEW_KIND"},
        {getGadgetType, 5, "MX_KIND"},
        {getGadgetType, 6, "NUMBER_KIND"},
        {getGadgetType, 7, "CYCLE_KIND"},
        {getGadgetType, 8, "PALETTE_KIND"},
        {getGadgetType, 9, "SCROLLER_KIND"},
        {getGadgetType, 11, "SLIDER_KIND"},
        {getGadgetType, 12, "STRING_KIND"},
        {getGadgetType, 13, "TEXT_KIND"},
        {getGadgetIDCMP, 2, "CHECKBOXIDCMP"},
        {getGadgetIDCMP, 3, "INTEGERIDCMP"},
        {getGadgetIDCMP, 4, "LISTVIEWIDCMP"},
        {getGadgetIDCMP, 5, "MXIDCMP"},
        {getGadgetIDCMP, 6, "NUMBERIDCMP"},
        {getGadgetIDCMP, 7, "CYCLEIDCMP"},
        {getGadgetIDCMP, 8, "PALETTEIDCMP"},
        {getGadgetIDCMP, 9, "ARROWIDCMP | SCROLLERIDCMP"},
        {getGadgetIDCMP, 11, "SLIDERIDCMP"},
        {getGadgetIDCMP, 12, "STRINGIDCMP"},
        {getGadgetIDCMP, 13, "TEXTIDCMP"},
        {getGadgetTextLoc, 1, "PLACETEXT_LEFT"},
        {getGadgetTextLoc, 2, "PLACETEXT_RIGHT"},
        {getGadgetTextLoc, 4, "PLACETEXT_ABOVE"},
        {getGadgetTextLoc, 8, "PLACETEXT_BELOW"},
        {getGadgetTextLoc, 16, "PLACETEXT_IN"},
        {getGadgetTextLoc, 32, "NG_HIGHLABEL"},
        {getMenuType, -1, "NM_BARLABEL"},
        {getMenuType, 0, "NM_END"},
        {getMenuType, 1, "NM_TITLE"},
        {getMenuType, 2, "NM_ITEM"},
        {getMenuType, 3, "NM_SUB"},
        {getMenuType, 130, "IM_ITEM"},
        {getMenuType, 131, "IM_SUB"},
        {getMenuType, 64, "NM_IGNORE"},
        {getMenuFlag, 1, "NM_MENUDISABLED"},
        {getMenuFlag, 4, "NM_COMMANDSTRING"},
        {getMenuFlag, 16, "NM_ITEMDISABLED"},
        {getBevelBoxFrameType, 1, "BBFT_BUTTON"},
        {getBevelBoxFrameType, 2, "BBFT_RIDGE"},
        {getBevelBoxFrameType, 3, "BBFT_ICONDROPBOX"},
        {getTextJustifyType, 0, "GTJ_LEFT"},
        {getTextJustifyType, 1, "GTJ_RIGHT"},
        {getTextJustifyType, 2, "GTJ_CENTER"},
        {getGadgetOrientation, 0, "LORIENT_NONE"},
        {getGadgetOrientation, 1, "LORIENT_HORIZ"},
        {getGadgetOrientation, 2, "LORIENT_VERT"},
    };
    // EXPECT_STREQ compares the characters and not the pointers, and it does not stop the loop, so
    // one run reports each wrong row by its name and value.
    for (const SymbolCase &c : rows)
        EXPECT_STREQ(c.lookup(c.value), c.name) << c.name << " " << c.value;

    const TagCase tagRows[] = {
        {getMenuTag, 0x80080031, "GTMN_TextAttr"},
        {getMenuTag, 0x80080032, "GTMN_FrontPen"},
        {getMenuTag, 0x8008003C, "GTMN_Menu"},
        {getMenuTag, 0x8008003E, "GTMN_FullMenu"},
        {getMenuTag, 0x8008003F, "GTMN_SecondaryError"},
        {getMenuTag, 0x80080041, "GTMN_Checkmark"},
        {getMenuTag, 0x80080042, "GTMN_AmigaKey"},
        {getMenuTag, 0x80080043, "GTMN_NewLookMenus"},
        {getBevelBoxTag, 0x80080033, "GTBB_Recessed"},
        {getBevelBoxTag, 0x8008004D, "GTBB_FrameType"},
    };
    for (const TagCase &c : tagRows)
        EXPECT_STREQ(c.lookup(c.value), c.name) << c.name;
}

TEST(GadgetTags, SymbolDefaults)
{
    // The inputs sit where a wrong match is most likely: the gap at kind 10, the first number past
    // the end such as 14, negative numbers, and sums of bits. For example 3 is PLACETEXT_LEFT plus
    // PLACETEXT_RIGHT and 5 is two menu flags; neither equals a row, so each must give the
    // default.
    const SymbolCase cases[] = {
        {getGadgetType, 10, "BUTTON_KIND"},
        {getGadgetType, 14, "BUTTON_KIND"},
        {getGadgetType, -1, "BUTTON_KIND"},
        {getGadgetIDCMP, 0, "BUTTONIDCMP"},
        {getGadgetIDCMP, 1, "BUTTONIDCMP"},
        {getGadgetIDCMP, 10, "BUTTONIDCMP"},
        {getGadgetIDCMP, -5, "BUTTONIDCMP"},
        {getGadgetTextLoc, 0, "PLACETEXT_LEFT"},
        {getGadgetTextLoc, 3, "PLACETEXT_LEFT"},
        {getGadgetTextLoc, 0x22, "PLACETEXT_LEFT"},     // never split: placement and high label
        {getMenuType, 4, "NM_IGNORE"},
        {getMenuType, 255, "NM_IGNORE"},                // the bar is -1, not its low byte
        {getMenuFlag, 0, "NM_UNKNOWN_FLAG_ERROR"},
        {getMenuFlag, 5, "NM_UNKNOWN_FLAG_ERROR"},
        {getBevelBoxFrameType, 0, "BBFT_BUTTON"},
        {getBevelBoxFrameType, 4, "BBFT_BUTTON"},
        {getTextJustifyType, 3, "GTJ_LEFT"},
        {getTextJustifyType, -1, "GTJ_LEFT"},
        {getGadgetOrientation, 3, "LORIENT_NONE"},
    };
    for (const SymbolCase &c : cases)
        EXPECT_STREQ(c.lookup(c.value), c.name) << c.value;

    // 0x80080033 lies between menu tags but is GTBB_Recessed, a row of the bevel box table, so the
    // menu lookup must not know it.
    EXPECT_STREQ(getMenuTag(0x80080033), "GTMN_UNKNOWN_TAG_ERROR");
    EXPECT_STREQ(getMenuTag(0), "GTMN_UNKNOWN_TAG_ERROR");
    EXPECT_STREQ(getMenuTag(0x00000031), "GTMN_UNKNOWN_TAG_ERROR");  // offset without the base
    // The same the other way round: 0x80080031 is a menu tag, and 0x8008004C is the value just
    // below GTBB_FrameType.
    EXPECT_STREQ(getBevelBoxTag(0x80080031), "GTBB_TAG_ERROR");
    EXPECT_STREQ(getBevelBoxTag(0x8008004C), "GTBB_TAG_ERROR");
}

// The gadget tag table: its shape, its families and both directions over every row.
TEST(GadgetTags, TagTableShape)
{
    int count = 0;
    const GadgetTagRow *rows = gadgetTagRows(&count);
    // The count includes both rows of each shared value. An assertion is used because the rest of
    // the test depends on the table's shape; a failure here ends the test. Adding a row to the
    // table means changing this number, the distinct count below and the vocabulary list.
    ASSERT_EQ(count, 142);

    // The bounds are offsets from the base, in decimal: highest 46 for GA_ allows values up to
    // 0x8003002E. They limit the range only and do not show gaps inside it; the exact values are
    // pinned by TagVocabulary.
    struct Family { const char *prefix; uint32_t base; uint32_t lowest, highest; };
    const Family families[] = {
        {"GA_", 0x80030000, 1, 46},       {"PGA_", 0x80031000, 1, 10},
        {"STRINGA_", 0x80032000, 1, 19},  {"LAYOUTA_", 0x80038000, 1, 5},
        {"GT", 0x80080000, 4, 85},
    };
    std::set<std::string> names;
    std::map<uint32_t, std::set<std::string>> byValue;
    for (int i = 0; i < count; i++) {
        const GadgetTagRow &row = rows[i];
        ASSERT_NE(row.name, nullptr);
        // insert reports false in its second member when the name is already in the set, so a
        // repeated name fails at its second row.
        EXPECT_TRUE(names.insert(row.name).second) << "duplicate name " << row.name;
        byValue[row.value].insert(row.name);
        const Family *family = nullptr;
        // The prefix is compared from the start of the name, so PGA_Top does not match "GA_" even
        // though it contains it. No prefix here begins another one, so at most one family matches
        // and the loop needs no break.
        for (const Family &f : families)
            if (std::strncmp(row.name, f.prefix, std::strlen(f.prefix)) == 0)
                family = &f;
        // Must end the test on a name without a family, because the next two checks read through
        // the pointer.
        ASSERT_NE(family, nullptr) << row.name;
        EXPECT_GE(row.value, family->base + family->lowest) << row.name;
        EXPECT_LE(row.value, family->base + family->highest) << row.name;
    }
    // 142 rows less the four second names leaves 138 distinct values. This has to come before the
    // indexing of byValue further down, which would add an entry for a value that is missing.
    EXPECT_EQ(byValue.size(), 138u);

    // The only values with two names, and the name each one looks up to.
    const std::map<uint32_t, std::set<std::string>> shared = {
        {0x80080037, {"GTST_EditHook", "GTIN_EditHook"}},
        {0x80080048, {"GTTX_FrontPen", "GTNM_FrontPen"}},
        {0x80080049, {"GTTX_BackPen", "GTNM_BackPen"}},
        {0x8008004A, {"GTTX_Justification", "GTNM_Justification"}},
    };
    // Finds sharing that is not listed: a value that gathered more than one name must be a key of
    // shared.
    for (const auto &entry : byValue) {
        if (entry.second.size() > 1) {
            EXPECT_EQ(shared.count(entry.first), 1u) << std::hex << entry.first;
        }
    }
    // The opposite direction: each listed value must carry exactly its two names. If one were
    // missing from the table, the index would create an empty set and the comparison would fail.
    for (const auto &entry : shared)
        EXPECT_EQ(byValue[entry.first], entry.second);
    EXPECT_STREQ(getGadgetTag(0x80080037), "GTST_EditHook");
    EXPECT_STREQ(getGadgetTag(0x80080048), "GTTX_FrontPen");
    EXPECT_STREQ(getGadgetTag(0x80080049), "GTTX_BackPen");
    EXPECT_STREQ(getGadgetTag(0x8008004A), "GTTX_Justification");

    for (int i = 0; i < count; i++) {
        const GadgetTagRow &row = rows[i];
        EXPECT_EQ(gadgetStrToInt(row.name), row.value) << row.name;
        const char *back = getGadgetTag(row.value);
        // Name to value holds for each row, but value to name may bring back the other name of a
        // pair. That name must still lead to the same value: GTIN_EditHook gives 0x80080037, which
        // gives GTST_EditHook, which gives 0x80080037 again.
        EXPECT_EQ(gadgetStrToInt(back), row.value) << row.name;
        // A value looks up to its first row's name, so a second name comes back as the first.
        for (int j = 0; j < count; j++) {
            // Stops at the first row with the value, whether or not the names agree, since that is
            // the row the lookup has to choose.
            if (rows[j].value == row.value) {
                EXPECT_STREQ(back, rows[j].name) << row.name;
                break;
            }
        }
    }
}

// The whole vocabulary, family by family, so that a misspelt name or a wrong offset shows.
TEST(GadgetTags, TagVocabulary)
{
    // The offsets below are decimal while the table is written in hexadecimal, so GA + 42 stands
    // against 0x8003002A and GT + 85 against 0x80080055.
    const uint32_t GA = 0x80030000, PGA = 0x80031000, STRINGA = 0x80032000,
                   LAYOUTA = 0x80038000, GT = 0x80080000;
    const struct { uint32_t value; const char *name; } vocabulary[] = {
        {GA + 1, "GA_Left"}, {GA + 2, "GA_RelRight"}, {GA + 3, "GA_Top"}, {GA + 4, "GA_RelBottom"},
        {GA + 5, "GA_Width"}, {GA + 6, "GA_RelWidth"}, {GA + 7, "GA_Height"},
        {GA + 8, "GA_RelHeight"}, {GA + 9, "GA_Text"}, {GA + 10, "GA_Image"},
        {GA + 11, "GA_Border"}, {GA + 12, "GA_SelectRender"}, {GA + 13, "GA_Highlight"},
        {GA + 14, "GA_Disabled"}, {GA + 15, "GA_GZZGadget"}, {GA + 16, "GA_ID"},
        {GA + 17, "GA_UserData"}, {GA + 18, "GA_SpecialInfo"}, {GA + 19, "GA_Selected"},
        {GA + 20, "GA_EndGadget"}, {GA + 21, "GA_Immediate"}, {GA + 22, "GA_RelVerify"},
        {GA + 23, "GA_FollowMouse"}, {GA + 24, "GA_RightBorder"}, {GA + 25, "GA_LeftBorder"},
        {GA + 26, "GA_TopBorder"}, {GA + 27, "GA_BottomBorder"}, {GA + 28, "GA_ToggleSelect"},
        {GA + 29, "GA_SysGadget"}, {GA + 30, "GA_SysGType"}, {GA + 31, "GA_Previous"},
        {GA + 32, "GA_Next"}, {GA + 33, "GA_DrawInfo"}, {GA + 34, "GA_IntuiText"},
        {GA + 35, "GA_LabelImage"}, {GA + 36, "GA_TabCycle"}, {GA + 37, "GA_GadgetHelp"},
        {GA + 38, "GA_Bounds"}, {GA + 39, "GA_RelSpecial"}, {GA + 40, "GA_TextAttr"},
        {GA + 41, "GA_ReadOnly"}, {GA + 42, "GA_Underscore"}, {GA + 43, "GA_ActivateKey"},
        {GA + 44, "GA_BackFill"}, {GA + 45, "GA_GadgetHelpText"}, {GA + 46, "GA_UserInput"},
        {PGA + 1, "PGA_Freedom"}, {PGA + 2, "PGA_Borderless"}, {PGA + 3, "PGA_HorizPot"},
        {PGA + 4, "PGA_HorizBody"}, {PGA + 5, "PGA_VertPot"}, {PGA + 6, "PGA_VertBody"},
        {PGA + 7, "PGA_Total"}, {PGA + 8, "PGA_Visible"}, {PGA + 9, "PGA_Top"},
        {PGA + 10, "PGA_NewLook"},
        {STRINGA + 1, "STRINGA_MaxChars"}, {STRINGA + 2, "STRINGA_Buffer"},
        {STRINGA + 3, "STRINGA_UndoBuffer"}, {STRINGA + 4, "STRINGA_WorkBuffer"},
        {STRINGA + 5, "STRINGA_BufferPos"}, {STRINGA + 6, "STRINGA_DispPos"},
        {STRINGA + 7, "STRINGA_AltKeyMap"}, {STRINGA + 8, "STRINGA_Font"},
        {STRINGA + 9, "STRINGA_Pens"}, {STRINGA + 10, "STRINGA_ActivePens"},
        {STRINGA + 11, "STRINGA_EditHook"}, {STRINGA + 12, "STRINGA_EditModes"},
        {STRINGA + 13, "STRINGA_ReplaceMode"}, {STRINGA + 14, "STRINGA_FixedFieldMode"},
        {STRINGA + 15, "STRINGA_NoFilterMode"}, {STRINGA + 16, "STRINGA_Justification"},
        {STRINGA + 17, "STRINGA_LongVal"}, {STRINGA + 18, "STRINGA_TextVal"},
        {STRINGA + 19, "STRINGA_ExitHelp"},
        {LAYOUTA + 1, "LAYOUTA_LayoutObj"}, {LAYOUTA + 2, "LAYOUTA_Spacing"},
        {LAYOUTA + 3, "LAYOUTA_Orientation"}, {LAYOUTA + 4, "LAYOUTA_ChildMaxWidth"},
        {LAYOUTA + 5, "LAYOUTA_ChildMaxHeight"},
        {GT + 4, "GTCB_Checked"}, {GT + 5, "GTLV_Top"}, {GT + 6, "GTLV_Labels"},
        {GT + 7, "GTLV_ReadOnly"}, {GT + 8, "GTLV_ScrollWidth"}, {GT + 9, "GTMX_Labels"},
        {GT + 10, "GTMX_Active"}, {GT + 11, "GTTX_Text"}, {GT + 12, "GTTX_CopyText"},
        {GT + 13, "GTNM_Number"}, {GT + 14, "GTCY_Labels"}, {GT + 15, "GTCY_Active"},
        {GT + 16, "GTPA_Depth"}, {GT + 17, "GTPA_Color"}, {GT + 18, "GTPA_ColorOffset"},
        {GT + 19, "GTPA_IndicatorWidth"}, {GT + 20, "GTPA_IndicatorHeight"}, {GT + 21, "GTSC_Top"},
        {GT + 22, "GTSC_Total"}, {GT + 23, "GTSC_Visible"}, {GT + 24, "GTSC_Overlap"},
        {GT + 38, "GTSL_Min"}, {GT + 39, "GTSL_Max"}, {GT + 40, "GTSL_Level"},
        {GT + 41, "GTSL_MaxLevelLen"}, {GT + 42, "GTSL_LevelFormat"}, {GT + 43, "GTSL_LevelPlace"},
        {GT + 44, "GTSL_DispFunc"}, {GT + 45, "GTST_String"}, {GT + 46, "GTST_MaxChars"},
        {GT + 47, "GTIN_Number"}, {GT + 48, "GTIN_MaxChars"}, {GT + 52, "GT_VisualInfo"},
        {GT + 53, "GTLV_ShowSelected"}, {GT + 54, "GTLV_Selected"}, {GT + 55, "GTST_EditHook"},
        {GT + 55, "GTIN_EditHook"}, {GT + 57, "GTTX_Border"}, {GT + 58, "GTNM_Border"},
        {GT + 59, "GTSC_Arrows"}, {GT + 61, "GTMX_Spacing"}, {GT + 64, "GT_Underscore"},
        {GT + 68, "GTCB_Scaled"}, {GT + 69, "GTMX_Scaled"}, {GT + 70, "GTPA_NumColors"},
        {GT + 71, "GTMX_TitlePlace"}, {GT + 72, "GTTX_FrontPen"}, {GT + 72, "GTNM_FrontPen"},
        {GT + 73, "GTTX_BackPen"}, {GT + 73, "GTNM_BackPen"}, {GT + 74, "GTTX_Justification"},
        {GT + 74, "GTNM_Justification"}, {GT + 75, "GTNM_Format"}, {GT + 76, "GTNM_MaxNumberLen"},
        {GT + 78, "GTLV_MakeVisible"}, {GT + 79, "GTLV_ItemHeight"}, {GT + 80, "GTSL_MaxPixelLen"},
        {GT + 81, "GTSL_Justification"}, {GT + 82, "GTPA_ColorTable"}, {GT + 83, "GTLV_CallBack"},
        {GT + 84, "GTLV_MaxPen"}, {GT + 85, "GTTX_Clipped"},
    };
    int count = 0;
    const GadgetTagRow *rows = gadgetTagRows(&count);
    // Equal lengths are required before the loop, which uses one index for both lists and would
    // otherwise read past the end of the shorter one.
    ASSERT_EQ(count, static_cast<int>(sizeof vocabulary / sizeof vocabulary[0]));
    // Compares position by position, so order counts as well as content. A new row has to go into
    // the same place in both lists, and the two names of a shared value must keep their order.
    for (int i = 0; i < count; i++) {
        EXPECT_EQ(rows[i].value, vocabulary[i].value) << i;
        EXPECT_STREQ(rows[i].name, vocabulary[i].name) << i;
    }
}

TEST(GadgetTags, TagSpotChecks)
{
    // The first nine rows repeat as plain numbers the values of the constants in namespace
    // gadtools, so a changed constant shows up here. The others are mostly the ends of families,
    // such as GA_Left and GA_UserInput, the first and last of the GA_ rows. None is the second
    // name of a shared value, so both directions can be checked exactly.
    const struct { const char *name; uint32_t value; } rows[] = {
        {"GTLV_Labels", 0x80080006},      {"GTMX_Labels", 0x80080009},
        {"GTTX_Text", 0x8008000B},        {"GTCY_Labels", 0x8008000E},
        {"GTSL_LevelFormat", 0x8008002A}, {"GTST_String", 0x8008002D},
        {"GT_Underscore", 0x80080040},    {"GA_Underscore", 0x8003002A},
        {"STRINGA_Justification", 0x80032010},
        {"GA_Left", 0x80030001},          {"PGA_NewLook", 0x8003100A},
        {"LAYOUTA_ChildMaxHeight", 0x80038005},
        {"GTTX_Clipped", 0x80080055},     {"STRINGA_ExitHelp", 0x80032013},
        {"GA_UserInput", 0x8003002E},     {"GTCB_Checked", 0x80080004},
    };
    for (const auto &r : rows) {
        EXPECT_STREQ(getGadgetTag(r.value), r.name);
        EXPECT_EQ(gadgetStrToInt(r.name), r.value) << r.name;
    }
    // Each name of a pair has to be found by itself, including the one its value does not look up
    // to.
    EXPECT_EQ(gadgetStrToInt("GTNM_FrontPen"), 0x80080048u);
    EXPECT_EQ(gadgetStrToInt("GTTX_FrontPen"), 0x80080048u);
    EXPECT_EQ(gadgetStrToInt("GTIN_EditHook"), 0x80080037u);

    // Near misses: the gap at 0x80080038, bare family bases, and the value just past the end of a
    // family, such as 0x8003002F after 0x8003002E. 0x00080006 is GTLV_Labels without the top bit,
    // and 0xFFFFFFFF is what gadgetStrToInt returns for an unknown name.
    const uint32_t unknownValues[] = {0x80080038, 0x80080000, 0x8003002F, 0x80031000,
                                      0x80032014, 0x80038006, 0, 0xFFFFFFFF, 0x00080006};
    for (uint32_t v : unknownValues)
        EXPECT_STREQ(getGadgetTag(v), "GT_UNKNOWN_TAG_ERROR") << std::hex << v;

    // A name must match exactly, in case, length and blanks. A null pointer is accepted and counts
    // as unknown, and the error name does not turn back into a value.
    const char *unknownNames[] = {"gtlv_labels", "GTLV_Label", "GTLV_Labels ", " GTLV_Labels",
                                  "", nullptr, "GT_UNKNOWN_TAG_ERROR"};
    for (const char *n : unknownNames)
        EXPECT_EQ(gadgetStrToInt(n), 0xFFFFFFFFu) << (n ? n : "(null)");
}
