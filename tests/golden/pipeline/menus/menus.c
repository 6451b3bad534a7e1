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

// Program:      Editor (menus.c)
// Version:      1.0
// Author:       Formloom Tester
// Generated:    Mar-16-2004
// Project file: menus
// Catalog:      menus.catalog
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

#include "menusLocale.h"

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

#define ID_Line 	0

#define Editor_CNT 		1


PRIVATE struct Screen *EditorScr        = NULL;
PRIVATE UBYTE         *PubScreenName = "Workbench";
PRIVATE APTR           VisualInfo    = NULL;

PRIVATE struct TextFont     *EditorFont = NULL;
PRIVATE struct TextAttr     *Font, Attr;
PRIVATE struct CompFont      CFont = { 0, };

PRIVATE struct Window       *EditorWnd   = NULL;
PRIVATE struct Menu         *EditorMenus = NULL;
PRIVATE struct Gadget       *EditorGList = NULL;
PRIVATE struct Gadget       *EditorGadgets[ Editor_CNT ] = { 0, };

PRIVATE struct IntuiMessage  EditorMsg = { 0, };

PRIVATE UWORD  EditorLeft   = 0;
PRIVATE UWORD  EditorTop    = 11;
PRIVATE UWORD  EditorWidth  = 640;
PRIVATE UWORD  EditorHeight = 245;
PRIVATE UBYTE *EditorWdt    = NULL;   // WA_Title
PRIVATE UBYTE *ScrTitle = NULL;   // WA_ScreenTitle


// The window's IDCMP classes and flags as a tag list, for code that opens
// a further window like this one (OpenWindowTagList()).

PUBLIC ULONG EditorWindowAttrs[] = {

         WA_IDCMP,        STRINGIDCMP | 
           IDCMP_CLOSEWINDOW | IDCMP_GADGETDOWN | IDCMP_MENUPICK | IDCMP_REFRESHWINDOW | IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE,

         WA_Flags,         WFLG_ACTIVATE | WFLG_SIZEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET
           | WFLG_CLOSEGADGET,

         TAG_DONE
};

// Choices of the mutually-exclusive, cycle and list-view gadgets:







PRIVATE int LineClicked( void );

PRIVATE int New( void );
PRIVATE int OpenItem( void );
PRIVATE int Recent( void );
PRIVATE int Recent1( void );
PRIVATE int Recent2( void );
// Menu item 6 has NO User-Defined Action (BAR_LABEL??)! ------------ 
PRIVATE int ClearRecent( void );
// Menu item 8 has NO User-Defined Action (BAR_LABEL??)! ------------ 
PRIVATE int Save( void );
PRIVATE int SaveAs( void );
// Menu item 11 has NO User-Defined Action (BAR_LABEL??)! ------------ 
PRIVATE int About( void );
PRIVATE int Quit( void );
PRIVATE int Cut( void );
PRIVATE int Copy( void );
PRIVATE int Paste( void );
// Menu item 18 has NO User-Defined Action (BAR_LABEL??)! ------------ 
PRIVATE int Find( void );
PRIVATE int WordWrap( void );
PRIVATE int TabSize( void );
PRIVATE int Tab4( void );
PRIVATE int Tab8( void );
PRIVATE int Nothing( void );

