/* winshot: the Amiga side of a run on the emulated machine.
 *
 *   winshot PICTURE STOPFILE READYFILE
 *
 * Waits for the first window that opens after it starts, waits until the program behind it
 * is idle (its task sleeps in Wait() for a while, so the window is drawn), writes the window's
 * place, size and pixels to PICTURE and sends the window a close message as Intuition does
 * when the user clicks the close gadget. It gives up, writing nothing, as soon as STOPFILE
 * exists (the program has ended without a window). It creates READYFILE once it knows the
 * windows that were there before, so that the script starts the program only then.
 *
 * PICTURE: the line "WINSHOT left top width height colours closable gadtools\n" (closable: 1
 * when the window takes IDCMP_CLOSEWINDOW; gadtools: 1 when it holds a GadTools gadget, which
 * a system requester does not), then colours x 3 bytes of RGB, then width x height pen
 * numbers, row by row. Pixels come from the screen's own bitmap, so
 * the mouse pointer (a sprite) is never in the picture and nothing is scaled.
 *
 * Plain C for the 68k with the AmigaOS API only, no C library and no startup code: the entry
 * below opens what it uses. The code is position independent (gcc -mpcrel), so winshot.ld
 * lays it out as one code hunk that needs no relocation. Return codes: 0 the window was
 * pictured and closed, 5 STOPFILE came first, 10 the close was not answered, 20 a failure. */
#include <exec/types.h>
#include <exec/memory.h>
#include <exec/tasks.h>
#include <exec/execbase.h>
#include <dos/dos.h>
#include <intuition/intuition.h>
#include <intuition/intuitionbase.h>
#include <intuition/screens.h>
#include <graphics/gfx.h>
#include <graphics/rastport.h>
#include <graphics/view.h>
#include <proto/exec.h>
#include <proto/dos.h>
#include <proto/intuition.h>
#include <proto/graphics.h>

#define MAX_KNOWN 32
#define MAX_PATH 200
#define TICKS_PER_POLL 2            /* 1/25 s */
#define IDLE_POLLS 5                /* the program sleeps this many polls in a row */
#define REPLY_POLLS 250             /* 10 s for the program to answer the close */

struct Known {
    struct Window *w[MAX_KNOWN];
    int n;
};

/* What the picture needs, copied while Intuition is locked. */
struct Found {
    struct Window *window;
    struct Screen *screen;
    struct Task *task;
    WORD left, top, width, height;
    int closable, gadtools;
};

static int known(const struct Known *k, const struct Window *w)
{
    int i;
    for (i = 0; i < k->n; i++)
        if (k->w[i] == w)
            return 1;
    return 0;
}

static void snapshot(struct Known *k)
{
    struct Screen *s;
    struct Window *w;
    ULONG lock = LockIBase(0);
    k->n = 0;
    for (s = IntuitionBase->FirstScreen; s; s = s->NextScreen)
        for (w = s->FirstWindow; w; w = w->NextWindow)
            if (k->n < MAX_KNOWN)
                k->w[k->n++] = w;
    UnlockIBase(lock);
}

/* The first window that is not in k, or (with want set) whether want is still open. */
static int find(const struct Known *k, struct Window *want, struct Found *f)
{
    struct Screen *s;
    struct Window *w;
    struct Gadget *g;
    int hit = 0;
    ULONG lock = LockIBase(0);
    for (s = IntuitionBase->FirstScreen; s && !hit; s = s->NextScreen)
        for (w = s->FirstWindow; w && !hit; w = w->NextWindow) {
            if (want ? w != want : known(k, w))
                continue;
            hit = 1;
            f->window = w;
            f->screen = s;
            f->task = w->UserPort ? (struct Task *)w->UserPort->mp_SigTask : NULL;
            f->left = w->LeftEdge;
            f->top = w->TopEdge;
            f->width = w->Width;
            f->height = w->Height;
            f->closable = w->UserPort && (w->IDCMPFlags & IDCMP_CLOSEWINDOW) ? 1 : 0;
            f->gadtools = 0;
            for (g = w->FirstGadget; g; g = g->NextGadget)
                if (g->GadgetType & GTYP_GADTOOLS)
                    f->gadtools = 1;
        }
    UnlockIBase(lock);
    return hit;
}

static int exists(const char *path)
{
    BPTR l = Lock((CONST_STRPTR)path, ACCESS_READ);
    if (!l)
        return 0;
    UnLock(l);
    return 1;
}

