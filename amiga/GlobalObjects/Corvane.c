/* Corvane for the Amiga (see Corvane.h). One compilation unit, so that the make files of the
 * generated programs link a single Corvane.o: the string library and the system-free part of
 * Corvane, which the host programs compile as well, are taken in from their own files.
 *
 * The program provides SysBase, DOSBase, IntuitionBase, GfxBase and GadToolsBase (its start-up
 * code or the compiler's library auto-opening); the functions here open Intuition, graphics and
 * GadTools for the length of a call when the program has not. ASL, icon and utility are the
 * library's own: opened and closed around each use. */
#include <exec/types.h>
#include <exec/memory.h>
#include <exec/lists.h>
#include <exec/nodes.h>
#include <dos/dos.h>
#include <intuition/intuition.h>
#include <intuition/intuitionbase.h>
#include <intuition/screens.h>
#include <graphics/gfxbase.h>
#include <graphics/text.h>
#include <graphics/rastport.h>
#include <libraries/gadtools.h>
#include <libraries/asl.h>
#include <workbench/workbench.h>
#include <utility/tagitem.h>

#include <proto/exec.h>
#include <proto/dos.h>
#include <proto/intuition.h>
#include <proto/graphics.h>
#include <proto/gadtools.h>
#include <proto/asl.h>
#include <proto/icon.h>

#include <stdio.h>
#include <math.h>

#include "Corvane.h"

#include "StringFuncs.c"
#include "CorvaneShared.c"

/* ---- Library opening ---------------------------------------------------------------------- */

UWORD openedIntuitionLib = 0;
/* Like the flag above, set when the library was opened here. CloseLibs goes by these flags, so a
   base that the program itself supplied stays open. */
UWORD openedGraphicsLib = 0;
UWORD openedGadToolsLib = 0;

/* The ASL and icon calls reach their library through these globals, so they are valid just between
   the matching open and close functions. NULL means closed. */
struct Library *AslBase = NULL;
struct Library *IconBase = NULL;
static struct Library *corvaneUtilityBase = NULL;   /* only opened: the tag walks are our own */

static void errorText(const char *text)
{
    fputs(text, stderr);
    fflush(stderr);
}

/* NULL when the library is missing or older than CORVANE_LIBRARY_VERSION. */
static struct Library *openLib(const char *name)
{
    return OpenLibrary((CONST_STRPTR) name, CORVANE_LIBRARY_VERSION);
}

/* Base and flag are cleared together, so the next call finds NULL and opens the library again.
   Callers check first that the opening was made here. */
static void closeIntuition(void)
{
    if (IntuitionBase)
        CloseLibrary((struct Library *) IntuitionBase);
    IntuitionBase = NULL;
    openedIntuitionLib = 0;
}

/* Fills in just the bases that are still NULL and flags those. With nothing open and no
   gadtools.library, Intuition and graphics are opened, closed again, and the result is -3. */
int OpenLibs(void)
{
    if (!IntuitionBase) {
        if (!(IntuitionBase = (void *) openLib("intuition.library")))
            return -1;
        openedIntuitionLib = 1;
    }
    if (!GfxBase) {
        if (!(GfxBase = (void *) openLib("graphics.library"))) {
            /* Undoes an Intuition opening flagged here; the flag of the library that failed is
               still 0, so CloseLibs passes it over. */
            CloseLibs();
            openedGraphicsLib = 0;
            return -2;
        }
        openedGraphicsLib = 1;
    }
    if (!GadToolsBase) {
        if (!(GadToolsBase = openLib("gadtools.library"))) {
            CloseLibs();
            openedGadToolsLib = 0;
            return -3;
        }
        openedGadToolsLib = 1;
    }
    return 0;
}

/* Closes in the reverse order of OpenLibs. Each flag is cleared with its base, so a second call
   does nothing. */
void CloseLibs(void)
{
    if (openedGadToolsLib) {
        CloseLibrary(GadToolsBase);
        GadToolsBase = NULL;
        openedGadToolsLib = 0;
    }
    if (openedGraphicsLib) {
        CloseLibrary((struct Library *) GfxBase);
        GfxBase = NULL;
        openedGraphicsLib = 0;
    }
    if (openedIntuitionLib)
        closeIntuition();
}

/* 0 also means that the base was there already, and the flag then stays as it was. Callers that
   must close again therefore test IntuitionBase before calling. */
int OpenIntuitionLib(void)
{
    if (IntuitionBase)
        return 0;
    if (!(IntuitionBase = (void *) openLib("intuition.library")))
        return -1;
    openedIntuitionLib = 1;
    return 0;
}

/* The classic system has no library interfaces: the three bases are the whole handle. */
int checkForLibs(void)
{
    return IntuitionBase && GfxBase && GadToolsBase;
}

int openASLLib(void)
{
    if (AslBase)
        return 0;
    return (AslBase = openLib("asl.library")) ? 0 : 122;
}

