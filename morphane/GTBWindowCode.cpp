// Screen and window code of the generated program: opening and closing the screen resources
// and the window, the bevel-box and text renderers, and the unrolled gadget set-up.
#include "GTBTemplate.h"
#include "Cwright.h"
#include "CwrightIdents.h"
#include "WindowTags.h"

#include "OutputSink.h"
#include "StringFuncs.h"

#include <array>
#include <string>

namespace {

using namespace intuition;

// <F>, the screen font name as the first part of the TextAttr's identifier.
const char *fontIdent()
{
    static std::string name;

    name = fontIdentifier();
    return name.c_str();
}

// The generated window gets a menu strip when it listens to menu picks, the right mouse button
// is not trapped, and the description has menu entries to build the strip from (without them
// there is no <P>NMenu).
bool windowHasMenus()
{
    return (windowIDCMP & IDCMP_MENUPICK) != 0 && (windowFlags & WFLG_RMBTRAP) == 0
        && menuCount > 0;
}

} // namespace

void outputSetupScreenCode()
{
    const char *P = projectName;

    fprintf(oFP, "#ifdef USE_ACTIVE_SCREEN\n\n");
    fprintf(oFP, "PRIVATE BOOL UnlockFlag = FALSE;\n\n#endif\n\n");
    fprintf(oFP, "PRIVATE int Open%sScreen( void )\n{\n", P);
    fprintf(oFP, "#  ifdef USE_ACTIVE_SCREEN\n\n");
    fprintf(oFP, "   struct Screen *chk = GetActiveScreen();\n\n#  endif\n\n");
    fprintf(oFP, "   if (!(%sFont = OpenDiskFont( &%s%d ))) // == NULL\n      return( -5 );\n\n",
            P, fontIdent(), (int) screenFontSize);
    fprintf(oFP, "   Font = &Attr;\n\n");
    fprintf(oFP, "   if (!(%sScr = LockPubScreen( PubScreenName ))) // == NULL\n      return( -1 );\n\n", P);
    fprintf(oFP, "#   ifdef USE_ACTIVE_SCREEN\n");
    // GetActiveScreen() gives none before any screen is active (a program started from a
    // shell before the Workbench screen took the input): the locked screen stays then.
    fprintf(oFP, "   if (chk && chk != %sScr)\n      {\n      UnlockPubScreen( NULL, %sScr );\n      %sScr = chk;\n      UnlockFlag = FALSE;\n      }\n   else\n      UnlockFlag = TRUE;\n#  endif\n\n",
            P, P, P);
    fprintf(oFP, "   ComputeFont( %sScr, Font, &CFont, 0, 0 );\n\n", P);
    fprintf(oFP, "   if (!(VisualInfo = GetVisualInfo( %sScr, TAG_DONE ))) // == NULL\n      return( -2 );\n\n", P);
    fprintf(oFP, "#  ifdef USE_BOOPSI_IMAGE\n");
    fprintf(oFP, "   if (!(getClass = initGet())) // == NULL\n");
    fprintf(oFP, "      return( -3 );\n\n");
    fprintf(oFP, "   if (!(getImage = NewObject( getClass, NULL,\n                               GT_VisualInfo, VisualInfo,\n                               TAG_DONE ))) // == NULL\n      return( -4 );\n#  endif\n\n");
    fprintf(oFP, "   return( RETURN_OK );\n}\n");
    fflush(oFP);
}

void outputCloseScreen()
{
    const char *P = projectName;

    fprintf(oFP, "PRIVATE void Close%sScreen( void )\n{\n", P);
    fprintf(oFP, "#  ifdef USE_BOOPSI_IMAGE\n");
    fprintf(oFP, "   if (getImage) // != NULL\n      {\n      DisposeObject( getImage );\n\n      getImage = NULL;\n      }\n\n");
    fprintf(oFP, "   if (getClass) // != NULL\n      {\n      FreeClass( getClass );\n\n      getClass = NULL;\n      }\n#  endif\n\n");
    fprintf(oFP, "   if (VisualInfo) // != NULL\n      {\n      FreeVisualInfo( VisualInfo );\n\n      VisualInfo = NULL;\n      }\n\n");
    fprintf(oFP, "#  ifdef USE_ACTIVE_SCREEN\n");
    fprintf(oFP, "   if ((UnlockFlag == TRUE) && %sScr) // != NULL\n      {\n      UnlockPubScreen( NULL, %sScr );\n\n      %sScr = NULL;\n      }\n#  else\n   if (%sScr) // != NULL\n      {\n      UnlockPubScreen( NULL, %sScr );\n\n      %sScr = NULL;\n      }\n#  endif\n\n",
            P, P, P, P, P, P);
    fprintf(oFP, "   if (%sFont) // != NULL\n      {\n      CloseFont( %sFont );\n\n      %sFont = NULL;\n      }\n\n",
            P, P, P);
    fprintf(oFP, "   return;\n}\n");
    fflush(oFP);
}

