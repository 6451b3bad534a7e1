/****h* GenC.template ****************************************************
*
* DESCRIPTION
*    The GadTools GUI program of one GUI description: it opens the window
*    on the public screen (or the active screen), creates its gadgets,
*    menus, bevel boxes and texts, and dispatches its events to the stub
*    functions below.  Fill in the stubs: every gadget, menu item and
*    window event has one.
*
* NOTES
*    Made from the template Dravik:Formloom/GenC.template.  Copy the
*    template and change the copy to shape every program you generate;
*    each word that starts with a dollar sign is replaced by the
*    generator.
*
*    The make file links -lauto, which opens the system libraries and
*    their interfaces before main() runs, so this program opens none.
*************************************************************************
*
*/

// Program:      Open_ (names.c)
// Version:      1.0 * / beta
// Author:       A "quoted" * / author
// Generated:    Mar-16-2004
// Project file: names
// Catalog:      names.catalog
// Screen font:  8 bit \"font\" 8

// ---- Options chosen in the project information ------------------------
//
// Each option that is on defines its macro here:
//   USE_ACTIVE_SCREEN   open on the screen that is active at start
//   USE_TOOLTYPES       read the tool types of the program's icon
//   USE_BOOPSI_IMAGE    GENERIC_KIND gadgets become image buttons
//   USE_ASL_REQ         a file requester for AskForFileName()
//   USE_PRAGMA_HEADERS  include the library pragmas (68k compilers)
//   UNROLL_GADGET_LOOP  one SetupGadget() call per gadget, each sizable

#define USE_ACTIVE_SCREEN  1
#define USE_TOOLTYPES      1
#define USE_ASL_REQ        1
#define USE_PRAGMA_HEADERS 1
#define UNROLL_GADGET_LOOP 1


// ---- System headers ----------------------------------------------------

#include <stdio.h>

#include <exec/types.h>
#include <exec/lists.h>
#include <exec/ports.h>
#include <dos/dos.h>
#include <utility/tagitem.h>
#include <graphics/text.h>
#include <graphics/rastport.h>
#include <intuition/intuition.h>
#include <intuition/classes.h>
#include <intuition/gadgetclass.h>
#include <libraries/gadtools.h>
#include <libraries/locale.h>

#ifdef USE_ASL_REQ
# include <libraries/asl.h>
#endif

#include <proto/exec.h>
#include <proto/intuition.h>
#include <proto/gadtools.h>
#include <proto/graphics.h>
#include <proto/diskfont.h>
#include <proto/locale.h>

#include <pragmas/exec_pragmas.h>
#include <pragmas/intuition_pragmas.h>
#include <pragmas/gadtools_pragmas.h>
#include <pragmas/graphics_pragmas.h>
#include <pragmas/utility_pragmas.h>


// The helper library: font-relative layout (ComputeFont, ComputeX,
// ComputeY), list-view memory, tool types, requesters, SetTagItem and the
// string functions.

#include "CPGM:GlobalObjects/Corvane.h"

// The catalog header that CatComp makes from the .cd file: a MSG_ number
// and a MSG_..._STR default text for every text of the GUI.

#define CATCOMP_NUMBERS 1
#define CATCOMP_STRINGS 1

#include "namesLocale.h"

// ---- Names the generated code relies on --------------------------------

#define PRIVATE static
#define PUBLIC
#define IMPORT  extern
#define SUBFUNC static

#define ERROR_ON_OPENING_SCREEN  320   // screen, font or visual information
#define ERROR_ON_OPENING_WINDOW  321   // window, gadgets or menus

#define HELP  0x5F                     // raw key code of the Help key

// The screen font; every gadget and text of the window uses it.

PRIVATE struct TextAttr _8_bit_font8 = {

   (STRPTR) "8 bit \"font\".font", 8, FS_NORMAL, FPF_DISKFONT
};

#ifdef USE_BOOPSI_IMAGE

// With image support a GENERIC_KIND gadget becomes an image button that
// shows getImage, an object of the class that initGet() makes (boopsi.o,
// which the make file links in).

IMPORT Class *initGet( void );

PRIVATE Class  *getClass = NULL;
PRIVATE Object *getImage = NULL;

#endif

// ---- The GUI ---------------------------------------------------------

