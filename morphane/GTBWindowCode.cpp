// Screen and window code of the generated program: opening and closing the screen resources
// and the window, the bevel-box and text renderers, and the unrolled gadget set-up.
#include "GTBWindowCode.h"
#include "CwrightEmit.h"
#include "CwrightModel.h"
#include "CwrightRun.h"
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
    // Static storage keeps the characters alive after the return. Each call overwrites them, so
    // use the returned pointer at once and don't keep it across another call.
    static std::string name;

    name = fontIdentifier();
    return name.c_str();
}

// The generated window gets a menu strip when it listens to menu picks, the right mouse button
// is not trapped, and the description has menu entries to build the strip from (without them
// there is no <P>NMenu).
bool windowHasMenus()
{
    // All three tests must hold. IDCMP 0x100 with flags 0 and 3 menu entries gives true, while
    // flags of 0x10000 (WFLG_RMBTRAP) give false whatever the other two say. The open and close
    // emitters both ask here, so a strip is built and freed under one condition.
    return (windowIDCMP & IDCMP_MENUPICK) != 0 && (windowFlags & WFLG_RMBTRAP) == 0
        && menuCount > 0;
}

} // namespace

// Writes Open<P>Screen(), whose steps each return their own negative code: -5 font, -1 screen
// lock, -2 visual info, -3 image class, -4 image. A failing step returns without releasing the
// earlier ones; outputCloseScreen() writes the matching release code.
void outputSetupScreenCode(Sink &out)
{
    const char *P = projectName;

    // The #ifdef lines go into the generated text, so the choice of screen is made when the
    // generated program is compiled, not while this emitter runs. UnlockFlag is written outside
    // the function because the close function reads it too.
    out.print("#ifdef USE_ACTIVE_SCREEN\n\n");
    out.print("PRIVATE BOOL UnlockFlag = FALSE;\n\n#endif\n\n");
    out.print("PRIVATE int Open%sScreen( void )\n{\n", P);
    out.print("#  ifdef USE_ACTIVE_SCREEN\n\n");
    out.print("   struct Screen *chk = GetActiveScreen();\n\n#  endif\n\n");
    // Font identifier and size are joined into one C name: helvetica and 13 give &helvetica13. The
    // same pair is printed wherever a TextAttr is needed, so the spelling must stay equal in all
    // of them.
    out.print("   if (!(%sFont = OpenDiskFont( &%s%d ))) // == NULL\n      return( -5 );\n\n",
            P, fontIdent(), (int) screenFontSize);
    out.print("   Font = &Attr;\n\n");
    out.print("   if (!(%sScr = LockPubScreen( PubScreenName ))) // == NULL\n      return( -1 );\n\n", P);
    out.print("#   ifdef USE_ACTIVE_SCREEN\n");
    // GetActiveScreen() gives none before any screen is active (a program started from a
    // shell before the Workbench screen took the input): the locked screen stays then.
    out.print("   if (chk && chk != %sScr)\n      {\n      UnlockPubScreen( NULL, %sScr );\n      %sScr = chk;\n      UnlockFlag = FALSE;\n      }\n   else\n      UnlockFlag = TRUE;\n#  endif\n\n",
            P, P, P);
    // This has to follow the possible change to the active screen, so that the font metrics and
    // the visual info after it belong to the screen that is finally used.
    out.print("   ComputeFont( %sScr, Font, &CFont, 0, 0 );\n\n", P);
    out.print("   if (!(VisualInfo = GetVisualInfo( %sScr, TAG_DONE ))) // == NULL\n      return( -2 );\n\n", P);
    out.print("#  ifdef USE_BOOPSI_IMAGE\n");
    out.print("   if (!(getClass = initGet())) // == NULL\n");
    out.print("      return( -3 );\n\n");
    out.print("   if (!(getImage = NewObject( getClass, NULL,\n                               GT_VisualInfo, VisualInfo,\n                               TAG_DONE ))) // == NULL\n      return( -4 );\n#  endif\n\n");
    out.print("   return( RETURN_OK );\n}\n");
}