void outputCloseWindow()
{
    const char *P = projectName;

    fprintf(oFP, "PRIVATE void Close%sWindow( void )\n{\n", P);

    if (windowHasMenus())
    {
        fprintf(oFP, "   if (%sMenus) // != NULL\n", P);
        // The menus exist before the window opens; when opening it failed there is no strip
        // to clear, and ClearMenuStrip() must not get the absent window.
        fprintf(oFP, "      {\n      if (%sWnd) // != NULL\n         ClearMenuStrip( %sWnd );\n      FreeMenus( %sMenus );\n      %sMenus = NULL;\n      }\n\n",
                P, P, P, P);
    }

    fprintf(oFP, "   if (%sWnd) // != NULL\n      {\n      CloseWindow( %sWnd );\n\n      %sWnd = NULL;\n      }\n\n",
            P, P, P);
    fprintf(oFP, "   if (%sGList) // != NULL\n      {\n      FreeGadgets( %sGList );\n\n      %sGList = NULL;\n      }\n\n",
            P, P, P);
    fprintf(oFP, "   return;\n}\n");
    fflush(oFP);
}

void outputBBoxDefn()
{
    const char *P = projectName;

    if (bboxCount <= 0)
        return;

    fprintf(oFP, "PRIVATE void BBoxRender( void )\n{\n");
    fprintf(oFP, "   ComputeFont( %sScr, Font, &CFont, %sWidth, %sHeight );\n\n", P, P, P);

    for (int i = 0; i < bboxCount; i++)
    {
        const BevelBoxRecord &b = bbox[i];

        fprintf(oFP, "   DrawBevelBox( %sWnd->RPort,\n                 CFont.OffX + ComputeX( CFont.FontX, %3d ),\n                 CFont.OffY + ComputeY( CFont.FontY, %3d ),\n                 ComputeX( CFont.FontX, %3d ),\n                 ComputeY( CFont.FontY, %3d ),\n",
                P, b.bb_LeftEdge, b.bb_TopEdge, b.bb_Width, b.bb_Height);

        switch (b.bb_Type)
        {
            case 1:
                fprintf(oFP, "                 GT_VisualInfo, VisualInfo,\n                 GTBB_Recessed, TRUE,\n");
                break;

            case 2:
                fprintf(oFP, "                 GT_VisualInfo,  VisualInfo,\n                 GTBB_FrameType, BBFT_ICONDROPBOX,\n");
                break;

            case 3:
                fprintf(oFP, "                 GT_VisualInfo,  VisualInfo,\n                 GTBB_FrameType, BBFT_ICONDROPBOX,\n                 GTBB_Recessed,  TRUE,\n");
                break;

            default:
                fprintf(oFP, "                 GT_VisualInfo, VisualInfo,\n");
                break;
        }

        fprintf(oFP, "                 TAG_DONE\n               );\n\n");
    }

    fprintf(oFP, "   return;\n}\n\n");
    fflush(oFP);
}

