/* Stand-in for the compile check: screens, windows, gadgets, menus, texts and messages, and the
 * IDCMP classes, window flags and window tags that generated programs name. */
#ifndef INTUITION_INTUITION_H
#define INTUITION_INTUITION_H

#include <exec/types.h>
#include <exec/ports.h>
#include <graphics/text.h>
#include <graphics/rastport.h>
#include <utility/tagitem.h>

/* Lays out the records a program shares with its windows, and the bits and numbers stored in them.
   A Window is the hub: FirstGadget starts the gadget chain, MenuStrip starts the menus and their
   items, and UserPort receives the IntuiMessages. A message's Class tells how to read its Code,
   which for IDCMP_MENUPICK is a packed menu number. Nothing here runs, so field order and values
   are the whole contract with the code that uses them. */
struct NewWindow;
struct Requester;
struct MenuItem;

/* The records below that the helper library also reads (Screen, Window, Gadget) start with
 * the fields it knows, in its order; the runtime checks that both agree when it is built.
 * Fields of 32 bits on the target that the helper library reads as 32-bit stay 32-bit here,
 * although ULONG is as wide as a pointer on this host. */

struct Gadget {
    struct Gadget *NextGadget;
    WORD           LeftEdge, TopEdge;
    WORD           Width, Height;
    UWORD          Flags;
    UWORD          GadgetID;
    APTR           UserData;
    APTR           gg_Reserved[8];   /* the helper library's own fields of the record */
    UWORD          Activation;
    UWORD          GadgetType;
    APTR           GadgetRender;
    APTR           SelectRender;
    struct IntuiText *GadgetText;
    APTR           SpecialInfo;
};

/* The highlight choice is a value in the low two bits and this is its zero, so a plain & test
   cannot find it; compare the masked bits instead. */
#define GFLG_GADGHCOMP   0x0000
#define GFLG_GADGHIMAGE  0x0002
#define GFLG_GADGIMAGE   0x0004
#define GFLG_SELECTED    0x0080
#define GFLG_DISABLED    0x0100
#define GACT_RELVERIFY   0x0001

/* Field order as the generated IntuiText initialisers give it. */
struct IntuiText {
    UBYTE             FrontPen, BackPen;
    UBYTE             DrawMode;
    WORD              LeftEdge;
    WORD              TopEdge;
    struct TextAttr  *ITextFont;
    UBYTE            *IText;
    struct IntuiText *NextText;
};

/* GTMENUITEM_USERDATA finds the user data by stepping over exactly one of these records, so code
   that allocates items must use this same definition. An item declared on its own has no such
   pointer behind it. */
struct MenuItem {
    struct MenuItem *NextItem;
    WORD             LeftEdge, TopEdge;
    WORD             Width, Height;
    UWORD            Flags;
    /* Bit n stands for item n of the same menu, counted from 0: the value 6 has bits 1 and 2 set,
       so checking this item unchecks items 1 and 2. */
    LONG             MutualExclude;
    APTR             ItemFill;
    APTR             SelectFill;
    BYTE             Command;
    struct MenuItem *SubItem;
    /* After a multiple selection this holds the menu number of the next chosen item, and MENUNULL
       ends the chain. */
    UWORD            NextSelect;
};

#define CHECKIT      0x0001
#define ITEMTEXT     0x0002
#define COMMSEQ      0x0004
#define MENUTOGGLE   0x0008
#define ITEMENABLED  0x0010
#define HIGHCOMP     0x0040
#define CHECKED      0x0100
/* Has the same value as CHECKIT without a clash, because this bit belongs in Menu.Flags and
   CHECKIT in MenuItem.Flags. */
#define MENUENABLED  0x0001

struct Menu {
    struct Menu     *NextMenu;
    WORD             LeftEdge, TopEdge;
    WORD             Width, Height;
    UWORD            Flags;
    BYTE            *MenuName;
    struct MenuItem *FirstItem;
};