#define ID_dup 	0
#define ID_Ok 	2
#define ID_ 	3
#define ID_8COLS 	4
#define ID_5 	5
#define ID_Wait 	6
#define ID_1 	7

#define Open__CNT 		8


PRIVATE struct Screen *Open_Scr        = NULL;
PRIVATE UBYTE         *PubScreenName = "Workbench";
PRIVATE APTR           VisualInfo    = NULL;

PRIVATE struct TextFont     *Open_Font = NULL;
PRIVATE struct TextAttr     *Font, Attr;
PRIVATE struct CompFont      CFont = { 0, };

PRIVATE struct Window       *Open_Wnd   = NULL;
PRIVATE struct Menu         *Open_Menus = NULL;
PRIVATE struct Gadget       *Open_GList = NULL;
PRIVATE struct Gadget       *Open_Gadgets[ Open__CNT ] = { 0, };

PRIVATE struct IntuiMessage  Open_Msg = { 0, };

PRIVATE UWORD  Open_Left   = 20;
PRIVATE UWORD  Open_Top    = 15;
PRIVATE UWORD  Open_Width  = 400;
PRIVATE UWORD  Open_Height = 200;
PRIVATE UBYTE *Open_Wdt    = NULL;   // WA_Title
PRIVATE UBYTE *ScrTitle = NULL;   // WA_ScreenTitle


// The window's IDCMP classes and flags as a tag list, for code that opens
// a further window like this one (OpenWindowTagList()).

PUBLIC ULONG Open_WindowAttrs[] = {

         WA_IDCMP,        BUTTONIDCMP | LISTVIEWIDCMP |
           CYCLEIDCMP | 
           IDCMP_CLOSEWINDOW | IDCMP_MENUPICK | IDCMP_REFRESHWINDOW,

         WA_Flags,         WFLG_ACTIVATE | WFLG_SIZEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET
           | WFLG_CLOSEGADGET,

         TAG_DONE
};

// Choices of the mutually-exclusive, cycle and list-view gadgets:


#define CY_11_CNT   3

PRIVATE UBYTE *CY_11Lbls[ CY_11_CNT ] = {

   "Now",
   "Later",
   NULL
};
#define CY_1_CNT   14

PRIVATE UBYTE *CY_1Lbls[ CY_1_CNT ] = {

   "C0",
   "C1",
   "C2",
   "C3",
   "C4",
   "C5",
   "C6",
   "C7",
   "C8",
   "C9",
   "C10",
   "C11",
   "C12",
   NULL
};

#define LV4_NUM_ELEMENTS  3
#define ELEMENT_SIZE       80

PRIVATE struct List         _8COLSList   = { 0, };
PRIVATE struct ListViewMem *_8COLS4_lvm = NULL;

#define LV_4_CNT 3

PRIVATE UBYTE *LV_4Lbls[ LV_4_CNT ] = {

   "Forty",
   "Eighty",
   NULL
};
#define LV5_NUM_ELEMENTS  2
#define ELEMENT_SIZE       80

PRIVATE struct List         List   = { 0, };
PRIVATE struct ListViewMem *_5_lvm = NULL;

#define LV_5_CNT 2

PRIVATE UBYTE *LV_5Lbls[ LV_5_CNT ] = {

   "Only",
   NULL
};




PRIVATE int dupClicked( void );
PRIVATE int OkClicked( void );
PRIVATE int _8COLSClicked( void );
// Gadget 5 has NO User-defined Action! ----------------- 
PRIVATE int WaitClicked( void );
// Gadget 7 has NO User-defined Action! ----------------- 

PRIVATE int OpenItem( void );
PRIVATE int _8COLS( void );
PRIVATE int dup( void );
// Menu item 6 has NO User-Defined Action (BAR_LABEL??)! ------------ 
PRIVATE int CMsgItem( void );
PRIVATE int ID_OkItem( void );
PRIVATE int Quit( void );

