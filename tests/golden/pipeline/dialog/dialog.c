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

// Program:      Dialog (dialog.c)
// Version:      1.0
// Author:       Formloom Tester
// Generated:    Mar-16-2004
// Project file: dialog
// Catalog:      dialog.catalog
// Screen font:  topaz 8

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

#include "dialogLocale.h"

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

   (STRPTR) "topaz.font", 8, FS_NORMAL, FPF_DISKFONT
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

#define ID_Drop 	0
#define ID_Save 	1
#define ID_Loop 	2
#define ID_Volume 	3
#define ID_Playlist 	4
#define ID_Rate 	5
#define ID_Tracks 	6
#define ID_Output 	7
#define ID_Colour 	8
#define ID_Position 	9
#define ID_Balance 	10
#define ID_Path 	11
#define ID_NowPlaying 	12
#define ID_Cancel 	13

#define Dialog_CNT 		14


PRIVATE struct Screen *DialogScr        = NULL;
PRIVATE UBYTE         *PubScreenName = "Workbench";
PRIVATE APTR           VisualInfo    = NULL;

PRIVATE struct TextFont     *DialogFont = NULL;
PRIVATE struct TextAttr     *Font, Attr;
PRIVATE struct CompFont      CFont = { 0, };

PRIVATE struct Window       *DialogWnd   = NULL;
PRIVATE struct Gadget       *DialogGList = NULL;
PRIVATE struct Gadget       *DialogGadgets[ Dialog_CNT ] = { 0, };

PRIVATE struct IntuiMessage  DialogMsg = { 0, };

PRIVATE UWORD  DialogLeft   = 100;
PRIVATE UWORD  DialogTop    = 30;
PRIVATE UWORD  DialogWidth  = 450;
PRIVATE UWORD  DialogHeight = 200;
PRIVATE UBYTE *DialogWdt    = NULL;   // WA_Title
PRIVATE UBYTE *ScrTitle = NULL;   // WA_ScreenTitle


// The window's IDCMP classes and flags as a tag list, for code that opens
// a further window like this one (OpenWindowTagList()).

PUBLIC ULONG DialogWindowAttrs[] = {

         WA_IDCMP,        BUTTONIDCMP | CHECKBOXIDCMP | INTEGERIDCMP | LISTVIEWIDCMP |
           MXIDCMP | NUMBERIDCMP | CYCLEIDCMP | PALETTEIDCMP | SCROLLERIDCMP | SLIDERIDCMP | STRINGIDCMP | TEXTIDCMP | 
           IDCMP_CLOSEWINDOW | IDCMP_VANILLAKEY | IDCMP_REFRESHWINDOW,

         WA_Flags,         WFLG_ACTIVATE | WFLG_DRAGBAR | WFLG_DEPTHGADGET
           | WFLG_CLOSEGADGET,

         TAG_DONE
};

// Choices of the mutually-exclusive, cycle and list-view gadgets:

#define MX_5_CNT   4

PRIVATE UBYTE *MX_5Lbls[ MX_5_CNT ] = {

   "11 kHz",
   "22 kHz",
   "44 kHz",
   NULL
};

#define CY_7_CNT   4

PRIVATE UBYTE *CY_7Lbls[ CY_7_CNT ] = {

   "Paula",
   "AHI",
   "None",
   NULL
};

#define LV4_NUM_ELEMENTS  4
#define ELEMENT_SIZE       80

PRIVATE struct List         PlaylistList   = { 0, };
PRIVATE struct ListViewMem *Playlist4_lvm = NULL;

#define LV_4_CNT 4

PRIVATE UBYTE *LV_4Lbls[ LV_4_CNT ] = {

   "intro.mod",
   "level1.mod",
   "ending.mod",
   NULL
};


#define Dialog_TNUM 2

PRIVATE struct IntuiText DialogIT[ Dialog_TNUM ] = {

   1, 0, JAM2,  16,   8, NULL, "Playback", NULL,
   2, 0, JAM2,  16, 108, NULL, "Files", NULL,

};