void outputITextDefn()
{
    const char *P = projectName;

    if (itextCount <= 0)
        return;

    fprintf(oFP, "PRIVATE void IntuiTextRender( void )\n{\n");

    if (itextCount == 1)
    {
        fprintf(oFP, "  struct IntuiText it;\n\n");
        fprintf(oFP, "  ComputeFont( %sScr, Font, &CFont, %sWidth, %sHeight );\n\n", P, P, P);
        fprintf(oFP, "  CopyMem( (char *) &%sIT, (char *) &it,\n           (long) sizeof( struct IntuiText )\n         );\n\n", P);
        fprintf(oFP, "  it.ITextFont = &%s%d;\n", fontIdent(), (int) screenFontSize);
        fprintf(oFP, "  it.TopEdge   = CFont.OffY + ComputeY( CFont.FontY, it.TopEdge )\n                 - (Font->ta_YSize >> 1);\n\n");
        fprintf(oFP, "  PrintIText( %sWnd->RPort, &it, 0, 0 );\n\n", P);
    }
    else
    {
        fprintf(oFP, "  struct IntuiText it;\n  UWORD            cnt;\n\n");
        fprintf(oFP, "  ComputeFont( %sScr, Font, &CFont, %sWidth, %sHeight );\n\n", P, P, P);
        fprintf(oFP, "  for (cnt = 0; cnt < %s_TNUM; cnt++)\n     {\n", P);
        fprintf(oFP, "     CopyMem( (char *) &%sIT[ cnt ], (char *) &it,\n              (long) sizeof( struct IntuiText )\n            );\n\n", P);
        fprintf(oFP, "     it.ITextFont = &%s%d;\n", fontIdent(), (int) screenFontSize);
        fprintf(oFP, "     it.TopEdge   = CFont.OffY + ComputeY( CFont.FontY, it.TopEdge )\n                    - (Font->ta_YSize >> 1);\n\n");
        fprintf(oFP, "     PrintIText( %sWnd->RPort, &it, 0, 0 );\n", P);
        fprintf(oFP, "     }\n\n");
    }

    fprintf(oFP, "  return;\n}\n\n");
    fflush(oFP);
}

void outputUnrolledGadgets()
{
    const char *P = projectName;

    if (gadgetCount <= 0)
        return;

    fprintf(oFP, "/****i* SetupGadget() [%s] *******************************************\n*\n* NAME\n*    SetupGadget()\n*\n* DESCRIPTION\n*    Unrolled the setup gadgets loop that GadToolsBox generated in\n*    Open%sWindow() so that each gadget can be sized differently.\n************************************************************************\n*\n*/\n\n",
            commentText(projectVersion).c_str(), P);
    fprintf(oFP, "PRIVATE int tagcount = 0;\n\n");
    fprintf(oFP, "SUBFUNC struct Gadget *SetupGadget( struct Gadget *g, int idx, int w, int h )\n{\n");
    fprintf(oFP, "   IMPORT UWORD     %sGTypes[];\n   IMPORT ULONG     %sGTags[];\n\n", P, P);
    fprintf(oFP, "   struct NewGadget ng = { 0, };\n\n");
    fprintf(oFP, "   CopyMem( (char *) &%sNGad[ idx ], (char *) &ng,\n            (long) sizeof( struct NewGadget )\n          );\n\n", P);
    fprintf(oFP, "   ng.ng_VisualInfo = VisualInfo;\n");
    fprintf(oFP, "   ng.ng_TextAttr   = &%s%d;\n\n", fontIdent(), (int) screenFontSize);
    fprintf(oFP, "   ng.ng_LeftEdge   = CFont.OffX + ComputeX( CFont.FontX,\n");
    fprintf(oFP, "                                             ng.ng_LeftEdge\n");
    fprintf(oFP, "                                           );\n\n");
    fprintf(oFP, "   ng.ng_TopEdge    = CFont.OffY + ComputeY( CFont.FontY,\n");
    fprintf(oFP, "                                             ng.ng_TopEdge\n");
    fprintf(oFP, "                                           );\n\n");
    fprintf(oFP, "   ng.ng_Width      = ComputeX( CFont.FontX, w );\n");
    fprintf(oFP, "   ng.ng_Height     = ComputeY( CFont.FontY, h );\n\n");
    fprintf(oFP, "   %sGadgets[ idx ] = g\n", P);
    fprintf(oFP, "                    = CreateGadgetA( (ULONG) %sGTypes[ idx ],\n", P);
    fprintf(oFP, "                                     g, \n");
    fprintf(oFP, "                                     &ng, \n");
    fprintf(oFP, "                                     (struct TagItem *) &%sGTags[ tagcount ]\n", P);
    fprintf(oFP, "                                   );\n\n");
    fprintf(oFP, "   if (!g) // == NULL\n");
    fprintf(oFP, "      {\n");
    fprintf(oFP, "      return( NULL );\n");
    fprintf(oFP, "      }\n\n");
    fprintf(oFP, "   while (%sGTags[ tagcount ] != TAG_DONE)\n      tagcount += 2;\n\n", P);
    fprintf(oFP, "   tagcount++; // Go past the TAG_DONE tag.\n\n");
    fprintf(oFP, "   return( g );\n");
    fprintf(oFP, "}\n");
    fflush(oFP);
}