PRIVATE struct NewMenu Open_NMenu[ 11 ] = {

   NM_TITLE, "Project", NULL, 0, 0L, NULL,

    NM_ITEM, "Open...", "O", 0x0000, 0L, (APTR) OpenItem,

    NM_ITEM, "Columns", "?", 0x0000, 0L, (APTR) _8COLS,

    NM_ITEM, "Copy", ",", 0x0000, 0L, (APTR) dup,

    NM_ITEM, "Copy", ",", 0x0000, 0L, (APTR) dup,

    NM_ITEM, "Okay", "K", 0x0000, 0L, (APTR) OkClicked,

    NM_ITEM, (STRPTR) NM_BARLABEL, NULL, 0, 0L, NULL,
    // ---------------------------------------------

     NM_SUB, "Message", 0, 0x0000, 0L, (APTR) CMsgItem,

     NM_SUB, "Ident", 0, 0x0000, 0L, (APTR) ID_OkItem,

    NM_ITEM, "Quit", "Q", 0x0000, 0L, (APTR) Quit,

   NM_END, NULL, NULL, 0, 0L, NULL

};


PRIVATE UWORD Open_GTypes[ Open__CNT ] = {

      BUTTON_KIND,      BUTTON_KIND,      BUTTON_KIND,
      BUTTON_KIND,    LISTVIEW_KIND,    LISTVIEW_KIND,
       CYCLE_KIND,       CYCLE_KIND,
};


PRIVATE struct NewGadget Open_NGad[ Open__CNT ] = {

    10,  10,  80,  14, "First", NULL,
   ID_dup, PLACETEXT_LEFT, NULL, (APTR) dupClicked,

    10,  30,  80,  14, "Second", NULL,
   ID_dup, PLACETEXT_LEFT, NULL, (APTR) dupClicked,

    10,  50,  80,  14, "Ok", NULL,
   ID_Ok, PLACETEXT_LEFT, NULL, (APTR) OkClicked,

    10,  70,  80,  14, "Bad", NULL,
   ID_, PLACETEXT_LEFT, NULL, (APTR) NULL,

   100,  10,  80,  14, "Columns", NULL,
   ID_8COLS, PLACETEXT_LEFT, NULL, (APTR) _8COLSClicked,

   100,  80,  80,  14, "Unnamed", NULL,
   ID_5, PLACETEXT_LEFT, NULL, (APTR) NULL,

   100, 150,  80,  14, "Wait", NULL,
   ID_Wait, PLACETEXT_LEFT, NULL, (APTR) WaitClicked,

   200,  10,  80,  14, "Twelve", NULL,
   ID_1, PLACETEXT_LEFT, NULL, (APTR) NULL,

};


PRIVATE ULONG Open_GTags[] = {

   TAG_DONE,
   TAG_DONE,
   TAG_DONE,
   TAG_DONE,
   TAG_DONE,

   TAG_DONE,

   GTCY_Labels, (ULONG) &CY_11Lbls, TAG_DONE,

   GTCY_Labels, (ULONG) &CY_1Lbls, TAG_DONE,


};


// ---- Program settings --------------------------------------------------

#ifdef USE_ASL_REQ

// The file requester; its texts come from the catalog (SetupLocale()).

PRIVATE char FileName[ 512 ] = "";

PRIVATE struct TagItem FileTags[] = {

   { ASLFR_Window,        0L                             },
   { ASLFR_TitleText,     (ULONG) "Enter a File Name..." },
   { ASLFR_PositiveText,  (ULONG) " OKAY! "              },
   { ASLFR_NegativeText,  (ULONG) " CANCEL! "            },
   { ASLFR_InitialDrawer, (ULONG) "RAM:"                 },
   { TAG_DONE,            0L                             }
};

#endif

PRIVATE struct Catalog *catalog = NULL;

// The text of catalog message strIndex, or defaultString without a
// catalog.

PUBLIC STRPTR CMsg( int strIndex, char *defaultString )
{
   if (catalog) // != NULL
      return( (STRPTR) GetCatalogStr( catalog, strIndex, defaultString ) );

   return( (STRPTR) defaultString );
}

#ifdef USE_TOOLTYPES

PRIVATE char SavePath[ 512 ] = "RAM:";

// Reads the tool types of the program's icon (called by FindIcon()).

PRIVATE long ReadToolTypes( char **toolptr )
{
   char *value;

   if (!toolptr) // == NULL
      return( 0L );

   value = GetToolStr( toolptr,
                       CMsg( MSG_Open__TT_SAVEPATH,
                             MSG_Open__TT_SAVEPATH_STR ),
                       SavePath
                     );

   if (value && value != SavePath)
      StringNCopy( SavePath, value, 511 );

   return( 0L );
}

#endif

// ---- Screen and window -------------------------------------------------

