/*
 * Collects author, e-mail, version and option flags through one dialog and writes them as a
 * description group. Presets are copied into the dialog's texts and box states, the gadgets are
 * created from those, and Done reads them back, stores them in the project information and writes
 * the file. A batch run takes the same Done path without a window, so the states set at the start
 * stand in for gadgets. Gadget ids index the row table, the state arrays and the gadget array
 * alike. The states must therefore be filled before the window is set up, and the catalog must
 * stay open as long as its texts are shown.
 */
#include "GTBProject.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

#include "Corvane.h"
#include "CorvaneLibs.h"
#include "Dos.h"
#include "Locale.h"
#include "OutputFile.h"
#include "StringFuncs.h"
#include "Window.h"
#include "ExitCodes.h"

namespace GTBProject {

namespace {

enum { AUTHOR_STR, EMAIL_STR, VERSION_STR, NAME_TXT, FILENAME_TXT, ASL_CHK, ICON_CHK,
       ACTIVESCR_CHK, UNROLL_CHK, IMAGE_CHK, PRAGMA_CHK, DONE_BT, PROJECT_CNT };

// One dialog, from its gadgets' creation to its end: what the gadgets hold, and the window and
// what it rests on (valid while it is open; a batch run has no window).
struct PrjDialog;
// Declared ahead because the destructor calls it before its body can be given.
void ShutdownPrjWindow(PrjDialog &d);

struct PrjDialog {
    explicit PrjDialog(ProjectInfo &projectInfo) : info(projectInfo) {}
    // Whatever way the dialog ends, its window and what it rests on are given back.
    ~PrjDialog() { ShutdownPrjWindow(*this); }
    // A copy would hold the same pointers, and its destructor would release the window, gadgets
    // and library a second time.
    PrjDialog(const PrjDialog &) = delete;
    PrjDialog &operator=(const PrjDialog &) = delete;

    ProjectInfo &info;
    // All three rows have the author's size; the version uses at most VERSION_CAPACITY characters
    // of its row.
    char fieldText[3][AUTHOR_CAPACITY + 1] = {};
    // Indexed by gadget id, so the slots of the gadgets that are not check boxes stay 0.
    int  checkState[PROJECT_CNT] = {};

