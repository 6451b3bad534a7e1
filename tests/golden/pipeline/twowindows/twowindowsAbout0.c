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

// Program:      About (twowindowsAbout0.c)
// Version:      1.0
// Author:       Formloom Tester
// Generated:    Mar-16-2004
// Project file: twowindowsAbout0
// Catalog:      twowindowsAbout0.catalog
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

#include "twowindowsAbout0Locale.h"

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

#define ID_Ok 	0

#define About_CNT 		1


PRIVATE struct Screen *AboutScr        = NULL;
PRIVATE UBYTE         *PubScreenName = "Workbench";
PRIVATE APTR           VisualInfo    = NULL;

PRIVATE struct TextFont     *AboutFont = NULL;
PRIVATE struct TextAttr     *Font, Attr;
PRIVATE struct CompFont      CFont = { 0, };

PRIVATE struct Window       *AboutWnd   = NULL;
PRIVATE struct Gadget       *AboutGList = NULL;
PRIVATE struct Gadget       *AboutGadgets[ About_CNT ] = { 0, };

PRIVATE struct IntuiMessage  AboutMsg = { 0, };

PRIVATE UWORD  AboutLeft   = 80;
PRIVATE UWORD  AboutTop    = 60;
PRIVATE UWORD  AboutWidth  = 220;
PRIVATE UWORD  AboutHeight = 80;
PRIVATE UBYTE *AboutWdt    = NULL;   // WA_Title
PRIVATE UBYTE *ScrTitle = NULL;   // WA_ScreenTitle


// The window's IDCMP classes and flags as a tag list, for code that opens
// a further window like this one (OpenWindowTagList()).

PUBLIC ULONG AboutWindowAttrs[] = {

         WA_IDCMP,        BUTTONIDCMP | 
           IDCMP_CLOSEWINDOW,

         WA_Flags,         WFLG_ACTIVATE | WFLG_DRAGBAR | WFLG_DEPTHGADGET
           | WFLG_CLOSEGADGET,

         TAG_DONE
};

// Choices of the mutually-exclusive, cycle and list-view gadgets:





#define About_TNUM 2

PRIVATE struct IntuiText AboutIT[ About_TNUM ] = {

   1, 0, JAM2,  20,  12, NULL, "Disk Tool 1.2", NULL,
   1, 0, JAM2,  20,  26, NULL, "Written with Formloom", NULL,

};


PRIVATE int OkClicked( void );




PRIVATE UWORD AboutGTypes[ About_CNT ] = {

      BUTTON_KIND,
};


PRIVATE struct NewGadget AboutNGad[ About_CNT ] = {

    65,  56,  90,  14, "_OK", NULL,
   ID_Ok, PLACETEXT_IN, NULL, (APTR) OkClicked,

};