int openIconLib(void)
{
    if (IconBase)
        return 0;
    return (IconBase = openLib("icon.library")) ? 0 : 122;
}

int openUtilityLib(void)
{
    if (corvaneUtilityBase)
        return 0;
    return (corvaneUtilityBase = openLib("utility.library")) ? 0 : 122;
}

/* The base arrives by value, so the wrappers below must set their own global to NULL, or the next
   open would take the closed library for an open one. iface is ignored. */
void closeALib(void *base, void *iface)
{
    (void) iface;
    if (base)
        CloseLibrary((struct Library *) base);
}

void closeASLLib(void) { closeALib(AslBase, NULL); AslBase = NULL; }
void closeIconLib(void) { closeALib(IconBase, NULL); IconBase = NULL; }
void closeUtilityLib(void) { closeALib(corvaneUtilityBase, NULL); corvaneUtilityBase = NULL; }

/* Opens the GUI libraries for one call when they are not all open: 0, or OpenLibs' failure.
 * *openedHere tells the caller to close them again. */
static int guiLibsForCall(int *openedHere)
{
    /* One missing base is enough to call OpenLibs, which leaves the others alone. On failure
       *openedHere stays 0 and nothing is left to close. */
    int result = 0;
    *openedHere = 0;
    if (!checkForLibs()) {
        result = OpenLibs();
        *openedHere = result == 0;
    }
    return result;
}

/* Takes the flag that guiLibsForCall stored; each path out of a caller after a successful opening
   has to pass here. */
static void guiLibsDone(int openedHere)
{
    if (openedHere)
        CloseLibs();
}

/* Walks one plain array up to TAG_DONE, which must be present. Control tags such as TAG_MORE are
   compared like any other tag and not followed. A NULL list holds nothing. */
static int hasTag(const struct TagItem *tags, ULONG tag)
{
    if (!tags)
        return 0;
    for (;; tags++) {
        if (tags->ti_Tag == tag)
            return 1;
        if (tags->ti_Tag == TAG_DONE)
            return 0;
    }
}

/* ---- Active window and screen ------------------------------------------------------------- */

struct Window *GetActiveWindow(void)
{
    int openedHere = 0;
    ULONG lock;
    struct Window *window;
    if (!IntuitionBase) {
        if (OpenIntuitionLib() != 0) {
            errorText("FATAL ERROR: GetActiveWindow() found NO open Intuition library!\n");
            return NULL;
        }
        openedHere = 1;
    }
    /* The lock keeps Intuition from changing the field during the read. The result is a snapshot,
       and NULL when no window is active. */
    lock = LockIBase(0);
    window = IntuitionBase->ActiveWindow;
    UnlockIBase(lock);
    if (openedHere)
        closeIntuition();
    return window;
}

struct Screen *GetActiveScreen(void)
{
    int openedHere = 0;
    ULONG lock;
    struct Screen *screen;
    if (!IntuitionBase) {
        if (OpenIntuitionLib() != 0) {
            errorText("FATAL ERROR: GetActiveScreen() found NO open Intuition library!\n");
            return NULL;
        }
        openedHere = 1;
    }
    /* Read under the lock for the same reason as in GetActiveWindow. */
    lock = LockIBase(0);
    screen = IntuitionBase->ActiveScreen;
    UnlockIBase(lock);
    if (openedHere)
        closeIntuition();
    return screen;
}

/* ---- Requesters --------------------------------------------------------------------------- */

#define VERIFY_CLASSES 0x2801UL

/* Shared by all requesters here. request() replaces text and title on each call, while the button
   text stays until SetReqButtons changes it. window is the one used by the functions that take no
   window of their own. */
static struct {
    struct EasyStruct es;
    struct Window    *window;
} userinfo = {
    { sizeof(struct EasyStruct), 0, (UBYTE *) "Program Problem!",
      (UBYTE *) "Problem (%ld) with Program.\nSelect 'ABORT' to quit:",
      (UBYTE *) "CONTINUE|ABORT" },
    NULL
};

/* -1 without Intuition or a window, else the requester's raw answer. */
static LONG request(const char *text, const char *title, struct Window *window, long argument)
{
    int openedHere = 0;
    ULONG oldIDCMP;
    LONG answer, args[1];
    if (!IntuitionBase) {
        if (OpenIntuitionLib() != 0)
            return -1;
        openedHere = 1;
    }
    /* A requester needs a window to refer to, so without one the active window is taken. */
    if (!window) {
        errorText("NotifyUser() Calling GetActiveWindow()...\n");
        window = GetActiveWindow();
        if (!window) {
            errorText("GetActiveWindow() FAILED in NotifyUser()!\n");
            if (openedHere)
                closeIntuition();
            return -1;
        }
    }
    userinfo.es.es_TextFormat = (UBYTE *) text;
    userinfo.es.es_Title = (UBYTE *) title;
    oldIDCMP = window->IDCMPFlags;
    /* The task waits inside EasyRequestArgs and cannot answer verify messages meanwhile, for which
       Intuition would be waiting in turn. These classes are therefore off until the answer is in,
       and the old flags are put back straight after. */
    ModifyIDCMP(window, oldIDCMP & ~VERIFY_CLASSES);
    /* The requester reads its format arguments from an array of longs. Just this one is filled, so
       a text may hold at most one %ld. */
    args[0] = argument;
    /* Buttons count from 1 at the left, and the rightmost gives 0: "CONTINUE|ABORT" answers 1 or
       0. */
    answer = EasyRequestArgs(window, &userinfo.es, NULL, (APTR) args);
    ModifyIDCMP(window, oldIDCMP);
    if (openedHere)
        closeIntuition();
    return answer;
}

