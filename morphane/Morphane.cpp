// The front end's window: its fifteen gadgets, the event loop and the actions behind them.
#include "Morphane.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "CorvaneLibs.h"
#include "Cwright.h"
#include "Dos.h"
#include "Locale.h"
#include "StringFuncs.h"
#include "ExitCodes.h"

namespace Morphane {

// Builds a font-scaled GadTools window from a table of gadgets and turns its gadget releases and
// shortcut keys into calls of action functions. SetupProgram opens the library, the screen, the
// window and the catalog in that order, HandlePSIDCMP runs the loop, and ShutdownProgram gives
// back what was acquired. The actions read the file names from the string gadgets when they need
// them and hand them to outside programs or to cwright. The window, the gadget array, the font
// scale, the two generate flags and the derived file names are shared globals.
Window  *PSWnd = nullptr;
Gadget  *PSGList = nullptr;
Gadget  *PSGadgets[PS_CNT];
Screen  *Scr = nullptr;
void    *VisualInfo = nullptr;
CompFont CFont;
Catalog *catalog = nullptr;
// Both start at 1 because OpenPSWindow creates the two check boxes ticked; flag and box must start
// out equal.
int      genSMakeFlag = 1, genLocaleFlag = 1;
// Derived from the output name by deriveName. An empty string means that no name has been derived
// yet, which the two edit actions test.
char     mkFileName[NAME_CAPACITY + 1], lcFileName[NAME_CAPACITY + 1];
char     savedPath[NAME_CAPACITY + 1];
// 1 while savedPath holds a drawer that the next file request may start in; 0 makes ASLClicked
// take the path it is given instead.
int      savedPathSet = 0;
// The last command as one line of text, for messages. What runs is the word list built in
// runCommand, so cutting this text at its capacity does not change the command.
char     extCommand[COMMAND_CAPACITY + 1];

namespace {

constexpr uint16_t DESIGN_WIDTH = 615;
constexpr uint16_t DESIGN_HEIGHT = 425;

// Larger than COMMAND_CAPACITY because a whole command line is placed inside the message text;
// snprintf cuts whatever still does not fit.
char ErrMsg[2 * COMMAND_CAPACITY + 256];

TextAttr  helvetica13 = { "helvetica.font", 13, 0, 0 };
TextAttr  layoutAttr = { nullptr, 0, 0, 0 };   // ComputeFont names the font the layout uses
TextFont *PSFont = nullptr;
bool      screenLocked = false;                 // Scr is the locked public screen
bool      openedGadTools = false;               // this program opened gadtools.library

// Sized like a window border: the text of the file requester's three settings from the catalog.
const char *fileReqTitle = "Enter a File Name...";
// These three texts are replaced in SetupProgram once the catalog has been tried.
const char *fileReqOkay = " OKAY! ";
const char *fileReqCancel = " CANCEL! ";

using Action = int (*)();

// One gadget in design units, before font scaling. The action travels through ng_UserData into the
// gadget, where the event loop finds it, so a new gadget needs no new case there. The rows must
// follow the order of PSGadgetNo, since the row index becomes both the gadget id and the index
// into PSGadgets.
struct GadgetRow {
    uint32_t    kind;
    uint16_t    left, top, width, height;
    const char *label;
    uint32_t    placement;
    Action      action;
};

// Design positions and sizes; labels with "_" mark their shortcut letter.
const GadgetRow gadgetRows[PS_CNT] = {
    { STRING_KIND, 130, 7, 360, 19, "Source File:", PLACETEXT_LEFT, SrcFileStrClicked },
    { STRING_KIND, 130, 32, 360, 19, "Save to File:", PLACETEXT_LEFT, SaveFileStrClicked },
    { LISTVIEW_KIND, 20, 80, 575, 195, "Program ToolTypes:", PLACETEXT_ABOVE | NG_HIGHLABEL, ToolsLVClicked },
    { BUTTON_KIND, 40, 314, 120, 19, "_Edit Output", PLACETEXT_IN, EditBtClicked },
    { BUTTON_KIND, 40, 340, 120, 19, "_View Output", PLACETEXT_IN, ViewBtClicked },
    { BUTTON_KIND, 330, 285, 130, 19, "Output _C Source", PLACETEXT_IN, outCBtClicked },
    { BUTTON_KIND, 430, 390, 170, 19, "Output _Dravik Source", PLACETEXT_IN, outDBtClicked },
    { BUTTON_KIND, 235, 390, 140, 19, "E_xit Program", PLACETEXT_IN, ExitBtClicked },
    { BUTTON_KIND, 500, 7, 40, 19, "ASL", PLACETEXT_IN, GetSrcFileClicked },
    { BUTTON_KIND, 500, 32, 40, 19, "ASL", PLACETEXT_IN, GetSaveFileClicked },
    { CHECKBOX_KIND, 275, 315, 26, 11, "Generate _SMakeFile", PLACETEXT_RIGHT, GenMakeChkClicked },
    { CHECKBOX_KIND, 275, 340, 26, 11, "Generate _Locale", PLACETEXT_RIGHT, GenLocChkClicked },
    { BUTTON_KIND, 430, 315, 90, 19, "Edit _MakeFile", PLACETEXT_IN, EditMkBtClicked },
    { BUTTON_KIND, 430, 340, 90, 19, "Edit L_ocale", PLACETEXT_IN, EditLocBtClicked },
    { BUTTON_KIND, 40, 288, 120, 19, "Make _Project", PLACETEXT_IN, MakePrjBtClicked },
};

// Scales a design length to the font in CFont, so ComputeFont must have filled CFont first. The
// window's offset is not included: positions add CFont.OffX or CFont.OffY themselves, while widths
// and heights must not.
uint16_t scaleX(uint16_t value) { return ComputeX(CFont.FontX, value); }
uint16_t scaleY(uint16_t value) { return ComputeY(CFont.FontY, value); }

// Asks the gadget for its text through a pointer-sized slot that starts at 0. A gadget that does
// not exist, as after closePSWindow, leaves the slot at 0 and gives "", so callers can test the
// first character without a null check.
const char *fieldText(int gadgetNo)
{
    uintptr_t text = 0;
    const TagItem tags[] = { { GTST_String, reinterpret_cast<uintptr_t>(&text) }, { TAG_DONE, 0 } };
    if (PSGadgets[gadgetNo])
        GT_GetGadgetAttrsA(PSGadgets[gadgetNo], PSWnd, nullptr, tags);
    return text ? reinterpret_cast<const char *>(text) : "";
}

// Works like fieldText with the check mark as the value; a missing gadget counts as not checked.
bool isChecked(int gadgetNo)
{
    uintptr_t checked = 0;
    const TagItem tags[] = { { GTCB_Checked, reinterpret_cast<uintptr_t>(&checked) }, { TAG_DONE, 0 } };
    if (PSGadgets[gadgetNo])
        GT_GetGadgetAttrsA(PSGadgets[gadgetNo], PSWnd, nullptr, tags);
    return checked != 0;
}

// The requester reads its text as a format: a "%" that came from a file name or a tool type
// must reach the person as itself.
void showMessage(const char *text, const char *title)
{
    // Doubles each percent sign, so "50%.ini" is passed on as "50%%.ini" and shown as "50%.ini".
    std::string shown;
    for (const char *p = text; *p; p++) {
        shown += *p;
        if (*p == '%')
            shown += '%';
    }
    UserInfo(shown.c_str(), title);
}

// Reports a command that failed, with its text put into catalog message 31. The finished text goes
// through showMessage, not straight to UserInfo, because the command may hold a "%".
void formatMessage31(const char *what)
{
    snprintf(ErrMsg, sizeof ErrMsg,
             CMsg(31, "%s\n   Could NOT be run by the System,\n  check your spelling!"), what);
    showMessage(ErrMsg, CMsg(32, "Invalid ToolType?"));
}

// Guards the actions that need a source name: it complains and returns false when the field is
// empty. Only emptiness is tested, not whether the file exists.
bool requireSource()
{
    if (fieldText(SrcFileStr)[0] != '\0')
        return true;
    UserInfo(CMsg(35, "Enter an input FileName first!"), CMsg(99, "User ERROR:"));
    return false;
}

// The same guard for the output field. Callers join the two with "||", so if both fields are empty
// the person sees only the message about the source.
bool requireOutput()
{
    if (fieldText(SaveFileStr)[0] != '\0')
        return true;
    UserInfo(CMsg(30, "Enter an output FileName first!"), CMsg(99, "User ERROR:"));
    return false;
}

// A file name is one argument whatever it holds; one that starts with "-" is passed as
// "./-name" so that no program takes it for an option.
std::string fileArgument(const char *name)
{
    return name[0] == '-' ? std::string("./") + name : std::string(name);
}

// Runs the tool type's command with the file names as further arguments, the terminal handed
// over for the time it runs; the window is drawn again afterwards.
int32_t runCommand(const char *toolValue, const std::vector<const char *> &files)
{
    // Only the tool type's value is split into words. The file names are added afterwards as whole
    // words, so "my file.ini" stays one argument.
    std::vector<std::string> words = SplitCommandWords(toolValue);
    for (const char *file : files)
        words.push_back(fileArgument(file));
    SuspendDisplay();
    // Buffered text is written out before the command starts, so that it cannot turn up after the
    // command's own output.
    fflush(stdout);
    fflush(stderr);
    int32_t result = RunCommand(words);
    // Must follow SuspendDisplay on every path, whatever the command returned; a return added
    // between the two would leave the display suspended.
    ResumeDisplay();
    if (PSWnd) {
        PSRender();
        GT_RefreshWindow(PSWnd, nullptr);
    }
    return result;
}

// Starts an editor or viewer on one file. Only a negative result is reported here, so a program
// that ran and ended with a positive code brings up no message; MakePrjBtClicked is stricter and
// reports any result but 0.
void runEditor(const char *toolValue, const char *file)
{
    snprintf(extCommand, sizeof extCommand, "%s %s", toolValue, file);
    if (runCommand(toolValue, { file }) < 0)
        formatMessage31(toolValue);
}

// Keeps everything up to and including the first "." of the file's own name (never a "." of
// a folder above it) and appends the extension; a name without one gets "." and the extension,
// like the output that the scanner forces ".ini" onto.
void deriveName(char *target, const char *outputName, const char *extension)
{
    StringNCopy(target, outputName, NAME_CAPACITY);
    // An empty output name gives an empty derived name, not a bare ".smake", so the edit actions
    // can still tell that there is none.
    if (target[0] == '\0')
        return;
    // Finds where the file's own name starts, after the last "/" or ":". In
    // "RAM:work.d/my.gui.ini" that is the "m" of "my", so the dot in "work.d" is passed over.
    int start = 0;
    for (int i = 0; target[i]; i++)
        if (target[i] == '/' || target[i] == ':')
            start = i + 1;
    const int extensionLength = StringLength(extension);
    // Cutting after the first dot turns "RAM:work.d/my.gui.ini" into "RAM:work.d/my.", which
    // becomes "RAM:work.d/my.smake" with the extension "smake".
    if (char *dot = strchr(target + start, '.')) {
        dot[1] = '\0';
    } else {
        // Room for the "." and the whole extension: a cut name still gets its extension.
        if (StringLength(target) > NAME_CAPACITY - 1 - extensionLength)
            target[NAME_CAPACITY - 1 - extensionLength] = '\0';
        StringCat(target, ".");
    }
    // The buffers hold NAME_CAPACITY characters and a terminator. For "smake" a name without a dot
    // is cut to 506 characters; with the dot and the five letters it then fills exactly 512.
    const int room = NAME_CAPACITY - StringLength(target);
    if (room > 0)
        strncat(target, extension, static_cast<size_t>(room));
}

// Sizes and places the file requester for the screen; then its pattern.
void placeFileRequester(const char *pattern)
{
    // Without a screen the sizes are worked out for 640 by 480.
    const int screenWidth = Scr ? Scr->Width : 640;
    const int screenHeight = Scr ? Scr->Height : 480;
    // On a screen of 1920 by 1080 the requester is 1470 wide and 1030 high, and centring puts its
    // left edge at 225 and its top edge at 25. Screens narrower than 600 get a fixed width of 400.
    const int width = screenWidth < 600 ? 400 : screenWidth - 450;
    const int height = screenHeight - 50;
    SetTagItem(FileTags, ASLFR_InitialWidth, static_cast<uintptr_t>(width));
    SetTagItem(FileTags, ASLFR_InitialHeight, static_cast<uintptr_t>(height));
    SetTagItem(FileTags, ASLFR_InitialTopEdge, static_cast<uintptr_t>((screenHeight - height) / 2));
    SetTagItem(FileTags, ASLFR_InitialLeftEdge, static_cast<uintptr_t>((screenWidth - width) / 2));
    SetTagItem(FileTags, ASLFR_InitialPattern, reinterpret_cast<uintptr_t>(pattern));
}

// Opens the font, picks the screen to work on and gets its visual info. On failure it returns 320
// and leaves what it already holds in the globals; SetupProgram then calls ShutdownProgram to
// release it.
int SetupScreen()
{
    Screen *active = GetActiveScreen();
    if (!(PSFont = OpenFont(&helvetica13)))
        return 320;
    Screen *pub = LockPubScreen("Workbench");
    // The lock is kept only if the public screen is also the active one. Otherwise it is given
    // back at once and the active screen is used without a lock; screenLocked records which case
    // holds, so that shut-down unlocks only what was locked.
    if (pub && pub == active) {
        Scr = pub;
        screenLocked = true;
    } else {
        if (pub)
            UnlockPubScreen(nullptr, pub);
        Scr = active;
    }
    if (!Scr)
        return 320;
    ComputeFont(Scr, &layoutAttr, &CFont, 0, 0);
    if (!(VisualInfo = GetVisualInfoA(Scr, nullptr)))
        return 320;
    return 0;
}

// Creates the gadgets from the table, then the window that holds them. It needs Scr and VisualInfo
// from SetupScreen, and returns 321 on failure with the gadgets made so far still linked in
// PSGList for closePSWindow to free.
int OpenPSWindow()
{
    ComputeFont(Scr, &layoutAttr, &CFont, DESIGN_WIDTH, DESIGN_HEIGHT);
    // The context gadget is the head of the list; each CreateGadgetA call below links its gadget
    // behind the one passed in, which is why g is carried from row to row.
    Gadget *g = CreateContext(&PSGList);
    if (!g)
        return 321;
    for (int i = 0; i < PS_CNT; i++) {
        const GadgetRow &row = gadgetRows[i];
        NewGadget ng{};
        ng.ng_LeftEdge = static_cast<int16_t>(scaleX(row.left) + CFont.OffX);
        ng.ng_TopEdge = static_cast<int16_t>(scaleY(row.top) + CFont.OffY);
        ng.ng_Width = static_cast<int16_t>(scaleX(row.width));
        ng.ng_Height = static_cast<int16_t>(scaleY(row.height));
        ng.ng_GadgetText = row.label;
        ng.ng_TextAttr = &helvetica13;
        ng.ng_GadgetID = static_cast<uint16_t>(i);
        ng.ng_Flags = row.placement;
        ng.ng_VisualInfo = VisualInfo;
        // HandlePSIDCMP casts this pointer back to Action and calls it, so it must hold a function
        // of exactly that type.
        ng.ng_UserData = reinterpret_cast<void *>(row.action);
        const bool underscore = strchr(row.label, '_') != nullptr;
        // Four entries are just enough for the fullest case the code allows: two list view tags,
        // the underscore tag and TAG_DONE. A further tag for a list view needs a larger array.
        TagItem tags[4] = {};
        int n = 0;
        switch (row.kind) {
        case STRING_KIND:
            // The same limit as the buffers the text is later copied into, so a full field fits
            // them.
            tags[n++] = { GTST_MaxChars, NAME_CAPACITY };
            break;
        case LISTVIEW_KIND:
            tags[n++] = { GTLV_ReadOnly, 1 };
            tags[n++] = { LAYOUTA_Spacing, 2 };
            break;
        case CHECKBOX_KIND:
            // Ticked from the start, to agree with genSMakeFlag and genLocaleFlag.
            tags[n++] = { GTCB_Checked, 1 };
            break;
        default:
            break;
        }
        if (underscore)
            tags[n++] = { GT_Underscore, '_' };
        tags[n] = { TAG_DONE, 0 };
        if (!(g = CreateGadgetA(row.kind, g, &ng, tags)))
            return 321;
        PSGadgets[i] = g;
    }
    // The 615 by 425 design covers only the inside of the window, so the left and top offsets and
    // the right and bottom borders are added to the scaled size.
    const int width = scaleX(DESIGN_WIDTH) + CFont.OffX + Scr->WBorRight;
    const int height = scaleY(DESIGN_HEIGHT) + CFont.OffY + Scr->WBorBottom;
    const TagItem windowTags[] = {
        { WA_Left, static_cast<uintptr_t>((Scr->Width - DESIGN_WIDTH) / 2) },
        { WA_Top, static_cast<uintptr_t>((Scr->Height - DESIGN_HEIGHT) / 2) },
        { WA_Width, static_cast<uintptr_t>(width) },
        { WA_Height, static_cast<uintptr_t>(height) },
        // Releases only: a GadTools button, check box or string field reports its release, and
        // a press as well would run the action twice for one click.
        { WA_IDCMP, IDCMP_GADGETUP | IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE | IDCMP_INTUITICKS |
                    IDCMP_REFRESHWINDOW | IDCMP_VANILLAKEY },
        { WA_Flags, WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_SMART_REFRESH | WFLG_ACTIVATE | WFLG_RMBTRAP },
        { WA_Gadgets, reinterpret_cast<uintptr_t>(PSGList) },
        { WA_CustomScreen, reinterpret_cast<uintptr_t>(Scr) },
        { TAG_DONE, 0 },
    };
    if (!(PSWnd = OpenWindowTagList(nullptr, windowTags)))
        return 321;
    // The bevel boxes and titles are not gadgets and have to be drawn by PSRender; GadTools then
    // requires a GT_RefreshWindow call once the window is open.
    PSRender();
    GT_RefreshWindow(PSWnd, nullptr);
    return 0;
}

// Closes the window first, because it still refers to the gadgets that are freed next. Every
// pointer is cleared, so a second call does nothing, and ShutdownProgram can follow an action that
// has already closed the window.
void closePSWindow()
{
    if (PSWnd) {
        CloseWindow(PSWnd);
        PSWnd = nullptr;
    }
    if (PSGList) {
        FreeGadgets(PSGList);
        PSGList = nullptr;
    }
    // Taken by reference so that the array entries themselves are cleared; FreeGadgets has just
    // made them invalid.
    for (Gadget *&g : PSGadgets)
        g = nullptr;
}

} // namespace

// Tags for the file requester, shared by both ASL buttons. The entries with 0 are filled in later:
// texts and file name in SetupProgram, size, position and pattern in placeFileRequester, window
// and drawer in ASLClicked.
TagItem FileTags[] = {
    { ASLFR_Window, 0 },
    { ASLFR_TitleText, 0 },
    { ASLFR_InitialDrawer, 0 },
    { ASLFR_InitialHeight, 500 },
    { ASLFR_InitialWidth, 600 },
    { ASLFR_InitialTopEdge, 16 },
    { ASLFR_InitialLeftEdge, 100 },
    { ASLFR_PositiveText, 0 },
    { ASLFR_NegativeText, 0 },
    { ASLFR_InitialPattern, 0 },
    { ASLFR_InitialFile, 0 },
    { ASLFR_Flags1, 1 },        // 0x80080014: offer a pattern field
    { ASLFR_Flags2, 4 },        // 0x80080016: hide icon files
    { ASLFR_SleepWindow, 1 },   // 0x8008002B: the window sleeps while the requester is open
    { ASLFR_PrivateIDCMP, 1 },  // 0x8008002A: the requester has its own input
    { TAG_DONE, 0 },
};

// Falls back to the built-in text while no catalog is open, so it can be used before set-up has
// reached the catalog and after shut-down has closed it.
const char *CMsg(long id, const char *defaultText)
{
    return catalog ? GetCatalogStr(catalog, id, defaultText) : defaultText;
}

void makeMakeFileName(const char *outputName) { deriveName(mkFileName, outputName, "smake"); }
void makeLocaleFileName(const char *outputName) { deriveName(lcFileName, outputName, "cd"); }

// Acquires everything in the order that the later steps depend on: GadTools before visual info,
// the screen before the window. After a failure it has already cleaned up, so the caller just
// returns the error code.
int SetupProgram()
{
    // If the library is already open, this program uses it without owning it: openedGadTools stays
    // false and shut-down leaves the library alone.
    if (!GadToolsBase) {
        if (!(GadToolsBase = OpenLibrary("gadtools.library", 50)))
            return exitcode::NO_LIBRARY;
        if (!(IGadTools = GetInterface(GadToolsBase, "main", 1, nullptr))) {
            // Closed by hand here because openedGadTools is not yet set, so ShutdownProgram would
            // not do it.
            CloseLibrary(GadToolsBase);
            GadToolsBase = nullptr;
            return exitcode::NO_LIBRARY;
        }
        openedGadTools = true;
    }
    if (int error = SetupScreen(); error != 0) {
        ShutdownProgram();
        return error;
    }
    if (int error = OpenPSWindow(); error != 0) {
        ShutdownProgram();
        return error;
    }
    // A catalog that cannot be opened is not an error; CMsg then returns the default texts.
    catalog = OpenCatalog("gtbproject.catalog", "english");
    fileReqTitle = CMsg(11, "Enter a File Name...");
    fileReqOkay = CMsg(12, " OKAY! ");
    fileReqCancel = CMsg(13, " CANCEL! ");
    SetTagItem(FileTags, ASLFR_TitleText, reinterpret_cast<uintptr_t>(fileReqTitle));
    SetTagItem(FileTags, ASLFR_InitialDrawer, reinterpret_cast<uintptr_t>("RAM:"));
    SetTagItem(FileTags, ASLFR_PositiveText, reinterpret_cast<uintptr_t>(fileReqOkay));
    SetTagItem(FileTags, ASLFR_NegativeText, reinterpret_cast<uintptr_t>(fileReqCancel));
    SetTagItem(FileTags, ASLFR_InitialFile, reinterpret_cast<uintptr_t>(""));
    return 0;
}

// Draws what the gadgets do not draw themselves: two bevel boxes and the titles. It runs after
// opening, on each refresh message and after an outside command, and does nothing once the window
// is closed.
void PSRender()
{
    if (!PSWnd)
        return;
    ComputeFont(Scr, &layoutAttr, &CFont, DESIGN_WIDTH, DESIGN_HEIGHT);
    const TagItem bevelTags[] = { { 0x80080033 /* GT_VisualInfo */, reinterpret_cast<uintptr_t>(VisualInfo) },
                                  { TAG_DONE, 0 } };
    DrawBevelBox(PSWnd, scaleX(260) + CFont.OffX, scaleY(274) + CFont.OffY, scaleX(279), scaleY(98), bevelTags);
    DrawBevelBox(PSWnd, scaleX(20) + CFont.OffX, scaleY(274) + CFont.OffY, scaleX(165), scaleY(98), bevelTags);
    SetWindowTitles(PSWnd, CMsg(1, "Morphane: GadToolsBox GUI files to GadTools C source"),
                    CMsg(0, "Morphane 0.1 (Formloom) - the GadTools C source generator"));
}

// Releases in the reverse of the order of use: the list before its gadget, the gadgets before the
// visual info and the font, the window before the screen lock. Each step tests and then clears its
// own pointer or flag.
void ShutdownProgram()
{
    // The list view must let go of the list before its memory is freed. If an action has already
    // closed the window, the gadget pointer is null and only the memory remains to be freed.
    if (lvm) {
        if (PSGadgets[ToolsLV])
            HideListFromView(PSGadgets[ToolsLV], PSWnd);
        Guarded_FreeLV(lvm);
        lvm = nullptr;
    }
    closePSWindow();
    if (VisualInfo) {
        FreeVisualInfo(VisualInfo);
        VisualInfo = nullptr;
    }
    if (screenLocked) {
        UnlockPubScreen(nullptr, Scr);
        screenLocked = false;
    }
    Scr = nullptr;
    if (PSFont) {
        CloseFont(PSFont);
        PSFont = nullptr;
    }
    if (catalog) {
        CloseCatalog(catalog);
        catalog = nullptr;
    }
    if (openedGadTools) {
        DropInterface(IGadTools);
        IGadTools = nullptr;
        CloseLibrary(GadToolsBase);
        GadToolsBase = nullptr;
        openedGadTools = false;
    }
}

int HandlePSIDCMP()
{
    int running = 1;
    // An action may close the window, so PSWnd is tested again before each use of its port, here
    // and in the inner loop.
    while (running == 1 && PSWnd) {
        // No port to wait on any more: the terminal was interrupted or went away, which ends
        // the window like a close request.
        if (!WaitPort(PSWnd->UserPort)) {
            closePSWindow();
            return 0;
        }
        IntuiMessage *message;
        while (running == 1 && PSWnd && (message = GT_GetIMsg(PSWnd->UserPort))) {
            // Copied because the message belongs to its sender again once it has been replied to.
            // Replying before the action also keeps the sender from waiting while an editor runs.
            const IntuiMessage copy = *message;
            GT_ReplyIMsg(message);
            switch (copy.Class) {
            case IDCMP_REFRESHWINDOW:
                // GadTools needs the redraw bracketed by these two calls; the 1 passed to
                // GT_EndRefresh says that the refresh is complete.
                GT_BeginRefresh(PSWnd);
                PSRender();
                GT_EndRefresh(PSWnd, 1);
                break;
            case IDCMP_GADGETDOWN:
            case IDCMP_GADGETUP: {
                auto *gadget = static_cast<Gadget *>(copy.IAddress);
                // A gadget without an action is ignored and running stays 1.
                if (gadget && gadget->UserData)
                    running = reinterpret_cast<Action>(gadget->UserData)();
                break;
            }
            case IDCMP_CLOSEWINDOW:
                closePSWindow();
                running = 0;
                break;
            // Plain keys stand for the letters marked with "_" in the gadget labels, in either
            // case. A label whose letter changes needs its case here changed too.
            case IDCMP_VANILLAKEY:
                switch (copy.Code) {
                case 'C': case 'c': running = outCBtClicked(); break;
                case 'D': case 'd': running = outDBtClicked(); break;
                case 'E': case 'e': running = EditBtClicked(); break;
                case 'L': case 'l': running = GenLocChkClicked(); break;
                case 'M': case 'm': running = EditMkBtClicked(); break;
                case 'O': case 'o': running = EditLocBtClicked(); break;
                case 'P': case 'p': running = MakePrjBtClicked(); break;
                case 'S': case 's': running = GenMakeChkClicked(); break;
                case 'V': case 'v': running = ViewBtClicked(); break;
                case 'X': case 'x': running = ExitBtClicked(); break;
                default: break;
                }
                break;
            default:
                break;
            }
        }
    }
    return running;
}

int SrcFileStrClicked() { return 1; }

// Derives both file names as soon as an output name has been entered. An empty field keeps the
// names derived earlier.
int SaveFileStrClicked()
{
    const char *output = fieldText(SaveFileStr);
    if (output[0] != '\0') {
        makeLocaleFileName(output);
        makeMakeFileName(output);
    }
    return 1;
}

int ToolsLVClicked() { return 1; }

int MakePrjBtClicked()
{
    if (!requireSource() || !requireOutput())
        return 1;
    const char *source = fieldText(SrcFileStr);
    const char *output = fieldText(SaveFileStr);
    // Only for the messages below; the command gets its two names separately, so spaces in them do
    // no harm.
    snprintf(extCommand, sizeof extCommand, "%s %s %s", TTProgram, source, output);
    const int32_t result = runCommand(TTProgram, { source, output });
    // Any result but 0 counts as a failure, whether the program could not be started or ended with
    // an error code.
    if (result != 0) {
        formatMessage31(extCommand);
        fprintf(stderr, "%s\n  failed with ERROR#: %d\n", extCommand, static_cast<int>(result));
    }
    return 1;
}

// Runs the generator inside this process through cwright, not as an outside command. The source
// field must be filled in, but what is read is the description named in the output field.
int outCBtClicked()
{
    if (!requireSource() || !requireOutput())
        return 1;
    // The generator may rewrite the name it is given, so it gets a copy.
    char iniFile[NAME_CAPACITY + 1];
    StringNCopy(iniFile, fieldText(SaveFileStr), NAME_CAPACITY);
    // A description that is not there is said in the window, and nothing is made for it (the
    // INI store would start an empty one).
    if (const int error = UnreadableFile(iniFile)) {
        snprintf(ErrMsg, sizeof ErrMsg, "Cannot read the description %s:\n%s.\nMake it first with Make Project (P).",
                 iniFile, strerror(error));
        showMessage(ErrMsg, CMsg(99, "User ERROR:"));
        return 1;
    }
    const int32_t result = cwright(iniFile, TTCTemplateFile, static_cast<int16_t>(genSMakeFlag),
                                   static_cast<int16_t>(genLocaleFlag));
    // 0 is success; any other result falls through to the message and to the line on stderr with
    // its number.
    if (result == 0) {
        UserInfo(CMsg(27, "Done translating, oh Great One!"), CMsg(96, "Program STATUS:"));
        return 1;
    }
    char call[COMMAND_CAPACITY + 1];
    // Reads the field again instead of printing iniFile, which the generator may have changed.
    snprintf(call, sizeof call, "cwright( %s, %s, %s, %s )", fieldText(SaveFileStr), TTCTemplateFile,
             genSMakeFlag == 1 ? "TRUE" : "FALSE", genLocaleFlag == 1 ? "TRUE" : "FALSE");
    formatMessage31(call);
    fprintf(stderr, "%s\n  failed with ERROR#: %d\n", call, static_cast<int>(result));
    return 1;
}

int outDBtClicked()
{
    if (!requireSource() || !requireOutput())
        return 1;
    UserInfo(CMsg(27, "Done translating, oh Great One!"), CMsg(96, "Program STATUS:"));
    return 1;
}

int EditBtClicked()
{
    if (requireOutput())
        runEditor(TTTextEditor, fieldText(SaveFileStr));
    return 1;
}

int ViewBtClicked()
{
    if (requireOutput())
        runEditor(TTTextViewer, fieldText(SaveFileStr));
    return 1;
}

// Opens the derived make file name in the editor. The test shows only that a name has been
// derived, so the file itself may not exist yet.
int EditMkBtClicked()
{
    if (!requireOutput())
        return 1;
    if (mkFileName[0] == '\0')
        UserInfo(CMsg(29, "Generate an SMakeFile first!"), CMsg(99, "User ERROR:"));
    else
        runEditor(TTTextEditor, mkFileName);
    return 1;
}

int EditLocBtClicked()
{
    if (!requireOutput())
        return 1;
    if (lcFileName[0] == '\0')
        UserInfo(CMsg(28, "Generate a Locale file first!"), CMsg(99, "User ERROR:"));
    else
        runEditor(TTTextEditor, lcFileName);
    return 1;
}

// Copies the state of the check box into the flag that outCBtClicked passes on. Ticking also
// derives the name again from the current output field, and an empty field clears it; unticking
// keeps the old name.
int GenMakeChkClicked()
{
    if (isChecked(GenMakeChk)) {
        makeMakeFileName(fieldText(SaveFileStr));
        genSMakeFlag = 1;
    } else {
        genSMakeFlag = 0;
    }
    return 1;
}

int GenLocChkClicked()
{
    if (isChecked(GenLocChk)) {
        makeLocaleFileName(fieldText(SaveFileStr));
        genLocaleFlag = 1;
    } else {
        genLocaleFlag = 0;
    }
    return 1;
}

// Leaves savedPathSet alone, so TTFilePath is used only while no drawer is held. Otherwise the
// requester starts in savedPath, which a request from either button may have set.
int GetSrcFileClicked()
{
    placeFileRequester("#?.gui");
    return ASLClicked(PSGadgets[SrcFileStr], TTFilePath);
}

int GetSaveFileClicked()
{
    placeFileRequester("#?.ini");
    // Drops the held drawer, so each request for an output name starts from TTSavePath.
    savedPathSet = 0;
    return ASLClicked(PSGadgets[SaveFileStr], TTSavePath);
}

// Shared end of both ASL buttons: settles the starting drawer, opens the requester and puts the
// chosen name into the given string gadget. It returns 1 even when nothing was chosen, because
// cancelling must not end the program.
int ASLClicked(Gadget *gadget, const char *path)
{
    SetTagItem(FileTags, ASLFR_Window, reinterpret_cast<uintptr_t>(PSWnd));
    if (savedPathSet != 1) {
        if (path && path[0] != '\0') {
            StringNCopy(savedPath, path, NAME_CAPACITY);
            savedPathSet = 1;
        } else {
            // With no path given, "RAM:" serves for this request only: the flag stays 0, so the
            // next request looks at its path again.
            StringNCopy(savedPath, "RAM:", NAME_CAPACITY);
            savedPathSet = 0;
        }
    }
    SetTagItem(FileTags, ASLFR_InitialDrawer, reinterpret_cast<uintptr_t>(savedPath));
    char chosen[NAME_CAPACITY + 1] = "";
    if (File_DirReq(chosen, savedPath, FileTags) <= 1)
        return 1;
    const TagItem tags[] = { { GTST_String, reinterpret_cast<uintptr_t>(chosen) }, { TAG_DONE, 0 } };
    GT_SetGadgetAttrsA(gadget, PSWnd, nullptr, tags);
    return 1;
}

// The 0 ends the event loop, and the closed window makes the loop's own test fail as well. The
// screen, font and library stay held until ShutdownProgram.
int ExitBtClicked()
{
    closePSWindow();
    return 0;
}

} // namespace Morphane
