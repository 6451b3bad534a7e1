// Screen and window code emitters: whole generated texts for hand-built run states and models.
#include "GTBTemplate.h"
#include "Cwright.h"
#include "IniFuncs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The generated texts, written out as the program shows them.

const char *const kOpenScreen =
    "#ifdef USE_ACTIVE_SCREEN\n"
    "\n"
    "PRIVATE BOOL UnlockFlag = FALSE;\n"
    "\n"
    "#endif\n"
    "\n"
    "PRIVATE int OpenDemoScreen( void )\n"
    "{\n"
    "#  ifdef USE_ACTIVE_SCREEN\n"
    "\n"
    "   struct Screen *chk = GetActiveScreen();\n"
    "\n"
    "#  endif\n"
    "\n"
    "   if (!(DemoFont = OpenDiskFont( &Times_New_Roman15 ))) // == NULL\n"
    "      return( -5 );\n"
    "\n"
    "   Font = &Attr;\n"
    "\n"
    "   if (!(DemoScr = LockPubScreen( PubScreenName ))) // == NULL\n"
    "      return( -1 );\n"
    "\n"
    "#   ifdef USE_ACTIVE_SCREEN\n"
    "   if (chk && chk != DemoScr)\n"
    "      {\n"
    "      UnlockPubScreen( NULL, DemoScr );\n"
    "      DemoScr = chk;\n"
    "      UnlockFlag = FALSE;\n"
    "      }\n"
    "   else\n"
    "      UnlockFlag = TRUE;\n"
    "#  endif\n"
    "\n"
    "   ComputeFont( DemoScr, Font, &CFont, 0, 0 );\n"
    "\n"
    "   if (!(VisualInfo = GetVisualInfo( DemoScr, TAG_DONE ))) // == NULL\n"
    "      return( -2 );\n"
    "\n"
    "#  ifdef USE_BOOPSI_IMAGE\n"
    "   if (!(getClass = initGet())) // == NULL\n"
    "      return( -3 );\n"
    "\n"
    "   if (!(getImage = NewObject( getClass, NULL,\n"
    "                               GT_VisualInfo, VisualInfo,\n"
    "                               TAG_DONE ))) // == NULL\n"
    "      return( -4 );\n"
    "#  endif\n"
    "\n"
    "   return( RETURN_OK );\n"
    "}\n";

const char *const kCloseScreen =
    "PRIVATE void CloseDemoScreen( void )\n"
    "{\n"
    "#  ifdef USE_BOOPSI_IMAGE\n"
    "   if (getImage) // != NULL\n"
    "      {\n"
    "      DisposeObject( getImage );\n"
    "\n"
    "      getImage = NULL;\n"
    "      }\n"
    "\n"
    "   if (getClass) // != NULL\n"
    "      {\n"
    "      FreeClass( getClass );\n"
    "\n"
    "      getClass = NULL;\n"
    "      }\n"
    "#  endif\n"
    "\n"
    "   if (VisualInfo) // != NULL\n"
    "      {\n"
    "      FreeVisualInfo( VisualInfo );\n"
    "\n"
    "      VisualInfo = NULL;\n"
    "      }\n"
    "\n"
    "#  ifdef USE_ACTIVE_SCREEN\n"
    "   if ((UnlockFlag == TRUE) && DemoScr) // != NULL\n"
    "      {\n"
    "      UnlockPubScreen( NULL, DemoScr );\n"
    "\n"
    "      DemoScr = NULL;\n"
    "      }\n"
    "#  else\n"
    "   if (DemoScr) // != NULL\n"
    "      {\n"
    "      UnlockPubScreen( NULL, DemoScr );\n"
    "\n"
    "      DemoScr = NULL;\n"
    "      }\n"
    "#  endif\n"
    "\n"
    "   if (DemoFont) // != NULL\n"
    "      {\n"
    "      CloseFont( DemoFont );\n"
    "\n"
    "      DemoFont = NULL;\n"
    "      }\n"
    "\n"
    "   return;\n"
    "}\n";

const char *const kCloseWindowMenus =
    "PRIVATE void CloseDemoWindow( void )\n"
    "{\n"
    "   if (DemoMenus) // != NULL\n"
    "      {\n"
    "      if (DemoWnd) // != NULL\n"
    "         ClearMenuStrip( DemoWnd );\n"
    "      FreeMenus( DemoMenus );\n"
    "      DemoMenus = NULL;\n"
    "      }\n"
    "\n"
    "   if (DemoWnd) // != NULL\n"
    "      {\n"
    "      CloseWindow( DemoWnd );\n"
    "\n"
    "      DemoWnd = NULL;\n"
    "      }\n"
    "\n"
    "   if (DemoGList) // != NULL\n"
    "      {\n"
    "      FreeGadgets( DemoGList );\n"
    "\n"
    "      DemoGList = NULL;\n"
    "      }\n"
    "\n"
    "   return;\n"
    "}\n";