/* NULL picks the window active now, not the one active at a later request. The pointer is kept, so
   set another before that window closes. If none is found, request() looks for the active window
   each time. */
struct Window *SetNotifyWindow(struct Window *window)
{
    userinfo.window = window ? window : GetActiveWindow();
    return userinfo.window;
}

void SetReqButtons(const char *buttons)
{
    /* The pointer is stored, not the text, so the string must stay valid for as long as requesters
       use it. */
    userinfo.es.es_GadgetFormat = (UBYTE *) (buttons ? buttons : "CONTINUE|ABORT!");
}

/* Folds the raw answer into two results: 0 for any button but the rightmost, -1 for the rightmost
   or when no requester could be shown. With "CONTINUE|ABORT", CONTINUE gives 0 and ABORT -1. */
int NotifyUser(const char *text, const char *title, struct Window *window, long value)
{
    LONG answer = request(text, title, window, value);
    return (answer == 0 || answer == -1) ? -1 : 0;
}

/* Shows the code and hands it back if the user goes on: with a code of 5, CONTINUE returns 5 and
   ABORT returns -1. A NULL code counts as 0. */
int Handle_Problem(const char *text, const char *title, const int *code)
{
    long value = code ? *code : 0;
    if (NotifyUser(text, title, userinfo.window, value) == -1)
        return -1;
    return (int) value;
}

/* Gives the button number itself, unlike NotifyUser: three buttons answer 1, 2 and 0 from left to
   right, and -1 means that no requester was shown. */
int GetUserResponse(const char *text, const char *title, long argument)
{
    return (int) request(text, title, userinfo.window, argument);
}

/* 1 for YES. A requester that could not be shown counts as NO, since NotifyUser gives -1 for both. */
int SanityCheck(const char *question)
{
    int answer;
    SetReqButtons("YES|NO");
    answer = NotifyUser(question, "User SANITY CHECK:", userinfo.window, 0);
    /* The standard buttons come back, not the ones set before the call, so a caller with its own
       buttons must set them again. */
    SetReqButtons("CONTINUE|ABORT");
    return answer == 0 ? 1 : 0;
}

/* The single button is also the rightmost, so NotifyUser returns -1 here even on success; the
   result says nothing and is dropped. */
void UserInfo(const char *text, const char *title)
{
    SetReqButtons("OKAY");
    NotifyUser(text, title, userinfo.window, 0);
    SetReqButtons("CONTINUE|ABORT");
}

int File_DirReq(char *path, char *drawer, struct TagItem *tags)
{
    struct FileRequester *fr;
    int hasWindow, drawerLength, fileLength, separator;
    char last;
    if (!path)
        return -4;
    if (openUtilityLib() != 0)
        return -3;
    /* Tested before ASL is opened, so a list without the window tag, or a NULL list, ends with -3
       and no requester. */
    hasWindow = hasTag(tags, ASLFR_Window);
    closeUtilityLib();
    if (!hasWindow)
        return -3;
    if (openASLLib() != 0)
        return -1;
    fr = (struct FileRequester *) AllocAslRequest(ASL_FileRequest, tags);
    if (!fr) {
        closeASLLib();
        return -2;
    }
    if (!AslRequest(fr, NULL)) {
        FreeAslRequest(fr);
        closeASLLib();
        return 0;
    }
    /* Drawer and file name belong to the requester, so they are measured and copied before
       FreeAslRequest. */
    drawerLength = StringLength((char *) fr->fr_Drawer);
    fileLength = StringLength((char *) fr->fr_File);
    StringNCopy(path, (char *) fr->fr_Drawer, FILEREQ_PATH_MAX);
    /* A drawer name of fewer than two characters counts as no choice. path has received that name
       by then, so callers must go by the result, not by path. */
    if (drawerLength < 2) {
        FreeAslRequest(fr);
        closeASLLib();
        return 0;
    }
    last = fr->fr_Drawer[drawerLength - 1];
    /* A name ending in '/' or ':' can take the file name directly. "Work:Docs" needs a slash: 9
       characters, 1 separator and 5 for "a.txt" make 15, the length returned. */
    separator = (last != '/' && last != ':') ? 1 : 0;
    /* A name that would not fit the caller's buffer would name another file: nothing is chosen. */
    if (drawerLength + separator + fileLength > FILEREQ_PATH_MAX) {
        /* path already holds the drawer name, so it is emptied to leave no partial name behind. */
        path[0] = '\0';
        FreeAslRequest(fr);
        closeASLLib();
        return 0;
    }
    if (separator)
        StringCat(path, "/");
    StringCat(path, (char *) fr->fr_File);
    /* The drawer is copied as the requester gave it, without the added slash. Its length has
       passed the check above, so it fits a buffer of the same size as path. */
    if (drawer)
        StringCopy(drawer, (char *) fr->fr_Drawer);
    FreeAslRequest(fr);
    closeASLLib();
    return StringLength(path);
}

