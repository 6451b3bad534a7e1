// WindowTags: the window vocabulary of the symbol tables: IDCMP classes, window flags and
// window tags to their Intuition names.
#pragma once

#include <cstdint>

// Takes one class, not a mask. A value without a name gives the text "IDCMP_ERRORVALUE", never a
// null pointer, so the result can be printed unchecked but a failure shows only in the text.
const char *getIDCMPFlag(uint32_t flag);
// Takes one flag or one value of the refresh field; anything else gives "WFLG_VALUE_ERROR".
const char *getWindowFlag(uint32_t flag);
// Takes the full tag value; an unknown one gives "WA_TAG_VALUE_ERROR".
const char *getWindowTag(uint32_t tag);

// The IDCMP classes and window flags, each value defined here once; the tables of
// WindowTags.cpp name them, and the emitters test a description's masks with them.
namespace intuition {
// The IDCMP classes are single bits, 0 to 26 without a gap, so they can be joined with | and
// tested with &.
constexpr uint32_t IDCMP_SIZEVERIFY     = 0x00000001;
constexpr uint32_t IDCMP_NEWSIZE        = 0x00000002;
constexpr uint32_t IDCMP_REFRESHWINDOW  = 0x00000004;
constexpr uint32_t IDCMP_MOUSEBUTTONS   = 0x00000008;
constexpr uint32_t IDCMP_MOUSEMOVE      = 0x00000010;
constexpr uint32_t IDCMP_GADGETDOWN     = 0x00000020;
constexpr uint32_t IDCMP_GADGETUP       = 0x00000040;
constexpr uint32_t IDCMP_REQSET         = 0x00000080;
constexpr uint32_t IDCMP_MENUPICK       = 0x00000100;
constexpr uint32_t IDCMP_CLOSEWINDOW    = 0x00000200;
constexpr uint32_t IDCMP_RAWKEY         = 0x00000400;
constexpr uint32_t IDCMP_REQVERIFY      = 0x00000800;
constexpr uint32_t IDCMP_REQCLEAR       = 0x00001000;
// With IDCMP_SIZEVERIFY and IDCMP_REQVERIFY this makes up VERIFY_CLASSES, 0x2801, which is a mask
// to test with and has no name in the table.
constexpr uint32_t IDCMP_MENUVERIFY     = 0x00002000;
constexpr uint32_t IDCMP_NEWPREFS       = 0x00004000;
constexpr uint32_t IDCMP_DISKINSERTED   = 0x00008000;
constexpr uint32_t IDCMP_DISKREMOVED    = 0x00010000;
constexpr uint32_t IDCMP_WBENCHMESSAGE  = 0x00020000;
constexpr uint32_t IDCMP_ACTIVEWINDOW   = 0x00040000;
constexpr uint32_t IDCMP_INACTIVEWINDOW = 0x00080000;
constexpr uint32_t IDCMP_DELTAMOVE      = 0x00100000;
constexpr uint32_t IDCMP_VANILLAKEY     = 0x00200000;
constexpr uint32_t IDCMP_INTUITICKS     = 0x00400000;
constexpr uint32_t IDCMP_IDCMPUPDATE    = 0x00800000;
constexpr uint32_t IDCMP_MENUHELP       = 0x01000000;
constexpr uint32_t IDCMP_CHANGEWINDOW   = 0x02000000;
constexpr uint32_t IDCMP_GADGETHELP     = 0x04000000;
// Zero, so a test with & can never find it: it holds when both refresh bits, 0xC0, are clear.
constexpr uint32_t WFLG_SMART_REFRESH   = 0x00000000;
constexpr uint32_t WFLG_SIZEGADGET      = 0x00000001;
constexpr uint32_t WFLG_DRAGBAR         = 0x00000002;
constexpr uint32_t WFLG_DEPTHGADGET     = 0x00000004;
constexpr uint32_t WFLG_CLOSEGADGET     = 0x00000008;
constexpr uint32_t WFLG_SIZEBRIGHT      = 0x00000010;
constexpr uint32_t WFLG_SIZEBBOTTOM     = 0x00000020;
// A value of the two-bit refresh field rather than a flag of its own. A plain & with it is also
// nonzero for WFLG_OTHER_REFRESH (0xC0 & 0x40 is 0x40), so mask with 0xC0 and compare for
// equality.
constexpr uint32_t WFLG_SIMPLE_REFRESH  = 0x00000040;
constexpr uint32_t WFLG_SUPER_BITMAP    = 0x00000080;
constexpr uint32_t WFLG_OTHER_REFRESH   = 0x000000C0;
constexpr uint32_t WFLG_BACKDROP        = 0x00000100;
constexpr uint32_t WFLG_REPORTMOUSE     = 0x00000200;
constexpr uint32_t WFLG_GIMMEZEROZERO   = 0x00000400;
constexpr uint32_t WFLG_BORDERLESS      = 0x00000800;
constexpr uint32_t WFLG_ACTIVATE        = 0x00001000;
// Bits 13 to 15, between WFLG_ACTIVATE and this one, have no constant here, and neither do bits 19
// and 20 further on; getWindowFlag gives its default for them.
constexpr uint32_t WFLG_RMBTRAP         = 0x00010000;
constexpr uint32_t WFLG_NOCAREREFRESH   = 0x00020000;
constexpr uint32_t WFLG_NW_EXTENDED     = 0x00040000;
constexpr uint32_t WFLG_NEWLOOKMENUS    = 0x00200000;
constexpr uint32_t WFLG_VISITOR         = 0x08000000;
constexpr uint32_t WFLG_ZOOMED          = 0x10000000;
constexpr uint32_t WFLG_HASZOOM         = 0x20000000;
// The classes that have a verify handler of their own.
constexpr uint32_t VERIFY_CLASSES       = IDCMP_SIZEVERIFY | IDCMP_REQVERIFY | IDCMP_MENUVERIFY;
} // namespace intuition
