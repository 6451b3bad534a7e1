/* Stand-in for the compile check: screens, windows, gadgets, menus, texts and messages, and the
 * IDCMP classes, window flags and window tags that generated programs name. */
#ifndef INTUITION_INTUITION_H
#define INTUITION_INTUITION_H

#include <exec/types.h>
#include <exec/ports.h>
#include <graphics/text.h>
#include <graphics/rastport.h>
#include <utility/tagitem.h>

/* These declarations give the compiler names and types to check against and hold no code or data.
   NewWindow, Requester and Menu stay incomplete, so a program can pass pointers to them but cannot
   read a member or take a size. A Window's UserPort receives IntuiMessages, whose Class holds an
   IDCMP_ bit and whose IDCMPWindow points back to a window. The WFLG_ and WA_ values describe a
   window when it is opened. */
struct NewWindow;
struct Requester;

/* With 4-byte pointers these members come to 20 bytes, while tests/compile/struct_sizes.c wants 44
   for the Amiga's Gadget, so take no size or offset from here. */
struct Gadget {
    struct Gadget *NextGadget;
    UWORD          Flags;
    UWORD          Activation;
    APTR           GadgetRender;
    APTR           SelectRender;
    APTR           UserData;
};

#define GFLG_GADGHIMAGE  0x0002
#define GFLG_GADGIMAGE   0x0004
#define GACT_RELVERIFY   0x0001

/* Field order as the generated IntuiText initialisers give it. */
struct IntuiText {
    /* Three bytes and one of padding put LeftEdge at offset 4; with 4-byte pointers the total is 4
       + 2 + 2 + 4 + 4 + 4 = 20. */
    UBYTE             FrontPen, BackPen;
    UBYTE             DrawMode;
    WORD              LeftEdge;
    WORD              TopEdge;
    struct TextAttr  *ITextFont;
    UBYTE            *IText;
    struct IntuiText *NextText;
};

struct MenuItem {
    struct MenuItem *NextItem;
    UWORD            Flags;
    struct MenuItem *SubItem;
    /* Menu number of the next item picked in the same selection; a handler passes it to
       ItemAddress and repeats until it meets MENUNULL. */
    UWORD            NextSelect;
};

struct Menu;

/* Compare it with a UWORD: a signed WORD holding the same bits promotes to -1 and never equals
   65535. */
#define MENUNULL 0xFFFF

struct Screen {
    WORD  Width, Height;
    BYTE  WBorTop, WBorLeft, WBorRight, WBorBottom;
};

struct Window {
    struct RastPort *RPort;
    struct MsgPort  *UserPort;
};

struct IntuiMessage {
    /* Has to stay first, so that a struct Message pointer taken from the port can be cast to
       IntuiMessage and back for the reply. */
    struct Message ExecMessage;
    ULONG          Class;
    UWORD          Code;
    UWORD          Qualifier;
    APTR           IAddress;
    WORD           MouseX, MouseY;
    ULONG          Seconds, Micros;
    struct Window *IDCMPWindow;
};

/* IDCMP classes. */
#define IDCMP_SIZEVERIFY      0x00000001UL
/* Each class is a single bit, so a window asks for several by OR: IDCMP_MENUPICK |
   IDCMP_CLOSEWINDOW is 0x300. */
#define IDCMP_NEWSIZE         0x00000002UL
#define IDCMP_REFRESHWINDOW   0x00000004UL
#define IDCMP_MOUSEBUTTONS    0x00000008UL
#define IDCMP_MOUSEMOVE       0x00000010UL
#define IDCMP_GADGETDOWN      0x00000020UL
#define IDCMP_GADGETUP        0x00000040UL
#define IDCMP_REQSET          0x00000080UL
#define IDCMP_MENUPICK        0x00000100UL
#define IDCMP_CLOSEWINDOW     0x00000200UL
#define IDCMP_RAWKEY          0x00000400UL
#define IDCMP_REQVERIFY       0x00000800UL
#define IDCMP_REQCLEAR        0x00001000UL
#define IDCMP_MENUVERIFY      0x00002000UL
#define IDCMP_NEWPREFS        0x00004000UL
#define IDCMP_DISKINSERTED    0x00008000UL
#define IDCMP_DISKREMOVED     0x00010000UL
#define IDCMP_WBENCHMESSAGE   0x00020000UL
#define IDCMP_ACTIVEWINDOW    0x00040000UL
#define IDCMP_INACTIVEWINDOW  0x00080000UL
#define IDCMP_DELTAMOVE       0x00100000UL
#define IDCMP_VANILLAKEY      0x00200000UL
#define IDCMP_INTUITICKS      0x00400000UL
#define IDCMP_IDCMPUPDATE     0x00800000UL
#define IDCMP_MENUHELP        0x01000000UL
#define IDCMP_CHANGEWINDOW    0x02000000UL
#define IDCMP_GADGETHELP      0x04000000UL

/* Window flags. */
#define WFLG_SIZEGADGET       0x00000001UL
#define WFLG_DRAGBAR          0x00000002UL
#define WFLG_DEPTHGADGET      0x00000004UL
#define WFLG_CLOSEGADGET      0x00000008UL
#define WFLG_SIZEBRIGHT       0x00000010UL
#define WFLG_SIZEBBOTTOM      0x00000020UL
/* The refresh modes share the two bits 0xC0 and this one is 0, so test it by masking with
   WFLG_OTHER_REFRESH and comparing, not with a plain AND. */
#define WFLG_SMART_REFRESH    0x00000000UL
#define WFLG_SIMPLE_REFRESH   0x00000040UL
#define WFLG_SUPER_BITMAP     0x00000080UL
#define WFLG_OTHER_REFRESH    0x000000C0UL
#define WFLG_BACKDROP         0x00000100UL
#define WFLG_REPORTMOUSE      0x00000200UL
#define WFLG_GIMMEZEROZERO    0x00000400UL
#define WFLG_BORDERLESS       0x00000800UL
#define WFLG_ACTIVATE         0x00001000UL
#define WFLG_RMBTRAP          0x00010000UL
#define WFLG_NOCAREREFRESH    0x00020000UL
#define WFLG_NW_EXTENDED      0x00040000UL
#define WFLG_NEWLOOKMENUS     0x00200000UL

/* Window tags. */
#define WA_Left               0x80000064UL
/* Bit 31 marks a user tag and the rest is an offset, here 100. The offsets have gaps, as from 0x67
   to 0x6A, so a new tag's value cannot be found by counting on. */
#define WA_Top                0x80000065UL
#define WA_Width              0x80000066UL
#define WA_Height             0x80000067UL
#define WA_IDCMP              0x8000006AUL
#define WA_Flags              0x8000006BUL
#define WA_Gadgets            0x8000006CUL
#define WA_Title              0x8000006EUL
#define WA_ScreenTitle        0x8000006FUL
#define WA_CustomScreen       0x80000070UL
#define WA_MinWidth           0x80000072UL
#define WA_MinHeight          0x80000073UL
#define WA_MaxWidth           0x80000074UL
#define WA_MaxHeight          0x80000075UL
#define WA_AutoAdjust         0x80000090UL
#define WA_NewLookMenus       0x80000093UL

#endif
