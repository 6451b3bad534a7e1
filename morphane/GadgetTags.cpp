// Symbol lookups for gadgets, menus and layout. Each table is read-only (value, name) pairs
// searched whole-value; a value no row holds gives the lookup's default name.
#include "GadgetTags.h"

#include <cstddef>

#include "StringFuncs.h"
#include "SymbolTable.h"

namespace {

// The value is signed so that a row can hold -1, as the first row of menuTypes does. The tag
// tables use GadgetTagRow instead: a tag such as 0x80080031 has its top bit set and does not fit
// an int32_t, so it would not compile inside these braces.
struct SymbolRow {
    int32_t     value;
    const char *name;
};

using TagRow = GadgetTagRow;

// The kinds run from 0 to 13 with no row for 10, so 10 is treated like a number outside the range.
// gadgetIDCMPs is keyed by the same numbers, so a new kind concerns both tables.
constexpr SymbolRow gadgetTypes[] = {
    { 0,  "GENERIC_KIND" },
    { 1,  "BUTTON_KIND" },
    { 2,  "CHECKBOX_KIND" },
    { 3,  "INTEGER_KIND" },
    { 4,  "LISTVIEW_KIND" },
    { 5,  "MX_KIND" },
    { 6,  "NUMBER_KIND" },
    { 7,  "CYCLE_KIND" },
    { 8,  "PALETTE_KIND" },
    { 9,  "SCROLLER_KIND" },
    { 11, "SLIDER_KIND" },
    { 12, "STRING_KIND" },
    { 13, "TEXT_KIND" },
};

// Kinds 0, 1 and 10 have no row here and get the default of getGadgetIDCMP; for a button, kind 1,
// that default is the only source of its name. The text for kind 9 is two names joined by "|", so
// a caller receives an expression there and not a single identifier.
constexpr SymbolRow gadgetIDCMPs[] = {
    { 2,  "CHECKBOXIDCMP" },
    { 3,  "INTEGERIDCMP" },
    { 4,  "LISTVIEWIDCMP" },
    { 5,  "MXIDCMP" },
    { 6,  "NUMBERIDCMP" },
    { 7,  "CYCLEIDCMP" },
    { 8,  "PALETTEIDCMP" },
    { 9,  "ARROWIDCMP | SCROLLERIDCMP" },
    { 11, "SLIDERIDCMP" },
    { 12, "STRINGIDCMP" },
    { 13, "TEXTIDCMP" },
};

// Each value is a single bit, yet a combination is not taken apart. For example 0x22, which is
// 0x20 plus 0x02, equals no row and gives PLACETEXT_LEFT, so a caller has to pass one bit per call
// to get the name of each.
constexpr SymbolRow textPlacements[] = {
    { 0x01, "PLACETEXT_LEFT" },
    { 0x02, "PLACETEXT_RIGHT" },
    { 0x04, "PLACETEXT_ABOVE" },
    { 0x08, "PLACETEXT_BELOW" },
    { 0x10, "PLACETEXT_IN" },
    { 0x20, "NG_HIGHLABEL" },
};

// -1 stands for the separator bar, whose label value is all one bits.
constexpr SymbolRow menuTypes[] = {
    { -1,   "NM_BARLABEL" },
    { 0,    "NM_END" },
    { 1,    "NM_TITLE" },
    { 2,    "NM_ITEM" },
    { 3,    "NM_SUB" },
    { 0x82, "IM_ITEM" },
    { 0x83, "IM_SUB" },
    { 0x40, "NM_IGNORE" },
};

constexpr SymbolRow menuFlags[] = {
    { 0x0001, "NM_MENUDISABLED" },
    { 0x0004, "NM_COMMANDSTRING" },
    { 0x0010, "NM_ITEMDISABLED" },
};

// These tags share the base 0x80080000 with bevelBoxTags and the GadTools rows of gadgetTags, but
// the three tables have no value in common. The lookup has to fit the tag: 0x8008003C is GTMN_Menu
// here, while getGadgetTag answers it with its error name.
constexpr TagRow menuTags[] = {
    { 0x80080031, "GTMN_TextAttr" },
    { 0x80080032, "GTMN_FrontPen" },
    { 0x8008003C, "GTMN_Menu" },
    { 0x8008003E, "GTMN_FullMenu" },
    { 0x8008003F, "GTMN_SecondaryError" },
    { 0x80080041, "GTMN_Checkmark" },
    { 0x80080042, "GTMN_AmigaKey" },
    { 0x80080043, "GTMN_NewLookMenus" },
};

constexpr TagRow bevelBoxTags[] = {
    { 0x80080033, "GTBB_Recessed" },
    { 0x8008004D, "GTBB_FrameType" },
};

// The numbering starts at 1, so a frame type of 0 is not a row and is named by the default in
// getBevelBoxFrameType.
constexpr SymbolRow bevelBoxFrameTypes[] = {
    { 1, "BBFT_BUTTON" },
    { 2, "BBFT_RIDGE" },
    { 3, "BBFT_ICONDROPBOX" },
};

constexpr SymbolRow textJustifyTypes[] = {
    { 0, "GTJ_LEFT" },
    { 1, "GTJ_RIGHT" },
    { 2, "GTJ_CENTER" },
};

constexpr SymbolRow gadgetOrientations[] = {
    { 0, "LORIENT_NONE" },
    { 1, "LORIENT_HORIZ" },
    { 2, "LORIENT_VERT" },
};

// Gadget tags by family: GA_ 0x80030000, PGA_ 0x80031000, STRINGA_ 0x80032000,
// LAYOUTA_ 0x80038000, GadTools 0x80080000. Four GadTools values carry two names; the first
// of each pair is the one a value looks up to.
constexpr TagRow gadgetTags[] = {
    { 0x80030001, "GA_Left" },
    { 0x80030002, "GA_RelRight" },
    { 0x80030003, "GA_Top" },
    { 0x80030004, "GA_RelBottom" },
    { 0x80030005, "GA_Width" },
    { 0x80030006, "GA_RelWidth" },
    { 0x80030007, "GA_Height" },
    { 0x80030008, "GA_RelHeight" },
    { 0x80030009, "GA_Text" },
    { 0x8003000A, "GA_Image" },
    { 0x8003000B, "GA_Border" },
    { 0x8003000C, "GA_SelectRender" },
    { 0x8003000D, "GA_Highlight" },
    { 0x8003000E, "GA_Disabled" },
    { 0x8003000F, "GA_GZZGadget" },
    { 0x80030010, "GA_ID" },
    { 0x80030011, "GA_UserData" },
    { 0x80030012, "GA_SpecialInfo" },
    { 0x80030013, "GA_Selected" },
    { 0x80030014, "GA_EndGadget" },
    { 0x80030015, "GA_Immediate" },
    { 0x80030016, "GA_RelVerify" },
    { 0x80030017, "GA_FollowMouse" },
    { 0x80030018, "GA_RightBorder" },
    { 0x80030019, "GA_LeftBorder" },
    { 0x8003001A, "GA_TopBorder" },
    { 0x8003001B, "GA_BottomBorder" },
    { 0x8003001C, "GA_ToggleSelect" },
    { 0x8003001D, "GA_SysGadget" },
    { 0x8003001E, "GA_SysGType" },
    { 0x8003001F, "GA_Previous" },
    { 0x80030020, "GA_Next" },
    { 0x80030021, "GA_DrawInfo" },
    { 0x80030022, "GA_IntuiText" },
    { 0x80030023, "GA_LabelImage" },
    { 0x80030024, "GA_TabCycle" },
    { 0x80030025, "GA_GadgetHelp" },
    { 0x80030026, "GA_Bounds" },
    { 0x80030027, "GA_RelSpecial" },
    { 0x80030028, "GA_TextAttr" },
    { 0x80030029, "GA_ReadOnly" },
    { gadtools::GA_Underscore, "GA_Underscore" },
    { 0x8003002B, "GA_ActivateKey" },
    { 0x8003002C, "GA_BackFill" },
    { 0x8003002D, "GA_GadgetHelpText" },
    { 0x8003002E, "GA_UserInput" },
    { 0x80031001, "PGA_Freedom" },
    { 0x80031002, "PGA_Borderless" },
    { 0x80031003, "PGA_HorizPot" },
    { 0x80031004, "PGA_HorizBody" },
    { 0x80031005, "PGA_VertPot" },
    { 0x80031006, "PGA_VertBody" },
    { 0x80031007, "PGA_Total" },
    { 0x80031008, "PGA_Visible" },
    { 0x80031009, "PGA_Top" },
    { 0x8003100A, "PGA_NewLook" },
    { 0x80032001, "STRINGA_MaxChars" },
    { 0x80032002, "STRINGA_Buffer" },
    { 0x80032003, "STRINGA_UndoBuffer" },
    { 0x80032004, "STRINGA_WorkBuffer" },
    { 0x80032005, "STRINGA_BufferPos" },
    { 0x80032006, "STRINGA_DispPos" },
    { 0x80032007, "STRINGA_AltKeyMap" },
    { 0x80032008, "STRINGA_Font" },
    { 0x80032009, "STRINGA_Pens" },
    { 0x8003200A, "STRINGA_ActivePens" },
    { 0x8003200B, "STRINGA_EditHook" },
    { 0x8003200C, "STRINGA_EditModes" },
    { 0x8003200D, "STRINGA_ReplaceMode" },
    { 0x8003200E, "STRINGA_FixedFieldMode" },
    { 0x8003200F, "STRINGA_NoFilterMode" },
    { gadtools::STRINGA_Justification, "STRINGA_Justification" },
    { 0x80032011, "STRINGA_LongVal" },
    { 0x80032012, "STRINGA_TextVal" },
    { 0x80032013, "STRINGA_ExitHelp" },
    { 0x80038001, "LAYOUTA_LayoutObj" },
    { 0x80038002, "LAYOUTA_Spacing" },
    { 0x80038003, "LAYOUTA_Orientation" },
    { 0x80038004, "LAYOUTA_ChildMaxWidth" },
    { 0x80038005, "LAYOUTA_ChildMaxHeight" },
    { 0x80080004, "GTCB_Checked" },
    { 0x80080005, "GTLV_Top" },
    { gadtools::GTLV_Labels, "GTLV_Labels" },
    { 0x80080007, "GTLV_ReadOnly" },
    { 0x80080008, "GTLV_ScrollWidth" },
    { gadtools::GTMX_Labels, "GTMX_Labels" },
    { 0x8008000A, "GTMX_Active" },
    { gadtools::GTTX_Text, "GTTX_Text" },
    { 0x8008000C, "GTTX_CopyText" },
    { 0x8008000D, "GTNM_Number" },
    { gadtools::GTCY_Labels, "GTCY_Labels" },
    { 0x8008000F, "GTCY_Active" },
    { 0x80080010, "GTPA_Depth" },
    { 0x80080011, "GTPA_Color" },
    { 0x80080012, "GTPA_ColorOffset" },
    { 0x80080013, "GTPA_IndicatorWidth" },
    { 0x80080014, "GTPA_IndicatorHeight" },
    { 0x80080015, "GTSC_Top" },
    { 0x80080016, "GTSC_Total" },
    { 0x80080017, "GTSC_Visible" },
    { 0x80080018, "GTSC_Overlap" },
    { 0x80080026, "GTSL_Min" },
    { 0x80080027, "GTSL_Max" },
    { 0x80080028, "GTSL_Level" },
    { 0x80080029, "GTSL_MaxLevelLen" },
    { gadtools::GTSL_LevelFormat, "GTSL_LevelFormat" },
    { 0x8008002B, "GTSL_LevelPlace" },
    { 0x8008002C, "GTSL_DispFunc" },
    { gadtools::GTST_String, "GTST_String" },
    { 0x8008002E, "GTST_MaxChars" },
    { 0x8008002F, "GTIN_Number" },
    { 0x80080030, "GTIN_MaxChars" },
    { 0x80080034, "GT_VisualInfo" },
    { 0x80080035, "GTLV_ShowSelected" },
    { 0x80080036, "GTLV_Selected" },
    { 0x80080037, "GTST_EditHook" },
    { 0x80080037, "GTIN_EditHook" },
    { 0x80080039, "GTTX_Border" },
    { 0x8008003A, "GTNM_Border" },
    { 0x8008003B, "GTSC_Arrows" },
    { 0x8008003D, "GTMX_Spacing" },
    { gadtools::GT_Underscore, "GT_Underscore" },
    { 0x80080044, "GTCB_Scaled" },
    { 0x80080045, "GTMX_Scaled" },
    { 0x80080046, "GTPA_NumColors" },
    { 0x80080047, "GTMX_TitlePlace" },
    { 0x80080048, "GTTX_FrontPen" },
    { 0x80080048, "GTNM_FrontPen" },
    { 0x80080049, "GTTX_BackPen" },
    { 0x80080049, "GTNM_BackPen" },
    { 0x8008004A, "GTTX_Justification" },
    { 0x8008004A, "GTNM_Justification" },
    { 0x8008004B, "GTNM_Format" },
    { 0x8008004C, "GTNM_MaxNumberLen" },
    { 0x8008004E, "GTLV_MakeVisible" },
    { 0x8008004F, "GTLV_ItemHeight" },
    { 0x80080050, "GTSL_MaxPixelLen" },
    { 0x80080051, "GTSL_Justification" },
    { 0x80080052, "GTPA_ColorTable" },
    { 0x80080053, "GTLV_CallBack" },
    { 0x80080054, "GTLV_MaxPen" },
    { 0x80080055, "GTTX_Clipped" },
};

} // namespace