const char *const kCloseWindowPlain =
    "PRIVATE void CloseDemoWindow( void )\n"
    "{\n"
    "   if (DemoWnd) // != NULL\n"
    "      {\n"
    "      CloseWindow( DemoWnd );\n"
    "\n"
    "      DemoWnd = NULL;\n"
    "      }\n"
    "\n"
    "   if (DemoGList) // != NULL\n"
    "      {\n"
    "      FreeGadgets( DemoGList );\n"
    "\n"
    "      DemoGList = NULL;\n"
    "      }\n"
    "\n"
    "   return;\n"
    "}\n";

const char *const kBevelBoxes =
    "PRIVATE void BBoxRender( void )\n"
    "{\n"
    "   ComputeFont( DemoScr, Font, &CFont, DemoWidth, DemoHeight );\n"
    "\n"
    "   DrawBevelBox( DemoWnd->RPort,\n"
    "                 CFont.OffX + ComputeX( CFont.FontX,   5 ),\n"
    "                 CFont.OffY + ComputeY( CFont.FontY,   6 ),\n"
    "                 ComputeX( CFont.FontX, 100 ),\n"
    "                 ComputeY( CFont.FontY,  50 ),\n"
    "                 GT_VisualInfo, VisualInfo,\n"
    "                 TAG_DONE\n"
    "               );\n"
    "\n"
    "   DrawBevelBox( DemoWnd->RPort,\n"
    "                 CFont.OffX + ComputeX( CFont.FontX,  10 ),\n"
    "                 CFont.OffY + ComputeY( CFont.FontY,  20 ),\n"
    "                 ComputeX( CFont.FontX, 300 ),\n"
    "                 ComputeY( CFont.FontY,  40 ),\n"
    "                 GT_VisualInfo, VisualInfo,\n"
    "                 GTBB_Recessed, TRUE,\n"
    "                 TAG_DONE\n"
    "               );\n"
    "\n"
    "   DrawBevelBox( DemoWnd->RPort,\n"
    "                 CFont.OffX + ComputeX( CFont.FontX,   0 ),\n"
    "                 CFont.OffY + ComputeY( CFont.FontY,   0 ),\n"
    "                 ComputeX( CFont.FontX,  50 ),\n"
    "                 ComputeY( CFont.FontY,  50 ),\n"
    "                 GT_VisualInfo,  VisualInfo,\n"
    "                 GTBB_FrameType, BBFT_ICONDROPBOX,\n"
    "                 TAG_DONE\n"
    "               );\n"
    "\n"
    "   DrawBevelBox( DemoWnd->RPort,\n"
    "                 CFont.OffX + ComputeX( CFont.FontX,   7 ),\n"
    "                 CFont.OffY + ComputeY( CFont.FontY,   8 ),\n"
    "                 ComputeX( CFont.FontX,   9 ),\n"
    "                 ComputeY( CFont.FontY,  10 ),\n"
    "                 GT_VisualInfo,  VisualInfo,\n"
    "                 GTBB_FrameType, BBFT_ICONDROPBOX,\n"
    "                 GTBB_Recessed,  TRUE,\n"
    "                 TAG_DONE\n"
    "               );\n"
    "\n"
    "   DrawBevelBox( DemoWnd->RPort,\n"
    "                 CFont.OffX + ComputeX( CFont.FontX,   1 ),\n"
    "                 CFont.OffY + ComputeY( CFont.FontY,   2 ),\n"
    "                 ComputeX( CFont.FontX,   3 ),\n"
    "                 ComputeY( CFont.FontY,   4 ),\n"
    "                 GT_VisualInfo, VisualInfo,\n"
    "                 TAG_DONE\n"
    "               );\n"
    "\n"
    "   return;\n"
    "}\n"
    "\n";