// Writes Close<P>Screen(). Pointers are tested before release and set to NULL after it, so steps
// that were never reached, or were already undone, are skipped.
void outputCloseScreen(Sink &out)
{
    const char *P = projectName;

    out.print("PRIVATE void Close%sScreen( void )\n{\n", P);
    out.print("#  ifdef USE_BOOPSI_IMAGE\n");
    // The image goes before its class, because FreeClass() fails while objects of the class still
    // exist.
    out.print("   if (getImage) // != NULL\n      {\n      DisposeObject( getImage );\n\n      getImage = NULL;\n      }\n\n");
    out.print("   if (getClass) // != NULL\n      {\n      FreeClass( getClass );\n\n      getClass = NULL;\n      }\n#  endif\n\n");
    // Visual info belongs to a screen and must be freed while that screen is still held, so this
    // comes before the unlock.
    out.print("   if (VisualInfo) // != NULL\n      {\n      FreeVisualInfo( VisualInfo );\n\n      VisualInfo = NULL;\n      }\n\n");
    out.print("#  ifdef USE_ACTIVE_SCREEN\n");
    // With USE_ACTIVE_SCREEN the screen is unlocked only if the lock from LockPubScreen() was
    // kept. When the active screen replaced it, that lock was already given back and UnlockFlag is
    // FALSE. The text holds six %s, three for each branch, hence six P arguments.
    out.print("   if ((UnlockFlag == TRUE) && %sScr) // != NULL\n      {\n      UnlockPubScreen( NULL, %sScr );\n\n      %sScr = NULL;\n      }\n#  else\n   if (%sScr) // != NULL\n      {\n      UnlockPubScreen( NULL, %sScr );\n\n      %sScr = NULL;\n      }\n#  endif\n\n",
            P, P, P, P, P, P);
    out.print("   if (%sFont) // != NULL\n      {\n      CloseFont( %sFont );\n\n      %sFont = NULL;\n      }\n\n",
            P, P, P);
    out.print("   return;\n}\n");
}

// Writes Close<P>Window(), which releases in a fixed order: menu strip, window, then gadgets. It
// copes with a window that never opened, since each pointer is tested first.
void outputCloseWindow(Sink &out)
{
    const char *P = projectName;

    out.print("PRIVATE void Close%sWindow( void )\n{\n", P);

    if (windowHasMenus())
    {
        out.print("   if (%sMenus) // != NULL\n", P);
        // The menus exist before the window opens; when opening it failed there is no strip
        // to clear, and ClearMenuStrip() must not get the absent window.
        out.print("      {\n      if (%sWnd) // != NULL\n         ClearMenuStrip( %sWnd );\n      FreeMenus( %sMenus );\n      %sMenus = NULL;\n      }\n\n",
                P, P, P, P);
    }

    // The window must be closed before its gadget list is freed, because Intuition uses the
    // gadgets as long as the window is open.
    out.print("   if (%sWnd) // != NULL\n      {\n      CloseWindow( %sWnd );\n\n      %sWnd = NULL;\n      }\n\n",
            P, P, P);
    out.print("   if (%sGList) // != NULL\n      {\n      FreeGadgets( %sGList );\n\n      %sGList = NULL;\n      }\n\n",
            P, P, P);
    out.print("   return;\n}\n");
}