/* Two words of the command line; quotes are not needed for the paths the runner gives. */
static int arguments(char *picture, char *stop, char *ready)
{
    const char *a = (const char *)GetArgStr();
    char *out[3];
    int i, n;
    out[0] = picture;
    out[1] = stop;
    out[2] = ready;
    if (!a)
        return 0;
    for (i = 0; i < 3; i++) {
        while (*a == ' ' || *a == '\t')
            a++;
        for (n = 0; *a && *a != ' ' && *a != '\t' && *a != '\n'; a++)
            if (n < MAX_PATH - 1)
                out[i][n++] = *a;
        out[i][n] = 0;
        if (n == 0)
            return 0;
    }
    return 1;
}

static void decimal(char **p, LONG v)
{
    char digits[12];
    int n = 0;
    if (v < 0) {
        *(*p)++ = '-';
        v = -v;
    }
    do {
        digits[n++] = (char)('0' + v % 10);
        v /= 10;
    } while (v);
    while (n)
        *(*p)++ = digits[--n];
}

/* The window's rectangle of the screen's bitmap, one row at a time through a one-row bitmap
 * as ReadPixelArray8 asks for. */
static int picture(const char *path, const struct Found *f)
{
    struct BitMap *bm = f->screen->RastPort.BitMap;
    struct RastPort temp;
    struct BitMap *row = NULL;
    ULONG depth = GetBitMapAttr(bm, BMA_DEPTH);
    ULONG colours, *rgb = NULL, i;
    UWORD rowWidth = (UWORD)(((f->width + 15) >> 4) << 4);
    UBYTE *pens = NULL, *bytes = NULL;
    char head[80], *p = head;
    BPTR out = 0;
    int ok = 0;
    WORD y;

    if (depth > 8)
        depth = 8;
    colours = 1UL << depth;
    rgb = (ULONG *)AllocMem(colours * 3 * sizeof(ULONG), MEMF_ANY);
    bytes = (UBYTE *)AllocMem(colours * 3, MEMF_ANY);
    pens = (UBYTE *)AllocMem(rowWidth, MEMF_ANY | MEMF_CLEAR);
    row = AllocBitMap(rowWidth, 1, depth, BMF_CLEAR, bm);
    if (!rgb || !bytes || !pens || !row)
        goto done;
    InitRastPort(&temp);
    temp.BitMap = row;

    GetRGB32(f->screen->ViewPort.ColorMap, 0, colours, rgb);
    for (i = 0; i < colours * 3; i++)
        bytes[i] = (UBYTE)(rgb[i] >> 24);

    out = Open((CONST_STRPTR)path, MODE_NEWFILE);
    if (!out)
        goto done;
    {
        static const char tag[] = "WINSHOT ";
        for (i = 0; tag[i]; i++)
            *p++ = tag[i];
    }
    decimal(&p, f->left); *p++ = ' ';
    decimal(&p, f->top); *p++ = ' ';
    decimal(&p, f->width); *p++ = ' ';
    decimal(&p, f->height); *p++ = ' ';
    decimal(&p, (LONG)colours); *p++ = ' ';
    decimal(&p, f->closable); *p++ = ' ';
    decimal(&p, f->gadtools); *p++ = '\n';
    if (Write(out, head, p - head) != p - head || Write(out, bytes, colours * 3) != (LONG)(colours * 3))
        goto done;
    for (y = 0; y < f->height; y++) {
        WORD sy = f->top + y;
        ReadPixelArray8(&f->screen->RastPort, f->left, sy, f->left + f->width - 1, sy, pens, &temp);
        if (Write(out, pens, f->width) != f->width)
            goto done;
    }
    ok = 1;
done:
    if (out && !Close(out))
        ok = 0;
    if (row) FreeBitMap(row);
    if (pens) FreeMem(pens, rowWidth);
    if (bytes) FreeMem(bytes, colours * 3);
    if (rgb) FreeMem(rgb, colours * 3 * sizeof(ULONG));
    if (!ok && out)
        DeleteFile((CONST_STRPTR)path);
    return ok;
}

