/*
 * Checks the three window lookups against lists of values and expected names written out by hand.
 * Both tests run the same kind of row through a function pointer: EveryRow covers the values that
 * have a name, Defaults covers values close to them that have none. The lookups keep no state, so
 * neither the tests nor their rows depend on order.
 */
#include "WindowTags.h"

#include <gtest/gtest.h>

namespace {

// One call and its expected result, shared by both tests; in Defaults the expected name is the
// lookup's error text.
struct WindowCase {
    // The three lookups have the same signature, so one list can hold rows for all of them and one
    // loop can run it.
    const char *(*lookup)(uint32_t);
    // Passed on as it stands, with no base added: a tag row has to carry its top bit itself.
    uint32_t    value;
    // Serves as the expected text and, in EveryRow, also as the label of a failure.
    const char *name;
};

} // namespace

// Compares each row of the three tables with an independent copy: 27 IDCMP classes, 22 window
// flags and 56 tags. A row added to WindowTags.cpp does not fail here by itself, so it needs its
// line in this list too.
TEST(WindowTags, EveryRow)
{
    // The values are literals on purpose of the comparison: with the constants of namespace
    // intuition, a wrong value in WindowTags.h would change both sides alike and pass. For the
    // flags the list also pins the two values that are not single bits, 0 and 0xC0.
    const WindowCase rows[] = {
        {getIDCMPFlag, 0x00000001, "IDCMP_SIZEVERIFY"},
        {getIDCMPFlag, 0x00000002, "IDCMP_NEWSIZE"},
        {getIDCMPFlag, 0x00000004, "IDCMP_REFRESHWINDOW"},
        {getIDCMPFlag, 0x00000008, "IDCMP_MOUSEBUTTONS"},
        {getIDCMPFlag, 0x00000010, "IDCMP_MOUSEMOVE"},
        {getIDCMPFlag, 0x00000020, "IDCMP_GADGETDOWN"},
        {getIDCMPFlag, 0x00000040, "IDCMP_GADGETUP"},
        {getIDCMPFlag, 0x00000080, "IDCMP_REQSET"},
        {getIDCMPFlag, 0x00000100, "IDCMP_MENUPICK"},
        {getIDCMPFlag, 0x00000200, "IDCMP_CLOSEWINDOW"},
        {getIDCMPFlag, 0x00000400, "IDCMP_RAWKEY"},
        {getIDCMPFlag, 0x00000800, "IDCMP_REQVERIFY"},
        {getIDCMPFlag, 0x00001000, "IDCMP_REQCLEAR"},
        {getIDCMPFlag, 0x00002000, "IDCMP_MENUVERIFY"},
        {getIDCMPFlag, 0x00004000, "IDCMP_NEWPREFS"},
        {getIDCMPFlag, 0x00008000, "IDCMP_DISKINSERTED"},
        {getIDCMPFlag, 0x00010000, "IDCMP_DISKREMOVED"},
        {getIDCMPFlag, 0x00020000, "IDCMP_WBENCHMESSAGE"},
        {getIDCMPFlag, 0x00040000, "IDCMP_ACTIVEWINDOW"},
        {getIDCMPFlag, 0x00080000, "IDCMP_INACTIVEWINDOW"},
        {getIDCMPFlag, 0x00100000, "IDCMP_DELTAMOVE"},
        {getIDCMPFlag, 0x00200000, "IDCMP_VANILLAKEY"},
        {getIDCMPFlag, 0x00400000, "IDCMP_INTUITICKS"},
        {getIDCMPFlag, 0x00800000, "IDCMP_IDCMPUPDATE"},
        {getIDCMPFlag, 0x01000000, "IDCMP_MENUHELP"},
        {getIDCMPFlag, 0x02000000, "IDCMP_CHANGEWINDOW"},
        {getIDCMPFlag, 0x04000000, "IDCMP_GADGETHELP"},
        {getWindowFlag, 0x00000000, "WFLG_SMART_REFRESH"},
        {getWindowFlag, 0x00000001, "WFLG_SIZEGADGET"},
        {getWindowFlag, 0x00000002, "WFLG_DRAGBAR"},
        {getWindowFlag, 0x00000004, "WFLG_DEPTHGADGET"},
        {getWindowFlag, 0x00000008, "WFLG_CLOSEGADGET"},
        {getWindowFlag, 0x00000010, "WFLG_SIZEBRIGHT"},
        {getWindowFlag, 0x00000020, "WFLG_SIZEBBOTTOM"},
        {getWindowFlag, 0x00000040, "WFLG_SIMPLE_REFRESH"},
        {getWindowFlag, 0x00000080, "WFLG_SUPER_BITMAP"},
        {getWindowFlag, 0x000000C0, "WFLG_OTHER_REFRESH"},
        {getWindowFlag, 0x00000100, "WFLG_BACKDROP"},
        {getWindowFlag, 0x00000200, "WFLG_REPORTMOUSE"},
        {getWindowFlag, 0x00000400, "WFLG_GIMMEZEROZERO"},
        {getWindowFlag, 0x00000800, "WFLG_BORDERLESS"},
        {getWindowFlag, 0x00001000, "WFLG_ACTIVATE"},
        {getWindowFlag, 0x00010000, "WFLG_RMBTRAP"},
        {getWindowFlag, 0x00020000, "WFLG_NOCAREREFRESH"},
        {getWindowFlag, 0x00040000, "WFLG_NW_EXTENDED"},
        {getWindowFlag, 0x00200000, "WFLG_NEWLOOKMENUS"},
        {getWindowFlag, 0x08000000, "WFLG_VISITOR"},
        {getWindowFlag, 0x10000000, "WFLG_ZOOMED"},
        {getWindowFlag, 0x20000000, "WFLG_HASZOOM"},
        {getWindowTag, 0x80000064, "WA_Left"},
        {getWindowTag, 0x80000065, "WA_Top"},
        {getWindowTag, 0x80000066, "WA_Width"},
        {getWindowTag, 0x80000067, "WA_Height"},
        {getWindowTag, 0x80000068, "WA_DetailPen"},
        {getWindowTag, 0x80000069, "WA_BlockPen"},
        {getWindowTag, 0x8000006A, "WA_IDCMP"},
        {getWindowTag, 0x8000006B, "WA_Flags"},
        {getWindowTag, 0x8000006C, "WA_Gadgets"},
        {getWindowTag, 0x8000006D, "WA_Checkmark"},
        {getWindowTag, 0x8000006E, "WA_Title"},
        {getWindowTag, 0x8000006F, "WA_ScreenTitle"},
        {getWindowTag, 0x80000070, "WA_CustomScreen"},
        {getWindowTag, 0x80000071, "WA_SuperBitMap"},
        {getWindowTag, 0x80000072, "WA_MinWidth"},
        {getWindowTag, 0x80000073, "WA_MinHeight"},
        {getWindowTag, 0x80000074, "WA_MaxWidth"},
        {getWindowTag, 0x80000075, "WA_MaxHeight"},
        {getWindowTag, 0x80000076, "WA_InnerWidth"},
        {getWindowTag, 0x80000077, "WA_InnerHeight"},
        {getWindowTag, 0x80000078, "WA_PubScreenName"},
        {getWindowTag, 0x80000079, "WA_PubScreen"},
        {getWindowTag, 0x8000007A, "WA_PubScreenFallBack"},
        {getWindowTag, 0x8000007B, "WA_WindowName"},
        {getWindowTag, 0x8000007C, "WA_Colors"},
        {getWindowTag, 0x8000007D, "WA_Zoom"},
        {getWindowTag, 0x8000007E, "WA_MouseQueue"},
        {getWindowTag, 0x8000007F, "WA_BackFill"},
        {getWindowTag, 0x80000080, "WA_RptQueue"},
        {getWindowTag, 0x80000081, "WA_SizeGadget"},
        {getWindowTag, 0x80000082, "WA_DragBar"},
        {getWindowTag, 0x80000083, "WA_DepthGadget"},
        {getWindowTag, 0x80000084, "WA_CloseGadget"},
        {getWindowTag, 0x80000085, "WA_Backdrop"},
        {getWindowTag, 0x80000086, "WA_ReportMouse"},
        {getWindowTag, 0x80000087, "WA_NoCareRefresh"},
        {getWindowTag, 0x80000088, "WA_Borderless"},
        {getWindowTag, 0x80000089, "WA_Activate"},
        {getWindowTag, 0x8000008A, "WA_RMBTrap"},
        {getWindowTag, 0x8000008B, "WA_WBenchWindow"},
        {getWindowTag, 0x8000008C, "WA_SimpleRefresh"},
        {getWindowTag, 0x8000008D, "WA_SmartRefresh"},
        {getWindowTag, 0x8000008E, "WA_SizeBRight"},
        {getWindowTag, 0x8000008F, "WA_SizeBBottom"},
        {getWindowTag, 0x80000090, "WA_AutoAdjust"},
        {getWindowTag, 0x80000091, "WA_GimmeZeroZero"},
        {getWindowTag, 0x80000092, "WA_MenuHelp"},
        {getWindowTag, 0x80000093, "WA_NewLookMenus"},
        {getWindowTag, 0x80000094, "WA_AmigaKey"},
        {getWindowTag, 0x80000095, "WA_NotifyDepth"},
        {getWindowTag, 0x80000097, "WA_Pointer"},
        {getWindowTag, 0x80000098, "WA_BusyPointer"},
        {getWindowTag, 0x80000099, "WA_PointerDelay"},
        {getWindowTag, 0x8000009A, "WA_TabletMessages"},
        {getWindowTag, 0x8000009B, "WA_HelpGroup"},
        {getWindowTag, 0x8000009C, "WA_HelpGroupWindow"},
    };
    // EXPECT_STREQ compares the characters, not the pointers, and does not stop the test, so one
    // run reports every row that differs.
    for (const WindowCase &c : rows)
        EXPECT_STREQ(c.lookup(c.value), c.name) << c.name;

    // One IDCMP name per bit 0 to 26, and one window tag per offset 100 to 156 but 150.
    for (int bit = 0; bit <= 26; bit++)
        EXPECT_STRNE(getIDCMPFlag(1u << bit), "IDCMP_ERRORVALUE") << bit;
    // Offsets are decimal here and hexadecimal in the rows: 100 is 0x64, giving 0x80000064 or
    // "WA_Left", and 156 is 0x9C, giving "WA_HelpGroupWindow". The loop finds a gap in the range
    // even where the list above has the same gap.
    for (uint32_t offset = 100; offset <= 156; offset++) {
        // 150 is 0x96, the one offset in the range without a name; Defaults expects the error text
        // for it.
        if (offset != 150) {
            // Only asks that some name is found; which one it is has been checked by the rows
            // above.
            EXPECT_STRNE(getWindowTag(0x80000000u + offset), "WA_TAG_VALUE_ERROR") << offset;
        }
    }
}