// Writes BBoxRender() with one DrawBevelBox() call per box, the box's numbers written in as
// literals. Without boxes nothing is written, and outputOpenWindowCode() leaves out the call under
// the same condition.
void outputBBoxDefn(Sink &out)
{
    const char *P = projectName;

    if (bboxCount <= 0)
        return;

    out.print("PRIVATE void BBoxRender( void )\n{\n");
    out.print("   ComputeFont( %sScr, Font, &CFont, %sWidth, %sHeight );\n\n", P, P, P);

    for (int i = 0; i < bboxCount; i++)
    {
        const BevelBoxRecord &b = bbox[i];

        // Only the position gets the CFont offsets; width and height are scaled alone. A box of {
        // 5, 6, 100, 50 } gives ComputeX() of 5 plus OffX for the left edge and ComputeX() of 100
        // for the width.
        out.print("   DrawBevelBox( %sWnd->RPort,\n                 CFont.OffX + ComputeX( CFont.FontX, %3d ),\n                 CFont.OffY + ComputeY( CFont.FontY, %3d ),\n                 ComputeX( CFont.FontX, %3d ),\n                 ComputeY( CFont.FontY, %3d ),\n",
                P, b.bb_LeftEdge, b.bb_TopEdge, b.bb_Width, b.bb_Height);

        // Each case must supply GT_VisualInfo, which DrawBevelBox() requires, and must end with a
        // comma, since TAG_DONE follows for all of them.
        switch (b.bb_Type)
        {
            case 1:
                out.print("                 GT_VisualInfo, VisualInfo,\n                 GTBB_Recessed, TRUE,\n");
                break;

            case 2:
                out.print("                 GT_VisualInfo,  VisualInfo,\n                 GTBB_FrameType, BBFT_ICONDROPBOX,\n");
                break;

            case 3:
                out.print("                 GT_VisualInfo,  VisualInfo,\n                 GTBB_FrameType, BBFT_ICONDROPBOX,\n                 GTBB_Recessed,  TRUE,\n");
                break;

            // Type 0 and unknown values such as 7 land here and give a plain raised box.
            default:
                out.print("                 GT_VisualInfo, VisualInfo,\n");
                break;
        }

        out.print("                 TAG_DONE\n               );\n\n");
    }

    out.print("   return;\n}\n\n");
}

// Writes IntuiTextRender(). A count of zero or below writes nothing, and the window code then has
// no call to it.
void outputITextDefn(Sink &out)
{
    const char *P = projectName;

    if (itextCount <= 0)
        return;

    out.print("PRIVATE void IntuiTextRender( void )\n{\n");

    // A single text is addressed as a plain struct, &<P>IT, while several are addressed as array
    // elements, &<P>IT[ cnt ]. The declaration of <P>IT in the generated program has to match this
    // split.
    if (itextCount == 1)
    {
        out.print("  struct IntuiText it;\n\n");
        out.print("  ComputeFont( %sScr, Font, &CFont, %sWidth, %sHeight );\n\n", P, P, P);
        // The code works on a copy, so the table keeps its unscaled coordinates. Scaling the entry
        // in place would scale it again at the next rendering.
        out.print("  CopyMem( (char *) &%sIT, (char *) &it,\n           (long) sizeof( struct IntuiText )\n         );\n\n", P);
        out.print("  it.ITextFont = &%s%d;\n", fontIdent(), (int) screenFontSize);
        // The stored TopEdge acts as the vertical middle of the text: half the font height is
        // taken off after scaling, so a ta_YSize of 13 moves the text up by 6.
        out.print("  it.TopEdge   = CFont.OffY + ComputeY( CFont.FontY, it.TopEdge )\n                 - (Font->ta_YSize >> 1);\n\n");
        out.print("  PrintIText( %sWnd->RPort, &it, 0, 0 );\n\n", P);
    }
    else
    {
        out.print("  struct IntuiText it;\n  UWORD            cnt;\n\n");
        out.print("  ComputeFont( %sScr, Font, &CFont, %sWidth, %sHeight );\n\n", P, P, P);
        out.print("  for (cnt = 0; cnt < %s_TNUM; cnt++)\n     {\n", P);
        out.print("     CopyMem( (char *) &%sIT[ cnt ], (char *) &it,\n              (long) sizeof( struct IntuiText )\n            );\n\n", P);
        out.print("     it.ITextFont = &%s%d;\n", fontIdent(), (int) screenFontSize);
        out.print("     it.TopEdge   = CFont.OffY + ComputeY( CFont.FontY, it.TopEdge )\n                    - (Font->ta_YSize >> 1);\n\n");
        out.print("     PrintIText( %sWnd->RPort, &it, 0, 0 );\n", P);
        out.print("     }\n\n");
    }

    out.print("  return;\n}\n\n");
}