/* Menu numbers: five bits of menu, six of item, five of sub-item. */
#define MENUNULL   0xFFFF
/* Each of these is its field with all bits set, so 31, 63 and 31 cannot serve as real positions.
   Packed together they give 0xFFFF, which is MENUNULL; test for that before taking a number apart. */
#define NOMENU     0x001F
#define NOITEM     0x003F
#define NOSUB      0x001F
#define MENUNUM(n) ((n) & 0x1F)
#define ITEMNUM(n) (((n) >> 5) & 0x003F)
#define SUBNUM(n)  (((n) >> 11) & 0x001F)
#define SHIFTMENU(n) ((n) & 0x1F)
#define SHIFTITEM(n) (((n) & 0x3F) << 5)
#define SHIFTSUB(n)  (((n) & 0x1F) << 11)
/* Each part is masked before it is shifted, so one that is too large wraps instead of spilling
   into its neighbour. Menu 1, item 2, sub-item 3 gives 1 | 64 | 6144 = 6209 (0x1841), and MENUNUM,
   ITEMNUM and SUBNUM bring back 1, 2 and 3. Pass NOSUB where there is no sub-item, since 0 means
   the first one. */
#define FULLMENUNUM(menu, item, sub) (SHIFTSUB(sub) | SHIFTITEM(item) | SHIFTMENU(menu))

struct Screen {
    WORD             LeftEdge, TopEdge;
    WORD             Width, Height;
    BYTE             WBorTop, WBorLeft, WBorRight, WBorBottom;
    struct TextAttr *Font;
    UBYTE           *Title;
};

struct Window {
    WORD                LeftEdge, TopEdge;
    WORD                Width, Height;
    unsigned int        Flags;        /* 32 bits */
    unsigned int        IDCMPFlags;   /* 32 bits */
    UBYTE              *Title;
    UBYTE              *ScreenTitle;
    struct Screen      *WScreen;
    struct Gadget      *FirstGadget;
    struct RastPort    *RPort;
    struct MsgPort     *UserPort;
    struct Menu        *MenuStrip;
    BYTE                BorderLeft, BorderTop, BorderRight, BorderBottom;
    WORD                MouseX, MouseY;
    APTR                UserData;
};

/* ExecMessage must stay first, as a port hands out a Message pointer that is then cast to this
   type. Copy what is needed before replying, because the reply gives the record back to its
   sender. */
struct IntuiMessage {
    struct Message ExecMessage;
    ULONG          Class;
    UWORD          Code;
    UWORD          Qualifier;
    APTR           IAddress;
    WORD           MouseX, MouseY;
    ULONG          Seconds, Micros;
    struct Window *IDCMPWindow;
    struct IntuiMessage *SpecialLink;
};

/* Qualifiers of key and mouse messages. */
#define IEQUALIFIER_LSHIFT   0x0001
#define IEQUALIFIER_RSHIFT   0x0002
#define IEQUALIFIER_CONTROL  0x0008
#define IEQUALIFIER_LALT     0x0010
#define IEQUALIFIER_RALT     0x0020
#define IEQUALIFIER_LCOMMAND 0x0040
#define IEQUALIFIER_RCOMMAND 0x0080

/* Codes of IDCMP_MOUSEBUTTONS. */
#define SELECTDOWN  0x68
#define SELECTUP    0xE8
#define MENUDOWN    0x69
#define MENUUP      0xE9
/* A release is the press code with this bit set: 0x68 | 0x80 = 0xE8. Clearing it gives the same
   code for both. */
#define IECODE_UP_PREFIX 0x80

/* IDCMP classes. */
#define IDCMP_SIZEVERIFY      0x00000001UL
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
#define WFLG_SMART_REFRESH    0x00000000UL
#define WFLG_SIMPLE_REFRESH   0x00000040UL
#define WFLG_SUPER_BITMAP     0x00000080UL
/* Covers both bits of the refresh field, simple 0x40 and super 0x80, so it also serves as the
   mask. Smart refresh is 0 and is recognised only by both bits being clear. */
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