PRIVATE struct NewMenu EditorNMenu[ 28 ] = {

   NM_TITLE, "Project", NULL, 0, 0L, NULL,

    NM_ITEM, "New", "N", 0x0000, 0L, (APTR) New,

    NM_ITEM, "Open...", "O", 0x0000, 0L, (APTR) OpenItem,

    NM_ITEM, "Recent", 0, 0x0000, 0L, (APTR) Recent,

     NM_SUB, "notes.txt", 0, 0x0000, 0L, (APTR) Recent1,

     NM_SUB, "todo.txt", 0, 0x0000, 0L, (APTR) Recent2,

     NM_SUB, (STRPTR) NM_BARLABEL, NULL, 0, 0L, NULL,
     // ---------------------------------------------

     NM_SUB, "Clear list", 0, 0x0000, 0L, (APTR) ClearRecent,

    NM_ITEM, (STRPTR) NM_BARLABEL, NULL, 0, 0L, NULL,
    // ---------------------------------------------

    NM_ITEM, "Save", "S", 0x0000, 0L, (APTR) Save,

    NM_ITEM, "Save as...", "A", 0x0000, 0L, (APTR) SaveAs,

    NM_ITEM, (STRPTR) NM_BARLABEL, NULL, 0, 0L, NULL,
    // ---------------------------------------------

    NM_ITEM, "About...", "?", 0x0000, 0L, (APTR) About,

    NM_ITEM, "Quit", "Q", 0x0000, 0L, (APTR) Quit,

   NM_TITLE, "Edit", NULL, 0, 0L, NULL,

    NM_ITEM, "Cut", "X", 0x0000, 0L, (APTR) Cut,

    NM_ITEM, "Copy", "C", 0x0000, 0L, (APTR) Copy,

    NM_ITEM, "Paste", "V", 0x0000, 0L, (APTR) Paste,

    NM_ITEM, (STRPTR) NM_BARLABEL, NULL, 0, 0L, NULL,
    // ---------------------------------------------

    NM_ITEM, "Find...", "F", 0x0000, 0L, (APTR) Find,

   NM_TITLE, "Settings", NULL, 0, 0L, NULL,

    NM_ITEM, "Word wrap", 0, 0x0101, 0L, (APTR) WordWrap,

    NM_ITEM, "Tab size", 0, 0x0000, 0L, (APTR) TabSize,

     NM_SUB, "4", 0, 0x0001, 0L, (APTR) Tab4,

     NM_SUB, "8", 0, 0x0101, 0L, (APTR) Tab8,

   NM_TITLE, "Disabled", NULL, 0, 0L, NULL,

    NM_ITEM, "Nothing here", 0, 0x0010, 0L, (APTR) Nothing,

   NM_END, NULL, NULL, 0, 0L, NULL

};


PRIVATE UWORD EditorGTypes[ Editor_CNT ] = {

      STRING_KIND,
};


PRIVATE struct NewGadget EditorNGad[ Editor_CNT ] = {

     4,   2, 600,  14, NULL, NULL,
   ID_Line, 0, NULL, (APTR) LineClicked,

};


