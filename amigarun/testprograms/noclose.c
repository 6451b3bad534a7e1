/* Opens a window with one GadTools button and no close gadget: nothing a user does ends it. */
#include <exec/types.h>
#include <dos/dos.h>
#include <intuition/intuition.h>
#include <libraries/gadtools.h>
#include <utility/tagitem.h>
#include <proto/exec.h>
#include <proto/intuition.h>
#include <proto/gadtools.h>

struct ExecBase *SysBase;
struct IntuitionBase *IntuitionBase;
struct Library *GadToolsBase;

/* Each step runs only if the one before it worked, so a failure at any point falls through to the
   same cleanup, and w tells at the end whether the window opened. */
static LONG run(void)
{
    struct Screen *screen = LockPubScreen(NULL);
    APTR visual = screen ? GetVisualInfoA(screen, NULL) : NULL;
    /* CreateContext stores the head of the gadget list in list and returns the gadget that the
       next one is linked after. */
    struct Gadget *list = NULL, *last = visual ? CreateContext(&list) : NULL;
    struct NewGadget ng;
    struct TagItem tags[6];
    struct Window *w = NULL;
    if (last) {
        ng.ng_LeftEdge = 20;
        ng.ng_TopEdge = 30;
        ng.ng_Width = 80;
        ng.ng_Height = 14;
        ng.ng_GadgetText = (UBYTE *)"Button";
        ng.ng_TextAttr = NULL;
        ng.ng_GadgetID = 1;
        ng.ng_Flags = PLACETEXT_IN;
        ng.ng_VisualInfo = visual;
        ng.ng_UserData = NULL;
        /* A NULL result here also keeps the window from being opened. */
        last = CreateGadgetA(BUTTON_KIND, last, &ng, NULL);
    }
    if (last) {
        /* There is neither WA_CloseGadget nor IDCMP_CLOSEWINDOW among the tags; BUTTONIDCMP asks
           only for what a GadTools button needs. */
        tags[0].ti_Tag = WA_Width; tags[0].ti_Data = 160;
        tags[1].ti_Tag = WA_Height; tags[1].ti_Data = 60;
        tags[2].ti_Tag = WA_Gadgets; tags[2].ti_Data = (IPTR)list;
        tags[3].ti_Tag = WA_IDCMP; tags[3].ti_Data = BUTTONIDCMP;
        tags[4].ti_Tag = WA_DragBar; tags[4].ti_Data = TRUE;
        tags[5].ti_Tag = TAG_DONE;
        w = OpenWindowTagList(NULL, tags);
    }
    if (w) {
        /* GadTools requires this call once after a window opens with its gadgets. */
        GT_RefreshWindow(w, NULL);
        Wait(SIGBREAKF_CTRL_F);
        CloseWindow(w);
    }
    /* The gadgets go only after the window that shows them is closed, and before the visual info
       they were created with. */
    FreeGadgets(list);
    if (visual) FreeVisualInfo(visual);
    if (screen) UnlockPubScreen(NULL, screen);
    return w ? 0 : RETURN_FAIL;
}

__attribute__((section(".text.entry"))) LONG entry(void)
{
    LONG rc = RETURN_FAIL;
    /* Exec's base pointer is at address 4. It has to be fetched first, because OpenLibrary is
       itself called through SysBase. */
    SysBase = *(struct ExecBase *volatile *)4;
    IntuitionBase = (struct IntuitionBase *)OpenLibrary((CONST_STRPTR)"intuition.library", 39);
    GadToolsBase = OpenLibrary((CONST_STRPTR)"gadtools.library", 39);
    /* If either library does not open at version 39 or later, rc stays RETURN_FAIL. */
    if (IntuitionBase && GadToolsBase)
        rc = run();
    if (GadToolsBase) CloseLibrary(GadToolsBase);
    if (IntuitionBase) CloseLibrary((struct Library *)IntuitionBase);
    return rc;
}