/* An IDCMP_CLOSEWINDOW message as Intuition builds it, answered to our own port. */
static int closeWindow(const struct Found *f)
{
    struct MsgPort *port = CreateMsgPort();
    struct ExtIntuiMessage *m;
    struct Found now;
    int answered = 0, posted = 0, i;
    if (!port)
        return 0;
    m = (struct ExtIntuiMessage *)AllocMem(sizeof *m, MEMF_PUBLIC | MEMF_CLEAR);
    if (!m) {
        DeleteMsgPort(port);
        return 0;
    }
    m->eim_IntuiMessage.ExecMessage.mn_Node.ln_Type = NT_MESSAGE;
    m->eim_IntuiMessage.ExecMessage.mn_ReplyPort = port;
    m->eim_IntuiMessage.ExecMessage.mn_Length = sizeof *m;
    m->eim_IntuiMessage.Class = IDCMP_CLOSEWINDOW;
    m->eim_IntuiMessage.IAddress = f->window;
    m->eim_IntuiMessage.IDCMPWindow = f->window;
    CurrentTime(&m->eim_IntuiMessage.Seconds, &m->eim_IntuiMessage.Micros);

    /* The window must still be the one we found when the message goes in. */
    Forbid();
    if (find(NULL, f->window, &now) && f->window->UserPort
        && (f->window->IDCMPFlags & IDCMP_CLOSEWINDOW)) {
        m->eim_IntuiMessage.MouseX = f->window->MouseX;
        m->eim_IntuiMessage.MouseY = f->window->MouseY;
        PutMsg(f->window->UserPort, &m->eim_IntuiMessage.ExecMessage);
        posted = 1;
    }
    Permit();
    for (i = 0; posted && i < REPLY_POLLS && !answered; i++) {
        if (GetMsg(port))
            answered = 1;
        else
            Delay(TICKS_PER_POLL);
    }
    /* Unanswered, the message may still be read: it is left to the program. */
    if (answered || !posted)
        FreeMem(m, sizeof *m);
    if (answered || !posted)
        DeleteMsgPort(port);
    return answered;
}

static LONG winshot(void)
{
    static char picturePath[MAX_PATH], stopPath[MAX_PATH], readyPath[MAX_PATH];
    struct Known before;
    struct Found f, again;
    BPTR ready;
    int idle = 0;

    if (!arguments(picturePath, stopPath, readyPath))
        return RETURN_FAIL;
    snapshot(&before);
    ready = Open((CONST_STRPTR)readyPath, MODE_NEWFILE);
    if (!ready)
        return RETURN_FAIL;
    Close(ready);
    for (;;) {
        if (exists(stopPath))
            return RETURN_WARN;
        if (find(&before, NULL, &f))
            break;
        Delay(TICKS_PER_POLL);
    }
    /* Drawn: the program has gone to sleep waiting for its messages, several polls running,
     * and the window has kept its place and size. */
    while (idle < IDLE_POLLS) {
        Delay(TICKS_PER_POLL);
        if (exists(stopPath) || !find(NULL, f.window, &again))
            return RETURN_WARN;
        if (again.task && again.task->tc_State == TS_WAIT && again.left == f.left && again.top == f.top
            && again.width == f.width && again.height == f.height)
            idle++;
        else
            idle = 0;
        f = again;
    }
    if (!picture(picturePath, &f))
        return RETURN_FAIL;
    return closeWindow(&f) ? RETURN_OK : RETURN_ERROR;
}

struct ExecBase *SysBase;
struct DosLibrary *DOSBase;
struct IntuitionBase *IntuitionBase;
struct GfxBase *GfxBase;

/* gcc may copy a structure with memcpy even in a freestanding build. */
void *memcpy(void *to, const void *from, unsigned long n)
{
    char *d = (char *)to;
    const char *s = (const char *)from;
    while (n--)
        *d++ = *s++;
    return to;
}

/* The first code of the hunk: AmigaDOS calls it with the argument line in A0 (read through
 * GetArgStr instead) and takes D0 as the return code. */
__attribute__((section(".text.entry"))) LONG winshot_entry(void)
{
    LONG rc = RETURN_FAIL;
    SysBase = *(struct ExecBase *volatile *)4;
    DOSBase = (struct DosLibrary *)OpenLibrary((CONST_STRPTR)"dos.library", 39);
    IntuitionBase = (struct IntuitionBase *)OpenLibrary((CONST_STRPTR)"intuition.library", 39);
    GfxBase = (struct GfxBase *)OpenLibrary((CONST_STRPTR)"graphics.library", 39);
    if (DOSBase && IntuitionBase && GfxBase)
        rc = winshot();
    if (GfxBase)
        CloseLibrary((struct Library *)GfxBase);
    if (IntuitionBase)
        CloseLibrary((struct Library *)IntuitionBase);
    if (DOSBase)
        CloseLibrary((struct Library *)DOSBase);
    return rc;
}