const char *const kOneText =
    "PRIVATE void IntuiTextRender( void )\n"
    "{\n"
    "  struct IntuiText it;\n"
    "\n"
    "  ComputeFont( DemoScr, Font, &CFont, DemoWidth, DemoHeight );\n"
    "\n"
    "  CopyMem( (char *) &DemoIT, (char *) &it,\n"
    "           (long) sizeof( struct IntuiText )\n"
    "         );\n"
    "\n"
    "  it.ITextFont = &helvetica13;\n"
    "  it.TopEdge   = CFont.OffY + ComputeY( CFont.FontY, it.TopEdge )\n"
    "                 - (Font->ta_YSize >> 1);\n"
    "\n"
    "  PrintIText( DemoWnd->RPort, &it, 0, 0 );\n"
    "\n"
    "  return;\n"
    "}\n"
    "\n";

const char *const kTwoTexts =
    "PRIVATE void IntuiTextRender( void )\n"
    "{\n"
    "  struct IntuiText it;\n"
    "  UWORD            cnt;\n"
    "\n"
    "  ComputeFont( DemoScr, Font, &CFont, DemoWidth, DemoHeight );\n"
    "\n"
    "  for (cnt = 0; cnt < Demo_TNUM; cnt++)\n"
    "     {\n"
    "     CopyMem( (char *) &DemoIT[ cnt ], (char *) &it,\n"
    "              (long) sizeof( struct IntuiText )\n"
    "            );\n"
    "\n"
    "     it.ITextFont = &helvetica13;\n"
    "     it.TopEdge   = CFont.OffY + ComputeY( CFont.FontY, it.TopEdge )\n"
    "                    - (Font->ta_YSize >> 1);\n"
    "\n"
    "     PrintIText( DemoWnd->RPort, &it, 0, 0 );\n"
    "     }\n"
    "\n"
    "  return;\n"
    "}\n"
    "\n";

const char *const kOpenWindowLoop =
    "PRIVATE int OpenDemoWindow( void )\n"
    "{\n"
    "   struct NewGadget  ng;\n"
    "   struct Gadget    *g;\n"
    "   UWORD             lc, tc;\n"
    "   UWORD             wleft, wtop, ww, wh;\n"
    "\n"
    "   ComputeFont( DemoScr, Font, &CFont, DemoWidth, DemoHeight );\n"
    "\n"
    "   ww = ComputeX( CFont.FontX, DemoWidth  );\n"
    "   wh = ComputeY( CFont.FontY, DemoHeight );\n"
    "\n"
    "   wleft = (DemoScr->Width  - DemoWidth ) / 2;\n"
    "   wtop  = (DemoScr->Height - DemoHeight) / 2;\n"
    "\n"
    "   if (!(g = CreateContext( &DemoGList ))) // == NULL\n"
    "      return( -1 );\n"
    "\n"
    "   for (lc = 0, tc = 0; lc < Demo_CNT; lc++)\n"
    "      {\n"
    "      CopyMem( (char *) &DemoNGad[ lc ], (char *) &ng,\n"
    "               (long) sizeof( struct NewGadget )\n"
    "             );\n"
    "\n"
    "      ng.ng_VisualInfo = VisualInfo;\n"
    "      ng.ng_TextAttr   = &helvetica13;\n"
    "      ng.ng_LeftEdge   = CFont.OffX + ComputeX( CFont.FontX, ng.ng_LeftEdge );\n"
    "      ng.ng_TopEdge    = CFont.OffY + ComputeY( CFont.FontY, ng.ng_TopEdge );\n"
    "\n"
    "      if (DemoGTypes[ lc ] != GENERIC_KIND)\n"
    "         {\n"
    "         ng.ng_Width   = ComputeX( CFont.FontX, ng.ng_Width );\n"
    "         ng.ng_Height  = ComputeY( CFont.FontY, ng.ng_Height);\n"
    "         }\n"
    "\n"
    "      DemoGadgets[ lc ] = g\n"
    "                      = CreateGadgetA( (ULONG) DemoGTypes[ lc ],\n"
    "                                       g,\n"
    "                                       &ng,\n"
    "                                       (struct TagItem *) &DemoGTags[ tc ]\n"
    "                                     );\n"
    "\n"
    "      if (g && DemoGTypes[ lc ] == GENERIC_KIND)\n"
    "         {\n"
    "         g->Flags        |= GFLG_GADGIMAGE | GFLG_GADGHIMAGE;\n"
    "         g->Activation   |= GACT_RELVERIFY;\n"
    "         g->GadgetRender  = (APTR) getImage;\n"
    "         g->SelectRender  = (APTR) getImage;\n"
    "         }\n"
    "\n"
    "      while (DemoGTags[ tc ] != TAG_DONE)\n"
    "         tc += 2;\n"
    "\n"
    "      tc++;\n"
    "\n"
    "      if (!g) // == NULL\n"
    "         return( -2 );\n"
    "      }\n"
    "\n"
    "   if (!(DemoMenus = CreateMenus( DemoNMenu, GTMN_FrontPen, 0L,\n"
    "                                TAG_DONE ))) // == NULL\n"
    "      return( -3 );\n"
    "\n"
    "   LayoutMenus( DemoMenus, VisualInfo, TAG_DONE );\n"
    "\n"
    "   if (!(DemoWnd = OpenWindowTags( NULL,\n"
    "\n"
    "         WA_Left,          wleft,\n"
    "         WA_Top,           wtop,\n"
    "         WA_Width,         ww + CFont.OffX + DemoScr->WBorRight,\n"
    "         WA_Height,        wh + CFont.OffY + DemoScr->WBorBottom,\n"
    "\n"
    "         WA_IDCMP,        BUTTONIDCMP | \n"
    "           IDCMP_CLOSEWINDOW | IDCMP_GADGETDOWN | IDCMP_MENUPICK,\n"
    "\n"
    "         WA_Flags,         WFLG_ACTIVATE | WFLG_SIZEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET\n"
    "           | WFLG_CLOSEGADGET,\n"
    "\n"
    "         WA_Gadgets,       DemoGList,\n"
    "         WA_Title,         DemoWdt,\n"
    "         WA_ScreenTitle,   ScrTitle,\n"
    "         WA_CustomScreen,  DemoScr,\n"
    "         TAG_DONE ))) // == NULL\n"
    "      {\n"
    "      return( -4 );\n"
    "      }\n"
    "\n"
    "   BBoxRender();\n"
    "\n"
    "   IntuiTextRender();\n"
    "\n"
    "   SetMenuStrip( DemoWnd, DemoMenus );\n"
    "\n"
    "   GT_RefreshWindow( DemoWnd, NULL );\n"
    "\n"
    "   return( 0 );\n"
    "}\n"
    "\n";