#ifdef USE_ACTIVE_SCREEN

PRIVATE BOOL UnlockFlag = FALSE;

#endif

PRIVATE int OpenOpen_Screen( void )
{
#  ifdef USE_ACTIVE_SCREEN

   struct Screen *chk = GetActiveScreen();

#  endif

   if (!(Open_Font = OpenDiskFont( &_8_bit_font8 ))) // == NULL
      return( -5 );

   Font = &Attr;

   if (!(Open_Scr = LockPubScreen( PubScreenName ))) // == NULL
      return( -1 );

#   ifdef USE_ACTIVE_SCREEN
   if (chk && chk != Open_Scr)
      {
      UnlockPubScreen( NULL, Open_Scr );
      Open_Scr = chk;
      UnlockFlag = FALSE;
      }
   else
      UnlockFlag = TRUE;
#  endif

   ComputeFont( Open_Scr, Font, &CFont, 0, 0 );

   if (!(VisualInfo = GetVisualInfo( Open_Scr, TAG_DONE ))) // == NULL
      return( -2 );

#  ifdef USE_BOOPSI_IMAGE
   if (!(getClass = initGet())) // == NULL
      return( -3 );

   if (!(getImage = NewObject( getClass, NULL,
                               GT_VisualInfo, VisualInfo,
                               TAG_DONE ))) // == NULL
      return( -4 );
#  endif

   return( RETURN_OK );
}


PRIVATE void CloseOpen_Screen( void )
{
#  ifdef USE_BOOPSI_IMAGE
   if (getImage) // != NULL
      {
      DisposeObject( getImage );

      getImage = NULL;
      }

   if (getClass) // != NULL
      {
      FreeClass( getClass );

      getClass = NULL;
      }
#  endif

   if (VisualInfo) // != NULL
      {
      FreeVisualInfo( VisualInfo );

      VisualInfo = NULL;
      }

#  ifdef USE_ACTIVE_SCREEN
   if ((UnlockFlag == TRUE) && Open_Scr) // != NULL
      {
      UnlockPubScreen( NULL, Open_Scr );

      Open_Scr = NULL;
      }
#  else
   if (Open_Scr) // != NULL
      {
      UnlockPubScreen( NULL, Open_Scr );

      Open_Scr = NULL;
      }
#  endif

   if (Open_Font) // != NULL
      {
      CloseFont( Open_Font );

      Open_Font = NULL;
      }

   return;
}




PRIVATE void CloseOpen_Window( void )
{
   if (Open_Menus) // != NULL
      {
      if (Open_Wnd) // != NULL
         ClearMenuStrip( Open_Wnd );
      FreeMenus( Open_Menus );
      Open_Menus = NULL;
      }

   if (Open_Wnd) // != NULL
      {
      CloseWindow( Open_Wnd );

      Open_Wnd = NULL;
      }

   if (Open_GList) // != NULL
      {
      FreeGadgets( Open_GList );

      Open_GList = NULL;
      }

   return;
}


/****i* SetupGadget() [1.0 * / beta] *******************************************
*
* NAME
*    SetupGadget()
*
* DESCRIPTION
*    Unrolled the setup gadgets loop that GadToolsBox generated in
*    OpenOpen_Window() so that each gadget can be sized differently.
************************************************************************
*
*/

PRIVATE int tagcount = 0;

