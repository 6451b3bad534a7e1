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

// Program:      Clash (clashes.c)
// Version:      1.0\.
// Author:       Jane\.
// Generated:    Mar-16-2004
// Project file: clashes
// Catalog:      clashes.catalog
// Screen font:  topaz\\ 8

// ---- Options chosen in the project information ------------------------
//
// Each option that is on defines its macro here:
//   USE_ACTIVE_SCREEN   open on the screen that is active at start
//   USE_TOOLTYPES       read the tool types of the program's icon
//   USE_BOOPSI_IMAGE    GENERIC_KIND gadgets become image buttons
//   USE_ASL_REQ         a file requester for AskForFileName()
//   USE_PRAGMA_HEADERS  include the library pragmas (68k compilers)
//   UNROLL_GADGET_LOOP  one SetupGadget() call per gadget, each sizable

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



// The helper library: font-relative layout (ComputeFont, ComputeX,
// ComputeY), list-view memory, tool types, requesters, SetTagItem and the
// string functions.

#include "CPGM:GlobalObjects/Corvane.h"

// The catalog header that CatComp makes from the .cd file: a MSG_ number
// and a MSG_..._STR default text for every text of the GUI.

#define CATCOMP_NUMBERS 1
#define CATCOMP_STRINGS 1

#include "clashesLocale.h"

// ---- Names the generated code relies on --------------------------------

#define PRIVATE static
#define PUBLIC
#define IMPORT  extern
#define SUBFUNC static

#define ERROR_ON_OPENING_SCREEN  320   // screen, font or visual information
#define ERROR_ON_OPENING_WINDOW  321   // window, gadgets or menus

#define HELP  0x5F                     // raw key code of the Help key

// The screen font; every gadget and text of the window uses it.

