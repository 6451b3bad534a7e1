// Window symbols: IDCMP classes, window flags and window tags to their Intuition names, from
// read-only (value, name) tables compared whole-value.
#include "WindowTags.h"

#include <cstddef>

#include "SymbolTable.h"

namespace {

struct WindowSymbol {
    uint32_t    value;
    const char *name;
};

constexpr WindowSymbol idcmpFlags[] = {
    { 0x00000001, "IDCMP_SIZEVERIFY" },
    { 0x00000002, "IDCMP_NEWSIZE" },
    { 0x00000004, "IDCMP_REFRESHWINDOW" },
    { 0x00000008, "IDCMP_MOUSEBUTTONS" },
    { 0x00000010, "IDCMP_MOUSEMOVE" },
    { 0x00000020, "IDCMP_GADGETDOWN" },
    { 0x00000040, "IDCMP_GADGETUP" },
    { 0x00000080, "IDCMP_REQSET" },
    { 0x00000100, "IDCMP_MENUPICK" },
    { 0x00000200, "IDCMP_CLOSEWINDOW" },
    { 0x00000400, "IDCMP_RAWKEY" },
    { 0x00000800, "IDCMP_REQVERIFY" },
    { 0x00001000, "IDCMP_REQCLEAR" },
    { 0x00002000, "IDCMP_MENUVERIFY" },
    { 0x00004000, "IDCMP_NEWPREFS" },
    { 0x00008000, "IDCMP_DISKINSERTED" },
    { 0x00010000, "IDCMP_DISKREMOVED" },
    { 0x00020000, "IDCMP_WBENCHMESSAGE" },
    { 0x00040000, "IDCMP_ACTIVEWINDOW" },
    { 0x00080000, "IDCMP_INACTIVEWINDOW" },
    { 0x00100000, "IDCMP_DELTAMOVE" },
    { 0x00200000, "IDCMP_VANILLAKEY" },
    { 0x00400000, "IDCMP_INTUITICKS" },
    { 0x00800000, "IDCMP_IDCMPUPDATE" },
    { 0x01000000, "IDCMP_MENUHELP" },
    { 0x02000000, "IDCMP_CHANGEWINDOW" },
    { 0x04000000, "IDCMP_GADGETHELP" },
};

// The refresh type is a two-bit field, so 0 and 0xC0 are names of their own.
constexpr WindowSymbol windowFlags[] = {
    { 0x00000000, "WFLG_SMART_REFRESH" },
    { 0x00000001, "WFLG_SIZEGADGET" },
    { 0x00000002, "WFLG_DRAGBAR" },
    { 0x00000004, "WFLG_DEPTHGADGET" },
    { 0x00000008, "WFLG_CLOSEGADGET" },
    { 0x00000010, "WFLG_SIZEBRIGHT" },
    { 0x00000020, "WFLG_SIZEBBOTTOM" },
    { 0x00000040, "WFLG_SIMPLE_REFRESH" },
    { 0x00000080, "WFLG_SUPER_BITMAP" },
    { 0x000000C0, "WFLG_OTHER_REFRESH" },
    { 0x00000100, "WFLG_BACKDROP" },
    { 0x00000200, "WFLG_REPORTMOUSE" },
    { 0x00000400, "WFLG_GIMMEZEROZERO" },
    { 0x00000800, "WFLG_BORDERLESS" },
    { 0x00001000, "WFLG_ACTIVATE" },
    { 0x00010000, "WFLG_RMBTRAP" },
    { 0x00020000, "WFLG_NOCAREREFRESH" },
    { 0x00040000, "WFLG_NW_EXTENDED" },
    { 0x00200000, "WFLG_NEWLOOKMENUS" },
    { 0x08000000, "WFLG_VISITOR" },
    { 0x10000000, "WFLG_ZOOMED" },
    { 0x20000000, "WFLG_HASZOOM" },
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

} // namespace

const char *getIDCMPFlag(uint32_t flag)
{
    return lookupName(idcmpFlags, flag, "IDCMP_ERRORVALUE");
}

const char *getWindowFlag(uint32_t flag)
{
    return lookupName(windowFlags, flag, "WFLG_VALUE_ERROR");
}

const char *getWindowTag(uint32_t tag)
{
    return lookupName(windowTags, tag, "WA_TAG_VALUE_ERROR");
}
