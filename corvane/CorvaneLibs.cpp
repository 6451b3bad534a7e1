// Library opening, the active window and screen, and the requesters every module reports through.
#include "CorvaneLibs.h"

#include <cstdio>

// A null base means "not open": the opening functions and the requesters test the base, not the
// interface. Base and interface are set and cleared together.
Library   *IntuitionBase = nullptr;
Interface *IIntuition = nullptr;
Library   *GfxBase = nullptr;
Interface *IGraphics = nullptr;
Library   *GadToolsBase = nullptr;
Interface *IGadTools = nullptr;

// Set to 1 when this module opened the library itself. CloseLibs goes by these flags, so a base
// that was set elsewhere stays open.
uint16_t openedIntuitionLib = 0;
uint16_t openedGraphicsLib = 0;
uint16_t openedGadToolsLib = 0;

// These three have no opened flag and no count of users: one close call ends the library for
// everybody, and the next open call starts afresh.
Library   *AslBase = nullptr;
Interface *IAsl = nullptr;
Library   *IconBase = nullptr;
Interface *IIcon = nullptr;
Library   *UtilityBase = nullptr;
Interface *IUtility = nullptr;

// Shared by all requesters. Text and title are overwritten on each call, the buttons stay until
// SetReqButtons changes them, and the window is the default parent for the helpers that take none.
UserInfoRecord userinfo = {
    { 28, 0, "Program Problem!", "Problem (%ld) with Program.\nSelect 'ABORT' to quit:",
      "CONTINUE|ABORT", nullptr, nullptr },
    nullptr,
};

namespace {

constexpr uint32_t LIBRARY_VERSION = 50;
constexpr uint32_t INTERFACE_VERSION = 1;

// Opens a library and its "main" interface, or neither.
bool openWithInterface(const char *name, Library *&base, Interface *&iface)
{
    base = OpenLibrary(name, LIBRARY_VERSION);
    if (!base)
        return false;
    // A library without its interface is of no use here, so it is closed again and the base set
    // back to null. Otherwise the next attempt would take it for open.
    iface = GetInterface(base, "main", INTERFACE_VERSION, nullptr);
    if (!iface) {
        CloseLibrary(base);
        base = nullptr;
        return false;
    }
    return true;
}

// Takes references so that the globals themselves become null; the tests for an open library
// depend on that. Calling it on a library that is already closed does nothing.
void closeWithInterface(Library *&base, Interface *&iface)
{
    closeALib(base, iface);
    base = nullptr;
    iface = nullptr;
}

void closeIntuitionLib()
{
    closeWithInterface(IntuitionBase, IIntuition);
    openedIntuitionLib = 0;
}

// Shows the requester in front of window with the verify classes held back; the raw answer.
int32_t showRequester(Window *window, const char *text, const char *title, long argument)
{
    userinfo.es.es_TextFormat = text;
    userinfo.es.es_Title = title;
    uint32_t oldIDCMP = window->IDCMPFlags;
    // Intuition waits for a reply to verify messages, and this task can't reply while it is
    // blocked in the requester. The old flags come back as soon as the user has answered.
    ModifyIDCMP(window, oldIDCMP & ~VERIFY_CLASSES);
    int32_t answer = EasyRequestArgs(window, &userinfo.es, nullptr, argument);
    ModifyIDCMP(window, oldIDCMP);
    return answer;
}

// The steps NotifyUser and GetUserResponse share: -1 without Intuition or a window, else the raw
// answer of the requester.
int32_t request(const char *text, const char *title, Window *window, long argument)
{
    // Remembers whether this call opened Intuition, so that only then is it closed again on the
    // way out, on failure as well as on success.
    bool openedHere = false;
    if (!IntuitionBase) {
        if (OpenIntuitionLib() != 0)
            return -1;
        openedHere = true;
    }
    if (!window) {
        fprintf(stderr, "NotifyUser() Calling GetActiveWindow()...\n");
        window = GetActiveWindow();
        if (!window) {
            fprintf(stderr, "GetActiveWindow() FAILED in NotifyUser()!\n");
            if (openedHere)
                closeIntuitionLib();
            return -1;
        }
    }
    int32_t answer = showRequester(window, text, title, argument);
    if (openedHere)
        closeIntuitionLib();
    return answer;
}

} // namespace