SUBFUNC struct Gadget *SetupGadget( struct Gadget *g, int idx, int w, int h )
{
   IMPORT UWORD     Open_GTypes[];
   IMPORT ULONG     Open_GTags[];

   struct NewGadget ng = { 0, };

   CopyMem( (char *) &Open_NGad[ idx ], (char *) &ng,
            (long) sizeof( struct NewGadget )
          );

   ng.ng_VisualInfo = VisualInfo;
   ng.ng_TextAttr   = &_8_bit_font8;

   ng.ng_LeftEdge   = CFont.OffX + ComputeX( CFont.FontX,
                                             ng.ng_LeftEdge
                                           );

   ng.ng_TopEdge    = CFont.OffY + ComputeY( CFont.FontY,
                                             ng.ng_TopEdge
                                           );

   ng.ng_Width      = ComputeX( CFont.FontX, w );
   ng.ng_Height     = ComputeY( CFont.FontY, h );

   Open_Gadgets[ idx ] = g
                    = CreateGadgetA( (ULONG) Open_GTypes[ idx ],
                                     g, 
                                     &ng, 
                                     (struct TagItem *) &Open_GTags[ tagcount ]
                                   );

   if (!g) // == NULL
      {
      return( NULL );
      }

   while (Open_GTags[ tagcount ] != TAG_DONE)
      tagcount += 2;

   tagcount++; // Go past the TAG_DONE tag.

   return( g );
}
PRIVATE int OpenOpen_Window( void )
{
   struct NewGadget  ng;
   struct Gadget    *g;
   UWORD             tc;
   UWORD             wleft, wtop, ww, wh;

   ComputeFont( Open_Scr, Font, &CFont, Open_Width, Open_Height );

   ww = ComputeX( CFont.FontX, Open_Width  );
   wh = ComputeY( CFont.FontY, Open_Height );

   wleft = (Open_Scr->Width  - Open_Width ) / 2;
   wtop  = (Open_Scr->Height - Open_Height) / 2;

   if (!(g = CreateContext( &Open_GList ))) // == NULL
      return( -1 );

         // Customize the width & height here:
      if (!(g = SetupGadget( g, ID_dup, 80, 14 ))) // == NULL
         {
         return( -2 );
         }

         // Customize the width & height here:
      if (!(g = SetupGadget( g, 1, 80, 14 ))) // == NULL
         {
         return( -2 );
         }

         // Customize the width & height here:
      if (!(g = SetupGadget( g, ID_Ok, 80, 14 ))) // == NULL
         {
         return( -2 );
         }

         // Customize the width & height here:
      if (!(g = SetupGadget( g, ID_, 80, 14 ))) // == NULL
         {
         return( -2 );
         }

         // Customize the width & height here:
      if (!(g = SetupGadget( g, ID_8COLS, 80, 14 ))) // == NULL
         {
         return( -2 );
         }

         // Customize the width & height here:
      if (!(g = SetupGadget( g, ID_5, 80, 14 ))) // == NULL
         {
         return( -2 );
         }

         // Customize the width & height here:
      if (!(g = SetupGadget( g, ID_Wait, 80, 14 ))) // == NULL
         {
         return( -2 );
         }

         // Customize the width & height here:
      if (!(g = SetupGadget( g, ID_1, 80, 14 ))) // == NULL
         {
         return( -2 );
         }

   if (!(Open_Menus = CreateMenus( Open_NMenu, GTMN_FrontPen, 0L,
                                TAG_DONE ))) // == NULL
      return( -3 );

   LayoutMenus( Open_Menus, VisualInfo, TAG_DONE );

   if (!(Open_Wnd = OpenWindowTags( NULL,

         WA_Left,          wleft,
         WA_Top,           wtop,
         WA_Width,         ww + CFont.OffX + Open_Scr->WBorRight,
         WA_Height,        wh + CFont.OffY + Open_Scr->WBorBottom,

         WA_IDCMP,        BUTTONIDCMP | LISTVIEWIDCMP |
           CYCLEIDCMP | 
           IDCMP_CLOSEWINDOW | IDCMP_MENUPICK | IDCMP_REFRESHWINDOW,

         WA_Flags,         WFLG_ACTIVATE | WFLG_SIZEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET
           | WFLG_CLOSEGADGET,

         WA_Gadgets,       Open_GList,
         WA_Title,         Open_Wdt,
         WA_ScreenTitle,   ScrTitle,
         WA_CustomScreen,  Open_Scr,
         TAG_DONE ))) // == NULL
      {
      return( -4 );
      }

   SetMenuStrip( Open_Wnd, Open_Menus );

   GT_RefreshWindow( Open_Wnd, NULL );

   return( 0 );
}


#ifdef USE_ASL_REQ

// Asks for a file name; FileName holds the choice.  Call it from a
// gadget or menu function.

PUBLIC int AskForFileName( void )
{
   SetTagItem( FileTags, ASLFR_Window, (ULONG) Open_Wnd );

   return( FileReq( FileName, FileTags ) );
}

#endif

// ---- Gadget and menu functions: fill these in --------------------------

PRIVATE int dupClicked( void )
{
   // Action for dup:

   return( TRUE );
}

PRIVATE int OkClicked( void )
{
   // Action for Ok:

   return( TRUE );
}

PRIVATE int _8COLSClicked( void )
{
   // Action for 8COLS:

   return( TRUE );
}