void genSetupGadgetCalls()
{
    const auto names = programNames();

    for (int i = 0; ngads && i < gadgetCount; i++)
    {
        fprintf(oFP, "         // Customize the width & height here:\n");
        // A gadget that shares an earlier gadget's ID macro is built from its own place in
        // the tables, not from the first one's.
        if (names->idDefined[i])
            fprintf(oFP, "      if (!(g = SetupGadget( g, ID_%s, %d, %d ))) // == NULL\n",
                    names->idSuffix[i].c_str(), ngads[i].ng_Width, ngads[i].ng_Height);
        else
            fprintf(oFP, "      if (!(g = SetupGadget( g, %d, %d, %d ))) // == NULL\n",
                    i, ngads[i].ng_Width, ngads[i].ng_Height);
        fprintf(oFP, "         {\n");
        fprintf(oFP, "         return( -2 );\n");
        fprintf(oFP, "         }\n\n");
    }

    fflush(oFP);
}

void outputW_IDCMPFlags(FILE *stream)
{
    {
        Sink out(stream);
        genWIDCMPFlags(out);
    }
    fflush(stream);
}

void outputW_Flags(FILE *stream)
{
    {
        Sink out(stream);
        genWindowFlags(out);
    }
    fflush(stream);
}

void outputWindowTags(FILE *stream)
{
    {
        Sink out(stream);
        genWindowTags(out);
    }
    fflush(stream);
}