PRIVATE int DropClicked( void );
PRIVATE int SaveClicked( void );
PRIVATE int LoopClicked( void );
PRIVATE int VolumeClicked( void );
PRIVATE int PlaylistClicked( void );
PRIVATE int RateClicked( void );
PRIVATE int TracksClicked( void );
PRIVATE int OutputClicked( void );
PRIVATE int ColourClicked( void );
PRIVATE int PositionClicked( void );
PRIVATE int BalanceClicked( void );
PRIVATE int PathClicked( void );
PRIVATE int NowPlayingClicked( void );
PRIVATE int CancelClicked( void );




PRIVATE UWORD DialogGTypes[ Dialog_CNT ] = {

     GENERIC_KIND,      BUTTON_KIND,    CHECKBOX_KIND,
     INTEGER_KIND,    LISTVIEW_KIND,          MX_KIND,
      NUMBER_KIND,       CYCLE_KIND,     PALETTE_KIND,
    SCROLLER_KIND,      SLIDER_KIND,      STRING_KIND,
        TEXT_KIND,      BUTTON_KIND,
};


PRIVATE struct NewGadget DialogNGad[ Dialog_CNT ] = {

   300, 168,  20,  14, "Add", NULL,
   ID_Drop, PLACETEXT_LEFT, NULL, (APTR) DropClicked,

     8, 168,  90,  14, "_Save", NULL,
   ID_Save, PLACETEXT_IN, NULL, (APTR) SaveClicked,

   120,  16,  26,  11, "_Loop", NULL,
   ID_Loop, PLACETEXT_LEFT, NULL, (APTR) LoopClicked,

   120,  30,  60,  14, "_Volume", NULL,
   ID_Volume, PLACETEXT_LEFT, NULL, (APTR) VolumeClicked,

    16, 120, 200,  40, "Playlist", NULL,
   ID_Playlist, PLACETEXT_ABOVE, NULL, (APTR) PlaylistClicked,

   320,  16,  17,   9, "_Rate", NULL,
   ID_Rate, PLACETEXT_LEFT, NULL, (APTR) RateClicked,

   120,  48,  40,  12, "Tracks:", NULL,
   ID_Tracks, PLACETEXT_LEFT, NULL, (APTR) TracksClicked,

   120,  64, 120,  14, "_Output", NULL,
   ID_Output, PLACETEXT_LEFT, NULL, (APTR) OutputClicked,

   296, 118, 134,  12, "Colour", NULL,
   ID_Colour, PLACETEXT_LEFT, NULL, (APTR) ColourClicked,

   416,  14,  16,  66, "Pos", NULL,
   ID_Position, PLACETEXT_BELOW, NULL, (APTR) PositionClicked,

   120,  82, 150,  11, "_Balance", NULL,
   ID_Balance, PLACETEXT_LEFT, NULL, (APTR) BalanceClicked,

   296, 146, 134,  14, "_Path", NULL,
   ID_Path, PLACETEXT_LEFT, NULL, (APTR) PathClicked,

   296, 132, 134,  12, "Now:", NULL,
   ID_NowPlaying, PLACETEXT_LEFT, NULL, (APTR) NowPlayingClicked,

   350, 168,  90,  14, "_Cancel", NULL,
   ID_Cancel, PLACETEXT_IN, NULL, (APTR) CancelClicked,

};