    Library    *PrjGadToolsBase = nullptr;
    Interface  *PrjIGadTools = nullptr;
    Screen     *PrjScreen = nullptr;
    // True just when PrjScreen is the public screen locked during set-up. An active screen is used
    // without a lock and must not be unlocked.
    bool        PrjScreenLocked = false;
    TextFont   *PrjFont = nullptr;
    void       *PrjVisualInfo = nullptr;
    Gadget     *PrjGList = nullptr;
    Gadget     *PrjGadgets[PROJECT_CNT] = {};
    Window     *PrjWnd = nullptr;
    // Lives in the dialog because the gadget descriptions point at it by address.
    TextAttr    helvetica13 = { "helvetica.font", 13, 0, 0 };
    // These may point into the open catalog, which is why the catalog is closed after the window
    // that shows them.
    const char *PrjWindowTitle = "", *PrjScreenTitle = "", *PrjOptionsText = "";
};

const char *CMsg(const ProjectInfo &info, long id, const char *defaultText)
{
    // With no catalog open the built-in text is returned, so callers can ask for a text before
    // set-up or after shutdown as well.
    return info.catalog ? GetCatalogStr(info.catalog, id, defaultText) : defaultText;
}

// A confirmed text is the field's text as it stands, an empty one included, cut to one line:
// a line end would split its item in the description.
void takeOverField(char *confirmed, const char *field, int capacity)
{
    // Stops at the capacity, the terminator or the first line end, whichever comes first:
    // "Ann\nBob" gives length 3 and "Ann" is stored. The destination arrays have one byte more
    // than the capacity.
    int length = 0;
    while (length < capacity && field[length] && field[length] != '\n' && field[length] != '\r')
        length++;
    StringNCopy(confirmed, field, length);
}

// One line of the group: cut at a line end inside its value, and to 511 characters with the
// newline, like every line of a description.
// writeErrno keeps why the first line could not be written (the stream keeps only that one
// failed).
void writeItemLine(FILE *file, int &writeErrno, const char *format, ...) __attribute__((format(printf, 3, 4)));
void writeItemLine(FILE *file, int &writeErrno, const char *format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    // The result is the length the whole text would have had, not the length stored: a
    // 600-character line returns 600 while the buffer holds 511 characters and the terminator. It
    // is brought down to 511 before it serves as an index.
    int length = vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (length < 0)
        return;
    if (length > 511)
        length = 511;
    line[length] = '\0';
    // Finds the line's own newline or an earlier line end inside a value; everything from there on
    // is dropped. For "ProjectVersion = 1.0\n" end is 20, so the newline goes back to index 20 and
    // the terminator to 21.
    const size_t end = strcspn(line, "\r\n");
    // A line without a line end in its first 510 characters gives up the rest, so that newline and
    // terminator still fit at indexes 510 and 511.
    if (end >= 510) {
        line[510] = '\n';
        line[511] = '\0';
    } else {
        line[end] = '\n';
        line[end + 1] = '\0';
    }
    // Output is buffered, so a full disk may show up here or not until the flush in
    // writeOutProjectInfo. Later failures leave the first code in place.
    if (fputs(line, file) == EOF && !writeErrno)
        writeErrno = errno;
}

// Turns any non-zero state into exactly 1, because writeOutProjectInfo compares the flags with 1:
// a preset of 2 would otherwise be written as "0". Expects checkState to be current, so with a
// window open readGadgets comes first.
void setupChkFlags(PrjDialog &d)
{
    ProjectInfo &info = d.info;
    info.aslSupport = d.checkState[ASL_CHK] ? 1 : 0;
    info.iconSupport = d.checkState[ICON_CHK] ? 1 : 0;
    info.activeSupport = d.checkState[ACTIVESCR_CHK] ? 1 : 0;
    info.unrollSupport = d.checkState[UNROLL_CHK] ? 1 : 0;
    info.imageSupport = d.checkState[IMAGE_CHK] ? 1 : 0;
    info.pragmaSupport = d.checkState[PRAGMA_CHK] ? 1 : 0;
}

// With the window open, the gadgets hold the texts and states the actions read.
void readGadgets(PrjDialog &d)
{
    // In a batch run the arrays keep what createGadgetStates put there, and the actions work on
    // them unchanged.
    if (!d.PrjWnd)
        return;
    for (int i = AUTHOR_STR; i <= VERSION_STR; i++) {
        uintptr_t text = 0;
        // The tag carries the address of the local variable, and the call stores the gadget's
        // string pointer through it.
        TagItem tags[] = { { GTST_String, reinterpret_cast<uintptr_t>(&text) }, { TAG_DONE, 0 } };
        GT_GetGadgetAttrsA(d.PrjGadgets[i], d.PrjWnd, nullptr, tags);
        // Copied into the dialog, so that the actions work on their own text rather than on the
        // gadget's buffer.
        StringNCopy(d.fieldText[i], reinterpret_cast<const char *>(text), i == VERSION_STR ? VERSION_CAPACITY : AUTHOR_CAPACITY);
    }
    for (int i = ASL_CHK; i <= PRAGMA_CHK; i++) {
        uintptr_t checked = 0;
        TagItem tags[] = { { GTCB_Checked, reinterpret_cast<uintptr_t>(&checked) }, { TAG_DONE, 0 } };
        GT_GetGadgetAttrsA(d.PrjGadgets[i], d.PrjWnd, nullptr, tags);
        d.checkState[i] = checked ? 1 : 0;
    }
}

// Refreshes all fields and boxes but takes over just the author. Like the other field actions it
// returns 1, which keeps the message loop running; 0 would end the dialog.
int AuthorStrClicked(PrjDialog &d)
{
    readGadgets(d);
    takeOverField(d.info.authorName, d.fieldText[AUTHOR_STR], AUTHOR_CAPACITY);
    return 1;
}

int EMailStrClicked(PrjDialog &d)
{
    readGadgets(d);
    takeOverField(d.info.authorEMail, d.fieldText[EMAIL_STR], AUTHOR_CAPACITY);
    return 1;
}

int VersionStrClicked(PrjDialog &d)
{
    readGadgets(d);
    takeOverField(d.info.versionString, d.fieldText[VERSION_STR], VERSION_CAPACITY);
    return 1;
}

// A check box's flag follows the box, and the box is set to it again.
int checkClicked(PrjDialog &d, int gadget, int &flag)
{
    readGadgets(d);
    flag = d.checkState[gadget] ? 1 : 0;
    // Without a window there is no box to set, and the flag alone changes.
    if (d.PrjWnd) {
        TagItem tags[] = { { GTCB_Checked, static_cast<uintptr_t>(flag) }, { TAG_DONE, 0 } };
        GT_SetGadgetAttrsA(d.PrjGadgets[gadget], d.PrjWnd, nullptr, tags);
    }
    return 1;
}

// These wrappers tie a box to its flag in the project information and give it the PrjAction
// signature that the gadget table needs.
int ASLChkClicked(PrjDialog &d) { return checkClicked(d, ASL_CHK, d.info.aslSupport); }
int IconChkClicked(PrjDialog &d) { return checkClicked(d, ICON_CHK, d.info.iconSupport); }
int ActiveScrChkClicked(PrjDialog &d) { return checkClicked(d, ACTIVESCR_CHK, d.info.activeSupport); }
int UnrollChkClicked(PrjDialog &d) { return checkClicked(d, UNROLL_CHK, d.info.unrollSupport); }
int ImageChkClicked(PrjDialog &d) { return checkClicked(d, IMAGE_CHK, d.info.imageSupport); }
int PragmaChkClicked(PrjDialog &d) { return checkClicked(d, PRAGMA_CHK, d.info.pragmaSupport); }

// Returns 1 when the author is missing, which leaves the window open, and 0 otherwise. A failed
// write also returns 0: the person is told by a requester, and the caller finds the code in
// info.writeError.
int DoneBtClicked(PrjDialog &d)
{
    const ProjectInfo &info = d.info;
    readGadgets(d);
    // Tests the text in the field, not info.authorName, which may still hold the author of an
    // earlier dialog.
    if (StringLength(d.fieldText[AUTHOR_STR]) == 0) {
        UserInfo(CMsg(info, 101, "You have to at least enter the Author's name!"), CMsg(info, 99, "User ERROR:"));
        return 1;
    }
    // What is written is what the window shows now: every field and box, whether or not it
    // was confirmed, and nothing that an earlier window left behind.
    AuthorStrClicked(d);
    EMailStrClicked(d);
    VersionStrClicked(d);
    // Has to come before the write, which takes the switches from info and not from the dialog.
    setupChkFlags(d);
    // When the file cannot be created, writeOutProjectInfo has already shown a requester with the
    // file name, so two appear in a row.
    if (writeOutProjectInfo(d.info) != 0)
        UserInfo(CMsg(info, 102, "The Project file did NOT get written correctly!"), CMsg(info, 98, "System PROBLEM:"));
    return 0;
}

// The gadgets as they are created: the presets in the three string fields (cut to the fields'
// capacities) and in the six check boxes.
void createGadgetStates(PrjDialog &d)
{
    // Has to run before SetupPrjWindow, which hands these arrays to the new gadgets as their first
    // contents. A batch run uses them directly as the dialog's answers.
    const Presets &p = d.info.presets;
    StringNCopy(d.fieldText[AUTHOR_STR], p.DefAuthorName, AUTHOR_CAPACITY);
    StringNCopy(d.fieldText[EMAIL_STR], p.DefAuthorEMail, AUTHOR_CAPACITY);
    StringNCopy(d.fieldText[VERSION_STR], p.DefVersionString, VERSION_CAPACITY);
    d.checkState[ASL_CHK] = p.DefASLChk;
    d.checkState[ICON_CHK] = p.DefIconChk;
    d.checkState[ACTIVESCR_CHK] = p.DefActiveScrChk;
    d.checkState[UNROLL_CHK] = p.DefUnrollChk;
    d.checkState[IMAGE_CHK] = p.DefImageChk;
    d.checkState[PRAGMA_CHK] = p.DefPragmaChk;
}

using PrjAction = int (*)(PrjDialog &);

// One gadget's kind, position, label and action. labelId is looked up in the catalog with
// labelDefault as the fallback, and a null action marks a gadget that just displays text.
struct PrjGadgetRow {
    int kind, left, top, width, height;
    long labelId;
    const char *labelDefault;
    uint32_t place;
    PrjAction action;
};

// The dialog's gadgets, in creation order; the row number is the gadget id.
const PrjGadgetRow prjGadgetRows[PROJECT_CNT] = {
    { STRING_KIND,   138,  78, 350, 20, 84, "Project Author:",          PLACETEXT_LEFT,  AuthorStrClicked },
    { STRING_KIND,   138, 103, 350, 20, 85, "Project Author EMail:",    PLACETEXT_LEFT,  EMailStrClicked },
    { STRING_KIND,   138, 128, 130, 20, 86, "Project Version:",         PLACETEXT_LEFT,  VersionStrClicked },
    { TEXT_KIND,     138,  28, 400, 20, 87, "Project Name:",            PLACETEXT_LEFT,  nullptr },
    { TEXT_KIND,     138,  53, 400, 20, 88, "Project FileName:",        PLACETEXT_LEFT,  nullptr },
    { CHECKBOX_KIND,  78, 195,  26, 11, 89, "ASL Support generation",   PLACETEXT_RIGHT, ASLChkClicked },
    { CHECKBOX_KIND,  78, 215,  26, 11, 90, "Icon Support generation",  PLACETEXT_RIGHT, IconChkClicked },
    { CHECKBOX_KIND,  78, 235,  26, 11, 91, "Use Active Screen",        PLACETEXT_RIGHT, ActiveScrChkClicked },
    { CHECKBOX_KIND,  78, 255,  26, 11, 92, "Unroll Gadget Loop",       PLACETEXT_RIGHT, UnrollChkClicked },
    { CHECKBOX_KIND,  78, 275,  26, 11, 93, "Use BOOPSI getFile Image", PLACETEXT_RIGHT, ImageChkClicked },
    { CHECKBOX_KIND,  78, 295,  26, 11, 94, "Include #pragmas",         PLACETEXT_RIGHT, PragmaChkClicked },
    { BUTTON_KIND,   405, 295,  80, 26, 95, "_DONE!",                   PLACETEXT_IN,    DoneBtClicked },
};

// Draws what is not a gadget: the box around the options, its caption and the titles. It is called
// once after the window opens and again for each refresh message, since the gadget refresh does
// not restore these parts.
void PrjRender(PrjDialog &d)
{
    Window *PrjWnd = d.PrjWnd;
    if (!PrjWnd)
        return;
    TagItem bevelTags[] = { { GT_VisualInfo, reinterpret_cast<uintptr_t>(d.PrjVisualInfo) }, { TAG_DONE, 0 } };
    DrawBevelBox(PrjWnd, 30 + PrjWnd->BorderLeft, 140 + PrjWnd->BorderTop, 285, 155, bevelTags);
    PrintText(PrjWnd, 78 + PrjWnd->BorderLeft, 150 + PrjWnd->BorderTop, 2, d.PrjOptionsText);
    SetWindowTitles(PrjWnd, d.PrjWindowTitle, d.PrjScreenTitle);
}

// Releases in reverse order of dependence: the window before the gadgets it shows, the gadgets
// before their visual information, that before the screen lock, and the library last because the
// gadget calls come from it. Pointers are cleared on the way, so a partly built dialog can be
// undone and the destructor may run this again after an explicit call.
void ShutdownPrjWindow(PrjDialog &d)
{
    if (d.PrjWnd) {
        CloseWindow(d.PrjWnd);
        d.PrjWnd = nullptr;
    }
    if (d.PrjGList) {
        FreeGadgets(d.PrjGList);
        d.PrjGList = nullptr;
    }
    if (d.PrjVisualInfo) {
        FreeVisualInfo(d.PrjVisualInfo);
        d.PrjVisualInfo = nullptr;
    }
    if (d.PrjScreenLocked) {
        UnlockPubScreen(nullptr, d.PrjScreen);
        d.PrjScreenLocked = false;
    }
    // An active screen that was not locked is simply forgotten here, as the dialog holds nothing
    // on it.
    d.PrjScreen = nullptr;
    if (d.PrjFont) {
        CloseFont(d.PrjFont);
        d.PrjFont = nullptr;
    }
    if (d.info.catalog) {
        CloseCatalog(d.info.catalog);
        d.info.catalog = nullptr;
    }
    closeALib(d.PrjGadToolsBase, d.PrjIGadTools);
    d.PrjGadToolsBase = nullptr;
    d.PrjIGadTools = nullptr;
}

// The library, catalog, screen, font, visual information, gadgets and window of the dialog;
// 0, or the error number with everything undone.
int SetupPrjWindow(PrjDialog &d)
{
    // The interface is requested only after the library has opened. If that second step fails, the
    // shutdown still closes the library.
    if (!(d.PrjGadToolsBase = OpenLibrary("gadtools.library", 50)) ||
        !(d.PrjIGadTools = GetInterface(d.PrjGadToolsBase, "main", 1, nullptr))) {
        d.info.setupErrorNum = exitcode::NO_LIBRARY;
        ShutdownPrjWindow(d);
        return d.info.setupErrorNum;
    }
    // A catalog that does not open is no error: the pointer stays null and CMsg gives the built-in
    // texts.
    d.info.catalog = OpenCatalog("gtbproject.catalog", "english");
    d.PrjWindowTitle = CMsg(d.info, 82, "Dravik Gleanor needs more Project information:");
    d.PrjScreenTitle = CMsg(d.info, 81, "Formloom Gleanor (c) 2026");
    d.PrjOptionsText = CMsg(d.info, 83, "Select which options you want:");
    const char *labels[PROJECT_CNT];
    for (int i = 0; i < PROJECT_CNT; i++)
        labels[i] = CMsg(d.info, prjGadgetRows[i].labelId, prjGadgetRows[i].labelDefault);

    Screen *active = GetActiveScreen();
    // Held until shutdown, so the font the gadgets name stays open while they exist; without it
    // the set-up ends with 320.
    if (!(d.PrjFont = OpenFont(&d.helvetica13))) {
        d.info.setupErrorNum = 320;
        ShutdownPrjWindow(d);
        return d.info.setupErrorNum;
    }
    Screen *workbench = LockPubScreen("Workbench");
    if (!workbench) {
        d.info.setupErrorNum = 320;
        ShutdownPrjWindow(d);
        return d.info.setupErrorNum;
    }
    // The lock is kept when the dialog opens on Workbench itself, which is also the choice when no
    // screen is active. Otherwise the lock is given back and the dialog goes to the active screen.
    if (active == workbench || !active) {
        d.PrjScreen = workbench;
        d.PrjScreenLocked = true;
    } else {
        UnlockPubScreen(nullptr, workbench);
        d.PrjScreen = active;
    }
    // Visual information belongs to one screen, so it can be fetched only once the screen is
    // chosen.
    if (!(d.PrjVisualInfo = GetVisualInfoA(d.PrjScreen, nullptr))) {
        d.info.setupErrorNum = 320;
        ShutdownPrjWindow(d);
        return d.info.setupErrorNum;
    }

    // The context starts the gadget list, and each new gadget is linked behind the previous one.
    // The loop stops at the first null, so the single test after it covers a failed context as
    // well as any failed gadget; a partial list is freed through PrjGList.
    Gadget *g = CreateContext(&d.PrjGList);
    for (int i = 0; i < PROJECT_CNT && g; i++) {
        const PrjGadgetRow &row = prjGadgetRows[i];
        NewGadget ng{};
        ng.ng_LeftEdge = static_cast<int16_t>(row.left);
        ng.ng_TopEdge = static_cast<int16_t>(row.top);
        ng.ng_Width = static_cast<int16_t>(row.width);
        ng.ng_Height = static_cast<int16_t>(row.height);
        ng.ng_GadgetText = labels[i];
        ng.ng_TextAttr = &d.helvetica13;
        ng.ng_GadgetID = static_cast<uint16_t>(i);
        ng.ng_Flags = row.place;
        ng.ng_VisualInfo = d.PrjVisualInfo;
        // The action travels with the gadget, and HandlePrjIDCMP casts it back to PrjAction, so
        // the two casts must name the same type.
        ng.ng_UserData = reinterpret_cast<void *>(row.action);
        // At most two entries are filled below; the zeroed rest ends the list, because TAG_DONE is
        // 0.
        TagItem tags[4] = {};
        switch (i) {
        case AUTHOR_STR: case EMAIL_STR:
            tags[0] = { GTST_MaxChars, static_cast<uintptr_t>(AUTHOR_CAPACITY) };
            tags[1] = { GTST_String, reinterpret_cast<uintptr_t>(d.fieldText[i]) };
            break;
        case VERSION_STR:
            tags[0] = { GTST_String, reinterpret_cast<uintptr_t>(d.fieldText[i]) };
            tags[1] = { GTST_MaxChars, static_cast<uintptr_t>(VERSION_CAPACITY) };
            break;
        case NAME_TXT: case FILENAME_TXT:
            // Created with a border and no text; runPrjWindow sets the names once the window is
            // open.
            tags[0] = { GTTX_Border, 1 };
            break;
        case DONE_BT:
            // Marks the character after "_" in "_DONE!" as the shortcut to underline. The key
            // itself is handled in HandlePrjIDCMP, so a label with another letter needs a change
            // there too.
            tags[0] = { GT_Underscore, '_' };
            break;
        default:
            tags[0] = { GTCB_Checked, static_cast<uintptr_t>(d.checkState[i]) };
            break;
        }
        g = d.PrjGadgets[i] = CreateGadgetA(static_cast<uint32_t>(row.kind), g, &ng, tags);
    }
    if (!g) {
        d.info.setupErrorNum = 321;
        ShutdownPrjWindow(d);
        return d.info.setupErrorNum;
    }

    // Centres the 560 x 330 window: on a 640 x 480 screen left is (640 - 560) / 2 = 40 and top is
    // (480 - 330) / 2 = 75. There is no close gadget among the flags, so Done is the way out that
    // the window itself offers.
    const TagItem windowTags[] = {
        { WA_Left, static_cast<uintptr_t>((d.PrjScreen->Width - 560) / 2) },
        { WA_Top, static_cast<uintptr_t>((d.PrjScreen->Height - 330) / 2) },
        { WA_Width, 560 },
        { WA_Height, 330 },
        { WA_IDCMP, IDCMP_GADGETUP | IDCMP_REFRESHWINDOW | IDCMP_VANILLAKEY },
        { WA_Flags, WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_SMART_REFRESH | WFLG_ACTIVATE | WFLG_RMBTRAP },
        { WA_Gadgets, reinterpret_cast<uintptr_t>(d.PrjGList) },
        { WA_Title, reinterpret_cast<uintptr_t>(d.PrjWindowTitle) },
        { WA_ScreenTitle, reinterpret_cast<uintptr_t>(d.PrjScreenTitle) },
        { WA_PubScreen, reinterpret_cast<uintptr_t>(d.PrjScreen) },
        { TAG_DONE, 0 },
    };
    if (!(d.PrjWnd = OpenWindowTagList(nullptr, windowTags))) {
        d.info.setupErrorNum = 321;
        ShutdownPrjWindow(d);
        return d.info.setupErrorNum;
    }
    // GadTools needs this call after the window opens to finish drawing its gadgets; the
    // hand-drawn parts follow.
    GT_RefreshWindow(d.PrjWnd, nullptr);
    PrjRender(d);
    return 0;
}

// Runs the dialog's messages until an action ends it (0), or the input ends (the reason).
int HandlePrjIDCMP(PrjDialog &d)
{
    Window *PrjWnd = d.PrjWnd;
    for (;;) {
        // A null result is taken as the end of the input, and InputEnded tells an interrupt from a
        // lost terminal.
        if (!WaitPort(PrjWnd->UserPort))
            return InputEnded() == INPUT_INTERRUPTED ? PROJECT_INTERRUPTED : PROJECT_HANGUP;
        IntuiMessage *message;
        while ((message = GT_GetIMsg(PrjWnd->UserPort))) {
            // After the reply the message belongs to its sender again, so the fields are read from
            // a copy. Replying first also keeps the message from being held while an action shows
            // a requester.
            const IntuiMessage copy = *message;
            GT_ReplyIMsg(message);
            int running = 1;
            switch (copy.Class) {
            case IDCMP_REFRESHWINDOW:
                GT_BeginRefresh(PrjWnd);
                PrjRender(d);
                GT_EndRefresh(PrjWnd, 1);
                break;
            case IDCMP_VANILLAKEY:
                // Keys arrive here as plain characters, so both cases are tested.
                if (copy.Code == 'D' || copy.Code == 'd')
                    running = DoneBtClicked(d);
                break;
            case IDCMP_GADGETUP: {
                auto *gadget = static_cast<Gadget *>(copy.IAddress);
                auto action = reinterpret_cast<PrjAction>(gadget ? gadget->UserData : nullptr);
                if (action)
                    running = action(d);
                break;
            }
            default:
                break;
            }
            // Comes before the input test: once Done has finished, the dialog counts as confirmed
            // even if the input ended meanwhile.
            if (!running)
                return 0;
            // Tested after each message too, so that messages still queued are not acted on after
            // the input has ended.
            if (InputEnded() != INPUT_GOING)
                return InputEnded() == INPUT_INTERRUPTED ? PROJECT_INTERRUPTED : PROJECT_HANGUP;
        }
    }
}

// The dialog as a window: its result as getProjectInfo gives it.
int runPrjWindow(ProjectInfo &info, const char *windowData, const char *fileName)
{
    StringNCopy(info.ProjectFile, fileName, 511);
    // Just the pointer is kept, so windowData has to stay valid for as long as info.ProjectName is
    // used.
    info.ProjectName = windowData ? windowData : "";
    PrjDialog d(info);
    createGadgetStates(d);
    if (SetupPrjWindow(d) != 0) {
        // The failed set-up has closed the catalog, so the built-in format is used here; it must
        // keep its single %d.
        fprintf(stderr, CMsg(info, 103, "Could NOT open a Project GUI (error # %d)!\n"), info.setupErrorNum);
        return info.setupErrorNum;
    }
    // Requesters raised by the actions belong to the dialog from here on.
    SetNotifyWindow(d.PrjWnd);
    const TagItem nameTags[] = { { GTTX_Text, reinterpret_cast<uintptr_t>(info.ProjectName) }, { TAG_DONE, 0 } };
    GT_SetGadgetAttrsA(d.PrjGadgets[NAME_TXT], d.PrjWnd, nullptr, nameTags);
    // Shows the name as it was passed in; the extension is changed to ".ini" later, when the file
    // is written.
    const TagItem fileTags[] = { { GTTX_Text, reinterpret_cast<uintptr_t>(fileName) }, { TAG_DONE, 0 } };
    GT_SetGadgetAttrsA(d.PrjGadgets[FILENAME_TXT], d.PrjWnd, nullptr, fileTags);
    // Brings the flags in info in line with the fresh gadgets, replacing those of an earlier
    // dialog.
    readGadgets(d);
    setupChkFlags(d);
    // The dialog starts at its first field, the author: Enter edits it.
    FocusFirstGadget(d.PrjWnd);

    const int result = HandlePrjIDCMP(d);
    // The window is gone before another one owns the requesters, so none is left pointing at it.
    ShutdownPrjWindow(d);
    SetNotifyWindow(GetActiveWindow());
    if (result != 0) {
        // Remembered so that later calls of getProjectInfo return the same reason without opening
        // a window.
        info.breakReason = result;
        fprintf(stderr, result == PROJECT_INTERRUPTED
                            ? "gleanor: interrupted in the project window; the description of \"%s\" was not written.\n"
                            : "gleanor: the terminal went away; the description of \"%s\" was not written.\n",
                info.ProjectName);
    }
    return result;
}

} // namespace

void LoadDefaultSettings(Presets &presets)
{
    presets = Presets();
    // A variable that is set but empty still counts: the author stays empty and the account is not
    // consulted.
    if (const char *author = getenv("FORMLOOM_AUTHOR")) {
        StringNCopy(presets.DefAuthorName, author, AUTHOR_CAPACITY);
    } else if (const struct passwd *account = getpwuid(getuid())) {
        // The full name is the first comma-separated field of the GECOS text.
        const char *gecos = account->pw_gecos ? account->pw_gecos : "";
        // "Ann Example,Room 5" gives 11, so "Ann Example" is used. An empty first field gives 0
        // and leads to the login name instead.
        const int length = static_cast<int>(strcspn(gecos, ","));
        if (length > 0)
            StringNCopy(presets.DefAuthorName, gecos, length < AUTHOR_CAPACITY ? length : AUTHOR_CAPACITY);
        else
            StringNCopy(presets.DefAuthorName, account->pw_name, AUTHOR_CAPACITY);
    }
    if (const char *email = getenv("FORMLOOM_EMAIL"))
        StringNCopy(presets.DefAuthorEMail, email, AUTHOR_CAPACITY);
}

int getProjectInfo(ProjectInfo &info, const char *windowData, const char *fileName)
{
    if (info.breakReason)
        return info.breakReason;               // the person ended the run in an earlier window
    if (info.interactive)
        return runPrjWindow(info, windowData, fileName);

    // Batch confirmation: the dialog's set-up is its catalog, and Done is pressed at once on
    // the gadgets as they were created.
    info.catalog = OpenCatalog("gtbproject.catalog", "english");
    StringNCopy(info.ProjectFile, fileName, 511);
    info.ProjectName = windowData ? windowData : "";
    // No window is set up, so PrjWnd stays null and the actions leave the created states
    // untouched.
    PrjDialog d(info);
    createGadgetStates(d);
    setupChkFlags(d);

    int result = 0;
    // A missing author is the one case in which Done returns 1. A file that could not be written
    // still gives result 0 here and is reported through info.writeError.
    if (DoneBtClicked(d) != 0) {
        // Without a person to fill in the author the dialog could never close.
        result = exitcode::WRONG_ARGUMENTS;
    }

    SetNotifyWindow(GetActiveWindow());
    CloseCatalog(info.catalog);
    // Cleared because the destructor of d runs after this and would close the catalog a second
    // time.
    info.catalog = nullptr;
    return result;
}

void MassageFileName(char *fileName)
{
    if (!fileName)
        return;
    int nameStart = 0;
    for (int i = 0; fileName[i]; i++)
        if (fileName[i] == '/' || fileName[i] == ':')
            nameStart = i + 1;
    // The search starts at the file-name part, so dots in directories do not count, and the index
    // found is relative to it. For "work/my.dir/main.gui" nameStart is 12, the dot is found at 4
    // and becomes 16, giving "work/my.dir/main.ini".
    int dot = FindChar(&fileName[nameStart], '.');
    if (dot >= 0)
        dot += nameStart;
    if (dot >= 0 && StringNComp(&fileName[dot], ".ini", 4) == 0)
        return;
    // Without a dot the extension is appended at the end of the name.
    if (dot < 0)
        dot = StringLength(fileName);
    // With dot at most 507 the extension fills indexes 507 to 510 and the terminator takes 511,
    // the last byte of a 512-byte buffer. Longer names lose their tail.
    if (dot > 511 - 4)
        dot = 511 - 4;
    StringNCopy(&fileName[dot], ".ini", 4);
}

int writeOutProjectInfo(ProjectInfo &info)
{
    // Done first and in place, so the path that is opened and the ProjectFileName item agree.
    MassageFileName(info.ProjectFile);
    int itemWriteErrno = 0;
    FILE *file = output::Create(info.ProjectFile);
    if (!file) {
        // Fetched before the requester calls, which could replace the system's error code.
        const int error = IoErr();
        info.writeError = error;
        char message[600];
        snprintf(message, sizeof message, CMsg(info, 100, "Could NOT open %s file!"), info.ProjectFile);
        UserInfo(message, CMsg(info, 98, "System PROBLEM:"));
        return error;
    }
    // The heading and the item names go through CMsg too, so an open catalog can replace them. The
    // ids do not follow the order of the lines: 78, 80 and 79 come last.
    writeItemLine(file, itemWriteErrno, "%s\n", CMsg(info, 60, "[ProjectDataTags]"));
    writeItemLine(file, itemWriteErrno, "%s = %s\n", CMsg(info, 69, "ProjectName"), info.ProjectName);
    writeItemLine(file, itemWriteErrno, "%s = %s\n", CMsg(info, 70, "ProjectFileName"), info.ProjectFile);
    writeItemLine(file, itemWriteErrno, "%s = %s\n", CMsg(info, 71, "ProjectAuthorName"), info.authorName);
    writeItemLine(file, itemWriteErrno, "%s = %s\n", CMsg(info, 72, "ProjectAuthorEMail"), info.authorEMail);
    writeItemLine(file, itemWriteErrno, "%s = %s\n", CMsg(info, 73, "ProjectVersion"), info.versionString);
    writeItemLine(file, itemWriteErrno, "%s = %s\n", CMsg(info, 74, "ProjectGenerateIconSupport"), info.iconSupport == 1 ? "1" : "0");
    writeItemLine(file, itemWriteErrno, "%s = %s\n", CMsg(info, 75, "ProjectGenerateASLSupport"), info.aslSupport == 1 ? "1" : "0");
    writeItemLine(file, itemWriteErrno, "%s = %s\n", CMsg(info, 76, "ProjectGenerateActiveScreenCode"), info.activeSupport == 1 ? "1" : "0");
    writeItemLine(file, itemWriteErrno, "%s = %s\n", CMsg(info, 78, "ProjectGenerateUnrolledGadgetLoop"), info.unrollSupport == 1 ? "1" : "0");
    writeItemLine(file, itemWriteErrno, "%s = %s\n", CMsg(info, 80, "ProjectGeneratePragmas"), info.pragmaSupport == 1 ? "1" : "0");
    writeItemLine(file, itemWriteErrno, "%s = %s\n", CMsg(info, 79, "ProjectGenerateImageCode"), info.imageSupport == 1 ? "1" : "0");
    // Cleared so that a leftover value is not taken for the reason of a failed flush.
    errno = 0;
    const bool failed = fflush(file) != 0 || ferror(file);
    // Takes the flush's own code first, then that of the first line that failed, then EIO. If a
    // line failed earlier and the flush itself succeeds, errno is 0 and ferror still reports the
    // failure, so the saved code is returned.
    int error = failed ? (errno ? errno : itemWriteErrno ? itemWriteErrno : EIO) : 0;
    // The file is closed even after an error, but a failure to close counts only when nothing went
    // wrong before.
    if (fclose(file) != 0 && !error)
        error = IoErr();
    // A success leaves an earlier code in place, so one failed file among several still shows at
    // the end of the run.
    if (error)
        info.writeError = error;
    return error;
}

} // namespace GTBProject