// Compares before testing for the end, so TAG_DONE itself can be found. A null list holds no tags.
bool HasTag(const TagItem *tags, uint32_t tag)
{
    if (!tags)
        return false;
    for (;; tags++) {
        if (tags->ti_Tag == tag)
            return true;
        if (tags->ti_Tag == TAG_DONE)
            return false;
    }
}

extern "C" {

// Opens only what is not open yet and returns 0, or -1, -2 or -3 for the first library that fails.
// After -2 or -3, CloseLibs has undone the earlier ones that this module opened, even if that was
// in a previous call.
int OpenLibs(void)
{
    if (!IntuitionBase) {
        if (!openWithInterface("intuition.library", IntuitionBase, IIntuition))
            return -1;
        openedIntuitionLib = 1;
    }
    if (!GfxBase) {
        if (!openWithInterface("graphics.library", GfxBase, IGraphics)) {
            CloseLibs();
            openedGraphicsLib = 0;
            return -2;
        }
        openedGraphicsLib = 1;
    }
    if (!GadToolsBase) {
        if (!openWithInterface("gadtools.library", GadToolsBase, IGadTools)) {
            CloseLibs();
            openedGadToolsLib = 0;
            return -3;
        }
        openedGadToolsLib = 1;
    }
    return 0;
}

// Closes in the reverse order of opening. A second call finds the flags at 0 and does nothing.
void CloseLibs(void)
{
    if (openedGadToolsLib) {
        closeWithInterface(GadToolsBase, IGadTools);
        openedGadToolsLib = 0;
    }
    if (openedGraphicsLib) {
        closeWithInterface(GfxBase, IGraphics);
        openedGraphicsLib = 0;
    }
    if (openedIntuitionLib)
        closeIntuitionLib();
}

int OpenIntuitionLib(void)
{
    if (IntuitionBase)
        return 0;
    if (!openWithInterface("intuition.library", IntuitionBase, IIntuition))
        return -1;
    openedIntuitionLib = 1;
    return 0;
}

int checkForLibs(void)
{
    return IntuitionBase && IIntuition && GfxBase && IGraphics && GadToolsBase && IGadTools;
}

int openASLLib(void)
{
    if (AslBase)
        return 0;
    return openWithInterface("asl.library", AslBase, IAsl) ? 0 : 122;
}

int openIconLib(void)
{
    if (IconBase)
        return 0;
    return openWithInterface("icon.library", IconBase, IIcon) ? 0 : 122;
}

int openUtilityLib(void)
{
    if (UtilityBase)
        return 0;
    return openWithInterface("utility.library", UtilityBase, IUtility) ? 0 : 122;
}

void closeASLLib(void) { closeWithInterface(AslBase, IAsl); }
void closeIconLib(void) { closeWithInterface(IconBase, IIcon); }
void closeUtilityLib(void) { closeWithInterface(UtilityBase, IUtility); }

void closeALib(void *base, void *iface)
{
    // The interface belongs to the library, so it has to be dropped while the library is still
    // open. Either pointer may be null.
    if (iface)
        DropInterface(static_cast<Interface *>(iface));
    if (base)
        CloseLibrary(static_cast<Library *>(base));
}

struct Window *GetActiveWindow(void)
{
    bool openedHere = false;
    if (!IntuitionBase) {
        if (OpenIntuitionLib() != 0) {
            fprintf(stderr, "FATAL ERROR: GetActiveWindow() found NO open Intuition library!\n");
            return nullptr;
        }
        openedHere = true;
    }
    // The lock keeps Intuition from changing its active window during the read. It is released
    // before the return, so it does not protect the window afterwards.
    uint32_t lock = LockIBase(0);
    Window *window = ActiveWindowNow();
    UnlockIBase(lock);
    if (openedHere)
        closeIntuitionLib();
    return window;
}

struct Screen *GetActiveScreen(void)
{
    bool openedHere = false;
    if (!IntuitionBase) {
        if (OpenIntuitionLib() != 0) {
            fprintf(stderr, "FATAL ERROR: GetActiveScreen() found NO open Intuition library!\n");
            return nullptr;
        }
        openedHere = true;
    }
    uint32_t lock = LockIBase(0);
    Screen *screen = ActiveScreenNow();
    UnlockIBase(lock);
    if (openedHere)
        closeIntuitionLib();
    return screen;
}

// With null the window active now is chosen and kept. If there is none, null is stored and each
// later request looks for an active window itself.
struct Window *SetNotifyWindow(struct Window *window)
{
    userinfo.window = window ? window : GetActiveWindow();
    return userinfo.window;
}

void SetReqButtons(const char *buttons)
{
    // Only the pointer is kept, so the string must live until the buttons are next replaced.
    // Literals meet this.
    userinfo.es.es_GadgetFormat = buttons ? buttons : "CONTINUE|ABORT!";
}

int NotifyUser(const char *text, const char *title, struct Window *window, long value)
{
    int32_t answer = request(text, title, window, value);
    // Intuition numbers the buttons 1, 2 and so on from the left and gives the rightmost 0. With
    // "CONTINUE|ABORT", CONTINUE answers 1 and becomes 0 here; ABORT answers 0 and becomes -1, the
    // same as when no requester could be shown.
    return (answer == 0 || answer == -1) ? -1 : 0;
}

int Handle_Problem(const char *text, const char *title, const int *code)
{
    // The code fills the number in the text and is also the result if the user continues; a null
    // pointer counts as 0.
    long value = code ? *code : 0;
    if (NotifyUser(text, title, userinfo.window, value) == -1)
        return -1;
    return static_cast<int>(value);
}

int GetUserResponse(const char *text, const char *title, long argument)
{
    return request(text, title, userinfo.window, argument);
}

// YES answers 1, which NotifyUser turns into 0 and this into 1. NO gives 0, and so does a
// requester that could not be shown, so a failure never counts as consent.
int SanityCheck(const char *question)
{
    SetReqButtons("YES|NO");
    int answer = NotifyUser(question, "User SANITY CHECK:", userinfo.window, 0);
    SetReqButtons("CONTINUE|ABORT");
    return answer == 0 ? 1 : 0;
}

void UserInfo(const char *text, const char *title)
{
    SetReqButtons("OKAY");
    // A single button is also the rightmost, so OKAY comes back as -1; the result says nothing and
    // is ignored.
    NotifyUser(text, title, userinfo.window, 0);
    SetReqButtons("CONTINUE|ABORT");
}

// Returns the length of the chosen path, 0 if nothing was chosen, or a negative number if the
// requester could not be set up. The path buffer must hold FILEREQ_PATH_MAX characters and the
// ending NUL; the drawer may be null. Each exit after allocation frees the request before closing
// the library it came from.
int File_DirReq(char *path, char *drawer, struct TagItem *tags)
{
    if (!path)
        return -4;
    if (openUtilityLib() != 0)
        return -3;
    // A parent window is required: a list without ASLFR_Window, or no list at all, ends in -3
    // before the requester library is opened.
    bool hasWindow = HasTag(tags, ASLFR_Window);
    closeUtilityLib();
    if (!hasWindow)
        return -3;
    if (openASLLib() != 0)
        return -1;
    auto *request = static_cast<FileRequester *>(AllocAslRequest(ASL_FileRequest, tags));
    if (!request) {
        closeASLLib();
        return -2;
    }
    if (!AslRequest(request, nullptr)) {
        FreeAslRequest(request);
        closeASLLib();
        return 0;
    }
    int drawerLength = StringLength(request->fr_Drawer);
    int fileLength = StringLength(request->fr_File);
    StringNCopy(path, request->fr_Drawer, FILEREQ_PATH_MAX);
    if (drawerLength < 2) {
        FreeAslRequest(request);
        closeASLLib();
        return 0;
    }
    char last = request->fr_Drawer[drawerLength - 1];
    // A drawer ending in '/' or ':' joins directly to the file name. "Work:src" and "a.gui" need a
    // '/', giving 8 + 1 + 5 = 14 characters; "RAM:" and "a.gui" need none, giving 9.
    int separator = (last != '/' && last != ':') ? 1 : 0;
    // A name that would not fit the caller's buffer would name another file: nothing is chosen.
    if (drawerLength + separator + fileLength > FILEREQ_PATH_MAX) {
        path[0] = '\0';
        FreeAslRequest(request);
        closeASLLib();
        return 0;
    }
    if (separator)
        StringCat(path, "/");
    StringCat(path, request->fr_File);
    // Copied before the request is freed, since the string belongs to it. The length check above
    // has already limited it to FILEREQ_PATH_MAX characters.
    if (drawer)
        StringCopy(drawer, request->fr_Drawer);
    FreeAslRequest(request);
    closeASLLib();
    return StringLength(path);
}

int FileReq(char *path, struct TagItem *tags)
{
    return File_DirReq(path, nullptr, tags);
}

} // extern "C"
