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

// Program:      Main (twowindows.c)
// Version:      1.0
// Author:       Formloom Tester
// Generated:    Mar-16-2004
// Project file: twowindows
// Catalog:      twowindows.catalog
// Screen font:  helvetica 11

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

#include "twowindowsLocale.h"

// ---- Names the generated code relies on --------------------------------

#define PRIVATE static
#define PUBLIC
#define IMPORT  extern
#define SUBFUNC static

#define ERROR_ON_OPENING_SCREEN  320   // screen, font or visual information
#define ERROR_ON_OPENING_WINDOW  321   // window, gadgets or menus

#define HELP  0x5F                     // raw key code of the Help key

// The screen font; every gadget and text of the window uses it.

PRIVATE struct TextAttr helvetica11 = {

   (STRPTR) "helvetica.font", 11, FS_NORMAL, FPF_DISKFONT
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

#define ID_Source 	0
#define ID_Copy 	1
#define ID_AboutButton 	2

#define Main_CNT 		3


PRIVATE struct Screen *MainScr        = NULL;
PRIVATE UBYTE         *PubScreenName = "Workbench";
PRIVATE APTR           VisualInfo    = NULL;

PRIVATE struct TextFont     *MainFont = NULL;
PRIVATE struct TextAttr     *Font, Attr;
PRIVATE struct CompFont      CFont = { 0, };

PRIVATE struct Window       *MainWnd   = NULL;
PRIVATE struct Gadget       *MainGList = NULL;
PRIVATE struct Gadget       *MainGadgets[ Main_CNT ] = { 0, };

PRIVATE struct IntuiMessage  MainMsg = { 0, };

PRIVATE UWORD  MainLeft   = 40;
PRIVATE UWORD  MainTop    = 20;
PRIVATE UWORD  MainWidth  = 310;
PRIVATE UWORD  MainHeight = 134;
PRIVATE UBYTE *MainWdt    = NULL;   // WA_Title
PRIVATE UBYTE *ScrTitle = NULL;   // WA_ScreenTitle


// The window's IDCMP classes and flags as a tag list, for code that opens
// a further window like this one (OpenWindowTagList()).

PUBLIC ULONG MainWindowAttrs[] = {

         WA_IDCMP,        CYCLEIDCMP | BUTTONIDCMP | 
           IDCMP_CLOSEWINDOW | IDCMP_GADGETDOWN | IDCMP_REFRESHWINDOW | IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE,

         WA_Flags,         WFLG_ACTIVATE | WFLG_DRAGBAR | WFLG_DEPTHGADGET
           | WFLG_CLOSEGADGET,

         TAG_DONE
};

// Choices of the mutually-exclusive, cycle and list-view gadgets:


#define CY_0_CNT   4

PRIVATE UBYTE *CY_0Lbls[ CY_0_CNT ] = {

   "DF0:",
   "DF1:",
   "RAM:",
   NULL
};



#define Main_TNUM 3

PRIVATE struct IntuiText MainIT[ Main_TNUM ] = {

   2, 0, JAM2,  14,   8, NULL, "Source", NULL,
   2, 0, JAM2,  14,  62, NULL, "Destination", NULL,
   1, 0, JAM1,  14, 100, NULL, "Ready.", NULL,

};


PRIVATE int SourceClicked( void );
PRIVATE int CopyClicked( void );
PRIVATE int AboutButtonClicked( void );




PRIVATE UWORD MainGTypes[ Main_CNT ] = {

       CYCLE_KIND,      BUTTON_KIND,      BUTTON_KIND,

};


PRIVATE struct NewGadget MainNGad[ Main_CNT ] = {

   100,  20, 120,  14, "_Drive", NULL,
   ID_Source, PLACETEXT_LEFT, NULL, (APTR) SourceClicked,

     6, 104,  90,  14, "_Copy", NULL,
   ID_Copy, PLACETEXT_IN, NULL, (APTR) CopyClicked,

   204, 104,  90,  14, "_About", NULL,
   ID_AboutButton, PLACETEXT_IN, NULL, (APTR) AboutButtonClicked,

};


PRIVATE ULONG MainGTags[] = {

   GTCY_Labels, (ULONG) &CY_0Lbls, GT_Underscore, '_', TAG_DONE,

   GT_Underscore, '_', TAG_DONE,

   GT_Underscore, '_', TAG_DONE,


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
                       CMsg( MSG_Main_TT_SAVEPATH,
                             MSG_Main_TT_SAVEPATH_STR ),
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

PRIVATE int OpenMainScreen( void )
{
#  ifdef USE_ACTIVE_SCREEN

   struct Screen *chk = GetActiveScreen();

#  endif

   if (!(MainFont = OpenDiskFont( &helvetica11 ))) // == NULL
      return( -5 );

   Font = &Attr;

   if (!(MainScr = LockPubScreen( PubScreenName ))) // == NULL
      return( -1 );

#   ifdef USE_ACTIVE_SCREEN
   if (chk && chk != MainScr)
      {
      UnlockPubScreen( NULL, MainScr );
      MainScr = chk;
      UnlockFlag = FALSE;
      }
   else
      UnlockFlag = TRUE;
#  endif

   ComputeFont( MainScr, Font, &CFont, 0, 0 );

   if (!(VisualInfo = GetVisualInfo( MainScr, TAG_DONE ))) // == NULL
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


PRIVATE void CloseMainScreen( void )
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
   if ((UnlockFlag == TRUE) && MainScr) // != NULL
      {
      UnlockPubScreen( NULL, MainScr );

      MainScr = NULL;
      }
#  else
   if (MainScr) // != NULL
      {
      UnlockPubScreen( NULL, MainScr );

      MainScr = NULL;
      }
#  endif

   if (MainFont) // != NULL
      {
      CloseFont( MainFont );

      MainFont = NULL;
      }

   return;
}


PRIVATE void BBoxRender( void )
{
   ComputeFont( MainScr, Font, &CFont, MainWidth, MainHeight );

   DrawBevelBox( MainWnd->RPort,
                 CFont.OffX + ComputeX( CFont.FontX,   6 ),
                 CFont.OffY + ComputeY( CFont.FontY,   4 ),
                 ComputeX( CFont.FontX, 288 ),
                 ComputeY( CFont.FontY,  50 ),
                 GT_VisualInfo, VisualInfo,
                 GTBB_Recessed, TRUE,
                 TAG_DONE
               );

   DrawBevelBox( MainWnd->RPort,
                 CFont.OffX + ComputeX( CFont.FontX,   6 ),
                 CFont.OffY + ComputeY( CFont.FontY,  58 ),
                 ComputeX( CFont.FontX, 288 ),
                 ComputeY( CFont.FontY,  40 ),
                 GT_VisualInfo,  VisualInfo,
                 GTBB_FrameType, BBFT_ICONDROPBOX,
                 TAG_DONE
               );

   DrawBevelBox( MainWnd->RPort,
                 CFont.OffX + ComputeX( CFont.FontX,  10 ),
                 CFont.OffY + ComputeY( CFont.FontY,  62 ),
                 ComputeX( CFont.FontX, 280 ),
                 ComputeY( CFont.FontY,  32 ),
                 GT_VisualInfo, VisualInfo,
                 GTBB_Recessed, TRUE,
                 TAG_DONE
               );

   return;
}


PRIVATE void IntuiTextRender( void )
{
  struct IntuiText it;
  UWORD            cnt;

  ComputeFont( MainScr, Font, &CFont, MainWidth, MainHeight );

  for (cnt = 0; cnt < Main_TNUM; cnt++)
     {
     CopyMem( (char *) &MainIT[ cnt ], (char *) &it,
              (long) sizeof( struct IntuiText )
            );

     it.ITextFont = &helvetica11;
     it.TopEdge   = CFont.OffY + ComputeY( CFont.FontY, it.TopEdge )
                    - (Font->ta_YSize >> 1);

     PrintIText( MainWnd->RPort, &it, 0, 0 );
     }

  return;
}


PRIVATE void CloseMainWindow( void )
{
   if (MainWnd) // != NULL
      {
      CloseWindow( MainWnd );

      MainWnd = NULL;
      }

   if (MainGList) // != NULL
      {
      FreeGadgets( MainGList );

      MainGList = NULL;
      }

   return;
}


PRIVATE int OpenMainWindow( void )
{
   struct NewGadget  ng;
   struct Gadget    *g;
   UWORD             lc, tc;
   UWORD             wleft, wtop, ww, wh;

   ComputeFont( MainScr, Font, &CFont, MainWidth, MainHeight );

   ww = ComputeX( CFont.FontX, MainWidth  );
   wh = ComputeY( CFont.FontY, MainHeight );

   wleft = (MainScr->Width  - MainWidth ) / 2;
   wtop  = (MainScr->Height - MainHeight) / 2;

   if (!(g = CreateContext( &MainGList ))) // == NULL
      return( -1 );

   for (lc = 0, tc = 0; lc < Main_CNT; lc++)
      {
      CopyMem( (char *) &MainNGad[ lc ], (char *) &ng,
               (long) sizeof( struct NewGadget )
             );

      ng.ng_VisualInfo = VisualInfo;
      ng.ng_TextAttr   = &helvetica11;
      ng.ng_LeftEdge   = CFont.OffX + ComputeX( CFont.FontX, ng.ng_LeftEdge );
      ng.ng_TopEdge    = CFont.OffY + ComputeY( CFont.FontY, ng.ng_TopEdge );

      MainGadgets[ lc ] = g
                      = CreateGadgetA( (ULONG) MainGTypes[ lc ],
                                       g,
                                       &ng,
                                       (struct TagItem *) &MainGTags[ tc ]
                                     );

      while (MainGTags[ tc ] != TAG_DONE)
         tc += 2;

      tc++;

      if (!g) // == NULL
         return( -2 );
      }

   if (!(MainWnd = OpenWindowTags( NULL,

         WA_Left,          wleft,
         WA_Top,           wtop,
         WA_Width,         ww + CFont.OffX + MainScr->WBorRight,
         WA_Height,        wh + CFont.OffY + MainScr->WBorBottom,

         WA_IDCMP,        CYCLEIDCMP | BUTTONIDCMP | 
           IDCMP_CLOSEWINDOW | IDCMP_GADGETDOWN | IDCMP_REFRESHWINDOW | IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE,

         WA_Flags,         WFLG_ACTIVATE | WFLG_DRAGBAR | WFLG_DEPTHGADGET
           | WFLG_CLOSEGADGET,

         WA_NewLookMenus,  TRUE,
         WA_Gadgets,       MainGList,
         WA_Title,         MainWdt,
         WA_ScreenTitle,   ScrTitle,
         WA_CustomScreen,  MainScr,
         TAG_DONE ))) // == NULL
      {
      return( -4 );
      }

   BBoxRender();

   IntuiTextRender();

   GT_RefreshWindow( MainWnd, NULL );

   return( 0 );
}


#ifdef USE_ASL_REQ

// Asks for a file name; FileName holds the choice.  Call it from a
// gadget or menu function.

PUBLIC int AskForFileName( void )
{
   SetTagItem( FileTags, ASLFR_Window, (ULONG) MainWnd );

   return( FileReq( FileName, FileTags ) );
}

#endif

// ---- Gadget and menu functions: fill these in --------------------------

PRIVATE int SourceClicked( void )
{
   // Action for Source:

   return( TRUE );
}

PRIVATE int CopyClicked( void )
{
   // Action for Copy:

   return( TRUE );
}

PRIVATE int AboutButtonClicked( void )
{
   // Action for AboutButton:

   return( TRUE );
}



// ---- Window events -----------------------------------------------------

PRIVATE int MainCloseWindow( void )
{
   CloseMainWindow();

   return( FALSE );
}

PRIVATE int MainMouseButtons( void )
{
   int rval = TRUE;

   return( rval );
}

PRIVATE int MainMouseMove( void )
{
   int rval = TRUE;

   return( rval );
}


PRIVATE int HandleMainIDCMP( void )
{
   struct IntuiMessage *m;
   int                (*func)( void );
   BOOL                 running = TRUE;

   while (running == TRUE)
      {
      if (!(m = GT_GetIMsg( MainWnd->UserPort ))) // == NULL
         {
         (void) Wait( 1L << MainWnd->UserPort->mp_SigBit );

         continue;
         }

      CopyMem( (char *) m, (char *) &MainMsg, 
               (long) sizeof( struct IntuiMessage )
             );

      GT_ReplyIMsg( m );

      switch (MainMsg.Class)
         {
            case IDCMP_CLOSEWINDOW:
               running = MainCloseWindow();
               break;

            case IDCMP_GADGETDOWN:
               func = (int (*)( void )) ((struct Gadget *) MainMsg.IAddress)->UserData;

               if (func) // != NULL
                  running = func();

               break;

            case IDCMP_GADGETUP:
               func = (int (*)( void )) ((struct Gadget *) MainMsg.IAddress)->UserData;

               if (func) // != NULL
                  running = func();

               break;

            case IDCMP_REFRESHWINDOW:
               GT_BeginRefresh( MainWnd );

                  BBoxRender();
                  IntuiTextRender();

               GT_EndRefresh( MainWnd, TRUE );

               break;

            case IDCMP_MOUSEBUTTONS:
               running = MainMouseButtons();
               break;

            case IDCMP_MOUSEMOVE:
               running = MainMouseMove();
               break;

         }
      }

   return( running );
}


// ---- Start and end -----------------------------------------------------

// Opens the catalog and takes every text of the GUI from it.

PRIVATE void SetupLocale( void )
{
   catalog = OpenCatalog( NULL, "twowindows.catalog",
                          OC_BuiltInLanguage, "english",
                          TAG_DONE
                        );

   ScrTitle = CMsg( MSG_Main_STITLE, MSG_Main_STITLE_STR ); // WA_ScreenTitle
   MainWdt  = CMsg( MSG_Main_WTITLE, MSG_Main_WTITLE_STR ); // WA_Title

   MainIT[0].IText = (UBYTE *) CMsg( MSG_ITXT_Main0, MSG_ITXT_Main0_STR );
   MainIT[1].IText = (UBYTE *) CMsg( MSG_ITXT_Main1, MSG_ITXT_Main1_STR );
   MainIT[2].IText = (UBYTE *) CMsg( MSG_ITXT_Main2, MSG_ITXT_Main2_STR );

   CY_0Lbls[0] = CMsg( MSG_GAD_00_CYLBL, MSG_GAD_00_CYLBL_STR );
   CY_0Lbls[1] = CMsg( MSG_GAD_01_CYLBL, MSG_GAD_01_CYLBL_STR );
   CY_0Lbls[2] = CMsg( MSG_GAD_02_CYLBL, MSG_GAD_02_CYLBL_STR );
   // CY_0Lbls[3] = NULL;

   MainNGad[ 0 ].ng_GadgetText = CMsg( MSG_GAD_Source, MSG_GAD_Source_STR );
   MainNGad[ 1 ].ng_GadgetText = CMsg( MSG_GAD_Copy, MSG_GAD_Copy_STR );
   MainNGad[ 2 ].ng_GadgetText = CMsg( MSG_GAD_AboutButton, MSG_GAD_AboutButton_STR );

   // ---- Menu Strings (if any): -------------------------------- 

#  ifdef USE_ASL_REQ
   SetTagItem( FileTags, ASLFR_TitleText,    (ULONG) CMsg( MSG_ASL_RTITLE,    MSG_ASL_RTITLE_STR    ));
   SetTagItem( FileTags, ASLFR_PositiveText, (ULONG) CMsg( MSG_ASL_OKAY_BT,   MSG_ASL_OKAY_BT_STR   ));
   SetTagItem( FileTags, ASLFR_NegativeText, (ULONG) CMsg( MSG_ASL_CANCEL_BT, MSG_ASL_CANCEL_BT_STR ));
#  endif

   return;
}

PRIVATE void ShutdownProgram( void )
{
   CloseMainWindow();

   CloseMainScreen();


   return;
}

PUBLIC int main( int argc, char **argv )
{
   int rval = RETURN_OK;

   SetupLocale();

#  ifdef USE_TOOLTYPES
   (void) FindIcon( &ReadToolTypes, NULL,
                    (argc > 0) ? argv[0] : "Main"
                  );
#  endif

   if (OpenMainScreen() != RETURN_OK)
      {
      rval = ERROR_ON_OPENING_SCREEN;

      ShutdownProgram();

      goto exitSetup;
      }

   if (OpenMainWindow() != RETURN_OK)
      {
      rval = ERROR_ON_OPENING_WINDOW;

      ShutdownProgram();

      goto exitSetup;
      }

   SetNotifyWindow( MainWnd );

   (void) HandleMainIDCMP();

   ShutdownProgram();

exitSetup:

   if (rval != RETURN_OK)
      {
      char msg[ 256 ];

      (void) snprintf( msg, sizeof( msg ),
                       CMsg( MSG_FMT_NOGUI_ERR, MSG_FMT_NOGUI_ERR_STR ),
                       "Main", rval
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

// ------------------- END of twowindows.c file! ----------------------