// Writes the SetupGadget() helper that takes the place of the creation loop's body. The calls to
// it come from genSetupGadgetCalls(), inside the window function.
void outputUnrolledGadgets(Sink &out)
{
    const char *P = projectName;

    if (gadgetCount <= 0)
        return;

    out.print("/****i* SetupGadget() [%s] *******************************************\n*\n* NAME\n*    SetupGadget()\n*\n* DESCRIPTION\n*    Unrolled the setup gadgets loop that GadToolsBox generated in\n*    Open%sWindow() so that each gadget can be sized differently.\n************************************************************************\n*\n*/\n\n",
            commentText(projectVersion).c_str(), P);
    out.print("PRIVATE int tagcount = 0;\n\n");
    out.print("SUBFUNC struct Gadget *SetupGadget( struct Gadget *g, int idx, int w, int h )\n{\n");
    out.print("   IMPORT UWORD     %sGTypes[];\n   IMPORT ULONG     %sGTags[];\n\n", P, P);
    out.print("   struct NewGadget ng = { 0, };\n\n");
    out.print("   CopyMem( (char *) &%sNGad[ idx ], (char *) &ng,\n            (long) sizeof( struct NewGadget )\n          );\n\n", P);
    out.print("   ng.ng_VisualInfo = VisualInfo;\n");
    out.print("   ng.ng_TextAttr   = &%s%d;\n\n", fontIdent(), (int) screenFontSize);
    out.print("   ng.ng_LeftEdge   = CFont.OffX + ComputeX( CFont.FontX,\n");
    out.print("                                             ng.ng_LeftEdge\n");
    out.print("                                           );\n\n");
    out.print("   ng.ng_TopEdge    = CFont.OffY + ComputeY( CFont.FontY,\n");
    out.print("                                             ng.ng_TopEdge\n");
    out.print("                                           );\n\n");
    // The size comes from the w and h arguments and replaces the one copied from the table, so
    // editing a call is enough to resize that gadget.
    out.print("   ng.ng_Width      = ComputeX( CFont.FontX, w );\n");
    out.print("   ng.ng_Height     = ComputeY( CFont.FontY, h );\n\n");
    // The g passed in is the previous gadget, to which CreateGadgetA() links the new one. The
    // caller must hand each result to the next call to keep the chain whole.
    out.print("   %sGadgets[ idx ] = g\n", P);
    out.print("                    = CreateGadgetA( (ULONG) %sGTypes[ idx ],\n", P);
    out.print("                                     g, \n");
    out.print("                                     &ng, \n");
    out.print("                                     (struct TagItem *) &%sGTags[ tagcount ]\n", P);
    out.print("                                   );\n\n");
    out.print("   if (!g) // == NULL\n");
    out.print("      {\n");
    out.print("      return( NULL );\n");
    out.print("      }\n\n");
    // The tag lists lie one after another in a single array. With two tag pairs the index goes
    // from 0 to 2 to 4, finds TAG_DONE there, and the increment below leaves it at 5, the start of
    // the next gadget's list.
    out.print("   while (%sGTags[ tagcount ] != TAG_DONE)\n      tagcount += 2;\n\n", P);
    out.print("   tagcount++; // Go past the TAG_DONE tag.\n\n");
    out.print("   return( g );\n");
    out.print("}\n");
}

// Writes one checked SetupGadget() call per gadget in array order, with the unscaled size as
// literals. A null ngads or a count of zero writes nothing.
void genSetupGadgetCalls(Sink &out, const Run &run)
{
    const ProgramNames &names = run.names;

    for (int i = 0; ngads && i < gadgetCount; i++)
    {
        out.print("         // Customize the width & height here:\n");
        // A gadget that shares an earlier gadget's ID macro is built from its own place in
        // the tables, not from the first one's.
        if (names.idDefined[i])
            out.print("      if (!(g = SetupGadget( g, ID_%s, %d, %d ))) // == NULL\n",
                    names.idSuffix[i].c_str(), ngads[i].ng_Width, ngads[i].ng_Height);
        else
            out.print("      if (!(g = SetupGadget( g, %d, %d, %d ))) // == NULL\n",
                    i, ngads[i].ng_Width, ngads[i].ng_Height);
        out.print("         {\n");
        // The same code as the creation loop uses for a failed gadget, so callers of the generated
        // function see no difference between the two variants.
        out.print("         return( -2 );\n");
        out.print("         }\n\n");
    }

}