int FileReq(char *path, struct TagItem *tags)
{
    return File_DirReq(path, NULL, tags);
}

/* ---- Font-relative layout ----------------------------------------------------------------- */

static char userFontName[80];
/* One record for the whole program: getUserFont hands out its address, so a later choice changes
   the font behind pointers returned earlier. */
static struct TextAttr userFont = { (STRPTR) userFontName, 0, 0, 0 };

/* Finds where a window's inner area starts on this screen. */
static void setOffsets(const struct Screen *screen, struct CompFont *compFont)
{
    int fontHeight;
    if (!screen) {
        compFont->OffX = 0;
        compFont->OffY = 0;
        return;
    }
    fontHeight = screen->Font ? screen->Font->ta_YSize : 0;
    compFont->OffX = (UWORD) screen->WBorLeft;
    /* The title bar is as high as the top border, the screen font and one more line: a border of 2
       and an 8-pixel font give 11. A screen without a font counts as height 0. */
    compFont->OffY = (UWORD) (screen->WBorTop + fontHeight + 1);
}

/* Both borders are added to the scaled size, since the design size covers just the inner area.
   Without a screen there is no limit to exceed, so it fits. */
static int windowFits(const struct Screen *screen, const struct CompFont *compFont,
                      UWORD width, UWORD height)
{
    int right, bottom;
    if (!screen)
        return 1;
    right = ComputeX(compFont->FontX, width) + compFont->OffX + screen->WBorRight;
    bottom = ComputeY(compFont->FontY, height) + compFont->OffY + screen->WBorBottom;
    return right <= screen->Width && bottom <= screen->Height;
}

/* Tries the system's default font first and falls back to topaz 8 when graphics is not open or the
   scaled window would be too large for the screen. A width or height of 0 skips the size test and
   keeps the default font. */
void ComputeFont(struct Screen *screen, struct TextAttr *textAttr, struct CompFont *compFont,
                 UWORD width, UWORD height)
{
    struct TextFont *font;
    if (!compFont)
        return;
    if (GfxBase) {
        /* The default font may be changed by another task: read it in one go. */
        Forbid();
        font = GfxBase->DefaultFont;
        if (textAttr) {
            /* The name points into the system font itself and is not copied. Style and flags of
               textAttr are left to the caller. */
            textAttr->ta_Name = (STRPTR) font->tf_Message.mn_Node.ln_Name;
            textAttr->ta_YSize = font->tf_YSize;
        }
        compFont->FontY = font->tf_YSize;
        compFont->FontX = font->tf_XSize;
        Permit();
        setOffsets(screen, compFont);
        if (!width || !height || windowFits(screen, compFont, width, height))
            return;
    }
    /* Overwrites whatever the branch above stored. The offsets are set again because that branch
       may not have run. */
    if (textAttr) {
        textAttr->ta_Name = (STRPTR) "topaz.font";
        textAttr->ta_YSize = 8;
    }
    compFont->FontX = 8;
    compFont->FontY = 8;
    setOffsets(screen, compFont);
}

/* The width of one blank in the given font. OpenLibs' failure codes are negative, so they cannot
   be taken for a width. */
int FontXDim(struct TextAttr *textAttr)
{
    int openedHere, result;
    struct IntuiText blank;
    if ((result = guiLibsForCall(&openedHere)) != 0)
        return result;
    blank.FrontPen = 1;
    blank.BackPen = 0;
    blank.DrawMode = 0;
    blank.LeftEdge = 0;
    blank.TopEdge = 0;
    blank.ITextFont = textAttr;
    blank.IText = (UBYTE *) " ";
    blank.NextText = NULL;
    result = IntuiTextLength(&blank);
    guiLibsDone(openedHere);
    return result;
}

/* Returns the shared userFont after a choice, and NULL when the user cancels, a library or
   requester is missing, or the list has no ASLFO_Screen. If the GUI libraries cannot be opened,
   the font chosen last is returned instead. */