PRIVATE ULONG DialogGTags[] = {

   TAG_DONE,
   GT_Underscore, '_', TAG_DONE,

   GTCB_Checked, 1, GT_Underscore, '_', TAG_DONE,

   GTIN_Number, 64, GTIN_MaxChars, 3, GT_Underscore, '_', TAG_DONE,

   GTLV_ShowSelected, 0, TAG_DONE,

   GTMX_Labels, (ULONG) &MX_5Lbls, GTMX_Active, 1, GTMX_Spacing, 2, GT_Underscore, '_', TAG_DONE,

   GTNM_Number, 12, GTNM_Border, 1, TAG_DONE,

   GTCY_Labels, (ULONG) &CY_7Lbls, GTCY_Active, 0, GT_Underscore, '_', TAG_DONE,

   GTPA_Depth, 2, GTPA_Color, 1, TAG_DONE,

   GTSC_Top, 0, GTSC_Total, 100, GTSC_Visible, 10, GTSC_Arrows, 8, PGA_Freedom, 2, TAG_DONE,

   GTSL_Min, -100, GTSL_Max, 100, GTSL_Level, 0, GTSL_MaxLevelLen, 4, GTSL_LevelFormat, (ULONG) "%4ld", GTSL_LevelPlace, 16, GT_Underscore, '_', TAG_DONE,

   GTST_String, (ULONG) "Work:Music/", GTST_MaxChars, 256, GT_Underscore, '_', TAG_DONE,

   GTTX_Text, (ULONG) "nothing", GTTX_Border, 1, TAG_DONE,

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
                       CMsg( MSG_Dialog_TT_SAVEPATH,
                             MSG_Dialog_TT_SAVEPATH_STR ),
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

PRIVATE int OpenDialogScreen( void )
{
#  ifdef USE_ACTIVE_SCREEN

   struct Screen *chk = GetActiveScreen();

#  endif

   if (!(DialogFont = OpenDiskFont( &topaz8 ))) // == NULL
      return( -5 );

   Font = &Attr;

   if (!(DialogScr = LockPubScreen( PubScreenName ))) // == NULL
      return( -1 );

#   ifdef USE_ACTIVE_SCREEN
   if (chk && chk != DialogScr)
      {
      UnlockPubScreen( NULL, DialogScr );
      DialogScr = chk;
      UnlockFlag = FALSE;
      }
   else
      UnlockFlag = TRUE;
#  endif

   ComputeFont( DialogScr, Font, &CFont, 0, 0 );

   if (!(VisualInfo = GetVisualInfo( DialogScr, TAG_DONE ))) // == NULL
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


PRIVATE void CloseDialogScreen( void )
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
   if ((UnlockFlag == TRUE) && DialogScr) // != NULL
      {
      UnlockPubScreen( NULL, DialogScr );

      DialogScr = NULL;
      }
#  else
   if (DialogScr) // != NULL
      {
      UnlockPubScreen( NULL, DialogScr );

      DialogScr = NULL;
      }
#  endif

   if (DialogFont) // != NULL
      {
      CloseFont( DialogFont );

      DialogFont = NULL;
      }

   return;
}


PRIVATE void BBoxRender( void )
{
   ComputeFont( DialogScr, Font, &CFont, DialogWidth, DialogHeight );

   DrawBevelBox( DialogWnd->RPort,
                 CFont.OffX + ComputeX( CFont.FontX,   8 ),
                 CFont.OffY + ComputeY( CFont.FontY,   4 ),
                 ComputeX( CFont.FontX, 432 ),
                 ComputeY( CFont.FontY,  96 ),
                 GT_VisualInfo, VisualInfo,
                 GTBB_Recessed, TRUE,
                 TAG_DONE
               );

   DrawBevelBox( DialogWnd->RPort,
                 CFont.OffX + ComputeX( CFont.FontX,   8 ),
                 CFont.OffY + ComputeY( CFont.FontY, 104 ),
                 ComputeX( CFont.FontX, 432 ),
                 ComputeY( CFont.FontY,  60 ),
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

  ComputeFont( DialogScr, Font, &CFont, DialogWidth, DialogHeight );

  for (cnt = 0; cnt < Dialog_TNUM; cnt++)
     {
     CopyMem( (char *) &DialogIT[ cnt ], (char *) &it,
              (long) sizeof( struct IntuiText )
            );

     it.ITextFont = &topaz8;
     it.TopEdge   = CFont.OffY + ComputeY( CFont.FontY, it.TopEdge )
                    - (Font->ta_YSize >> 1);

     PrintIText( DialogWnd->RPort, &it, 0, 0 );
     }

  return;
}


PRIVATE void CloseDialogWindow( void )
{
   if (DialogWnd) // != NULL
      {
      CloseWindow( DialogWnd );

      DialogWnd = NULL;
      }

   if (DialogGList) // != NULL
      {
      FreeGadgets( DialogGList );

      DialogGList = NULL;
      }

   return;
}


PRIVATE int OpenDialogWindow( void )
{
   struct NewGadget  ng;
   struct Gadget    *g;
   UWORD             lc, tc;
   UWORD             wleft, wtop, ww, wh;

   ComputeFont( DialogScr, Font, &CFont, DialogWidth, DialogHeight );

   ww = ComputeX( CFont.FontX, DialogWidth  );
   wh = ComputeY( CFont.FontY, DialogHeight );

   wleft = (DialogScr->Width  - DialogWidth ) / 2;
   wtop  = (DialogScr->Height - DialogHeight) / 2;

   if (!(g = CreateContext( &DialogGList ))) // == NULL
      return( -1 );

   for (lc = 0, tc = 0; lc < Dialog_CNT; lc++)
      {
      CopyMem( (char *) &DialogNGad[ lc ], (char *) &ng,
               (long) sizeof( struct NewGadget )
             );

      ng.ng_VisualInfo = VisualInfo;
      ng.ng_TextAttr   = &topaz8;
      ng.ng_LeftEdge   = CFont.OffX + ComputeX( CFont.FontX, ng.ng_LeftEdge );
      ng.ng_TopEdge    = CFont.OffY + ComputeY( CFont.FontY, ng.ng_TopEdge );

      DialogGadgets[ lc ] = g
                      = CreateGadgetA( (ULONG) DialogGTypes[ lc ],
                                       g,
                                       &ng,
                                       (struct TagItem *) &DialogGTags[ tc ]
                                     );

      while (DialogGTags[ tc ] != TAG_DONE)
         tc += 2;

      tc++;

      if (!g) // == NULL
         return( -2 );
      }

   if (!(DialogWnd = OpenWindowTags( NULL,

         WA_Left,          wleft,
         WA_Top,           wtop,
         WA_Width,         ww + CFont.OffX + DialogScr->WBorRight,
         WA_Height,        wh + CFont.OffY + DialogScr->WBorBottom,

         WA_IDCMP,        BUTTONIDCMP | CHECKBOXIDCMP | INTEGERIDCMP | LISTVIEWIDCMP |
           MXIDCMP | NUMBERIDCMP | CYCLEIDCMP | PALETTEIDCMP | SCROLLERIDCMP | SLIDERIDCMP | STRINGIDCMP | TEXTIDCMP | 
           IDCMP_CLOSEWINDOW | IDCMP_VANILLAKEY | IDCMP_REFRESHWINDOW,

         WA_Flags,         WFLG_ACTIVATE | WFLG_DRAGBAR | WFLG_DEPTHGADGET
           | WFLG_CLOSEGADGET,

         WA_AutoAdjust,    TRUE,
         WA_NewLookMenus,  TRUE,
         WA_Gadgets,       DialogGList,
         WA_Title,         DialogWdt,
         WA_ScreenTitle,   ScrTitle,
         WA_CustomScreen,  DialogScr,
         TAG_DONE ))) // == NULL
      {
      return( -4 );
      }

   BBoxRender();

   IntuiTextRender();

   GT_RefreshWindow( DialogWnd, NULL );

   return( 0 );
}


#ifdef USE_ASL_REQ

// Asks for a file name; FileName holds the choice.  Call it from a
// gadget or menu function.

PUBLIC int AskForFileName( void )
{
   SetTagItem( FileTags, ASLFR_Window, (ULONG) DialogWnd );

   return( FileReq( FileName, FileTags ) );
}

#endif

// ---- Gadget and menu functions: fill these in --------------------------

PRIVATE int DropClicked( void )
{
   // Action for Drop:

   return( TRUE );
}

PRIVATE int SaveClicked( void )
{
   // Action for Save:

   return( TRUE );
}

PRIVATE int LoopClicked( void )
{
   // Action for Loop:

   return( TRUE );
}

PRIVATE int VolumeClicked( void )
{
   // Action for Volume:

   return( TRUE );
}

PRIVATE int PlaylistClicked( void )
{
   // Action for Playlist:

   return( TRUE );
}

PRIVATE int RateClicked( void )
{
   // Action for Rate:

   return( TRUE );
}

PRIVATE int TracksClicked( void )
{
   // Action for Tracks:

   return( TRUE );
}

PRIVATE int OutputClicked( void )
{
   // Action for Output:

   return( TRUE );
}

PRIVATE int ColourClicked( void )
{
   // Action for Colour:

   return( TRUE );
}

PRIVATE int PositionClicked( void )
{
   // Action for Position:

   return( TRUE );
}

PRIVATE int BalanceClicked( void )
{
   // Action for Balance:

   return( TRUE );
}

PRIVATE int PathClicked( void )
{
   // Action for Path:

   return( TRUE );
}

PRIVATE int NowPlayingClicked( void )
{
   // Action for NowPlaying:

   return( TRUE );
}

PRIVATE int CancelClicked( void )
{
   // Action for Cancel:

   return( TRUE );
}



// ---- Window events -----------------------------------------------------

PRIVATE int DialogCloseWindow( void )
{
   CloseDialogWindow();

   return( FALSE );
}

PRIVATE int DialogVanillaKey( int whichKey )
{
   int rval = TRUE;

   switch (whichKey)
      {
      case 'q':
      case 'Q':
         break;

      default:
         break;

      }

   return( rval );
}

PRIVATE int DialogMouseButtons( void )
{
   int rval = TRUE;

   return( rval );
}

PRIVATE int DialogMouseMove( void )
{
   int rval = TRUE;

   return( rval );
}


PRIVATE int HandleDialogIDCMP( void )
{
   struct IntuiMessage *m;
   int                (*func)( void );
   BOOL                 running = TRUE;

   while (running == TRUE)
      {
      if (!(m = GT_GetIMsg( DialogWnd->UserPort ))) // == NULL
         {
         (void) Wait( 1L << DialogWnd->UserPort->mp_SigBit );

         continue;
         }

      CopyMem( (char *) m, (char *) &DialogMsg, 
               (long) sizeof( struct IntuiMessage )
             );

      GT_ReplyIMsg( m );

      switch (DialogMsg.Class)
         {
            case IDCMP_CLOSEWINDOW:
               running = DialogCloseWindow();
               break;

            case IDCMP_GADGETDOWN:
               func = (int (*)( void )) ((struct Gadget *) DialogMsg.IAddress)->UserData;

               if (func) // != NULL
                  running = func();

               break;

            case IDCMP_GADGETUP:
               func = (int (*)( void )) ((struct Gadget *) DialogMsg.IAddress)->UserData;

               if (func) // != NULL
                  running = func();

               break;

            case IDCMP_VANILLAKEY:
               running = DialogVanillaKey( DialogMsg.Code );
               break;

            case IDCMP_REFRESHWINDOW:
               GT_BeginRefresh( DialogWnd );

                  BBoxRender();
                  IntuiTextRender();

               GT_EndRefresh( DialogWnd, TRUE );

               break;

            case IDCMP_MOUSEBUTTONS:
               running = DialogMouseButtons();
               break;

            case IDCMP_MOUSEMOVE:
               running = DialogMouseMove();
               break;

         }
      }

   return( running );
}


// ---- Start and end -----------------------------------------------------

// Opens the catalog and takes every text of the GUI from it.

PRIVATE void SetupLocale( void )
{
   catalog = OpenCatalog( NULL, "dialog.catalog",
                          OC_BuiltInLanguage, "english",
                          TAG_DONE
                        );

   ScrTitle = CMsg( MSG_Dialog_STITLE, MSG_Dialog_STITLE_STR ); // WA_ScreenTitle
   DialogWdt  = CMsg( MSG_Dialog_WTITLE, MSG_Dialog_WTITLE_STR ); // WA_Title

   DialogIT[0].IText = (UBYTE *) CMsg( MSG_ITXT_Dialog0, MSG_ITXT_Dialog0_STR );
   DialogIT[1].IText = (UBYTE *) CMsg( MSG_ITXT_Dialog1, MSG_ITXT_Dialog1_STR );

   DialogNGad[ 0 ].ng_GadgetText = CMsg( MSG_GAD_Drop, MSG_GAD_Drop_STR );
   DialogNGad[ 1 ].ng_GadgetText = CMsg( MSG_GAD_Save, MSG_GAD_Save_STR );
   DialogNGad[ 2 ].ng_GadgetText = CMsg( MSG_GAD_Loop, MSG_GAD_Loop_STR );
   DialogNGad[ 3 ].ng_GadgetText = CMsg( MSG_GAD_Volume, MSG_GAD_Volume_STR );
   LV_4Lbls[0] = CMsg( MSG_GAD_40_LVLBL, MSG_GAD_40_LVLBL_STR );
   LV_4Lbls[1] = CMsg( MSG_GAD_41_LVLBL, MSG_GAD_41_LVLBL_STR );
   LV_4Lbls[2] = CMsg( MSG_GAD_42_LVLBL, MSG_GAD_42_LVLBL_STR );
   // LV_4Lbls[3] = NULL;

   DialogNGad[ 4 ].ng_GadgetText = CMsg( MSG_GAD_Playlist, MSG_GAD_Playlist_STR );
   MX_5Lbls[0] = CMsg( MSG_GAD_50_MXLBL, MSG_GAD_50_MXLBL_STR );
   MX_5Lbls[1] = CMsg( MSG_GAD_51_MXLBL, MSG_GAD_51_MXLBL_STR );
   MX_5Lbls[2] = CMsg( MSG_GAD_52_MXLBL, MSG_GAD_52_MXLBL_STR );
   // MX_5Lbls[3] = NULL;

   DialogNGad[ 5 ].ng_GadgetText = CMsg( MSG_GAD_Rate, MSG_GAD_Rate_STR );
   DialogNGad[ 6 ].ng_GadgetText = CMsg( MSG_GAD_Tracks, MSG_GAD_Tracks_STR );
   CY_7Lbls[0] = CMsg( MSG_GAD_70_CYLBL, MSG_GAD_70_CYLBL_STR );
   CY_7Lbls[1] = CMsg( MSG_GAD_71_CYLBL, MSG_GAD_71_CYLBL_STR );
   CY_7Lbls[2] = CMsg( MSG_GAD_72_CYLBL, MSG_GAD_72_CYLBL_STR );
   // CY_7Lbls[3] = NULL;

   DialogNGad[ 7 ].ng_GadgetText = CMsg( MSG_GAD_Output, MSG_GAD_Output_STR );
   DialogNGad[ 8 ].ng_GadgetText = CMsg( MSG_GAD_Colour, MSG_GAD_Colour_STR );
   DialogNGad[ 9 ].ng_GadgetText = CMsg( MSG_GAD_Position, MSG_GAD_Position_STR );
   DialogNGad[ 10 ].ng_GadgetText = CMsg( MSG_GAD_Balance, MSG_GAD_Balance_STR );
   DialogNGad[ 11 ].ng_GadgetText = CMsg( MSG_GAD_Path, MSG_GAD_Path_STR );
   DialogNGad[ 12 ].ng_GadgetText = CMsg( MSG_GAD_NowPlaying, MSG_GAD_NowPlaying_STR );
   DialogNGad[ 13 ].ng_GadgetText = CMsg( MSG_GAD_Cancel, MSG_GAD_Cancel_STR );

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
   CloseDialogWindow();

   CloseDialogScreen();

   Guarded_FreeLV( Playlist4_lvm );

   return;
}

PUBLIC int main( int argc, char **argv )
{
   int rval = RETURN_OK;

   SetupLocale();

#  ifdef USE_TOOLTYPES
   (void) FindIcon( &ReadToolTypes, NULL,
                    (argc > 0) ? argv[0] : "Dialog"
                  );
#  endif

   if (OpenDialogScreen() != RETURN_OK)
      {
      rval = ERROR_ON_OPENING_SCREEN;

      ShutdownProgram();

      goto exitSetup;
      }

   if (OpenDialogWindow() != RETURN_OK)
      {
      rval = ERROR_ON_OPENING_WINDOW;

      ShutdownProgram();

      goto exitSetup;
      }

   Playlist4_lvm = Guarded_AllocLV( LV4_NUM_ELEMENTS, ELEMENT_SIZE );

   if ( !Playlist4_lvm ) // == NULL
      {
      rval = ERROR_NO_FREE_STORE;

      ShutdownProgram();

      goto exitSetup;
      }
   else
      {
      int k = 0;

      SetupList( &PlaylistList, Playlist4_lvm );

      for (k = 0; k < LV4_NUM_ELEMENTS; k++)
         {
         StringNCopy( &Playlist4_lvm->lvm_NodeStrs[ k * ELEMENT_SIZE ],
                      LV_4Lbls[ k ], ELEMENT_SIZE
                    );
         }

      ModifyListView( DialogGadgets[ ID_Playlist ], DialogWnd, &PlaylistList, NULL );
      }


   SetNotifyWindow( DialogWnd );

   (void) HandleDialogIDCMP();

   ShutdownProgram();

exitSetup:

   if (rval != RETURN_OK)
      {
      char msg[ 256 ];

      (void) snprintf( msg, sizeof( msg ),
                       CMsg( MSG_FMT_NOGUI_ERR, MSG_FMT_NOGUI_ERR_STR ),
                       "Dialog", rval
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

// ------------------- END of dialog.c file! ----------------------