const char *const kOpenWindowUnrolled =
    "/****i* SetupGadget() [2.5] *******************************************\n"
    "*\n"
    "* NAME\n"
    "*    SetupGadget()\n"
    "*\n"
    "* DESCRIPTION\n"
    "*    Unrolled the setup gadgets loop that GadToolsBox generated in\n"
    "*    OpenDemoWindow() so that each gadget can be sized differently.\n"
    "************************************************************************\n"
    "*\n"
    "*/\n"
    "\n"
    "PRIVATE int tagcount = 0;\n"
    "\n"
    "SUBFUNC struct Gadget *SetupGadget( struct Gadget *g, int idx, int w, int h )\n"
    "{\n"
    "   IMPORT UWORD     DemoGTypes[];\n"
    "   IMPORT ULONG     DemoGTags[];\n"
    "\n"
    "   struct NewGadget ng = { 0, };\n"
    "\n"
    "   CopyMem( (char *) &DemoNGad[ idx ], (char *) &ng,\n"
    "            (long) sizeof( struct NewGadget )\n"
    "          );\n"
    "\n"
    "   ng.ng_VisualInfo = VisualInfo;\n"
    "   ng.ng_TextAttr   = &helvetica13;\n"
    "\n"
    "   ng.ng_LeftEdge   = CFont.OffX + ComputeX( CFont.FontX,\n"
    "                                             ng.ng_LeftEdge\n"
    "                                           );\n"
    "\n"
    "   ng.ng_TopEdge    = CFont.OffY + ComputeY( CFont.FontY,\n"
    "                                             ng.ng_TopEdge\n"
    "                                           );\n"
    "\n"
    "   ng.ng_Width      = ComputeX( CFont.FontX, w );\n"
    "   ng.ng_Height     = ComputeY( CFont.FontY, h );\n"
    "\n"
    "   DemoGadgets[ idx ] = g\n"
    "                    = CreateGadgetA( (ULONG) DemoGTypes[ idx ],\n"
    "                                     g, \n"
    "                                     &ng, \n"
    "                                     (struct TagItem *) &DemoGTags[ tagcount ]\n"
    "                                   );\n"
    "\n"
    "   if (!g) // == NULL\n"
    "      {\n"
    "      return( NULL );\n"
    "      }\n"
    "\n"
    "   while (DemoGTags[ tagcount ] != TAG_DONE)\n"
    "      tagcount += 2;\n"
    "\n"
    "   tagcount++; // Go past the TAG_DONE tag.\n"
    "\n"
    "   return( g );\n"
    "}\n"
    "PRIVATE int OpenDemoWindow( void )\n"
    "{\n"
    "   struct NewGadget  ng;\n"
    "   struct Gadget    *g;\n"
    "   UWORD             tc;\n"
    "   UWORD             wleft, wtop, ww, wh;\n"
    "\n"
    "   ComputeFont( DemoScr, Font, &CFont, DemoWidth, DemoHeight );\n"
    "\n"
    "   ww = ComputeX( CFont.FontX, DemoWidth  );\n"
    "   wh = ComputeY( CFont.FontY, DemoHeight );\n"
    "\n"
    "   wleft = (DemoScr->Width  - DemoWidth ) / 2;\n"
    "   wtop  = (DemoScr->Height - DemoHeight) / 2;\n"
    "\n"
    "   if (!(g = CreateContext( &DemoGList ))) // == NULL\n"
    "      return( -1 );\n"
    "\n"
    "         // Customize the width & height here:\n"
    "      if (!(g = SetupGadget( g, ID_Ok, 80, 14 ))) // == NULL\n"
    "         {\n"
    "         return( -2 );\n"
    "         }\n"
    "\n"
    "         // Customize the width & height here:\n"
    "      if (!(g = SetupGadget( g, ID_7, 120, 30 ))) // == NULL\n"
    "         {\n"
    "         return( -2 );\n"
    "         }\n"
    "\n"
    "   if (!(DemoWnd = OpenWindowTags( NULL,\n"
    "\n"
    "         WA_Left,          wleft,\n"
    "         WA_Top,           wtop,\n"
    "         WA_Width,         ww + CFont.OffX + DemoScr->WBorRight,\n"
    "         WA_Height,        wh + CFont.OffY + DemoScr->WBorBottom,\n"
    "\n"
    "         WA_IDCMP,        BUTTONIDCMP | STRINGIDCMP | \n"
    "           IDCMP_CLOSEWINDOW | IDCMP_GADGETDOWN | IDCMP_MENUPICK,\n"
    "\n"
    "         WA_Flags,         WFLG_ACTIVATE | WFLG_SIZEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET\n"
    "           | WFLG_CLOSEGADGET | WFLG_RMBTRAP,\n"
    "\n"
    "         WA_Gadgets,       DemoGList,\n"
    "         WA_Title,         DemoWdt,\n"
    "         WA_ScreenTitle,   ScrTitle,\n"
    "         WA_CustomScreen,  DemoScr,\n"
    "         TAG_DONE ))) // == NULL\n"
    "      {\n"
    "      return( -4 );\n"
    "      }\n"
    "\n"
    "   GT_RefreshWindow( DemoWnd, NULL );\n"
    "\n"
    "   return( 0 );\n"
    "}\n"
    "\n";