void outputOpenWindowCode()
{
    const char *P = projectName;

    if (unrollGadgetLoop == 1)
        outputUnrolledGadgets();

    fprintf(oFP, "PRIVATE int Open%sWindow( void )\n{\n", P);
    fprintf(oFP, "   struct NewGadget  ng;\n   struct Gadget    *g;\n");

    if (unrollGadgetLoop == 1)
        fprintf(oFP, "   UWORD             tc;\n");
    else
        fprintf(oFP, "   UWORD             lc, tc;\n");

    fprintf(oFP, "   UWORD             wleft, wtop, ww, wh;\n\n   ComputeFont( %sScr, Font, &CFont, %sWidth, %sHeight );\n\n",
            P, P, P);
    fprintf(oFP, "   ww = ComputeX( CFont.FontX, %sWidth  );\n   wh = ComputeY( CFont.FontY, %sHeight );\n\n",
            P, P);
    fprintf(oFP, "   wleft = (%sScr->Width  - %sWidth ) / 2;\n   wtop  = (%sScr->Height - %sHeight) / 2;\n\n",
            P, P, P, P);
    fprintf(oFP, "   if (!(g = CreateContext( &%sGList ))) // == NULL\n      return( -1 );\n\n", P);

    // Without gadgets there is no gadget table (<P>_CNT, <P>NGad ...) for the loop to walk;
    // the unrolled variant writes no calls then either.
    if (unrollGadgetLoop == 1)
        genSetupGadgetCalls();
    else if (gadgetCount > 0)
    {
        fprintf(oFP, "   for (lc = 0, tc = 0; lc < %s_CNT; lc++)\n", P);
        fprintf(oFP, "      {\n");
        fprintf(oFP, "      CopyMem( (char *) &%sNGad[ lc ], (char *) &ng,\n               (long) sizeof( struct NewGadget )\n             );\n\n", P);
        fprintf(oFP, "      ng.ng_VisualInfo = VisualInfo;\n");
        fprintf(oFP, "      ng.ng_TextAttr   = &%s%d;\n", fontIdent(), (int) screenFontSize);
        fprintf(oFP, "      ng.ng_LeftEdge   = CFont.OffX + ComputeX( CFont.FontX, ng.ng_LeftEdge );\n");
        fprintf(oFP, "      ng.ng_TopEdge    = CFont.OffY + ComputeY( CFont.FontY, ng.ng_TopEdge );\n\n");

        if (useBoopsiImage == 1)
        {
            fprintf(oFP, "      if (%sGTypes[ lc ] != GENERIC_KIND)\n", P);
            fprintf(oFP, "         {\n");
            fprintf(oFP, "         ng.ng_Width   = ComputeX( CFont.FontX, ng.ng_Width );\n");
            fprintf(oFP, "         ng.ng_Height  = ComputeY( CFont.FontY, ng.ng_Height);\n");
            fprintf(oFP, "         }\n\n");
        }

        fprintf(oFP, "      %sGadgets[ lc ] = g\n", P);
        fprintf(oFP, "                      = CreateGadgetA( (ULONG) %sGTypes[ lc ],\n", P);
        fprintf(oFP, "                                       g,\n");
        fprintf(oFP, "                                       &ng,\n");
        fprintf(oFP, "                                       (struct TagItem *) &%sGTags[ tc ]\n", P);
        fprintf(oFP, "                                     );\n\n");

        // A gadget that could not be created must not be dereferenced: the loop returns -2
        // for it only after this block.
        if (useBoopsiImage == 1)
        {
            fprintf(oFP, "      if (g && %sGTypes[ lc ] == GENERIC_KIND)\n", P);
            fprintf(oFP, "         {\n");
            fprintf(oFP, "         g->Flags        |= GFLG_GADGIMAGE | GFLG_GADGHIMAGE;\n");
            fprintf(oFP, "         g->Activation   |= GACT_RELVERIFY;\n");
            fprintf(oFP, "         g->GadgetRender  = (APTR) getImage;\n");
            fprintf(oFP, "         g->SelectRender  = (APTR) getImage;\n");
            fprintf(oFP, "         }\n\n");
        }

        fprintf(oFP, "      while (%sGTags[ tc ] != TAG_DONE)\n         tc += 2;\n\n", P);
        fprintf(oFP, "      tc++;\n\n");
        fprintf(oFP, "      if (!g) // == NULL\n");
        fprintf(oFP, "         return( -2 );\n");
        fprintf(oFP, "      }\n\n");
    }

    if (windowHasMenus())
    {
        fprintf(oFP, "   if (!(%sMenus = CreateMenus( %sNMenu, GTMN_FrontPen, 0L,\n                                TAG_DONE ))) // == NULL\n      return( -3 );\n\n",
                P, P);
        fprintf(oFP, "   LayoutMenus( %sMenus, VisualInfo, TAG_DONE );\n\n", P);
    }

    fprintf(oFP, "   if (!(%sWnd = OpenWindowTags( NULL,\n\n", P);
    fprintf(oFP, "         WA_Left,          wleft,\n");
    fprintf(oFP, "         WA_Top,           wtop,\n");
    fprintf(oFP, "         WA_Width,         ww + CFont.OffX + %sScr->WBorRight,\n         WA_Height,        wh + CFont.OffY + %sScr->WBorBottom,\n\n",
            P, P);
    fflush(oFP);

    outputW_IDCMPFlags(oFP);
    outputW_Flags(oFP);
    outputWindowTags(oFP);

    fprintf(oFP, "         WA_Gadgets,       %sGList,\n         WA_Title,         %sWdt,\n         WA_ScreenTitle,   ScrTitle,\n         WA_CustomScreen,  %sScr,\n         TAG_DONE ))) // == NULL\n",
            P, P, P);
    fprintf(oFP, "      {\n");
    fprintf(oFP, "      return( -4 );\n");
    fprintf(oFP, "      }\n\n");

    if (bboxCount > 0)
        fprintf(oFP, "   BBoxRender();\n\n");

    if (itextCount > 0)
        fprintf(oFP, "   IntuiTextRender();\n\n");

    if (windowHasMenus())
        fprintf(oFP, "   SetMenuStrip( %sWnd, %sMenus );\n\n", P, P);

    fprintf(oFP, "   GT_RefreshWindow( %sWnd, NULL );\n\n", P);
    fprintf(oFP, "   return( 0 );\n}\n\n");
    fflush(oFP);
}