PRIVATE int WaitClicked( void )
{
   // Action for Wait:

   return( TRUE );
}


PRIVATE int OpenItem( void )
{
   // Action for Open:

   return( TRUE );
}

PRIVATE int _8COLS( void )
{
   // Action for 8COLS:

   return( TRUE );
}

PRIVATE int dup( void )
{
   // Action for dup:

   return( TRUE );
}

PRIVATE int CMsgItem( void )
{
   // Action for CMsg:

   return( TRUE );
}

PRIVATE int ID_OkItem( void )
{
   // Action for ID_Ok:

   return( TRUE );
}

PRIVATE int Quit( void )
{
   // Action for Quit:

   return( TRUE );
}


// ---- Window events -----------------------------------------------------

PRIVATE int Open_CloseWindow( void )
{
   CloseOpen_Window();

   return( FALSE );
}


PRIVATE int HandleOpen_IDCMP( void )
{
   struct IntuiMessage *m;
   int                (*func)( void );
   BOOL                 running = TRUE;

   while (running == TRUE)
      {
      if (!(m = GT_GetIMsg( Open_Wnd->UserPort ))) // == NULL
         {
         (void) Wait( 1L << Open_Wnd->UserPort->mp_SigBit );

         continue;
         }

      CopyMem( (char *) m, (char *) &Open_Msg, 
               (long) sizeof( struct IntuiMessage )
             );

      GT_ReplyIMsg( m );

      switch (Open_Msg.Class)
         {
            case IDCMP_CLOSEWINDOW:
               running = Open_CloseWindow();
               break;

            case IDCMP_GADGETDOWN:
               func = (int (*)( void )) ((struct Gadget *) Open_Msg.IAddress)->UserData;

               if (func) // != NULL
                  running = func();

               break;

            case IDCMP_GADGETUP:
               func = (int (*)( void )) ((struct Gadget *) Open_Msg.IAddress)->UserData;

               if (func) // != NULL
                  running = func();

               break;

            case IDCMP_MENUPICK:
               if (Open_Msg.Code != MENUNULL)
                  {
                  int (*mfunc)( void ) = NULL;

                  struct MenuItem *n = ItemAddress( Open_Menus, Open_Msg.Code );

                  if (n)               // != NULL
                     mfunc = (int (*)( void )) (GTMENUITEM_USERDATA( n ));

                  if (mfunc)           // != NULL
                     running = mfunc();
                  }

               break;

            case IDCMP_REFRESHWINDOW:
               GT_BeginRefresh( Open_Wnd );

               GT_EndRefresh( Open_Wnd, TRUE );

               break;

         }
      }

   return( running );
}


// ---- Start and end -----------------------------------------------------

// Opens the catalog and takes every text of the GUI from it.