const char *const kOpenWindowNoGadgets =
    "PRIVATE int OpenDemoWindow( void )\n"
    "{\n"
    "   struct NewGadget  ng;\n"
    "   struct Gadget    *g;\n"
    "   UWORD             lc, tc;\n"
    "   UWORD             wleft, wtop, ww, wh;\n"
    "\n"
    "   ComputeFont( DemoScr, Font, &CFont, DemoWidth, DemoHeight );\n"
    "\n"
    "   ww = ComputeX( CFont.FontX, DemoWidth  );\n"
    "   wh = ComputeY( CFont.FontY, DemoHeight );\n"
    "\n"
    "   wleft = (DemoScr->Width  - DemoWidth ) / 2;\n"
    "   wtop  = (DemoScr->Height - DemoHeight) / 2;\n"
    "\n"
    "   if (!(g = CreateContext( &DemoGList ))) // == NULL\n"
    "      return( -1 );\n"
    "\n"
    "   if (!(DemoWnd = OpenWindowTags( NULL,\n"
    "\n"
    "         WA_Left,          wleft,\n"
    "         WA_Top,           wtop,\n"
    "         WA_Width,         ww + CFont.OffX + DemoScr->WBorRight,\n"
    "         WA_Height,        wh + CFont.OffY + DemoScr->WBorBottom,\n"
    "\n"
    "         WA_IDCMP,        0L,\n"
    "\n"
    "         WA_Flags,         0L,\n"
    "\n"
    "         WA_Gadgets,       DemoGList,\n"
    "         WA_Title,         DemoWdt,\n"
    "         WA_ScreenTitle,   ScrTitle,\n"
    "         WA_CustomScreen,  DemoScr,\n"
    "         TAG_DONE ))) // == NULL\n"
    "      {\n"
    "      return( -4 );\n"
    "      }\n"
    "\n"
    "   GT_RefreshWindow( DemoWnd, NULL );\n"
    "\n"
    "   return( 0 );\n"
    "}\n"
    "\n";