// Holds the lookups to whole-value matching: a mask of several named bits, a bit nobody names and
// a neighbour of the tag range must all give the error text rather than a partial match.
TEST(WindowTags, Defaults)
{
    // 0 is an error for IDCMP but not for window flags, where it names a refresh type. 0x08000000
    // is the first bit past IDCMP_GADGETHELP, though it is a name among the window flags. 0x240
    // and 0x0E join two and three named bits, and 0x00080000 and 0x00002000 are single bits in the
    // gaps of the flags. 0x80000063 and 0x8000009D lie one below and one above the tags, and 0x64
    // is the offset of "WA_Left" without the top bit.
    const WindowCase cases[] = {
        {getIDCMPFlag, 0, "IDCMP_ERRORVALUE"},
        {getIDCMPFlag, 0x08000000, "IDCMP_ERRORVALUE"},
        {getIDCMPFlag, 0x00000240, "IDCMP_ERRORVALUE"},
        {getIDCMPFlag, 0x80000000, "IDCMP_ERRORVALUE"},
        {getWindowFlag, 0x0000000E, "WFLG_VALUE_ERROR"},
        {getWindowFlag, 0x00080000, "WFLG_VALUE_ERROR"},
        {getWindowFlag, 0x00002000, "WFLG_VALUE_ERROR"},
        {getWindowFlag, 0xFFFFFFFF, "WFLG_VALUE_ERROR"},
        {getWindowTag, 0x80000096, "WA_TAG_VALUE_ERROR"},
        {getWindowTag, 0x80000063, "WA_TAG_VALUE_ERROR"},
        {getWindowTag, 0x8000009D, "WA_TAG_VALUE_ERROR"},
        {getWindowTag, 0x00000064, "WA_TAG_VALUE_ERROR"},
    };
    // Several cases share one expected name, so the message shows the value instead, in
    // hexadecimal to match the list.
    for (const WindowCase &c : cases)
        EXPECT_STREQ(c.lookup(c.value), c.name) << std::hex << c.value;
}