struct TextAttr *getUserFont(struct TagItem *tags, struct Screen *screen, const char *title)
{
    int openedHere, hasScreenTag = 0;
    struct TextAttr *result = NULL;
    struct FontRequester *fo;
    if (guiLibsForCall(&openedHere) != 0)
        return &userFont;
    if (!screen)
        screen = GetActiveScreen();
    if (openUtilityLib() == 0) {
        hasScreenTag = hasTag(tags, ASLFO_Screen);
        if (hasScreenTag) {
            /* Screen and title are written into the caller's own list, which must be writable and
               keeps these values afterwards. */
            SetTagItem(tags, ASLFO_Screen, (ULONG) screen);
            if (hasTag(tags, ASLFO_TitleText))
                SetTagItem(tags, ASLFO_TitleText, (ULONG) title);
        }
        closeUtilityLib();
    }
    if (hasScreenTag && openASLLib() == 0) {
        fo = (struct FontRequester *) AllocAslRequest(ASL_FontRequest, tags);
        if (fo) {
            /* The chosen attributes are copied out at once, because the name belongs to the
               requester freed below. */
            if (AslRequest(fo, tags)) {
                /* The name buffer holds 80 bytes with its terminator. */
                StringNCopy(userFontName, (char *) fo->fo_Attr.ta_Name, sizeof userFontName - 1);
                userFont.ta_Name = (STRPTR) userFontName;
                userFont.ta_YSize = fo->fo_Attr.ta_YSize;
                userFont.ta_Style = fo->fo_Attr.ta_Style;
                userFont.ta_Flags = fo->fo_Attr.ta_Flags;
                result = &userFont;
            }
            FreeAslRequest(fo);
        }
        closeASLLib();
    }
    guiLibsDone(openedHere);
    return result;
}

/* ---- List-view memory --------------------------------------------------------------------- */

LONG LVMError = 0;

/* Makes three allocations: the record, the nodes, and one run of text slots. Each slot has size
   bytes including its terminator, so 10 entries of 40 bytes take 400 and hold up to 39 characters
   each. */
struct ListViewMem *Guarded_AllocLV(LONG count, LONG size)
{
    struct ListViewMem *block;
    if (count < 1 || size < 1) {
        LVMError = 1;
        return NULL;
    }
    /* Cleared memory makes both pointers NULL, which lets Guarded_FreeLV release a half-built
       block. */
    block = (struct ListViewMem *) AllocVec(sizeof(struct ListViewMem), MEMF_ANY | MEMF_CLEAR);
    if (!block) {
        LVMError = 2;
        return NULL;
    }
    block->lvm_Nodes = (struct Node *) AllocVec((ULONG) count * sizeof(struct Node),
                                                MEMF_ANY | MEMF_CLEAR);
    /* Without nodes the text is not even requested, so the one test below catches the failure of
       either allocation. */
    block->lvm_NodeStrs = block->lvm_Nodes
        ? (UBYTE *) AllocVec((ULONG) count * (ULONG) size, MEMF_ANY | MEMF_CLEAR) : NULL;
    if (!block->lvm_NodeStrs) {
        Guarded_FreeLV(block);
        LVMError = 2;
        return NULL;
    }
    block->lvm_Count = count;
    block->lvm_ElementSize = size;
    LVMError = 0;
    return block;
}

/* Accepts NULL and blocks with parts missing. A list built by SetupList points into this memory,
   so detach it with HideListFromView before freeing. */
void Guarded_FreeLV(struct ListViewMem *block)
{
    if (!block)
        return;
    if (block->lvm_NodeStrs)
        FreeVec(block->lvm_NodeStrs);
    if (block->lvm_Nodes)
        FreeVec(block->lvm_Nodes);
    FreeVec(block);
}

void ReportAllocLVError(void)
{
    const char *text = CorvaneLVErrorText(LVMError);
    if (text)
        UserInfo(text, "ERROR Report:");
}

/* Links the slots into the list in index order. The names point at the slots, so text written
   there later shows without linking again. */
void SetupList(struct List *list, struct ListViewMem *block)
{
    LONG count, i;
    struct Node *node;
    if (!list || !block || !block->lvm_Nodes || !block->lvm_NodeStrs)
        return;
    count = block->lvm_Count;
    for (i = 0; i < count; i++) {
        node = &block->lvm_Nodes[i];
        node->ln_Name = (char *) (block->lvm_NodeStrs + i * block->lvm_ElementSize);
        node->ln_Type = NT_USER;
        /* Priorities fall by one per entry, so Enqueue keeps the index order. Three entries give
           130, 129 and 128, which as signed bytes are -126, -127 and -128; 255 entries run from
           126 down to -128. A byte cannot rank more entries, so longer lists get 0. */
        node->ln_Pri = count <= 255 ? (BYTE) (UBYTE) (count - i + 127) : 0;
    }
    /* Makes the header an empty list by hand. Nodes linked before are dropped, not freed, so the
       function can be run again on the same list. */
    list->lh_Head = (struct Node *) &list->lh_Tail;
    list->lh_Tail = NULL;
    list->lh_TailPred = (struct Node *) &list->lh_Head;
    for (i = 0; i < count; i++) {
        /* Enqueue sorts by the priorities set above; past 255 entries they are all equal, and
           AddTail keeps the order without a search. */
        if (count <= 255)
            Enqueue(list, &block->lvm_Nodes[i]);
        else
            AddTail(list, &block->lvm_Nodes[i]);
    }
}