// The output is a piece of the tag list, not a statement of its own: it is valid only between the
// opening and the closing text of the OpenWindowTags() call. The next two emitters work the same
// way.
void outputW_IDCMPFlags(Sink &out)
{
    genWIDCMPFlags(out);
}

void outputW_Flags(Sink &out)
{
    genWindowFlags(out);
}

void outputWindowTags(Sink &out)
{
    genWindowTags(out);
}

// Writes Open<P>Window(), preceded by SetupGadget() when unrolling is on. The generated function
// returns 0 on success, -1 without a gadget context, -2 for a failed gadget, -3 for failed menus
// and -4 when the window does not open.
void outputOpenWindowCode(Sink &out, const Run &run)
{
    const char *P = projectName;

    // The helper has to stand before the window function, which calls it, so that C knows its
    // declaration. Only the value 1 selects unrolling; 2, for instance, keeps the loop.
    if (run.options.unrollGadgetLoop == 1)
        outputUnrolledGadgets(out);

    out.print("PRIVATE int Open%sWindow( void )\n{\n", P);
    out.print("   struct NewGadget  ng;\n   struct Gadget    *g;\n");

    if (run.options.unrollGadgetLoop == 1)
        out.print("   UWORD             tc;\n");
    else
        out.print("   UWORD             lc, tc;\n");

    out.print("   UWORD             wleft, wtop, ww, wh;\n\n   ComputeFont( %sScr, Font, &CFont, %sWidth, %sHeight );\n\n",
            P, P, P);
    out.print("   ww = ComputeX( CFont.FontX, %sWidth  );\n   wh = ComputeY( CFont.FontY, %sHeight );\n\n",
            P, P);
    out.print("   wleft = (%sScr->Width  - %sWidth ) / 2;\n   wtop  = (%sScr->Height - %sHeight) / 2;\n\n",
            P, P, P, P);
    // CreateContext() hands back the first link of the gadget chain, so g is already valid as the
    // previous gadget for the first creation call.
    out.print("   if (!(g = CreateContext( &%sGList ))) // == NULL\n      return( -1 );\n\n", P);

    // Without gadgets there is no gadget table (<P>_CNT, <P>NGad ...) for the loop to walk;
    // the unrolled variant writes no calls then either.
    if (run.options.unrollGadgetLoop == 1)
        genSetupGadgetCalls(out, run);
    else if (gadgetCount > 0)
    {
        // Two counters are needed because lc steps by one gadget while tc steps over tag lists of
        // differing length.
        out.print("   for (lc = 0, tc = 0; lc < %s_CNT; lc++)\n", P);
        out.print("      {\n");
        out.print("      CopyMem( (char *) &%sNGad[ lc ], (char *) &ng,\n               (long) sizeof( struct NewGadget )\n             );\n\n", P);
        out.print("      ng.ng_VisualInfo = VisualInfo;\n");
        out.print("      ng.ng_TextAttr   = &%s%d;\n", fontIdent(), (int) screenFontSize);
        out.print("      ng.ng_LeftEdge   = CFont.OffX + ComputeX( CFont.FontX, ng.ng_LeftEdge );\n");
        out.print("      ng.ng_TopEdge    = CFont.OffY + ComputeY( CFont.FontY, ng.ng_TopEdge );\n\n");

        if (run.options.useBoopsiImage == 1)
        {
            // Gadgets of GENERIC_KIND are left out of the scaling and keep the size from the
            // table.
            out.print("      if (%sGTypes[ lc ] != GENERIC_KIND)\n", P);
            out.print("         {\n");
            out.print("         ng.ng_Width   = ComputeX( CFont.FontX, ng.ng_Width );\n");
            out.print("         ng.ng_Height  = ComputeY( CFont.FontY, ng.ng_Height);\n");
            out.print("         }\n\n");
        }

        out.print("      %sGadgets[ lc ] = g\n", P);
        out.print("                      = CreateGadgetA( (ULONG) %sGTypes[ lc ],\n", P);
        out.print("                                       g,\n");
        out.print("                                       &ng,\n");
        out.print("                                       (struct TagItem *) &%sGTags[ tc ]\n", P);
        out.print("                                     );\n\n");

        // A gadget that could not be created must not be dereferenced: the loop returns -2
        // for it only after this block.
        if (run.options.useBoopsiImage == 1)
        {
            // GadTools gives a GENERIC_KIND gadget no imagery, so the code attaches getImage
            // itself, the same object for the normal and the selected state.
            out.print("      if (g && %sGTypes[ lc ] == GENERIC_KIND)\n", P);
            out.print("         {\n");
            out.print("         g->Flags        |= GFLG_GADGIMAGE | GFLG_GADGHIMAGE;\n");
            out.print("         g->Activation   |= GACT_RELVERIFY;\n");
            out.print("         g->GadgetRender  = (APTR) getImage;\n");
            out.print("         g->SelectRender  = (APTR) getImage;\n");
            out.print("         }\n\n");
        }

        // Stepping by two looks at tag names only, so a tag whose value is 0 is not mistaken for
        // TAG_DONE.
        out.print("      while (%sGTags[ tc ] != TAG_DONE)\n         tc += 2;\n\n", P);
        out.print("      tc++;\n\n");
        out.print("      if (!g) // == NULL\n");
        out.print("         return( -2 );\n");
        out.print("      }\n\n");
    }

    if (windowHasMenus())
    {
        out.print("   if (!(%sMenus = CreateMenus( %sNMenu, GTMN_FrontPen, 0L,\n                                TAG_DONE ))) // == NULL\n      return( -3 );\n\n",
                P, P);
        // The layout needs the visual info and must be done before SetMenuStrip() attaches the
        // strip.
        out.print("   LayoutMenus( %sMenus, VisualInfo, TAG_DONE );\n\n", P);
    }

    // Starts a single C call that stays open until the text with TAG_DONE. Whatever is printed in
    // between must be tag and value pairs ending in a comma.
    out.print("   if (!(%sWnd = OpenWindowTags( NULL,\n\n", P);
    out.print("         WA_Left,          wleft,\n");
    out.print("         WA_Top,           wtop,\n");
    // ww and wh cover only the scaled contents; the offsets and the right and bottom borders are
    // added to reach the outer window size.
    out.print("         WA_Width,         ww + CFont.OffX + %sScr->WBorRight,\n         WA_Height,        wh + CFont.OffY + %sScr->WBorBottom,\n\n",
            P, P);

    outputW_IDCMPFlags(out);
    outputW_Flags(out);
    outputWindowTags(out);

    out.print("         WA_Gadgets,       %sGList,\n         WA_Title,         %sWdt,\n         WA_ScreenTitle,   ScrTitle,\n         WA_CustomScreen,  %sScr,\n         TAG_DONE ))) // == NULL\n",
            P, P, P);
    out.print("      {\n");
    out.print("      return( -4 );\n");
    out.print("      }\n\n");

    // The render functions draw into <P>Wnd->RPort, so they can run only once the window is open.
    // The counts are tested because the functions are written only when there is something to
    // draw.
    if (bboxCount > 0)
        out.print("   BBoxRender();\n\n");

    if (itextCount > 0)
        out.print("   IntuiTextRender();\n\n");

    if (windowHasMenus())
        out.print("   SetMenuStrip( %sWnd, %sMenus );\n\n", P, P);

    // GadTools requires this refresh once after a window with its gadgets has been opened.
    out.print("   GT_RefreshWindow( %sWnd, NULL );\n\n", P);
    out.print("   return( 0 );\n}\n\n");
}
