/* Opens a 200 x 80 window at 40,30 with a filled box in pen 3 at 10,20 (inside the frame), waits
 * for the close message, and returns 7. */
#include <exec/types.h>
#include <dos/dos.h>
#include <intuition/intuition.h>
#include <graphics/rastport.h>
#include <utility/tagitem.h>
#include <proto/exec.h>
#include <proto/intuition.h>
#include <proto/graphics.h>

struct ExecBase *SysBase;
struct IntuitionBase *IntuitionBase;
struct GfxBase *GfxBase;

static LONG run(void)
{
    static const struct TagItem tags[] = {
        { WA_Left, 40 }, { WA_Top, 30 }, { WA_Width, 200 }, { WA_Height, 80 },
        { WA_CloseGadget, TRUE }, { WA_DragBar, TRUE }, { WA_Activate, TRUE },
        { WA_IDCMP, IDCMP_CLOSEWINDOW }, { TAG_DONE, 0 } };
    struct Window *w = OpenWindowTagList(NULL, (struct TagItem *)tags);
    struct IntuiMessage *m;
    int closed = 0;
    if (!w)
        return RETURN_FAIL;
    SetAPen(w->RPort, 3);
    /* Both corners are included: 10 to 49 by 20 to 39 fills 40 x 20 pixels. */
    RectFill(w->RPort, 10, 20, 49, 39);
    while (!closed) {
        /* WaitPort only sleeps until a message is there and does not remove it; GetMsg does that.
           One wake-up may stand for several messages, so the inner loop empties the port. */
        WaitPort(w->UserPort);
        while ((m = (struct IntuiMessage *)GetMsg(w->UserPort))) {
            if (m->Class == IDCMP_CLOSEWINDOW && m->IDCMPWindow == w)
                closed = 1;
            /* Each message is replied to, whatever its class, and its fields are read before that
               because Intuition may reuse it afterwards. The window is closed only once the port
               has been drained. */
            ReplyMsg(&m->ExecMessage);
        }
    }
    CloseWindow(w);
    /* 7 differs from both 0 and RETURN_FAIL, so a caller can tell that the close message was
       received. */
    return 7;
}

__attribute__((section(".text.entry"))) LONG entry(void)
{
    LONG rc = RETURN_FAIL;
    SysBase = *(struct ExecBase *volatile *)4;
    IntuitionBase = (struct IntuitionBase *)OpenLibrary((CONST_STRPTR)"intuition.library", 39);
    GfxBase = (struct GfxBase *)OpenLibrary((CONST_STRPTR)"graphics.library", 39);
    /* run draws through GfxBase and opens its window through IntuitionBase, so it needs both;
       otherwise rc stays RETURN_FAIL and whichever library did open is closed below. */
    if (IntuitionBase && GfxBase)
        rc = run();
    if (GfxBase)
        CloseLibrary((struct Library *)GfxBase);
    if (IntuitionBase)
        CloseLibrary((struct Library *)IntuitionBase);
    return rc;
}