static int setListAttrs(struct Gadget *gadget, struct Window *window, struct TagItem *tags)
{
    int openedHere, result;
    if ((result = guiLibsForCall(&openedHere)) != 0)
        return result;
    GT_SetGadgetAttrsA(gadget, window, NULL, tags);
    guiLibsDone(openedHere);
    return 0;
}

/* Attaches a list to the gadget and selects its first entry. Call it after the list has been
   changed, with HideListFromView before the change. */
int ModifyListView(struct Gadget *gadget, struct Window *window, struct List *list,
                   struct Gadget *showSelected)
{
    struct TagItem tags[4];
    tags[0].ti_Tag = GTLV_Labels;       tags[0].ti_Data = (ULONG) list;
    tags[1].ti_Tag = GTLV_ShowSelected; tags[1].ti_Data = (ULONG) showSelected;
    tags[2].ti_Tag = GTLV_Selected;     tags[2].ti_Data = 0;
    tags[3].ti_Tag = TAG_DONE;          tags[3].ti_Data = 0;
    return setListAttrs(gadget, window, tags);
}

int HideListFromView(struct Gadget *gadget, struct Window *window)
{
    struct TagItem tags[2];
    /* All bits set tells GadTools that the list is detached, so nodes can be changed or freed
       without the gadget reading them. */
    tags[0].ti_Tag = GTLV_Labels; tags[0].ti_Data = ~0UL;
    tags[1].ti_Tag = TAG_DONE;    tags[1].ti_Data = 0;
    return setListAttrs(gadget, window, tags);
}

/* ---- Icon tool types ---------------------------------------------------------------------- */

char **FindTools(void *icon, const char *name, BPTR drawer)
{
    BPTR previous;
    struct DiskObject *object;
    char **tools = NULL;
    (void) icon;
    if (!drawer)
        return NULL;
    /* GetDiskObject looks up a relative name in the current directory, so the drawer is made
       current for the call. The previous one must be put back on the way out. */
    previous = CurrentDir(drawer);
    if (openIconLib() == 0) {
        /* The icon is never freed: the array stays valid for the rest of the run. */
        object = name ? GetDiskObject((CONST_STRPTR) name) : NULL;
        if (object)
            tools = (char **) object->do_ToolTypes;
        closeIconLib();
    }
    CurrentDir(previous);
    return tools;
}

/* The callback runs even when no icon was found; it then gets NULL, which the GetTool functions
   accept. The program directory's lock belongs to the process and must not be unlocked here. */
long FindIcon(long (*callback)(char **tools), void *icon, const char *name)
{
    BPTR programDir = GetProgramDir();
    if (!programDir || !callback)
        return 0;
    return callback(FindTools(icon, name, programDir));
}

static char *toolValue(char **tools, const char *name)
{
    if (!tools || !name)
        return NULL;
    return (char *) FindToolType((APTR) tools, (STRPTR) name);
}

/* The value points into the tool type array, so it must not be freed. Without the icon library the
   result is NULL, not the default. */
char *GetToolStr(char **tools, const char *name, char *defaultValue)
{
    char *value;
    if (openIconLib() != 0)
        return NULL;
    value = toolValue(tools, name);
    closeIconLib();
    return value ? value : defaultValue;
}

/* The default stands for a missing tool type; a failure to open the icon library gives 0 instead. */
int GetToolInt(char **tools, const char *name, int defaultValue)
{
    char *value;
    if (openIconLib() != 0)
        return 0;
    value = toolValue(tools, name);
    closeIconLib();
    return value ? CorvaneTextToInt(value) : defaultValue;
}

int GetToolBoolean(char **tools, const char *name, int defaultValue)
{
    char *value;
    if (openIconLib() != 0)
        return 0;
    value = toolValue(tools, name);
    closeIconLib();
    if (!value)
        return (WORD) defaultValue;
    return CorvaneToolValueIsTrue(value);
}

/* ---- Miscellaneous utilities -------------------------------------------------------------- */

FILE *OpenFile(char *name, const char *mode)
{
    if (!name || !mode || name[0] == '\0' || mode[0] == '\0')
        return NULL;
    return fopen(TrimSpaces(name), mode);
}

/* Reads a line and drops its newline. A line that does not fit comes in pieces: size 4 turns
   "abcde" into "abc" and then "de". An empty line gives an empty string, the end of the file NULL. */
char *FGetS(char *buffer, int size, FILE *stream)
{
    int length;
    if (!buffer || size < 1 || !stream)
        return NULL;
    if (!fgets(buffer, size, stream))
        return NULL;
    length = StringLength(buffer);
    if (length > 0 && buffer[length - 1] == '\n')
        buffer[length - 1] = '\0';
    return buffer;
}