PRIVATE ULONG AboutGTags[] = {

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
                       CMsg( MSG_About_TT_SAVEPATH,
                             MSG_About_TT_SAVEPATH_STR ),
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

PRIVATE int OpenAboutScreen( void )
{
#  ifdef USE_ACTIVE_SCREEN

   struct Screen *chk = GetActiveScreen();

#  endif

   if (!(AboutFont = OpenDiskFont( &helvetica11 ))) // == NULL
      return( -5 );

   Font = &Attr;

   if (!(AboutScr = LockPubScreen( PubScreenName ))) // == NULL
      return( -1 );

#   ifdef USE_ACTIVE_SCREEN
   if (chk && chk != AboutScr)
      {
      UnlockPubScreen( NULL, AboutScr );
      AboutScr = chk;
      UnlockFlag = FALSE;
      }
   else
      UnlockFlag = TRUE;
#  endif

   ComputeFont( AboutScr, Font, &CFont, 0, 0 );

   if (!(VisualInfo = GetVisualInfo( AboutScr, TAG_DONE ))) // == NULL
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


PRIVATE void CloseAboutScreen( void )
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
   if ((UnlockFlag == TRUE) && AboutScr) // != NULL
      {
      UnlockPubScreen( NULL, AboutScr );

      AboutScr = NULL;
      }
#  else
   if (AboutScr) // != NULL
      {
      UnlockPubScreen( NULL, AboutScr );

      AboutScr = NULL;
      }
#  endif

   if (AboutFont) // != NULL
      {
      CloseFont( AboutFont );

      AboutFont = NULL;
      }

   return;
}


PRIVATE void BBoxRender( void )
{
   ComputeFont( AboutScr, Font, &CFont, AboutWidth, AboutHeight );

   DrawBevelBox( AboutWnd->RPort,
                 CFont.OffX + ComputeX( CFont.FontX,   6 ),
                 CFont.OffY + ComputeY( CFont.FontY,   4 ),
                 ComputeX( CFont.FontX, 208 ),
                 ComputeY( CFont.FontY,  44 ),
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

  ComputeFont( AboutScr, Font, &CFont, AboutWidth, AboutHeight );

  for (cnt = 0; cnt < About_TNUM; cnt++)
     {
     CopyMem( (char *) &AboutIT[ cnt ], (char *) &it,
              (long) sizeof( struct IntuiText )
            );

     it.ITextFont = &helvetica11;
     it.TopEdge   = CFont.OffY + ComputeY( CFont.FontY, it.TopEdge )
                    - (Font->ta_YSize >> 1);

     PrintIText( AboutWnd->RPort, &it, 0, 0 );
     }

  return;
}


PRIVATE void CloseAboutWindow( void )
{
   if (AboutWnd) // != NULL
      {
      CloseWindow( AboutWnd );

      AboutWnd = NULL;
      }

   if (AboutGList) // != NULL
      {
      FreeGadgets( AboutGList );

      AboutGList = NULL;
      }

   return;
}


PRIVATE int OpenAboutWindow( void )
{
   struct NewGadget  ng;
   struct Gadget    *g;
   UWORD             lc, tc;
   UWORD             wleft, wtop, ww, wh;

   ComputeFont( AboutScr, Font, &CFont, AboutWidth, AboutHeight );

   ww = ComputeX( CFont.FontX, AboutWidth  );
   wh = ComputeY( CFont.FontY, AboutHeight );

   wleft = (AboutScr->Width  - AboutWidth ) / 2;
   wtop  = (AboutScr->Height - AboutHeight) / 2;

   if (!(g = CreateContext( &AboutGList ))) // == NULL
      return( -1 );

   for (lc = 0, tc = 0; lc < About_CNT; lc++)
      {
      CopyMem( (char *) &AboutNGad[ lc ], (char *) &ng,
               (long) sizeof( struct NewGadget )
             );

      ng.ng_VisualInfo = VisualInfo;
      ng.ng_TextAttr   = &helvetica11;
      ng.ng_LeftEdge   = CFont.OffX + ComputeX( CFont.FontX, ng.ng_LeftEdge );
      ng.ng_TopEdge    = CFont.OffY + ComputeY( CFont.FontY, ng.ng_TopEdge );

      AboutGadgets[ lc ] = g
                      = CreateGadgetA( (ULONG) AboutGTypes[ lc ],
                                       g,
                                       &ng,
                                       (struct TagItem *) &AboutGTags[ tc ]
                                     );

      while (AboutGTags[ tc ] != TAG_DONE)
         tc += 2;

      tc++;

      if (!g) // == NULL
         return( -2 );
      }

   if (!(AboutWnd = OpenWindowTags( NULL,

         WA_Left,          wleft,
         WA_Top,           wtop,
         WA_Width,         ww + CFont.OffX + AboutScr->WBorRight,
         WA_Height,        wh + CFont.OffY + AboutScr->WBorBottom,

         WA_IDCMP,        BUTTONIDCMP | 
           IDCMP_CLOSEWINDOW,

         WA_Flags,         WFLG_ACTIVATE | WFLG_DRAGBAR | WFLG_DEPTHGADGET
           | WFLG_CLOSEGADGET,

         WA_NewLookMenus,  TRUE,
         WA_Gadgets,       AboutGList,
         WA_Title,         AboutWdt,
         WA_ScreenTitle,   ScrTitle,
         WA_CustomScreen,  AboutScr,
         TAG_DONE ))) // == NULL
      {
      return( -4 );
      }

   BBoxRender();

   IntuiTextRender();

   GT_RefreshWindow( AboutWnd, NULL );

   return( 0 );
}


#ifdef USE_ASL_REQ

// Asks for a file name; FileName holds the choice.  Call it from a
// gadget or menu function.

PUBLIC int AskForFileName( void )
{
   SetTagItem( FileTags, ASLFR_Window, (ULONG) AboutWnd );

   return( FileReq( FileName, FileTags ) );
}

#endif

// ---- Gadget and menu functions: fill these in --------------------------

PRIVATE int OkClicked( void )
{
   // Action for Ok:

   return( TRUE );
}



// ---- Window events -----------------------------------------------------

PRIVATE int AboutCloseWindow( void )
{
   CloseAboutWindow();

   return( FALSE );
}


PRIVATE int HandleAboutIDCMP( void )
{
   struct IntuiMessage *m;
   int                (*func)( void );
   BOOL                 running = TRUE;

   while (running == TRUE)
      {
      if (!(m = GT_GetIMsg( AboutWnd->UserPort ))) // == NULL
         {
         (void) Wait( 1L << AboutWnd->UserPort->mp_SigBit );

         continue;
         }

      CopyMem( (char *) m, (char *) &AboutMsg, 
               (long) sizeof( struct IntuiMessage )
             );

      GT_ReplyIMsg( m );

      switch (AboutMsg.Class)
         {
            case IDCMP_CLOSEWINDOW:
               running = AboutCloseWindow();
               break;

            case IDCMP_GADGETUP:
               func = (int (*)( void )) ((struct Gadget *) AboutMsg.IAddress)->UserData;

               if (func) // != NULL
                  running = func();

               break;

         }
      }

   return( running );
}


// ---- Start and end -----------------------------------------------------

// Opens the catalog and takes every text of the GUI from it.

PRIVATE void SetupLocale( void )
{
   catalog = OpenCatalog( NULL, "twowindowsAbout0.catalog",
                          OC_BuiltInLanguage, "english",
                          TAG_DONE
                        );

   ScrTitle = CMsg( MSG_About_STITLE, MSG_About_STITLE_STR ); // WA_ScreenTitle
   AboutWdt  = CMsg( MSG_About_WTITLE, MSG_About_WTITLE_STR ); // WA_Title

   AboutIT[0].IText = (UBYTE *) CMsg( MSG_ITXT_About0, MSG_ITXT_About0_STR );
   AboutIT[1].IText = (UBYTE *) CMsg( MSG_ITXT_About1, MSG_ITXT_About1_STR );

   AboutNGad[ 0 ].ng_GadgetText = CMsg( MSG_GAD_Ok, MSG_GAD_Ok_STR );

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
   CloseAboutWindow();

   CloseAboutScreen();


   return;
}

PUBLIC int main( int argc, char **argv )
{
   int rval = RETURN_OK;

   SetupLocale();

#  ifdef USE_TOOLTYPES
   (void) FindIcon( &ReadToolTypes, NULL,
                    (argc > 0) ? argv[0] : "About"
                  );
#  endif

   if (OpenAboutScreen() != RETURN_OK)
      {
      rval = ERROR_ON_OPENING_SCREEN;

      ShutdownProgram();

      goto exitSetup;
      }

   if (OpenAboutWindow() != RETURN_OK)
      {
      rval = ERROR_ON_OPENING_WINDOW;

      ShutdownProgram();

      goto exitSetup;
      }

   SetNotifyWindow( AboutWnd );

   (void) HandleAboutIDCMP();

   ShutdownProgram();

exitSetup:

   if (rval != RETURN_OK)
      {
      char msg[ 256 ];

      (void) snprintf( msg, sizeof( msg ),
                       CMsg( MSG_FMT_NOGUI_ERR, MSG_FMT_NOGUI_ERR_STR ),
                       "About", rval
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

// ------------------- END of twowindowsAbout0.c file! ----------------------
