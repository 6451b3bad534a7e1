/* Stand-in for the compile check: GadTools gadget kinds, NewGadget and NewMenu records, label
 * places, menu entry types, the per-kind IDCMP masks, and every GadTools tag that a gadget's
 * tag list in a GUI description may carry. */
#ifndef LIBRARIES_GADTOOLS_H
#define LIBRARIES_GADTOOLS_H

#include <exec/types.h>
#include <intuition/intuition.h>
#include <utility/tagitem.h>

/* Supplies the numbers and records for building gadgets and menus. A kind and a NewGadget describe
   one gadget, tags add what that kind needs, and an array of NewMenu entries describes a whole
   menu strip. The IDCMP masks tie a kind to the messages its window must ask for. Kinds run from 0
   to 13 without a 10, so a table indexed by kind needs 14 places and must cope with the gap. */
#define GENERIC_KIND    0
#define BUTTON_KIND     1
#define CHECKBOX_KIND   2
#define INTEGER_KIND    3
#define LISTVIEW_KIND   4
#define MX_KIND         5
#define NUMBER_KIND     6
#define CYCLE_KIND      7
#define PALETTE_KIND    8
#define SCROLLER_KIND   9
#define SLIDER_KIND    11
#define STRING_KIND    12
#define TEXT_KIND      13

/* The IDCMP classes each kind of gadget needs. */
#define BUTTONIDCMP     (IDCMP_GADGETUP)
#define CHECKBOXIDCMP   (IDCMP_GADGETUP)
#define INTEGERIDCMP    (IDCMP_GADGETUP)
#define LISTVIEWIDCMP   (IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_MOUSEMOVE \
                         | IDCMP_MOUSEBUTTONS | IDCMP_INTUITICKS)
/* Radio buttons report on the press, not the release, so a window that asks only for
   IDCMP_GADGETUP does not hear from them. OR together the masks of all kinds in the window. */
#define MXIDCMP         (IDCMP_GADGETDOWN)
#define NUMBERIDCMP     (0L)
#define CYCLEIDCMP      (IDCMP_GADGETUP)
#define PALETTEIDCMP    (IDCMP_GADGETUP)
#define SCROLLERIDCMP   (IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_MOUSEMOVE)
#define SLIDERIDCMP     (IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_MOUSEMOVE)
#define STRINGIDCMP     (IDCMP_GADGETUP)
#define TEXTIDCMP       (0L)

/* Field order as the generated NewGadget initialisers give it. */
struct NewGadget {
    WORD             ng_LeftEdge, ng_TopEdge;
    WORD             ng_Width, ng_Height;
    CONST_STRPTR     ng_GadgetText;
    struct TextAttr *ng_TextAttr;
    UWORD            ng_GadgetID;
    ULONG            ng_Flags;
    APTR             ng_VisualInfo;
    APTR             ng_UserData;
};

/* drawLabel keeps only the five place bits and takes the kind's own place when none is set. It
   compares the result as a whole, so two bits together, such as 0x0003, match no case and the
   label goes to the left. NG_HIGHLABEL lies outside that mask and makes the label bold. */
#define PLACETEXT_LEFT   0x0001
#define PLACETEXT_RIGHT  0x0002
#define PLACETEXT_ABOVE  0x0004
#define PLACETEXT_BELOW  0x0008
#define PLACETEXT_IN     0x0010
#define NG_HIGHLABEL     0x0020

/* Field order as the generated NewMenu initialisers give it. */
struct NewMenu {
    /* The order of the entries makes the tree: an item belongs to the last title before it and a
       sub-item to the last item, until NM_END closes the array. */
    UBYTE        nm_Type;
    CONST_STRPTR nm_Label;
    CONST_STRPTR nm_CommKey;
    UWORD        nm_Flags;
    LONG         nm_MutualExclude;
    APTR         nm_UserData;
};

#define NM_END       0
#define NM_TITLE     1
#define NM_ITEM      2
#define NM_SUB       3
#define NM_IGNORE    0x40
#define IM_ITEM      0x82
#define IM_SUB       0x83
/* A marker for a separator line, not a string. Compare nm_Label with it before reading any text
   through the pointer. */
#define NM_BARLABEL  ((STRPTR) -1)

/* nm_Flags: a menu title or item that is disabled; the check-mark flags are those of MenuItem. */
#define NM_MENUDISABLED  MENUENABLED
/* The same bit has opposite meanings in the two records: set in nm_Flags it disables the entry,
   set in MenuItem.Flags it enables the item. Flags therefore cannot be copied across unchanged. */
#define NM_ITEMDISABLED  ITEMENABLED
#define NM_COMMANDSTRING COMMSEQ

/* A menu item made by CreateMenus carries the NewMenu's user data right behind it. */
#define GTMENUITEM_USERDATA(item)  (*(APTR *) ((struct MenuItem *) (item) + 1))

/* Orientation of scrollers and sliders (PGA_Freedom). */
#define LORIENT_NONE   0
#define LORIENT_HORIZ  1
#define LORIENT_VERT   2