PRIVATE struct TextAttr topaz8 = {

   (STRPTR) "topaz\\.font", 8, FS_NORMAL, FPF_DISKFONT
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

#define ID_ModeCy 	0
#define ID_SpeedCy 	1
#define ID_SizeMx 	2
#define ID_ShapeMx 	3
#define ID_FileLv 	4
#define ID_DriveLv 	5
#define ID_Go 	6
#define ID_Last 	8

#define Clash_CNT 		9


PRIVATE struct Screen *ClashScr        = NULL;
PRIVATE UBYTE         *PubScreenName = "Workbench";
PRIVATE APTR           VisualInfo    = NULL;

PRIVATE struct TextFont     *ClashFont = NULL;
PRIVATE struct TextAttr     *Font, Attr;
PRIVATE struct CompFont      CFont = { 0, };

PRIVATE struct Window       *ClashWnd   = NULL;
PRIVATE struct Menu         *ClashMenus = NULL;
PRIVATE struct Gadget       *ClashGList = NULL;
PRIVATE struct Gadget       *ClashGadgets[ Clash_CNT ] = { 0, };

PRIVATE struct IntuiMessage  ClashMsg = { 0, };

PRIVATE UWORD  ClashLeft   = 20;
PRIVATE UWORD  ClashTop    = 15;
PRIVATE UWORD  ClashWidth  = 400;
PRIVATE UWORD  ClashHeight = 200;
PRIVATE UBYTE *ClashWdt    = NULL;   // WA_Title
PRIVATE UBYTE *ScrTitle = NULL;   // WA_ScreenTitle


// The window's IDCMP classes and flags as a tag list, for code that opens
// a further window like this one (OpenWindowTagList()).

PUBLIC ULONG ClashWindowAttrs[] = {

         WA_IDCMP,        CYCLEIDCMP | MXIDCMP | LISTVIEWIDCMP |
           BUTTONIDCMP | 
           IDCMP_CLOSEWINDOW | IDCMP_MENUPICK | IDCMP_REFRESHWINDOW,

         WA_Flags,         WFLG_ACTIVATE | WFLG_SIZEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET
           | WFLG_CLOSEGADGET,

         TAG_DONE
};

// Choices of the mutually-exclusive, cycle and list-view gadgets:

#define MX_4_CNT   3

PRIVATE UBYTE *MX_4Lbls[ MX_4_CNT ] = {

   "Small",
   "Big",
   NULL
};

#define CY_3_CNT   3

PRIVATE UBYTE *CY_3Lbls[ CY_3_CNT ] = {

   "Fast",
   "Slow",
   NULL
};

#define LV6_NUM_ELEMENTS  3
#define ELEMENT_SIZE       80

PRIVATE struct List         FileLvList   = { 0, };
PRIVATE struct ListViewMem *FileLv6_lvm = NULL;

#define LV_6_CNT 3

PRIVATE UBYTE *LV_6Lbls[ LV_6_CNT ] = {

   "a",
   "b",
   NULL
};
PRIVATE struct List         DriveLvList   = { 0, };
PRIVATE struct ListViewMem *DriveLv6_lvm = NULL;





PRIVATE int ModeCyClicked( void );
PRIVATE int SpeedCyClicked( void );
PRIVATE int SizeMxClicked( void );
PRIVATE int ShapeMxClicked( void );
PRIVATE int FileLvClicked( void );
PRIVATE int DriveLvClicked( void );
PRIVATE int GoClicked( void );
PRIVATE int LastClicked( void );

PRIVATE int Back( void );
PRIVATE int Quit( void );

PRIVATE struct NewMenu ClashNMenu[ 4 ] = {

   NM_TITLE, "Project\\", NULL, 0, 0L, NULL,

    NM_ITEM, "Back", "\\", 0x0000, 0L, (APTR) Back,

    NM_ITEM, "Quit", "Q", 0x0000, 0L, (APTR) Quit,

   NM_END, NULL, NULL, 0, 0L, NULL

};


PRIVATE UWORD ClashGTypes[ Clash_CNT ] = {

       CYCLE_KIND,       CYCLE_KIND,          MX_KIND,
          MX_KIND,    LISTVIEW_KIND,    LISTVIEW_KIND,
      BUTTON_KIND,      BUTTON_KIND,      BUTTON_KIND,

};


PRIVATE struct NewGadget ClashNGad[ Clash_CNT ] = {

    10,  10,  80,  14, "Mode", NULL,
   ID_ModeCy, PLACETEXT_LEFT, NULL, (APTR) ModeCyClicked,

    10,  30,  80,  14, "Speed", NULL,
   ID_SpeedCy, PLACETEXT_LEFT, NULL, (APTR) SpeedCyClicked,

    10,  50,  80,  14, "Size", NULL,
   ID_SizeMx, PLACETEXT_LEFT, NULL, (APTR) SizeMxClicked,

    10,  70,  80,  14, "Shape", NULL,
   ID_ShapeMx, PLACETEXT_LEFT, NULL, (APTR) ShapeMxClicked,

   100,  10,  80,  14, "Files", NULL,
   ID_FileLv, PLACETEXT_LEFT, NULL, (APTR) FileLvClicked,

   100,  40,  80,  14, "Drives", NULL,
   ID_DriveLv, PLACETEXT_LEFT, NULL, (APTR) DriveLvClicked,

   100,  70,  80,  14, "Path\\", NULL,
   ID_Go, PLACETEXT_LEFT, NULL, (APTR) GoClicked,

   100,  90,  80,  14, "Again", NULL,
   ID_Go, PLACETEXT_LEFT, NULL, (APTR) GoClicked,

   100, 110,  80,  14, "Last", NULL,
   ID_Last, PLACETEXT_LEFT, NULL, (APTR) LastClicked,

};


PRIVATE ULONG ClashGTags[] = {

   GTCY_Labels, (ULONG) &CY_3Lbls, TAG_DONE,

   GTCY_Labels, (ULONG) &CY_3Lbls, TAG_DONE,

   GTMX_Labels, (ULONG) &MX_4Lbls, TAG_DONE,

   GTMX_Labels, (ULONG) &MX_4Lbls, TAG_DONE,

   TAG_DONE,

   TAG_DONE,

   TAG_DONE,
   TAG_DONE,
   TAG_DONE,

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
                       CMsg( MSG_Clash_TT_SAVEPATH,
                             MSG_Clash_TT_SAVEPATH_STR ),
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

PRIVATE int OpenClashScreen( void )
{
#  ifdef USE_ACTIVE_SCREEN

   struct Screen *chk = GetActiveScreen();

#  endif

   if (!(ClashFont = OpenDiskFont( &topaz8 ))) // == NULL
      return( -5 );

   Font = &Attr;

   if (!(ClashScr = LockPubScreen( PubScreenName ))) // == NULL
      return( -1 );

#   ifdef USE_ACTIVE_SCREEN
   if (chk && chk != ClashScr)
      {
      UnlockPubScreen( NULL, ClashScr );
      ClashScr = chk;
      UnlockFlag = FALSE;
      }
   else
      UnlockFlag = TRUE;
#  endif

   ComputeFont( ClashScr, Font, &CFont, 0, 0 );

   if (!(VisualInfo = GetVisualInfo( ClashScr, TAG_DONE ))) // == NULL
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


PRIVATE void CloseClashScreen( void )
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
   if ((UnlockFlag == TRUE) && ClashScr) // != NULL
      {
      UnlockPubScreen( NULL, ClashScr );

      ClashScr = NULL;
      }
#  else
   if (ClashScr) // != NULL
      {
      UnlockPubScreen( NULL, ClashScr );

      ClashScr = NULL;
      }
#  endif

   if (ClashFont) // != NULL
      {
      CloseFont( ClashFont );

      ClashFont = NULL;
      }

   return;
}




PRIVATE void CloseClashWindow( void )
{
   if (ClashMenus) // != NULL
      {
      if (ClashWnd) // != NULL
         ClearMenuStrip( ClashWnd );
      FreeMenus( ClashMenus );
      ClashMenus = NULL;
      }

   if (ClashWnd) // != NULL
      {
      CloseWindow( ClashWnd );

      ClashWnd = NULL;
      }

   if (ClashGList) // != NULL
      {
      FreeGadgets( ClashGList );

      ClashGList = NULL;
      }

   return;
}


/****i* SetupGadget() [1.0\] *******************************************
*
* NAME
*    SetupGadget()
*
* DESCRIPTION
*    Unrolled the setup gadgets loop that GadToolsBox generated in
*    OpenClashWindow() so that each gadget can be sized differently.
************************************************************************
*
*/

PRIVATE int tagcount = 0;

SUBFUNC struct Gadget *SetupGadget( struct Gadget *g, int idx, int w, int h )
{
   IMPORT UWORD     ClashGTypes[];
   IMPORT ULONG     ClashGTags[];

   struct NewGadget ng = { 0, };

   CopyMem( (char *) &ClashNGad[ idx ], (char *) &ng,
            (long) sizeof( struct NewGadget )
          );

   ng.ng_VisualInfo = VisualInfo;
   ng.ng_TextAttr   = &topaz8;

   ng.ng_LeftEdge   = CFont.OffX + ComputeX( CFont.FontX,
                                             ng.ng_LeftEdge
                                           );

   ng.ng_TopEdge    = CFont.OffY + ComputeY( CFont.FontY,
                                             ng.ng_TopEdge
                                           );

   ng.ng_Width      = ComputeX( CFont.FontX, w );
   ng.ng_Height     = ComputeY( CFont.FontY, h );

   ClashGadgets[ idx ] = g
                    = CreateGadgetA( (ULONG) ClashGTypes[ idx ],
                                     g, 
                                     &ng, 
                                     (struct TagItem *) &ClashGTags[ tagcount ]
                                   );

   if (!g) // == NULL
      {
      return( NULL );
      }

   while (ClashGTags[ tagcount ] != TAG_DONE)
      tagcount += 2;

   tagcount++; // Go past the TAG_DONE tag.

   return( g );
}
PRIVATE int OpenClashWindow( void )
{
   struct NewGadget  ng;
   struct Gadget    *g;
   UWORD             tc;
   UWORD             wleft, wtop, ww, wh;

   ComputeFont( ClashScr, Font, &CFont, ClashWidth, ClashHeight );

   ww = ComputeX( CFont.FontX, ClashWidth  );
   wh = ComputeY( CFont.FontY, ClashHeight );

   wleft = (ClashScr->Width  - ClashWidth ) / 2;
   wtop  = (ClashScr->Height - ClashHeight) / 2;

   if (!(g = CreateContext( &ClashGList ))) // == NULL
      return( -1 );

         // Customize the width & height here:
      if (!(g = SetupGadget( g, ID_ModeCy, 80, 14 ))) // == NULL
         {
         return( -2 );
         }

         // Customize the width & height here:
      if (!(g = SetupGadget( g, ID_SpeedCy, 80, 14 ))) // == NULL
         {
         return( -2 );
         }

         // Customize the width & height here:
      if (!(g = SetupGadget( g, ID_SizeMx, 80, 14 ))) // == NULL
         {
         return( -2 );
         }

         // Customize the width & height here:
      if (!(g = SetupGadget( g, ID_ShapeMx, 80, 14 ))) // == NULL
         {
         return( -2 );
         }

         // Customize the width & height here:
      if (!(g = SetupGadget( g, ID_FileLv, 80, 14 ))) // == NULL
         {
         return( -2 );
         }

         // Customize the width & height here:
      if (!(g = SetupGadget( g, ID_DriveLv, 80, 14 ))) // == NULL
         {
         return( -2 );
         }

         // Customize the width & height here:
      if (!(g = SetupGadget( g, ID_Go, 80, 14 ))) // == NULL
         {
         return( -2 );
         }

         // Customize the width & height here:
      if (!(g = SetupGadget( g, 7, 80, 14 ))) // == NULL
         {
         return( -2 );
         }

         // Customize the width & height here:
      if (!(g = SetupGadget( g, ID_Last, 80, 14 ))) // == NULL
         {
         return( -2 );
         }

   if (!(ClashMenus = CreateMenus( ClashNMenu, GTMN_FrontPen, 0L,
                                TAG_DONE ))) // == NULL
      return( -3 );

   LayoutMenus( ClashMenus, VisualInfo, TAG_DONE );

   if (!(ClashWnd = OpenWindowTags( NULL,

         WA_Left,          wleft,
         WA_Top,           wtop,
         WA_Width,         ww + CFont.OffX + ClashScr->WBorRight,
         WA_Height,        wh + CFont.OffY + ClashScr->WBorBottom,

         WA_IDCMP,        CYCLEIDCMP | MXIDCMP | LISTVIEWIDCMP |
           BUTTONIDCMP | 
           IDCMP_CLOSEWINDOW | IDCMP_MENUPICK | IDCMP_REFRESHWINDOW,

         WA_Flags,         WFLG_ACTIVATE | WFLG_SIZEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET
           | WFLG_CLOSEGADGET,

         WA_Gadgets,       ClashGList,
         WA_Title,         ClashWdt,
         WA_ScreenTitle,   ScrTitle,
         WA_CustomScreen,  ClashScr,
         TAG_DONE ))) // == NULL
      {
      return( -4 );
      }

   SetMenuStrip( ClashWnd, ClashMenus );

   GT_RefreshWindow( ClashWnd, NULL );

   return( 0 );
}


#ifdef USE_ASL_REQ

// Asks for a file name; FileName holds the choice.  Call it from a
// gadget or menu function.

PUBLIC int AskForFileName( void )
{
   SetTagItem( FileTags, ASLFR_Window, (ULONG) ClashWnd );

   return( FileReq( FileName, FileTags ) );
}

#endif

// ---- Gadget and menu functions: fill these in --------------------------

PRIVATE int ModeCyClicked( void )
{
   // Action for ModeCy:

   return( TRUE );
}

PRIVATE int SpeedCyClicked( void )
{
   // Action for SpeedCy:

   return( TRUE );
}

PRIVATE int SizeMxClicked( void )
{
   // Action for SizeMx:

   return( TRUE );
}

PRIVATE int ShapeMxClicked( void )
{
   // Action for ShapeMx:

   return( TRUE );
}

PRIVATE int FileLvClicked( void )
{
   // Action for FileLv:

   return( TRUE );
}

PRIVATE int DriveLvClicked( void )
{
   // Action for DriveLv:

   return( TRUE );
}

PRIVATE int GoClicked( void )
{
   // Action for Go:

   return( TRUE );
}

PRIVATE int LastClicked( void )
{
   // Action for Last:

   return( TRUE );
}


PRIVATE int Back( void )
{
   // Action for Back:

   return( TRUE );
}

PRIVATE int Quit( void )
{
   // Action for Quit:

   return( TRUE );
}


// ---- Window events -----------------------------------------------------

PRIVATE int ClashCloseWindow( void )
{
   CloseClashWindow();

   return( FALSE );
}


PRIVATE int HandleClashIDCMP( void )
{
   struct IntuiMessage *m;
   int                (*func)( void );
   BOOL                 running = TRUE;

   while (running == TRUE)
      {
      if (!(m = GT_GetIMsg( ClashWnd->UserPort ))) // == NULL
         {
         (void) Wait( 1L << ClashWnd->UserPort->mp_SigBit );

         continue;
         }

      CopyMem( (char *) m, (char *) &ClashMsg, 
               (long) sizeof( struct IntuiMessage )
             );

      GT_ReplyIMsg( m );

      switch (ClashMsg.Class)
         {
            case IDCMP_CLOSEWINDOW:
               running = ClashCloseWindow();
               break;

            case IDCMP_GADGETDOWN:
               func = (int (*)( void )) ((struct Gadget *) ClashMsg.IAddress)->UserData;

               if (func) // != NULL
                  running = func();

               break;

            case IDCMP_GADGETUP:
               func = (int (*)( void )) ((struct Gadget *) ClashMsg.IAddress)->UserData;

               if (func) // != NULL
                  running = func();

               break;

            case IDCMP_MENUPICK:
               if (ClashMsg.Code != MENUNULL)
                  {
                  int (*mfunc)( void ) = NULL;

                  struct MenuItem *n = ItemAddress( ClashMenus, ClashMsg.Code );

                  if (n)               // != NULL
                     mfunc = (int (*)( void )) (GTMENUITEM_USERDATA( n ));

                  if (mfunc)           // != NULL
                     running = mfunc();
                  }

               break;

            case IDCMP_REFRESHWINDOW:
               GT_BeginRefresh( ClashWnd );

               GT_EndRefresh( ClashWnd, TRUE );

               break;

         }
      }

   return( running );
}


// ---- Start and end -----------------------------------------------------

// Opens the catalog and takes every text of the GUI from it.

PRIVATE void SetupLocale( void )
{
   catalog = OpenCatalog( NULL, "clashes.catalog",
                          OC_BuiltInLanguage, "english",
                          TAG_DONE
                        );

   ScrTitle = CMsg( MSG_Clash_STITLE, MSG_Clash_STITLE_STR ); // WA_ScreenTitle
   ClashWdt  = CMsg( MSG_Clash_WTITLE, MSG_Clash_WTITLE_STR ); // WA_Title

   CY_3Lbls[0] = CMsg( MSG_GAD_30_CYLBL, MSG_GAD_30_CYLBL_STR );
   CY_3Lbls[1] = CMsg( MSG_GAD_31_CYLBL, MSG_GAD_31_CYLBL_STR );
   // CY_3Lbls[2] = NULL;

   ClashNGad[ 0 ].ng_GadgetText = CMsg( MSG_GAD_ModeCy, MSG_GAD_ModeCy_STR );
   ClashNGad[ 1 ].ng_GadgetText = CMsg( MSG_GAD_SpeedCy, MSG_GAD_SpeedCy_STR );
   MX_4Lbls[0] = CMsg( MSG_GAD_40_MXLBL, MSG_GAD_40_MXLBL_STR );
   MX_4Lbls[1] = CMsg( MSG_GAD_41_MXLBL, MSG_GAD_41_MXLBL_STR );
   // MX_4Lbls[2] = NULL;

   ClashNGad[ 2 ].ng_GadgetText = CMsg( MSG_GAD_SizeMx, MSG_GAD_SizeMx_STR );
   ClashNGad[ 3 ].ng_GadgetText = CMsg( MSG_GAD_ShapeMx, MSG_GAD_ShapeMx_STR );
   LV_6Lbls[0] = CMsg( MSG_GAD_60_LVLBL, MSG_GAD_60_LVLBL_STR );
   LV_6Lbls[1] = CMsg( MSG_GAD_61_LVLBL, MSG_GAD_61_LVLBL_STR );
   // LV_6Lbls[2] = NULL;

   ClashNGad[ 4 ].ng_GadgetText = CMsg( MSG_GAD_FileLv, MSG_GAD_FileLv_STR );
   ClashNGad[ 5 ].ng_GadgetText = CMsg( MSG_GAD_DriveLv, MSG_GAD_DriveLv_STR );
   ClashNGad[ 6 ].ng_GadgetText = CMsg( MSG_GAD_Go, MSG_GAD_Go_STR );
   ClashNGad[ 7 ].ng_GadgetText = CMsg( MSG_GAD_Go, MSG_GAD_Go_STR );
   ClashNGad[ 8 ].ng_GadgetText = CMsg( MSG_GAD_Last, MSG_GAD_Last_STR );

   // ---- Menu Strings (if any): -------------------------------- 
   ClashNMenu[ 0 ].nm_Label = CMsg( MSG_MENU_Project, MSG_MENU_Project_STR );
   ClashNMenu[ 1 ].nm_Label = CMsg( MSG_MENU_Back, MSG_MENU_Back_STR );
   ClashNMenu[ 2 ].nm_Label = CMsg( MSG_MENU_Quit, MSG_MENU_Quit_STR );

   // ----- Menu Key strings (if any): ---------------------------- 
   ClashNMenu[ 1 ].nm_CommKey = CMsg( MSG_MENUKEY_5C, MSG_MENUKEY_5C_STR );
   ClashNMenu[ 2 ].nm_CommKey = CMsg( MSG_MENUKEY_Q, MSG_MENUKEY_Q_STR );

#  ifdef USE_ASL_REQ
   SetTagItem( FileTags, ASLFR_TitleText,    (ULONG) CMsg( MSG_ASL_RTITLE,    MSG_ASL_RTITLE_STR    ));
   SetTagItem( FileTags, ASLFR_PositiveText, (ULONG) CMsg( MSG_ASL_OKAY_BT,   MSG_ASL_OKAY_BT_STR   ));
   SetTagItem( FileTags, ASLFR_NegativeText, (ULONG) CMsg( MSG_ASL_CANCEL_BT, MSG_ASL_CANCEL_BT_STR ));
#  endif

   return;
}

PRIVATE void ShutdownProgram( void )
{
   CloseClashWindow();

   CloseClashScreen();

   Guarded_FreeLV( FileLv6_lvm );
   Guarded_FreeLV( DriveLv6_lvm );

   return;
}

PUBLIC int main( int argc, char **argv )
{
   int rval = RETURN_OK;

   SetupLocale();

#  ifdef USE_TOOLTYPES
   (void) FindIcon( &ReadToolTypes, NULL,
                    (argc > 0) ? argv[0] : "Clash"
                  );
#  endif

   if (OpenClashScreen() != RETURN_OK)
      {
      rval = ERROR_ON_OPENING_SCREEN;

      ShutdownProgram();

      goto exitSetup;
      }

   if (OpenClashWindow() != RETURN_OK)
      {
      rval = ERROR_ON_OPENING_WINDOW;

      ShutdownProgram();

      goto exitSetup;
      }

   FileLv6_lvm = Guarded_AllocLV( LV6_NUM_ELEMENTS, ELEMENT_SIZE );

   if ( !FileLv6_lvm ) // == NULL
      {
      rval = ERROR_NO_FREE_STORE;

      ShutdownProgram();

      goto exitSetup;
      }
   else
      {
      int k = 0;

      SetupList( &FileLvList, FileLv6_lvm );

      for (k = 0; k < LV6_NUM_ELEMENTS; k++)
         {
         StringNCopy( &FileLv6_lvm->lvm_NodeStrs[ k * ELEMENT_SIZE ],
                      LV_6Lbls[ k ], ELEMENT_SIZE
                    );
         }

      ModifyListView( ClashGadgets[ ID_FileLv ], ClashWnd, &FileLvList, NULL );
      }


   DriveLv6_lvm = Guarded_AllocLV( LV6_NUM_ELEMENTS, ELEMENT_SIZE );

   if ( !DriveLv6_lvm ) // == NULL
      {
      rval = ERROR_NO_FREE_STORE;

      ShutdownProgram();

      goto exitSetup;
      }
   else
      {
      int k = 0;

      SetupList( &DriveLvList, DriveLv6_lvm );

      for (k = 0; k < LV6_NUM_ELEMENTS; k++)
         {
         StringNCopy( &DriveLv6_lvm->lvm_NodeStrs[ k * ELEMENT_SIZE ],
                      LV_6Lbls[ k ], ELEMENT_SIZE
                    );
         }

      ModifyListView( ClashGadgets[ ID_DriveLv ], ClashWnd, &DriveLvList, NULL );
      }


   SetNotifyWindow( ClashWnd );

   (void) HandleClashIDCMP();

   ShutdownProgram();

exitSetup:

   if (rval != RETURN_OK)
      {
      char msg[ 256 ];

      (void) snprintf( msg, sizeof( msg ),
                       CMsg( MSG_FMT_NOGUI_ERR, MSG_FMT_NOGUI_ERR_STR ),
                       "Clash", rval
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

// ------------------- END of clashes.c file! ----------------------