// Sets up a run state and model by hand and captures what the emitters write to oFP.
class WindowCode : public ::testing::Test {
protected:
    char  *buffer = nullptr;
    size_t length = 0;

    void SetUp() override
    {
        std::strcpy(projectName, "Demo");
        std::strcpy(projectVersion, "1.0");
        std::strcpy(screenFontName, "helvetica");
        screenFontSize   = 13;
        gadgetCount      = menuCount = bboxCount = itextCount = listviewGCount = 0;
        ngads            = nullptr;
        bbox             = nullptr;
        aicopy           = nullptr;
        windowIDCMP      = windowFlags = 0;
        useBoopsiImage   = unrollGadgetLoop = 0;
        oFP              = open_memstream(&buffer, &length);
    }

    void TearDown() override
    {
        fclose(oFP);
        oFP = nullptr;
        std::free(buffer);

        for (int i = 0; i < gadgetCount; i++) {
            std::free(ngads[i].ng_GadgetText);
            std::free(ngads[i].ng_UserData);
        }
        std::free(ngads);
        std::free(bbox);
        ngads = nullptr;
        bbox  = nullptr;
        gadgetCount = bboxCount = 0;
    }

    // Starts a new capture.
    void restart()
    {
        fclose(oFP);
        std::free(buffer);
        buffer = nullptr;
        length = 0;
        oFP    = open_memstream(&buffer, &length);
    }

    std::string output()
    {
        fflush(oFP);
        return std::string(buffer, length);
    }

    // A gadget with the given source label (none for nullptr) and size.
    void addGadget(uint16_t id, uint16_t kind, const char *source, uint16_t width, uint16_t height)
    {
        ngads = static_cast<GadgetRecord *>(std::realloc(ngads, (gadgetCount + 2) * sizeof(GadgetRecord)));
        std::memset(&ngads[gadgetCount], 0, 2 * sizeof(GadgetRecord));
        GadgetRecord &g = ngads[gadgetCount++];
        g.ng_GadgetID   = id;
        g.kind          = kind;
        g.ng_Width      = width;
        g.ng_Height     = height;
        g.ng_GadgetText = strdup("Label");
        g.ng_UserData   = source ? strdup(source) : nullptr;
    }

    void setBoxes(std::initializer_list<BevelBoxRecord> boxes)
    {
        bboxCount = static_cast<int32_t>(boxes.size());
        bbox = static_cast<BevelBoxRecord *>(std::calloc(boxes.size() + 1, sizeof(BevelBoxRecord)));
        int i = 0;
        for (const BevelBoxRecord &b : boxes)
            bbox[i++] = b;
    }
};

TEST_F(WindowCode, ScreenSetUpNamesTheFontWithUnderscoresForBlanks)
{
    std::strcpy(screenFontName, "Times New Roman");
    screenFontSize = 15;

    outputSetupScreenCode();

    EXPECT_EQ(output(), kOpenScreen);
}

TEST_F(WindowCode, ScreenReleaseInReverseOrder)
{
    outputCloseScreen();

    EXPECT_EQ(output(), kCloseScreen);
}

// The menu strip exists when the window listens to menu picks, the right mouse button is not
// trapped, and there are menu entries to build it from.
TEST_F(WindowCode, WindowReleaseClearsTheMenuStripOnlyWithMenus)
{
    struct Case { uint32_t idcmp, flags; int32_t menus; const char *expected; };
    const Case cases[] = {
        { 0x00000100, 0x00000000, 3, kCloseWindowMenus },
        { 0x00000300, 0x0000100F, 1, kCloseWindowMenus },
        { 0x00000100, 0x00010000, 3, kCloseWindowPlain },   // WFLG_RMBTRAP
        { 0x00000200, 0x00000000, 3, kCloseWindowPlain },   // no IDCMP_MENUPICK
        { 0x00000100, 0x00000000, 0, kCloseWindowPlain },   // no menu entries: no <P>Menus
    };

    for (const Case &c : cases) {
        windowIDCMP = c.idcmp;
        windowFlags = c.flags;
        menuCount   = c.menus;
        restart();

        outputCloseWindow();

        EXPECT_EQ(output(), c.expected) << std::hex << c.idcmp << " " << c.flags << " " << c.menus;
    }
}

TEST_F(WindowCode, BevelBoxesOfEveryType)
{
    setBoxes({ { 5, 6, 100, 50, 0 }, { 10, 20, 300, 40, 1 }, { 0, 0, 50, 50, 2 },
               { 7, 8, 9, 10, 3 }, { 1, 2, 3, 4, 7 } });

    outputBBoxDefn();

    EXPECT_EQ(output(), kBevelBoxes);
}