#define GTJ_LEFT    0
#define GTJ_RIGHT   1
#define GTJ_CENTER  2

#define BBFT_ICONDROPBOX  3

/* The file-requester tags count from the same base, so GTMX_Labels and ASLFR_InitialDrawer are
   both base + 9. A tag has its meaning only for the function it is passed to. */
#define GT_TagBase           (TAG_USER + 0x80000)
#define GTCB_Checked         (GT_TagBase + 4)
#define GTLV_Top             (GT_TagBase + 5)
#define GTLV_Labels          (GT_TagBase + 6)
#define GTLV_ReadOnly        (GT_TagBase + 7)
#define GTLV_ScrollWidth     (GT_TagBase + 8)
#define GTMX_Labels          (GT_TagBase + 9)
#define GTMX_Active          (GT_TagBase + 10)
#define GTTX_Text            (GT_TagBase + 11)
#define GTTX_CopyText        (GT_TagBase + 12)
#define GTNM_Number          (GT_TagBase + 13)
#define GTCY_Labels          (GT_TagBase + 14)
#define GTCY_Active          (GT_TagBase + 15)
#define GTPA_Depth           (GT_TagBase + 16)
#define GTPA_Color           (GT_TagBase + 17)
#define GTPA_ColorOffset     (GT_TagBase + 18)
#define GTPA_IndicatorWidth  (GT_TagBase + 19)
#define GTPA_IndicatorHeight (GT_TagBase + 20)
/* The top position runs from 0 to total minus visible: with 20 lines and 5 of them visible, the
   last position is 15. */
#define GTSC_Top             (GT_TagBase + 21)
#define GTSC_Total           (GT_TagBase + 22)
#define GTSC_Visible         (GT_TagBase + 23)
#define GTSC_Overlap         (GT_TagBase + 24)
#define GTSL_Min             (GT_TagBase + 38)
#define GTSL_Max             (GT_TagBase + 39)
#define GTSL_Level           (GT_TagBase + 40)
#define GTSL_MaxLevelLen     (GT_TagBase + 41)
#define GTSL_LevelFormat     (GT_TagBase + 42)
#define GTSL_LevelPlace      (GT_TagBase + 43)
#define GTSL_DispFunc        (GT_TagBase + 44)
#define GTST_String          (GT_TagBase + 45)
#define GTST_MaxChars        (GT_TagBase + 46)
#define GTIN_Number          (GT_TagBase + 47)
#define GTIN_MaxChars        (GT_TagBase + 48)
#define GTMN_TextAttr        (GT_TagBase + 49)
#define GTMN_FrontPen        (GT_TagBase + 50)
#define GTMN_NewLookMenus    (GT_TagBase + 67)
#define GTBB_Recessed        (GT_TagBase + 51)
#define GT_VisualInfo        (GT_TagBase + 52)
#define GTLV_ShowSelected    (GT_TagBase + 53)
#define GTLV_Selected        (GT_TagBase + 54)
#define GTST_EditHook        (GT_TagBase + 55)
#define GTIN_EditHook        GTST_EditHook
#define GTTX_Border          (GT_TagBase + 57)
#define GTNM_Border          (GT_TagBase + 58)
#define GTSC_Arrows          (GT_TagBase + 59)
#define GTMX_Spacing         (GT_TagBase + 61)
#define GT_Underscore        (GT_TagBase + 64)
#define GTCB_Scaled          (GT_TagBase + 68)
#define GTMX_Scaled          (GT_TagBase + 69)
#define GTPA_NumColors       (GT_TagBase + 70)
#define GTMX_TitlePlace      (GT_TagBase + 71)
#define GTTX_FrontPen        (GT_TagBase + 72)
/* The same number as GTTX_FrontPen, so one switch cannot have a case for each; the gadget's kind
   tells which is meant. The pairs at 73 and 74 work alike. */
#define GTNM_FrontPen        (GT_TagBase + 72)
#define GTTX_BackPen         (GT_TagBase + 73)
#define GTNM_BackPen         (GT_TagBase + 73)
#define GTTX_Justification   (GT_TagBase + 74)
#define GTNM_Justification   (GT_TagBase + 74)
#define GTNM_Format          (GT_TagBase + 75)
#define GTNM_MaxNumberLen    (GT_TagBase + 76)
#define GTBB_FrameType       (GT_TagBase + 77)
#define GTLV_MakeVisible     (GT_TagBase + 78)
#define GTLV_ItemHeight      (GT_TagBase + 79)
#define GTSL_MaxPixelLen     (GT_TagBase + 80)
#define GTSL_Justification   (GT_TagBase + 81)
#define GTPA_ColorTable      (GT_TagBase + 82)
#define GTLV_CallBack        (GT_TagBase + 83)
#define GTLV_MaxPen          (GT_TagBase + 84)
#define GTTX_Clipped         (GT_TagBase + 85)

#endif