// The default is also the name of a real row: BUTTON_KIND comes back for 1, and equally for 10, 14
// or -1. A caller that must tell an unknown kind from a button has to check the number itself.
const char *getGadgetType(int32_t kind)
{
    return lookupName(gadgetTypes, kind, "BUTTON_KIND");
}

const char *getGadgetIDCMP(int32_t kind)
{
    return lookupName(gadgetIDCMPs, kind, "BUTTONIDCMP");
}

const char *getGadgetTextLoc(int32_t placement)
{
    return lookupName(textPlacements, placement, "PLACETEXT_LEFT");
}

// The type is compared as a full 32-bit value. The separator bar must arrive as -1, since 255
// finds no row and becomes NM_IGNORE. The image types must arrive as 130 and 131; sign-extended
// from a byte, 0x82 would be -126 and would find no row either.
const char *getMenuType(int32_t type)
{
    return lookupName(menuTypes, type, "NM_IGNORE");
}

// Takes one flag per call: 5, which is 0x0001 plus 0x0004, is unknown. The default is a name that
// no row holds, so here, unlike in getGadgetType, a miss can be told from a hit.
const char *getMenuFlag(int32_t flag)
{
    return lookupName(menuFlags, flag, "NM_UNKNOWN_FLAG_ERROR");
}