TEST_F(WindowCode, NoBoxesAndNoTextsWriteNothing)
{
    outputBBoxDefn();
    outputITextDefn();
    itextCount = -1;
    outputITextDefn();

    EXPECT_EQ(output(), "");
}

TEST_F(WindowCode, OneTextIsRenderedWithoutLoop)
{
    itextCount = 1;

    outputITextDefn();

    EXPECT_EQ(output(), kOneText);
}

TEST_F(WindowCode, SeveralTextsAreRenderedInALoop)
{
    itextCount = 2;

    outputITextDefn();

    EXPECT_EQ(output(), kTwoTexts);
}

TEST_F(WindowCode, WindowWithCreationLoopImagesMenusBoxesAndTexts)
{
    addGadget(0, 1, "Ok-Button", 80, 14);
    useBoopsiImage = 1;
    windowIDCMP    = 0x00000360;
    windowFlags    = 0x0000100F;
    menuCount      = 2;
    bboxCount      = 1;
    itextCount     = 2;

    outputOpenWindowCode();

    EXPECT_EQ(output(), kOpenWindowLoop);
}

// Unrolled: SetupGadget before the window function, one call per gadget with its ID macro (the
// decimal gadget ID without a source label), and no menu code while the right button is trapped.
TEST_F(WindowCode, WindowWithUnrolledGadgetCalls)
{
    std::strcpy(projectVersion, "2.5");
    addGadget(0, 1, "Ok-Button", 80, 14);
    addGadget(7, 12, nullptr, 120, 30);
    unrollGadgetLoop = 1;
    windowIDCMP      = 0x00000360;
    windowFlags      = 0x0001100F;
    menuCount        = 2;

    outputOpenWindowCode();

    EXPECT_EQ(output(), kOpenWindowUnrolled);
}

// Without gadgets there is no gadget table for the creation loop; the unrolled variant has
// neither SetupGadget nor calls. Both keep the gadget context and the rest of the function.
TEST_F(WindowCode, WindowWithoutGadgetsHasNoCreationCode)
{
    outputOpenWindowCode();
    EXPECT_EQ(output(), kOpenWindowNoGadgets);

    restart();
    unrollGadgetLoop = 1;
    outputOpenWindowCode();
    std::string unrolled = output();

    EXPECT_EQ(unrolled.find("SetupGadget"), std::string::npos);
    EXPECT_NE(unrolled.find("   UWORD             tc;\n"), std::string::npos);
    EXPECT_NE(unrolled.find("CreateContext( &DemoGList )"), std::string::npos);
    EXPECT_NE(unrolled.find("   return( 0 );\n}\n\n"), std::string::npos);
}

// The open call builds and attaches a menu strip under the same condition as the release.
TEST_F(WindowCode, MenuStripCodeOnlyWithMenus)
{
    struct Case { uint32_t idcmp, flags; int32_t menus; bool strip; };
    const Case cases[] = {
        { 0x00000100, 0x00000000, 2, true  },
        { 0x00000100, 0x00010000, 2, false },   // WFLG_RMBTRAP
        { 0x00000040, 0x00000000, 2, false },
        { 0x00000100, 0x00000000, 0, false },   // no <P>NMenu to build from
    };

    for (const Case &c : cases) {
        restart();
        windowIDCMP = c.idcmp;
        windowFlags = c.flags;
        menuCount   = c.menus;

        outputOpenWindowCode();
        std::string text = output();

        for (const char *call : { "CreateMenus", "LayoutMenus", "SetMenuStrip" })
            EXPECT_EQ(text.find(call) != std::string::npos, c.strip)
                << call << " " << std::hex << c.idcmp << " " << c.flags << " " << c.menus;
    }
}

// Any value but 1 leaves the loop on, and the loop needs both counters.
TEST_F(WindowCode, UnrollFlagOtherThanOneKeepsTheLoopAndItsCounters)
{
    addGadget(0, 1, "Ok", 80, 14);
    unrollGadgetLoop = 2;

    outputOpenWindowCode();
    std::string text = output();

    EXPECT_NE(text.find("   UWORD             lc, tc;\n"), std::string::npos);
    EXPECT_NE(text.find("   for (lc = 0, tc = 0; lc < Demo_CNT; lc++)\n"), std::string::npos);
    EXPECT_EQ(text.find("SetupGadget"), std::string::npos);
}