char *GetPathName(char *buffer, const char *path, int length)
{
    int directory;
    if (!buffer)
        return NULL;
    if (!path || length < 0) {
        buffer[0] = '\0';
        return buffer;
    }
    /* PathPart points at the end of the directory part, so the distance is its length: 9 for
       "Work:Docs/a.txt", giving "Work:Docs", and 5 for "Work:a.txt", where the colon is kept. */
    directory = (int) ((const char *) PathPart((CONST_STRPTR) path) - path);
    return StringNCopy(buffer, path, directory < length ? directory : length);
}

/* Changes the first match. A tag that is missing is not added, so the caller has to reserve its
   place in the list. Like hasTag, it walks one plain array. */
void SetTagItem(struct TagItem *tags, ULONG tag, ULONG value)
{
    if (!tags)
        return;
    for (;; tags++) {
        if (tags->ti_Tag == tag) {
            tags->ti_Data = value;
            return;
        }
        if (tags->ti_Tag == TAG_DONE)
            return;
    }
}

struct TagItem *SetTagPair(struct TagItem *pair, ULONG tag, ULONG value)
{
    if (pair) {
        pair->ti_Tag = tag;
        pair->ti_Data = value;
    }
    return pair;
}

int IsMenuChecked(void *menuItem)
{
    return menuItem && (((struct MenuItem *) menuItem)->Flags & CHECKED) ? 1 : 0;
}

int IsGadgetSelected(struct Gadget *gadget)
{
    return gadget && (gadget->Flags & GFLG_SELECTED) ? 1 : 0;
}

/* ItemFill points to an IntuiText or to an Image, and the ITEMTEXT flag tells which. Items drawn
   as images give NULL, which sameName treats as no match. */
static const char *itemText(const struct MenuItem *item)
{
    if (!(item->Flags & ITEMTEXT) || !item->ItemFill)
        return NULL;
    return (const char *) ((const struct IntuiText *) item->ItemFill)->IText;
}

static int sameName(const char *text, const char *name)
{
    return text && StringComp(text, name) == 0;
}

/* Searches a menu's title, then each item followed by its sub-items, before going on to the next
   menu; the first match wins. The result is a struct Menu for a title and a struct MenuItem
   otherwise, so the caller must know which one it asked for. */
void *CFFindMenuPtr(struct Menu *menuStrip, const char *name)
{
    struct Menu *menu;
    struct MenuItem *item, *sub;
    if (!name)
        return NULL;
    for (menu = menuStrip; menu; menu = menu->NextMenu) {
        if (sameName((const char *) menu->MenuName, name))
            return menu;
        for (item = menu->FirstItem; item; item = item->NextItem) {
            if (sameName(itemText(item), name))
                return item;
            for (sub = item->SubItem; sub; sub = sub->NextItem)
                if (sameName(itemText(sub), name))
                    return sub;
        }
    }
    return NULL;
}

int DisplayTitle(struct Window *window, const char *title)
{
    /* Static because Intuition keeps the pointer and not the text. All windows titled through this
       function share the one buffer. */
    static char windowTitle[81];
    int openedHere, result;
    if (!window || !title)
        return 0;
    if ((result = guiLibsForCall(&openedHere)) != 0)
        return result;
    StringNCopy(windowTitle, title, 80);
    /* All bits set leaves the screen title as it is. */
    SetWindowTitles(window, (UBYTE *) windowTitle, (UBYTE *) ~0UL);
    guiLibsDone(openedHere);
    return 0;
}

/* 0 means that no mode was chosen, and a negative result is the failure code of OpenLibs. The
   requester appears just when the list holds ASLSM_Screen. */
long getScreenModeID(struct TagItem *tags, struct Screen *screen, const char *title)
{
    int openedHere, result, hasScreenTag;
    long displayID = 0;
    struct ScreenModeRequester *sm;
    if ((result = guiLibsForCall(&openedHere)) != 0)
        return result;
    if (!screen)
        screen = GetActiveScreen();
    if (openUtilityLib() != 0) {
        guiLibsDone(openedHere);
        return 0;
    }
    hasScreenTag = hasTag(tags, ASLSM_Screen);
    if (hasScreenTag) {
        /* As in getUserFont, the values go into the caller's own list. */
        SetTagItem(tags, ASLSM_Screen, (ULONG) screen);
        if (hasTag(tags, ASLSM_TitleText))
            SetTagItem(tags, ASLSM_TitleText, (ULONG) title);
    }
    closeUtilityLib();
    if (hasScreenTag && openASLLib() == 0) {
        sm = (struct ScreenModeRequester *) AllocAslRequest(ASL_ScreenModeRequest, tags);
        if (sm) {
            if (AslRequest(sm, tags))
                displayID = (long) sm->sm_DisplayID;
            FreeAslRequest(sm);
        }
        closeASLLib();
    }
    guiLibsDone(openedHere);
    return displayID;
}

/* Draws from the point x, y around the centre cx, cy by turning the start offset in steps of one
   degree; sweep is in radians. The y axis points down, so a positive sweep runs clockwise: from
   60, 50 around 50, 50 a quarter turn ends at 50, 60. */
