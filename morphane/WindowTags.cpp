// Window symbols: IDCMP classes, window flags and window tags to their Intuition names, from
// read-only (value, name) tables compared whole-value.
#include "WindowTags.h"

#include <cstddef>

#include "SymbolTable.h"

namespace {

// The row type of all three tables. lookupName reads the members value and name by these names,
// and the braced rows fill them in this order, so renaming or reordering them affects every table.
struct WindowSymbol {
    // Unsigned and 32 bits wide because the tags have the top bit set: 0x80000064 in a signed
    // 32-bit member would be a narrowing error in the braces.
    uint32_t    value;
    // Points at a string literal, so a name found stays valid for the whole run and is not the
    // caller's to free.
    const char *name;
};

// A row whose name is the spelling of its constant.
#define SYMBOL(constant) { intuition::constant, #constant }

// SYMBOL takes the value from namespace intuition and the text from the spelling, so a name cannot
// drift from its constant. The search runs from the front and stops at the first equal value; a
// second row with the same value would never be reached. The row count is deduced from the array,
// so a new class needs its constant in WindowTags.h and a row here, but no size to update.
constexpr WindowSymbol idcmpFlags[] = {
    SYMBOL(IDCMP_SIZEVERIFY),
    SYMBOL(IDCMP_NEWSIZE),
    SYMBOL(IDCMP_REFRESHWINDOW),
    SYMBOL(IDCMP_MOUSEBUTTONS),
    SYMBOL(IDCMP_MOUSEMOVE),
    SYMBOL(IDCMP_GADGETDOWN),
    SYMBOL(IDCMP_GADGETUP),
    SYMBOL(IDCMP_REQSET),
    SYMBOL(IDCMP_MENUPICK),
    SYMBOL(IDCMP_CLOSEWINDOW),
    SYMBOL(IDCMP_RAWKEY),
    SYMBOL(IDCMP_REQVERIFY),
    SYMBOL(IDCMP_REQCLEAR),
    SYMBOL(IDCMP_MENUVERIFY),
    SYMBOL(IDCMP_NEWPREFS),
    SYMBOL(IDCMP_DISKINSERTED),
    SYMBOL(IDCMP_DISKREMOVED),
    SYMBOL(IDCMP_WBENCHMESSAGE),
    SYMBOL(IDCMP_ACTIVEWINDOW),
    SYMBOL(IDCMP_INACTIVEWINDOW),
    SYMBOL(IDCMP_DELTAMOVE),
    SYMBOL(IDCMP_VANILLAKEY),
    SYMBOL(IDCMP_INTUITICKS),
    SYMBOL(IDCMP_IDCMPUPDATE),
    SYMBOL(IDCMP_MENUHELP),
    SYMBOL(IDCMP_CHANGEWINDOW),
    SYMBOL(IDCMP_GADGETHELP),
};

// The refresh type is a two-bit field, so 0 and 0xC0 are names of their own.
constexpr WindowSymbol windowFlags[] = {
    SYMBOL(WFLG_SMART_REFRESH),
    SYMBOL(WFLG_SIZEGADGET),
    SYMBOL(WFLG_DRAGBAR),
    SYMBOL(WFLG_DEPTHGADGET),
    SYMBOL(WFLG_CLOSEGADGET),
    SYMBOL(WFLG_SIZEBRIGHT),
    SYMBOL(WFLG_SIZEBBOTTOM),
    SYMBOL(WFLG_SIMPLE_REFRESH),
    SYMBOL(WFLG_SUPER_BITMAP),
    SYMBOL(WFLG_OTHER_REFRESH),
    SYMBOL(WFLG_BACKDROP),
    SYMBOL(WFLG_REPORTMOUSE),
    SYMBOL(WFLG_GIMMEZEROZERO),
    SYMBOL(WFLG_BORDERLESS),
    SYMBOL(WFLG_ACTIVATE),
    SYMBOL(WFLG_RMBTRAP),
    SYMBOL(WFLG_NOCAREREFRESH),
    SYMBOL(WFLG_NW_EXTENDED),
    SYMBOL(WFLG_NEWLOOKMENUS),
    SYMBOL(WFLG_VISITOR),
    SYMBOL(WFLG_ZOOMED),
    SYMBOL(WFLG_HASZOOM),
};

// Offset 150 (0x80000096) has no name.
constexpr WindowSymbol windowTags[] = {
    { 0x80000064, "WA_Left" },
    { 0x80000065, "WA_Top" },
    { 0x80000066, "WA_Width" },
    { 0x80000067, "WA_Height" },
    { 0x80000068, "WA_DetailPen" },
    { 0x80000069, "WA_BlockPen" },
    { 0x8000006A, "WA_IDCMP" },
    { 0x8000006B, "WA_Flags" },
    { 0x8000006C, "WA_Gadgets" },
    { 0x8000006D, "WA_Checkmark" },
    { 0x8000006E, "WA_Title" },
    { 0x8000006F, "WA_ScreenTitle" },
    { 0x80000070, "WA_CustomScreen" },
    { 0x80000071, "WA_SuperBitMap" },
    { 0x80000072, "WA_MinWidth" },
    { 0x80000073, "WA_MinHeight" },
    { 0x80000074, "WA_MaxWidth" },
    { 0x80000075, "WA_MaxHeight" },
    { 0x80000076, "WA_InnerWidth" },
    { 0x80000077, "WA_InnerHeight" },
    { 0x80000078, "WA_PubScreenName" },
    { 0x80000079, "WA_PubScreen" },
    { 0x8000007A, "WA_PubScreenFallBack" },
    { 0x8000007B, "WA_WindowName" },
    { 0x8000007C, "WA_Colors" },
    { 0x8000007D, "WA_Zoom" },
    { 0x8000007E, "WA_MouseQueue" },
    { 0x8000007F, "WA_BackFill" },
    { 0x80000080, "WA_RptQueue" },
    { 0x80000081, "WA_SizeGadget" },
    { 0x80000082, "WA_DragBar" },
    { 0x80000083, "WA_DepthGadget" },
    { 0x80000084, "WA_CloseGadget" },
    { 0x80000085, "WA_Backdrop" },
    { 0x80000086, "WA_ReportMouse" },
    { 0x80000087, "WA_NoCareRefresh" },
    { 0x80000088, "WA_Borderless" },
    { 0x80000089, "WA_Activate" },
    { 0x8000008A, "WA_RMBTrap" },
    { 0x8000008B, "WA_WBenchWindow" },
    { 0x8000008C, "WA_SimpleRefresh" },
    { 0x8000008D, "WA_SmartRefresh" },
    { 0x8000008E, "WA_SizeBRight" },
    { 0x8000008F, "WA_SizeBBottom" },
    { 0x80000090, "WA_AutoAdjust" },
    { 0x80000091, "WA_GimmeZeroZero" },
    { 0x80000092, "WA_MenuHelp" },
    { 0x80000093, "WA_NewLookMenus" },
    { 0x80000094, "WA_AmigaKey" },
    { 0x80000095, "WA_NotifyDepth" },
    { 0x80000097, "WA_Pointer" },
    { 0x80000098, "WA_BusyPointer" },
    { 0x80000099, "WA_PointerDelay" },
    { 0x8000009A, "WA_TabletMessages" },
    { 0x8000009B, "WA_HelpGroup" },
    { 0x8000009C, "WA_HelpGroupWindow" },
};

#undef SYMBOL

} // namespace

// The value is compared whole, not bit by bit, so a mask has to be split before the call: 0x240 is
// IDCMP_CLOSEWINDOW with IDCMP_GADGETUP and matches neither row. An empty mask gets the default
// name as well.
const char *getIDCMPFlag(uint32_t flag)
{
    return lookupName(idcmpFlags, flag, "IDCMP_ERRORVALUE");
}

// Here 0 is a real row and gives "WFLG_SMART_REFRESH", unlike in getIDCMPFlag. A caller that
// splits a mask has to keep the two refresh bits together: 0xC0 is "WFLG_OTHER_REFRESH", while its
// bits looked up one at a time would give the simple and super bitmap names.
const char *getWindowFlag(uint32_t flag)
{
    return lookupName(windowFlags, flag, "WFLG_VALUE_ERROR");
}

// The top bit is part of the value compared: 0x80000064 gives "WA_Left", but 0x64 alone gives the
// default name.
const char *getWindowTag(uint32_t tag)
{
    return lookupName(windowTags, tag, "WA_TAG_VALUE_ERROR");
}