// Only the value 1 turns image support on: otherwise the loop neither scales gadget sizes nor
// turns GENERIC_KIND gadgets into image buttons. The image button set-up touches the gadget only
// when it was created (the -2 return for a failed one comes after it).
TEST_F(WindowCode, ImageBlocksOfTheCreationLoopOnlyWithImageSupport)
{
    addGadget(0, 1, "Ok", 80, 14);

    for (int16_t flag : { 0, 1, 2, -1 }) {
        restart();
        useBoopsiImage = flag;

        outputOpenWindowCode();
        std::string text = output();

        EXPECT_EQ(text.find("      if (DemoGTypes[ lc ] != GENERIC_KIND)\n") != std::string::npos, flag == 1) << flag;
        EXPECT_EQ(text.find("      if (g && DemoGTypes[ lc ] == GENERIC_KIND)\n") != std::string::npos, flag == 1) << flag;
        EXPECT_EQ(text.find("getImage") != std::string::npos, flag == 1) << flag;
        EXPECT_EQ(text.find("      ng.ng_TopEdge    = CFont.OffY + ComputeY( CFont.FontY, ng.ng_TopEdge );\n\n"
                            "      DemoGadgets[ lc ] = g\n") != std::string::npos, flag != 1) << flag;
    }
}

// A "*/" in the version would end the SetupGadget comment block early.
TEST_F(WindowCode, VersionInTheSetupGadgetCommentCannotCloseIt)
{
    std::strcpy(projectVersion, "1.0 */ beta*/");
    addGadget(0, 1, "Ok", 80, 14);

    outputUnrolledGadgets();
    std::string text = output();

    EXPECT_EQ(text.rfind("/****i* SetupGadget() [1.0 * / beta* /] ****", 0), 0u) << text;
    EXPECT_EQ(text.find("*/"), text.find("\n*/\n\n") + 1);
}

TEST_F(WindowCode, SetupGadgetCallsInArrayOrder)
{
    addGadget(4, 1, "Go", 60, 14);
    addGadget(9, 2, nullptr, 26, 11);

    genSetupGadgetCalls();

    EXPECT_EQ(output(),
              "         // Customize the width & height here:\n"
              "      if (!(g = SetupGadget( g, ID_Go, 60, 14 ))) // == NULL\n"
              "         {\n"
              "         return( -2 );\n"
              "         }\n"
              "\n"
              "         // Customize the width & height here:\n"
              "      if (!(g = SetupGadget( g, ID_9, 26, 11 ))) // == NULL\n"
              "         {\n"
              "         return( -2 );\n"
              "         }\n"
              "\n");
}

TEST_F(WindowCode, WindowTagListPartsComeFromTheFlagEmitters)
{
    addGadget(0, 1, "Ok", 80, 14);
    windowIDCMP = 0x00000260;
    windowFlags = 0x0000100F;

    outputW_IDCMPFlags(oFP);
    outputW_Flags(oFP);

    EXPECT_EQ(output(),
              "         WA_IDCMP,        BUTTONIDCMP | \n"
              "           IDCMP_CLOSEWINDOW | IDCMP_GADGETDOWN,\n\n"
              "         WA_Flags,         WFLG_ACTIVATE | WFLG_SIZEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET\n"
              "           | WFLG_CLOSEGADGET,\n\n");
}

TEST_F(WindowCode, WindowTagsFollowTheFlagsInsideTheOpenCall)
{
    std::string path = std::string(FORMLOOM_BINARY_DIR) + "/GTBWindowCode_test_tags.ini";
    FILE *ini = std::fopen(path.c_str(), "w");
    ASSERT_NE(ini, nullptr);
    std::fputs("[ProjectDataTags]\nProjectName = Demo\n[ScreenDataTags]\nScreenFontName  = helvetica\n"
               "[WindowDataTags]\nWA_Flags        = 0x00000000\nWA_AutoAdjust   = 0\n"
               "WA_NewLookMenus = 1\n", ini);
    std::fclose(ini);
    aicopy = iniOpenFile(&path[0], 1, "= &|");
    ASSERT_NE(aicopy, nullptr);

    outputOpenWindowCode();
    std::string text = output();
    iniExit(aicopy);
    aicopy = nullptr;
    std::remove(path.c_str());

    EXPECT_NE(text.find("         WA_Flags,         0L,\n\n"
                        "         WA_AutoAdjust,    FALSE,\n"
                        "         WA_NewLookMenus,  TRUE,\n"
                        "         WA_Gadgets,       DemoGList,\n"), std::string::npos) << text;
}

} // namespace