void drawArc(struct Window *window, int x, int y, int cx, int cy, double sweep)
{
    const double twoPi = 6.283185307179586;
    const double degree = 0.017453292519943295;
    double dx, dy, angle;
    int openedHere, step, d, nx, ny, radius;
    struct RastPort *rp;
    if (!window)
        return;
    if (guiLibsForCall(&openedHere) != 0)
        return;
    rp = window->RPort;
    dx = x - cx;
    dy = y - cy;
    /* A full turn or more is drawn as one circle, whose radius is the distance from the centre to
       the start point. */
    if (fabs(sweep) >= twoPi) {
        radius = (int) sqrt(fabs(dx) * fabs(dx) + fabs(dy) * fabs(dy));
        DrawEllipse(rp, cx, cy, radius, radius);
        guiLibsDone(openedHere);
        return;
    }
    step = sweep >= 0 ? 1 : -1;
    Move(rp, x, y);
    /* d counts down for a negative sweep; the product with step is positive either way, so one
       limit serves both directions. */
    for (d = 0; d * step <= 359; d += step) {
        angle = d * degree;
        nx = (int) (cx + cos(angle) * dx - sin(angle) * dy);
        ny = (int) (cy + sin(angle) * dx + cos(angle) * dy);
        Draw(rp, nx, ny);
        /* Tested after drawing, so the arc ends at the first whole degree past sweep: 0.5 radians
           is about 28.6 degrees, and the last line goes to 29. */
        if (fabs(angle) > fabs(sweep))
            break;
    }
    guiLibsDone(openedHere);
}

/* Truncation towards zero; values past 32 bits give 0. */
static LONG truncate32(double x)
{
    /* Written as a negated test so that NaN gives 0 too. Converting such values directly would be
       undefined in C. */
    if (!(fabs(x) < 2147483648.0))
        return 0;
    return (LONG) x;
}

static LONG truncate16(double x)
{
    /* Keeps the low 16 bits as a signed number: 65537 becomes 1, and -1 stays -1. */
    return (WORD) (UWORD) (truncate32(x) & 0xFFFF);
}

/* Takes components from 0 to 15 and replaces them in the same record with hue in degrees and
   saturation and value in percent. */
void RGB2HSV(struct ColourModel *colour)
{
    float r, g, b, max, min, delta, s, h;
    if (!colour)
        return;
    r = colour->c1 / 15.0f;
    g = colour->c2 / 15.0f;
    b = colour->c3 / 15.0f;
    max = r > g ? (r > b ? r : b) : (g > b ? g : b);
    min = r < g ? (r < b ? r : b) : (g < b ? g : b);
    delta = max - min;
    /* Black would divide by zero here. Greys have a delta of 0 and so a saturation of 0, which
       also keeps them out of the hue divisions below; their hue stays 0. */
    s = max == 0.0f ? 0.0f : delta / max;
    h = 0.0f;
    if (s != 0.0f) {
        if (r == max)
            h = (g - b) / delta;
        else if (g == max)
            h = 2.0f + (b - r) / delta;
        else
            h = 4.0f + (r - g) / delta;
        /* The hue is in sixths of the circle up to here. Magenta (15, 0, 15) gives -1, so -60
           degrees, which the next step turns into 300. */
        h *= 60.0f;
        if (h < 0.0f)
            h += 360.0f;
    }
    colour->c1 = truncate32(h);
    colour->c2 = truncate32(s * 100.0f);
    colour->c3 = truncate32(max * 100.0f);
}

/* The reverse of RGB2HSV, in the same record. The hue picks one of six sectors, and f is the
   position within it. */
void HSV2RGB(struct ColourModel *colour)
{
    float sector, f, v, s, p, q, t, r = 0.0f, g = 0.0f, b = 0.0f;
    int i = 0;
    if (!colour)
        return;
    sector = colour->c1 / 60.0f;
    if (sector > 1.0f) {
        if (sector > 7.0f)
            i = 7;                              /* past 5 all alike */
        else {
            /* Rounds up and takes one off, so a sector boundary belongs to the sector below with f
               at 1. Hue 120 gives sector 1 and pure green, and hue 360 still falls in sector 5 and
               gives red. Larger hues reach the default case and give black. */
            i = (int) sector;
            if ((float) i < sector)
                i++;
            i--;
        }
    }
    f = sector - (float) i;
    v = colour->c3 / 100.0f;
    s = colour->c2 / 100.0f;
    p = v * (1.0f - s);
    q = v * (1.0f - s * f);
    t = v * (1.0f - (1.0f - f) * s);
    switch (i) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    case 5: r = v; g = p; b = q; break;
    default: break;
    }
    /* Cut off, not rounded, so a round trip can lose a step: grey 8 becomes value 53, then 7.95,
       and comes back as 7. */
    colour->c1 = truncate16(r * 15.0f);
    colour->c2 = truncate16(g * 15.0f);
    colour->c3 = truncate16(b * 15.0f);
}