PRIVATE void SetupLocale( void )
{
   catalog = OpenCatalog( NULL, "names.catalog",
                          OC_BuiltInLanguage, "english",
                          TAG_DONE
                        );

   ScrTitle = CMsg( MSG_Open__STITLE, MSG_Open__STITLE_STR ); // WA_ScreenTitle
   Open_Wdt  = CMsg( MSG_Open__WTITLE, MSG_Open__WTITLE_STR ); // WA_Title

   Open_NGad[ 0 ].ng_GadgetText = CMsg( MSG_GAD_dup, MSG_GAD_dup_STR );
   Open_NGad[ 1 ].ng_GadgetText = CMsg( MSG_GAD_dup, MSG_GAD_dup_STR );
   Open_NGad[ 2 ].ng_GadgetText = CMsg( MSG_GAD_Ok, MSG_GAD_Ok_STR );
   // Generic (or Unlabeled) Gadget?? ---------------- 
   LV_4Lbls[0] = CMsg( MSG_GAD_40_LVLBL, MSG_GAD_40_LVLBL_STR );
   LV_4Lbls[1] = CMsg( MSG_GAD_41_LVLBL, MSG_GAD_41_LVLBL_STR );
   // LV_4Lbls[2] = NULL;

   Open_NGad[ 4 ].ng_GadgetText = CMsg( MSG_GAD_8COLS, MSG_GAD_8COLS_STR );
   LV_5Lbls[0] = CMsg( MSG_GAD_50_LVLBL, MSG_GAD_50_LVLBL_STR );
   // LV_5Lbls[1] = NULL;

   // Generic (or Unlabeled) Gadget?? ---------------- 
   CY_11Lbls[0] = CMsg( MSG_GAD_110_CYLBL, MSG_GAD_110_CYLBL_STR );
   CY_11Lbls[1] = CMsg( MSG_GAD_111_CYLBL, MSG_GAD_111_CYLBL_STR );
   // CY_11Lbls[2] = NULL;

   Open_NGad[ 6 ].ng_GadgetText = CMsg( MSG_GAD_Wait, MSG_GAD_Wait_STR );
   CY_1Lbls[0] = CMsg( MSG_GAD_10_CYLBL, MSG_GAD_10_CYLBL_STR );
   CY_1Lbls[1] = CMsg( MSG_GAD_11_CYLBL, MSG_GAD_11_CYLBL_STR );
   CY_1Lbls[2] = CMsg( MSG_GAD_12_CYLBL, MSG_GAD_12_CYLBL_STR );
   CY_1Lbls[3] = CMsg( MSG_GAD_13_CYLBL, MSG_GAD_13_CYLBL_STR );
   CY_1Lbls[4] = CMsg( MSG_GAD_14_CYLBL, MSG_GAD_14_CYLBL_STR );
   CY_1Lbls[5] = CMsg( MSG_GAD_15_CYLBL, MSG_GAD_15_CYLBL_STR );
   CY_1Lbls[6] = CMsg( MSG_GAD_16_CYLBL, MSG_GAD_16_CYLBL_STR );
   CY_1Lbls[7] = CMsg( MSG_GAD_17_CYLBL, MSG_GAD_17_CYLBL_STR );
   CY_1Lbls[8] = CMsg( MSG_GAD_18_CYLBL, MSG_GAD_18_CYLBL_STR );
   CY_1Lbls[9] = CMsg( MSG_GAD_19_CYLBL, MSG_GAD_19_CYLBL_STR );
   CY_1Lbls[10] = CMsg( MSG_GAD_110_CYLBL, MSG_GAD_110_CYLBL_STR );
   CY_1Lbls[11] = CMsg( MSG_GAD_111_CYLBL, MSG_GAD_111_CYLBL_STR );
   CY_1Lbls[12] = CMsg( MSG_GAD_112_CYLBL, MSG_GAD_112_CYLBL_STR );
   // CY_1Lbls[13] = NULL;

   // Generic (or Unlabeled) Gadget?? ---------------- 

   // ---- Menu Strings (if any): -------------------------------- 
   Open_NMenu[ 0 ].nm_Label = CMsg( MSG_MENU_Project, MSG_MENU_Project_STR );
   Open_NMenu[ 1 ].nm_Label = CMsg( MSG_MENU_Open, MSG_MENU_Open_STR );
   Open_NMenu[ 2 ].nm_Label = CMsg( MSG_MENU_Columns, MSG_MENU_Columns_STR );
   Open_NMenu[ 3 ].nm_Label = CMsg( MSG_MENU_Copy, MSG_MENU_Copy_STR );
   Open_NMenu[ 4 ].nm_Label = CMsg( MSG_MENU_Copy, MSG_MENU_Copy_STR );
   Open_NMenu[ 5 ].nm_Label = CMsg( MSG_MENU_Okay, MSG_MENU_Okay_STR );
   // BAR_LABEL?? ------------------------------------- 
   Open_NMenu[ 7 ].nm_Label = CMsg( MSG_MENU_Message, MSG_MENU_Message_STR );
   Open_NMenu[ 8 ].nm_Label = CMsg( MSG_MENU_Ident, MSG_MENU_Ident_STR );
   Open_NMenu[ 9 ].nm_Label = CMsg( MSG_MENU_Quit, MSG_MENU_Quit_STR );

   // ----- Menu Key strings (if any): ---------------------------- 
   Open_NMenu[ 1 ].nm_CommKey = CMsg( MSG_MENUKEY_O, MSG_MENUKEY_O_STR );
   Open_NMenu[ 2 ].nm_CommKey = CMsg( MSG_MENUKEY_3F, MSG_MENUKEY_3F_STR );
   Open_NMenu[ 3 ].nm_CommKey = CMsg( MSG_MENUKEY_2C, MSG_MENUKEY_2C_STR );
   Open_NMenu[ 4 ].nm_CommKey = CMsg( MSG_MENUKEY_2C, MSG_MENUKEY_2C_STR );
   Open_NMenu[ 5 ].nm_CommKey = CMsg( MSG_MENUKEY_K, MSG_MENUKEY_K_STR );
   Open_NMenu[ 9 ].nm_CommKey = CMsg( MSG_MENUKEY_Q, MSG_MENUKEY_Q_STR );

#  ifdef USE_ASL_REQ
   SetTagItem( FileTags, ASLFR_TitleText,    (ULONG) CMsg( MSG_ASL_RTITLE,    MSG_ASL_RTITLE_STR    ));
   SetTagItem( FileTags, ASLFR_PositiveText, (ULONG) CMsg( MSG_ASL_OKAY_BT,   MSG_ASL_OKAY_BT_STR   ));
   SetTagItem( FileTags, ASLFR_NegativeText, (ULONG) CMsg( MSG_ASL_CANCEL_BT, MSG_ASL_CANCEL_BT_STR ));
#  endif

   return;
}