const char *getMenuTag(uint32_t tag)
{
    return lookupName(menuTags, tag, "GTMN_UNKNOWN_TAG_ERROR");
}

const char *getBevelBoxTag(uint32_t tag)
{
    return lookupName(bevelBoxTags, tag, "GTBB_TAG_ERROR");
}

const char *getBevelBoxFrameType(int32_t frameType)
{
    return lookupName(bevelBoxFrameTypes, frameType, "BBFT_BUTTON");
}

const char *getTextJustifyType(int32_t justification)
{
    return lookupName(textJustifyTypes, justification, "GTJ_LEFT");
}

const char *getGadgetOrientation(int32_t orientation)
{
    return lookupName(gadgetOrientations, orientation, "LORIENT_NONE");
}

// The value alone cannot bring back the second name of a shared pair: 0x80080048 gives
// GTTX_FrontPen and never GTNM_FrontPen. Swapping the two rows of a pair would therefore change
// what this returns.
const char *getGadgetTag(uint32_t tag)
{
    return lookupName(gadgetTags, tag, "GT_UNKNOWN_TAG_ERROR");
}

// The count is written without a test, so the pointer must be valid. The rows have static storage:
// the result stays good for the whole run and is not the caller's to free. Both rows of a shared
// value are counted, so a walk meets four of the values twice.
const GadgetTagRow *gadgetTagRows(int *count)
{
    *count = static_cast<int>(sizeof gadgetTags / sizeof gadgetTags[0]);
    return gadgetTags;
}

// Compares the name with each row from the top until StringComp gives 0. No name occurs twice, so
// row order does not matter in this direction, and both names of a shared value are found:
// GTST_EditHook and GTIN_EditHook each give 0x80080037. Passing that value to getGadgetTag then
// gives GTST_EditHook for both.
uint32_t gadgetStrToInt(const char *name)
{
    for (const TagRow &row : gadgetTags)
        if (StringComp(name, row.name) == 0)
            return row.value;
    // No row holds this value, so it cannot be mistaken for a tag. Handed on to getGadgetTag it
    // gives the unknown-tag name.
    return 0xFFFFFFFFu;
}