PRIVATE ULONG EditorGTags[] = {

   GTST_MaxChars, 255, TAG_DONE,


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
                       CMsg( MSG_Editor_TT_SAVEPATH,
                             MSG_Editor_TT_SAVEPATH_STR ),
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

PRIVATE int OpenEditorScreen( void )
{
#  ifdef USE_ACTIVE_SCREEN

   struct Screen *chk = GetActiveScreen();

#  endif

   if (!(EditorFont = OpenDiskFont( &topaz8 ))) // == NULL
      return( -5 );

   Font = &Attr;

   if (!(EditorScr = LockPubScreen( PubScreenName ))) // == NULL
      return( -1 );

#   ifdef USE_ACTIVE_SCREEN
   if (chk && chk != EditorScr)
      {
      UnlockPubScreen( NULL, EditorScr );
      EditorScr = chk;
      UnlockFlag = FALSE;
      }
   else
      UnlockFlag = TRUE;
#  endif

   ComputeFont( EditorScr, Font, &CFont, 0, 0 );

   if (!(VisualInfo = GetVisualInfo( EditorScr, TAG_DONE ))) // == NULL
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


PRIVATE void CloseEditorScreen( void )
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
   if ((UnlockFlag == TRUE) && EditorScr) // != NULL
      {
      UnlockPubScreen( NULL, EditorScr );

      EditorScr = NULL;
      }
#  else
   if (EditorScr) // != NULL
      {
      UnlockPubScreen( NULL, EditorScr );

      EditorScr = NULL;
      }
#  endif

   if (EditorFont) // != NULL
      {
      CloseFont( EditorFont );

      EditorFont = NULL;
      }

   return;
}




PRIVATE void CloseEditorWindow( void )
{
   if (EditorMenus) // != NULL
      {
      if (EditorWnd) // != NULL
         ClearMenuStrip( EditorWnd );
      FreeMenus( EditorMenus );
      EditorMenus = NULL;
      }

   if (EditorWnd) // != NULL
      {
      CloseWindow( EditorWnd );

      EditorWnd = NULL;
      }

   if (EditorGList) // != NULL
      {
      FreeGadgets( EditorGList );

      EditorGList = NULL;
      }

   return;
}


PRIVATE int OpenEditorWindow( void )
{
   struct NewGadget  ng;
   struct Gadget    *g;
   UWORD             lc, tc;
   UWORD             wleft, wtop, ww, wh;

   ComputeFont( EditorScr, Font, &CFont, EditorWidth, EditorHeight );

   ww = ComputeX( CFont.FontX, EditorWidth  );
   wh = ComputeY( CFont.FontY, EditorHeight );

   wleft = (EditorScr->Width  - EditorWidth ) / 2;
   wtop  = (EditorScr->Height - EditorHeight) / 2;

   if (!(g = CreateContext( &EditorGList ))) // == NULL
      return( -1 );

   for (lc = 0, tc = 0; lc < Editor_CNT; lc++)
      {
      CopyMem( (char *) &EditorNGad[ lc ], (char *) &ng,
               (long) sizeof( struct NewGadget )
             );

      ng.ng_VisualInfo = VisualInfo;
      ng.ng_TextAttr   = &topaz8;
      ng.ng_LeftEdge   = CFont.OffX + ComputeX( CFont.FontX, ng.ng_LeftEdge );
      ng.ng_TopEdge    = CFont.OffY + ComputeY( CFont.FontY, ng.ng_TopEdge );

      EditorGadgets[ lc ] = g
                      = CreateGadgetA( (ULONG) EditorGTypes[ lc ],
                                       g,
                                       &ng,
                                       (struct TagItem *) &EditorGTags[ tc ]
                                     );

      while (EditorGTags[ tc ] != TAG_DONE)
         tc += 2;

      tc++;

      if (!g) // == NULL
         return( -2 );
      }

   if (!(EditorMenus = CreateMenus( EditorNMenu, GTMN_FrontPen, 0L,
                                TAG_DONE ))) // == NULL
      return( -3 );

   LayoutMenus( EditorMenus, VisualInfo, TAG_DONE );

   if (!(EditorWnd = OpenWindowTags( NULL,

         WA_Left,          wleft,
         WA_Top,           wtop,
         WA_Width,         ww + CFont.OffX + EditorScr->WBorRight,
         WA_Height,        wh + CFont.OffY + EditorScr->WBorBottom,

         WA_IDCMP,        STRINGIDCMP | 
           IDCMP_CLOSEWINDOW | IDCMP_GADGETDOWN | IDCMP_MENUPICK | IDCMP_REFRESHWINDOW | IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE,

         WA_Flags,         WFLG_ACTIVATE | WFLG_SIZEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET
           | WFLG_CLOSEGADGET,

         WA_NewLookMenus,  TRUE,
         WA_Gadgets,       EditorGList,
         WA_Title,         EditorWdt,
         WA_ScreenTitle,   ScrTitle,
         WA_CustomScreen,  EditorScr,
         TAG_DONE ))) // == NULL
      {
      return( -4 );
      }

   SetMenuStrip( EditorWnd, EditorMenus );

   GT_RefreshWindow( EditorWnd, NULL );

   return( 0 );
}


#ifdef USE_ASL_REQ

// Asks for a file name; FileName holds the choice.  Call it from a
// gadget or menu function.

PUBLIC int AskForFileName( void )
{
   SetTagItem( FileTags, ASLFR_Window, (ULONG) EditorWnd );

   return( FileReq( FileName, FileTags ) );
}

#endif

// ---- Gadget and menu functions: fill these in --------------------------

PRIVATE int LineClicked( void )
{
   // Action for Line:

   return( TRUE );
}


PRIVATE int New( void )
{
   // Action for New:

   return( TRUE );
}

PRIVATE int OpenItem( void )
{
   // Action for Open:

   return( TRUE );
}

PRIVATE int Recent( void )
{
   // Action for Recent:

   return( TRUE );
}

PRIVATE int Recent1( void )
{
   // Action for Recent1:

   return( TRUE );
}

PRIVATE int Recent2( void )
{
   // Action for Recent2:

   return( TRUE );
}

PRIVATE int ClearRecent( void )
{
   // Action for ClearRecent:

   return( TRUE );
}

PRIVATE int Save( void )
{
   // Action for Save:

   return( TRUE );
}

PRIVATE int SaveAs( void )
{
   // Action for SaveAs:

   return( TRUE );
}

PRIVATE int About( void )
{
   // Action for About:

   return( TRUE );
}

PRIVATE int Quit( void )
{
   // Action for Quit:

   return( TRUE );
}

PRIVATE int Cut( void )
{
   // Action for Cut:

   return( TRUE );
}

PRIVATE int Copy( void )
{
   // Action for Copy:

   return( TRUE );
}

PRIVATE int Paste( void )
{
   // Action for Paste:

   return( TRUE );
}

PRIVATE int Find( void )
{
   // Action for Find:

   return( TRUE );
}

PRIVATE int WordWrap( void )
{
   // Action for WordWrap:

   return( TRUE );
}

PRIVATE int TabSize( void )
{
   // Action for TabSize:

   return( TRUE );
}

PRIVATE int Tab4( void )
{
   // Action for Tab4:

   return( TRUE );
}

PRIVATE int Tab8( void )
{
   // Action for Tab8:

   return( TRUE );
}

PRIVATE int Nothing( void )
{
   // Action for Nothing:

   return( TRUE );
}


// ---- Window events -----------------------------------------------------

PRIVATE int EditorCloseWindow( void )
{
   CloseEditorWindow();

   return( FALSE );
}

PRIVATE int EditorMouseButtons( void )
{
   int rval = TRUE;

   return( rval );
}

PRIVATE int EditorMouseMove( void )
{
   int rval = TRUE;

   return( rval );
}


PRIVATE int HandleEditorIDCMP( void )
{
   struct IntuiMessage *m;
   int                (*func)( void );
   BOOL                 running = TRUE;

   while (running == TRUE)
      {
      if (!(m = GT_GetIMsg( EditorWnd->UserPort ))) // == NULL
         {
         (void) Wait( 1L << EditorWnd->UserPort->mp_SigBit );

         continue;
         }

      CopyMem( (char *) m, (char *) &EditorMsg, 
               (long) sizeof( struct IntuiMessage )
             );

      GT_ReplyIMsg( m );

      switch (EditorMsg.Class)
         {
            case IDCMP_CLOSEWINDOW:
               running = EditorCloseWindow();
               break;

            case IDCMP_GADGETDOWN:
               func = (int (*)( void )) ((struct Gadget *) EditorMsg.IAddress)->UserData;

               if (func) // != NULL
                  running = func();

               break;

            case IDCMP_GADGETUP:
               func = (int (*)( void )) ((struct Gadget *) EditorMsg.IAddress)->UserData;

               if (func) // != NULL
                  running = func();

               break;

            case IDCMP_MENUPICK:
               if (EditorMsg.Code != MENUNULL)
                  {
                  int (*mfunc)( void ) = NULL;

                  struct MenuItem *n = ItemAddress( EditorMenus, EditorMsg.Code );

                  if (n)               // != NULL
                     mfunc = (int (*)( void )) (GTMENUITEM_USERDATA( n ));

                  if (mfunc)           // != NULL
                     running = mfunc();
                  }

               break;

            case IDCMP_REFRESHWINDOW:
               GT_BeginRefresh( EditorWnd );

               GT_EndRefresh( EditorWnd, TRUE );

               break;

            case IDCMP_MOUSEBUTTONS:
               running = EditorMouseButtons();
               break;

            case IDCMP_MOUSEMOVE:
               running = EditorMouseMove();
               break;

         }
      }

   return( running );
}


// ---- Start and end -----------------------------------------------------

// Opens the catalog and takes every text of the GUI from it.

PRIVATE void SetupLocale( void )
{
   catalog = OpenCatalog( NULL, "menus.catalog",
                          OC_BuiltInLanguage, "english",
                          TAG_DONE
                        );

   ScrTitle = CMsg( MSG_Editor_STITLE, MSG_Editor_STITLE_STR ); // WA_ScreenTitle
   EditorWdt  = CMsg( MSG_Editor_WTITLE, MSG_Editor_WTITLE_STR ); // WA_Title

   // Generic (or Unlabeled) Gadget?? ---------------- 

   // ---- Menu Strings (if any): -------------------------------- 
   EditorNMenu[ 0 ].nm_Label = CMsg( MSG_MENU_Project, MSG_MENU_Project_STR );
   EditorNMenu[ 1 ].nm_Label = CMsg( MSG_MENU_New, MSG_MENU_New_STR );
   EditorNMenu[ 2 ].nm_Label = CMsg( MSG_MENU_Open, MSG_MENU_Open_STR );
   EditorNMenu[ 3 ].nm_Label = CMsg( MSG_MENU_Recent, MSG_MENU_Recent_STR );
   EditorNMenu[ 4 ].nm_Label = CMsg( MSG_MENU_notes, MSG_MENU_notes_STR );
   EditorNMenu[ 5 ].nm_Label = CMsg( MSG_MENU_todo, MSG_MENU_todo_STR );
   // BAR_LABEL?? ------------------------------------- 
   EditorNMenu[ 7 ].nm_Label = CMsg( MSG_MENU_Clear_list, MSG_MENU_Clear_list_STR );
   // BAR_LABEL?? ------------------------------------- 
   EditorNMenu[ 9 ].nm_Label = CMsg( MSG_MENU_Save, MSG_MENU_Save_STR );
   EditorNMenu[ 10 ].nm_Label = CMsg( MSG_MENU_Save_as, MSG_MENU_Save_as_STR );
   // BAR_LABEL?? ------------------------------------- 
   EditorNMenu[ 12 ].nm_Label = CMsg( MSG_MENU_About, MSG_MENU_About_STR );
   EditorNMenu[ 13 ].nm_Label = CMsg( MSG_MENU_Quit, MSG_MENU_Quit_STR );
   EditorNMenu[ 14 ].nm_Label = CMsg( MSG_MENU_Edit, MSG_MENU_Edit_STR );
   EditorNMenu[ 15 ].nm_Label = CMsg( MSG_MENU_Cut, MSG_MENU_Cut_STR );
   EditorNMenu[ 16 ].nm_Label = CMsg( MSG_MENU_Copy, MSG_MENU_Copy_STR );
   EditorNMenu[ 17 ].nm_Label = CMsg( MSG_MENU_Paste, MSG_MENU_Paste_STR );
   // BAR_LABEL?? ------------------------------------- 
   EditorNMenu[ 19 ].nm_Label = CMsg( MSG_MENU_Find, MSG_MENU_Find_STR );
   EditorNMenu[ 20 ].nm_Label = CMsg( MSG_MENU_Settings, MSG_MENU_Settings_STR );
   EditorNMenu[ 21 ].nm_Label = CMsg( MSG_MENU_Word_wrap, MSG_MENU_Word_wrap_STR );
   EditorNMenu[ 22 ].nm_Label = CMsg( MSG_MENU_Tab_size, MSG_MENU_Tab_size_STR );
   EditorNMenu[ 23 ].nm_Label = CMsg( MSG_MENU_4, MSG_MENU_4_STR );
   EditorNMenu[ 24 ].nm_Label = CMsg( MSG_MENU_8, MSG_MENU_8_STR );
   EditorNMenu[ 25 ].nm_Label = CMsg( MSG_MENU_Disabled, MSG_MENU_Disabled_STR );
   EditorNMenu[ 26 ].nm_Label = CMsg( MSG_MENU_Nothing_here, MSG_MENU_Nothing_here_STR );

   // ----- Menu Key strings (if any): ---------------------------- 
   EditorNMenu[ 1 ].nm_CommKey = CMsg( MSG_MENUKEY_N, MSG_MENUKEY_N_STR );
   EditorNMenu[ 2 ].nm_CommKey = CMsg( MSG_MENUKEY_O, MSG_MENUKEY_O_STR );
   EditorNMenu[ 9 ].nm_CommKey = CMsg( MSG_MENUKEY_S, MSG_MENUKEY_S_STR );
   EditorNMenu[ 10 ].nm_CommKey = CMsg( MSG_MENUKEY_A, MSG_MENUKEY_A_STR );
   EditorNMenu[ 12 ].nm_CommKey = CMsg( MSG_MENUKEY_3F, MSG_MENUKEY_3F_STR );
   EditorNMenu[ 13 ].nm_CommKey = CMsg( MSG_MENUKEY_Q, MSG_MENUKEY_Q_STR );
   EditorNMenu[ 15 ].nm_CommKey = CMsg( MSG_MENUKEY_X, MSG_MENUKEY_X_STR );
   EditorNMenu[ 16 ].nm_CommKey = CMsg( MSG_MENUKEY_C, MSG_MENUKEY_C_STR );
   EditorNMenu[ 17 ].nm_CommKey = CMsg( MSG_MENUKEY_V, MSG_MENUKEY_V_STR );
   EditorNMenu[ 19 ].nm_CommKey = CMsg( MSG_MENUKEY_F, MSG_MENUKEY_F_STR );

#  ifdef USE_ASL_REQ
   SetTagItem( FileTags, ASLFR_TitleText,    (ULONG) CMsg( MSG_ASL_RTITLE,    MSG_ASL_RTITLE_STR    ));
   SetTagItem( FileTags, ASLFR_PositiveText, (ULONG) CMsg( MSG_ASL_OKAY_BT,   MSG_ASL_OKAY_BT_STR   ));
   SetTagItem( FileTags, ASLFR_NegativeText, (ULONG) CMsg( MSG_ASL_CANCEL_BT, MSG_ASL_CANCEL_BT_STR ));
#  endif

   return;
}

PRIVATE void ShutdownProgram( void )
{
   CloseEditorWindow();

   CloseEditorScreen();


   return;
}

PUBLIC int main( int argc, char **argv )
{
   int rval = RETURN_OK;

   SetupLocale();

#  ifdef USE_TOOLTYPES
   (void) FindIcon( &ReadToolTypes, NULL,
                    (argc > 0) ? argv[0] : "Editor"
                  );
#  endif

   if (OpenEditorScreen() != RETURN_OK)
      {
      rval = ERROR_ON_OPENING_SCREEN;

      ShutdownProgram();

      goto exitSetup;
      }

   if (OpenEditorWindow() != RETURN_OK)
      {
      rval = ERROR_ON_OPENING_WINDOW;

      ShutdownProgram();

      goto exitSetup;
      }

   SetNotifyWindow( EditorWnd );

   (void) HandleEditorIDCMP();

   ShutdownProgram();

exitSetup:

   if (rval != RETURN_OK)
      {
      char msg[ 256 ];

      (void) snprintf( msg, sizeof( msg ),
                       CMsg( MSG_FMT_NOGUI_ERR, MSG_FMT_NOGUI_ERR_STR ),
                       "Editor", rval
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

// ------------------- END of menus.c file! ----------------------