PRIVATE void ShutdownProgram( void )
{
   CloseOpen_Window();

   CloseOpen_Screen();

   Guarded_FreeLV( _8COLS4_lvm );
   Guarded_FreeLV( _5_lvm );

   return;
}

PUBLIC int main( int argc, char **argv )
{
   int rval = RETURN_OK;

   SetupLocale();

#  ifdef USE_TOOLTYPES
   (void) FindIcon( &ReadToolTypes, NULL,
                    (argc > 0) ? argv[0] : "Open_"
                  );
#  endif

   if (OpenOpen_Screen() != RETURN_OK)
      {
      rval = ERROR_ON_OPENING_SCREEN;

      ShutdownProgram();

      goto exitSetup;
      }

   if (OpenOpen_Window() != RETURN_OK)
      {
      rval = ERROR_ON_OPENING_WINDOW;

      ShutdownProgram();

      goto exitSetup;
      }

   _8COLS4_lvm = Guarded_AllocLV( LV4_NUM_ELEMENTS, ELEMENT_SIZE );

   if ( !_8COLS4_lvm ) // == NULL
      {
      rval = ERROR_NO_FREE_STORE;

      ShutdownProgram();

      goto exitSetup;
      }
   else
      {
      int k = 0;

      SetupList( &_8COLSList, _8COLS4_lvm );

      for (k = 0; k < LV4_NUM_ELEMENTS; k++)
         {
         StringNCopy( &_8COLS4_lvm->lvm_NodeStrs[ k * ELEMENT_SIZE ],
                      LV_4Lbls[ k ], ELEMENT_SIZE
                    );
         }

      ModifyListView( Open_Gadgets[ ID_8COLS ], Open_Wnd, &_8COLSList, NULL );
      }


   _5_lvm = Guarded_AllocLV( LV5_NUM_ELEMENTS, ELEMENT_SIZE );

   if ( !_5_lvm ) // == NULL
      {
      rval = ERROR_NO_FREE_STORE;

      ShutdownProgram();

      goto exitSetup;
      }
   else
      {
      int k = 0;

      SetupList( &List, _5_lvm );

      for (k = 0; k < LV5_NUM_ELEMENTS; k++)
         {
         StringNCopy( &_5_lvm->lvm_NodeStrs[ k * ELEMENT_SIZE ],
                      LV_5Lbls[ k ], ELEMENT_SIZE
                    );
         }

      ModifyListView( Open_Gadgets[ ID_5 ], Open_Wnd, &List, NULL );
      }


   SetNotifyWindow( Open_Wnd );

   (void) HandleOpen_IDCMP();

   ShutdownProgram();

exitSetup:

   if (rval != RETURN_OK)
      {
      char msg[ 256 ];

      (void) snprintf( msg, sizeof( msg ),
                       CMsg( MSG_FMT_NOGUI_ERR, MSG_FMT_NOGUI_ERR_STR ),
                       "Open_", rval
                     );

      UserInfo( msg, CMsg( MSG_SYSTEM_PROBLEM, MSG_SYSTEM_PROBLEM_STR ) );
      }

   if (catalog) // != NULL
      {
      CloseCatalog( catalog );

      catalog = NULL;
      }

   return( rval );
}

// ------------------- END of names.c file! ----------------------
