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

char        ProjectFile[513];
const char *ProjectName = "";
char        authorName[AUTHOR_CAPACITY + 1];
char        authorEMail[AUTHOR_CAPACITY + 1];
char        versionString[VERSION_CAPACITY + 1];
int         iconSupport, aslSupport, activeSupport, unrollSupport, imageSupport, pragmaSupport;
int         setupErrorNum;
Catalog    *catalog;
int         writeError;

char DefAuthorName[AUTHOR_CAPACITY + 1];
char DefAuthorEMail[AUTHOR_CAPACITY + 1];
char DefVersionString[VERSION_CAPACITY + 1] = "1.0";
int  DefASLChk, DefIconChk, DefActiveScrChk = 1, DefUnrollChk, DefImageChk, DefPragmaChk;
bool interactive = false;

namespace {

int breakReason = 0;

enum { AUTHOR_STR, EMAIL_STR, VERSION_STR, NAME_TXT, FILENAME_TXT, ASL_CHK, ICON_CHK,
       ACTIVESCR_CHK, UNROLL_CHK, IMAGE_CHK, PRAGMA_CHK, DONE_BT, PROJECT_CNT };

// Why a line of the project file could not be written (the stream keeps only that it failed).
int itemWriteErrno;

// What the dialog's gadgets hold while it is open.
char fieldText[3][AUTHOR_CAPACITY + 1];
int  checkState[PROJECT_CNT];

const char *CMsg(long id, const char *defaultText)
{
    return catalog ? GetCatalogStr(catalog, id, defaultText) : defaultText;
}

// A confirmed text is the field's text as it stands, an empty one included, cut to one line:
// a line end would split its item in the description.
void takeOverField(char *confirmed, const char *field, int capacity)
{
    int length = 0;
    while (length < capacity && field[length] && field[length] != '\n' && field[length] != '\r')
        length++;
    StringNCopy(confirmed, field, length);
}

// One line of the group: cut at a line end inside its value, and to 511 characters with the
// newline, like every line of a description.
void writeItemLine(FILE *file, const char *format, ...) __attribute__((format(printf, 2, 3)));
void writeItemLine(FILE *file, const char *format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    int length = vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (length < 0)
        return;
    if (length > 511)
        length = 511;
    line[length] = '\0';
    const size_t end = strcspn(line, "\r\n");
    if (end >= 510) {
        line[510] = '\n';
        line[511] = '\0';
    } else {
        line[end] = '\n';
        line[end + 1] = '\0';
    }
    if (fputs(line, file) == EOF && !itemWriteErrno)
        itemWriteErrno = errno;
}

void setupChkFlags()
{
    aslSupport = checkState[ASL_CHK] ? 1 : 0;
    iconSupport = checkState[ICON_CHK] ? 1 : 0;
    activeSupport = checkState[ACTIVESCR_CHK] ? 1 : 0;
    unrollSupport = checkState[UNROLL_CHK] ? 1 : 0;
    imageSupport = checkState[IMAGE_CHK] ? 1 : 0;
    pragmaSupport = checkState[PRAGMA_CHK] ? 1 : 0;
}

// The dialog's window and what it rests on (valid while it is open).
Library   *PrjGadToolsBase = nullptr;
Interface *PrjIGadTools = nullptr;
Screen    *PrjScreen = nullptr;
bool       PrjScreenLocked = false;
TextFont  *PrjFont = nullptr;
void      *PrjVisualInfo = nullptr;
Gadget    *PrjGList = nullptr;
Gadget    *PrjGadgets[PROJECT_CNT];
Window    *PrjWnd = nullptr;
TextAttr   helvetica13 = { "helvetica.font", 13, 0, 0 };
const char *PrjWindowTitle, *PrjScreenTitle, *PrjOptionsText;

// With the window open, the gadgets hold the texts and states the actions read.
void readGadgets()
{
    if (!PrjWnd)
        return;
    for (int i = AUTHOR_STR; i <= VERSION_STR; i++) {
        uintptr_t text = 0;
        TagItem tags[] = { { GTST_String, reinterpret_cast<uintptr_t>(&text) }, { TAG_DONE, 0 } };
        GT_GetGadgetAttrsA(PrjGadgets[i], PrjWnd, nullptr, tags);
        StringNCopy(fieldText[i], reinterpret_cast<const char *>(text), i == VERSION_STR ? VERSION_CAPACITY : AUTHOR_CAPACITY);
    }
    for (int i = ASL_CHK; i <= PRAGMA_CHK; i++) {
        uintptr_t checked = 0;
        TagItem tags[] = { { GTCB_Checked, reinterpret_cast<uintptr_t>(&checked) }, { TAG_DONE, 0 } };
        GT_GetGadgetAttrsA(PrjGadgets[i], PrjWnd, nullptr, tags);
        checkState[i] = checked ? 1 : 0;
    }
}

int AuthorStrClicked()
{
    readGadgets();
    takeOverField(authorName, fieldText[AUTHOR_STR], AUTHOR_CAPACITY);
    return 1;
}

int EMailStrClicked()
{
    readGadgets();
    takeOverField(authorEMail, fieldText[EMAIL_STR], AUTHOR_CAPACITY);
    return 1;
}

int VersionStrClicked()
{
    readGadgets();
    takeOverField(versionString, fieldText[VERSION_STR], VERSION_CAPACITY);
    return 1;
}

// A check box's flag follows the box, and the box is set to it again.
int checkClicked(int gadget, int &flag)
{
    readGadgets();
    flag = checkState[gadget] ? 1 : 0;
    if (PrjWnd) {
        TagItem tags[] = { { GTCB_Checked, static_cast<uintptr_t>(flag) }, { TAG_DONE, 0 } };
        GT_SetGadgetAttrsA(PrjGadgets[gadget], PrjWnd, nullptr, tags);
    }
    return 1;
}

int ASLChkClicked() { return checkClicked(ASL_CHK, aslSupport); }
int IconChkClicked() { return checkClicked(ICON_CHK, iconSupport); }
int ActiveScrChkClicked() { return checkClicked(ACTIVESCR_CHK, activeSupport); }
int UnrollChkClicked() { return checkClicked(UNROLL_CHK, unrollSupport); }
int ImageChkClicked() { return checkClicked(IMAGE_CHK, imageSupport); }
int PragmaChkClicked() { return checkClicked(PRAGMA_CHK, pragmaSupport); }

int DoneBtClicked()
{
    readGadgets();
    if (StringLength(fieldText[AUTHOR_STR]) == 0) {
        UserInfo(CMsg(101, "You have to at least enter the Author's name!"), CMsg(99, "User ERROR:"));
        return 1;
    }
    // What is written is what the window shows now: every field and box, whether or not it
    // was confirmed, and nothing that an earlier window left behind.
    AuthorStrClicked();
    EMailStrClicked();
    VersionStrClicked();
    setupChkFlags();
    if (writeOutProjectInfo() != 0)
        UserInfo(CMsg(102, "The Project file did NOT get written correctly!"), CMsg(98, "System PROBLEM:"));
    return 0;
}

// The gadgets as they are created: the presets in the three string fields (cut to the fields'
// capacities) and in the six check boxes.
void createGadgetStates()
{
    StringNCopy(fieldText[AUTHOR_STR], DefAuthorName, AUTHOR_CAPACITY);
    StringNCopy(fieldText[EMAIL_STR], DefAuthorEMail, AUTHOR_CAPACITY);
    StringNCopy(fieldText[VERSION_STR], DefVersionString, VERSION_CAPACITY);
    checkState[ASL_CHK] = DefASLChk;
    checkState[ICON_CHK] = DefIconChk;
    checkState[ACTIVESCR_CHK] = DefActiveScrChk;
    checkState[UNROLL_CHK] = DefUnrollChk;
    checkState[IMAGE_CHK] = DefImageChk;
    checkState[PRAGMA_CHK] = DefPragmaChk;
}

struct PrjGadgetRow {
    int kind, left, top, width, height;
    long labelId;
    const char *labelDefault;
    uint32_t place;
    int (*action)();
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

void PrjRender()
{
    if (!PrjWnd)
        return;
    TagItem bevelTags[] = { { GT_VisualInfo, reinterpret_cast<uintptr_t>(PrjVisualInfo) }, { TAG_DONE, 0 } };
    DrawBevelBox(PrjWnd, 30 + PrjWnd->BorderLeft, 140 + PrjWnd->BorderTop, 285, 155, bevelTags);
    PrintText(PrjWnd, 78 + PrjWnd->BorderLeft, 150 + PrjWnd->BorderTop, 2, PrjOptionsText);
    SetWindowTitles(PrjWnd, PrjWindowTitle, PrjScreenTitle);
}

void ShutdownPrjWindow()
{
    if (PrjWnd) {
        CloseWindow(PrjWnd);
        PrjWnd = nullptr;
    }
    if (PrjGList) {
        FreeGadgets(PrjGList);
        PrjGList = nullptr;
    }
    if (PrjVisualInfo) {
        FreeVisualInfo(PrjVisualInfo);
        PrjVisualInfo = nullptr;
    }
    if (PrjScreenLocked) {
        UnlockPubScreen(nullptr, PrjScreen);
        PrjScreenLocked = false;
    }
    PrjScreen = nullptr;
    if (PrjFont) {
        CloseFont(PrjFont);
        PrjFont = nullptr;
    }
    if (catalog) {
        CloseCatalog(catalog);
        catalog = nullptr;
    }
    closeALib(PrjGadToolsBase, PrjIGadTools);
    PrjGadToolsBase = nullptr;
    PrjIGadTools = nullptr;
}

// The library, catalog, screen, font, visual information, gadgets and window of the dialog;
// 0, or the error number with everything undone.
int SetupPrjWindow()
{
    if (!(PrjGadToolsBase = OpenLibrary("gadtools.library", 50)) ||
        !(PrjIGadTools = GetInterface(PrjGadToolsBase, "main", 1, nullptr))) {
        setupErrorNum = exitcode::NO_LIBRARY;
        ShutdownPrjWindow();
        return setupErrorNum;
    }
    catalog = OpenCatalog("gtbproject.catalog", "english");
    PrjWindowTitle = CMsg(82, "Dravik Gleanor needs more Project information:");
    PrjScreenTitle = CMsg(81, "Formloom Gleanor (c) 2026");
    PrjOptionsText = CMsg(83, "Select which options you want:");
    const char *labels[PROJECT_CNT];
    for (int i = 0; i < PROJECT_CNT; i++)
        labels[i] = CMsg(prjGadgetRows[i].labelId, prjGadgetRows[i].labelDefault);

    Screen *active = GetActiveScreen();
    if (!(PrjFont = OpenFont(&helvetica13))) {
        setupErrorNum = 320;
        ShutdownPrjWindow();
        return setupErrorNum;
    }
    Screen *workbench = LockPubScreen("Workbench");
    if (!workbench) {
        setupErrorNum = 320;
        ShutdownPrjWindow();
        return setupErrorNum;
    }
    if (active == workbench || !active) {
        PrjScreen = workbench;
        PrjScreenLocked = true;
    } else {
        UnlockPubScreen(nullptr, workbench);
        PrjScreen = active;
    }
    if (!(PrjVisualInfo = GetVisualInfoA(PrjScreen, nullptr))) {
        setupErrorNum = 320;
        ShutdownPrjWindow();
        return setupErrorNum;
    }

    Gadget *g = CreateContext(&PrjGList);
    for (int i = 0; i < PROJECT_CNT && g; i++) {
        const PrjGadgetRow &row = prjGadgetRows[i];
        NewGadget ng{};
        ng.ng_LeftEdge = static_cast<int16_t>(row.left);
        ng.ng_TopEdge = static_cast<int16_t>(row.top);
        ng.ng_Width = static_cast<int16_t>(row.width);
        ng.ng_Height = static_cast<int16_t>(row.height);
        ng.ng_GadgetText = labels[i];
        ng.ng_TextAttr = &helvetica13;
        ng.ng_GadgetID = static_cast<uint16_t>(i);
        ng.ng_Flags = row.place;
        ng.ng_VisualInfo = PrjVisualInfo;
        ng.ng_UserData = reinterpret_cast<void *>(row.action);
        TagItem tags[4] = {};
        switch (i) {
        case AUTHOR_STR: case EMAIL_STR:
            tags[0] = { GTST_MaxChars, static_cast<uintptr_t>(AUTHOR_CAPACITY) };
            tags[1] = { GTST_String, reinterpret_cast<uintptr_t>(fieldText[i]) };
            break;
        case VERSION_STR:
            tags[0] = { GTST_String, reinterpret_cast<uintptr_t>(fieldText[i]) };
            tags[1] = { GTST_MaxChars, static_cast<uintptr_t>(VERSION_CAPACITY) };
            break;
        case NAME_TXT: case FILENAME_TXT:
            tags[0] = { GTTX_Border, 1 };
            break;
        case DONE_BT:
            tags[0] = { GT_Underscore, '_' };
            break;
        default:
            tags[0] = { GTCB_Checked, static_cast<uintptr_t>(checkState[i]) };
            break;
        }
        g = PrjGadgets[i] = CreateGadgetA(static_cast<uint32_t>(row.kind), g, &ng, tags);
    }
    if (!g) {
        setupErrorNum = 321;
        ShutdownPrjWindow();
        return setupErrorNum;
    }

    const TagItem windowTags[] = {
        { WA_Left, static_cast<uintptr_t>((PrjScreen->Width - 560) / 2) },
        { WA_Top, static_cast<uintptr_t>((PrjScreen->Height - 330) / 2) },
        { WA_Width, 560 },
        { WA_Height, 330 },
        { WA_IDCMP, IDCMP_GADGETUP | IDCMP_REFRESHWINDOW | IDCMP_VANILLAKEY },
        { WA_Flags, WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_SMART_REFRESH | WFLG_ACTIVATE | WFLG_RMBTRAP },
        { WA_Gadgets, reinterpret_cast<uintptr_t>(PrjGList) },
        { WA_Title, reinterpret_cast<uintptr_t>(PrjWindowTitle) },
        { WA_ScreenTitle, reinterpret_cast<uintptr_t>(PrjScreenTitle) },
        { WA_PubScreen, reinterpret_cast<uintptr_t>(PrjScreen) },
        { TAG_DONE, 0 },
    };
    if (!(PrjWnd = OpenWindowTagList(nullptr, windowTags))) {
        setupErrorNum = 321;
        ShutdownPrjWindow();
        return setupErrorNum;
    }
    GT_RefreshWindow(PrjWnd, nullptr);
    PrjRender();
    return 0;
}

// Runs the dialog's messages until an action ends it (0), or the input ends (the reason).
int HandlePrjIDCMP()
{
    for (;;) {
        if (!WaitPort(PrjWnd->UserPort))
            return InputEnded() == INPUT_INTERRUPTED ? PROJECT_INTERRUPTED : PROJECT_HANGUP;
        IntuiMessage *message;
        while ((message = GT_GetIMsg(PrjWnd->UserPort))) {
            const IntuiMessage copy = *message;
            GT_ReplyIMsg(message);
            int running = 1;
            switch (copy.Class) {
            case IDCMP_REFRESHWINDOW:
                GT_BeginRefresh(PrjWnd);
                PrjRender();
                GT_EndRefresh(PrjWnd, 1);
                break;
            case IDCMP_VANILLAKEY:
                if (copy.Code == 'D' || copy.Code == 'd')
                    running = DoneBtClicked();
                break;
            case IDCMP_GADGETUP: {
                auto *gadget = static_cast<Gadget *>(copy.IAddress);
                auto action = reinterpret_cast<int (*)()>(gadget ? gadget->UserData : nullptr);
                if (action)
                    running = action();
                break;
            }
            default:
                break;
            }
            if (!running)
                return 0;
            if (InputEnded() != INPUT_GOING)
                return InputEnded() == INPUT_INTERRUPTED ? PROJECT_INTERRUPTED : PROJECT_HANGUP;
        }
    }
}

// The dialog as a window: its result as getProjectInfo gives it.
int runPrjWindow(const char *windowData, const char *fileName)
{
    StringNCopy(ProjectFile, fileName, 511);
    ProjectName = windowData ? windowData : "";
    createGadgetStates();
    if (SetupPrjWindow() != 0) {
        fprintf(stderr, CMsg(103, "Could NOT open a Project GUI (error # %d)!\n"), setupErrorNum);
        return setupErrorNum;
    }
    SetNotifyWindow(PrjWnd);
    const TagItem nameTags[] = { { GTTX_Text, reinterpret_cast<uintptr_t>(ProjectName) }, { TAG_DONE, 0 } };
    GT_SetGadgetAttrsA(PrjGadgets[NAME_TXT], PrjWnd, nullptr, nameTags);
    const TagItem fileTags[] = { { GTTX_Text, reinterpret_cast<uintptr_t>(fileName) }, { TAG_DONE, 0 } };
    GT_SetGadgetAttrsA(PrjGadgets[FILENAME_TXT], PrjWnd, nullptr, fileTags);
    readGadgets();
    setupChkFlags();
    // The dialog starts at its first field, the author: Enter edits it.
    FocusFirstGadget(PrjWnd);

    const int result = HandlePrjIDCMP();
    // The window is gone before another one owns the requesters, so none is left pointing at it.
    ShutdownPrjWindow();
    SetNotifyWindow(GetActiveWindow());
    if (result != 0) {
        breakReason = result;
        fprintf(stderr, result == PROJECT_INTERRUPTED
                            ? "gleanor: interrupted in the project window; the description of \"%s\" was not written.\n"
                            : "gleanor: the terminal went away; the description of \"%s\" was not written.\n",
                ProjectName);
    }
    return result;
}

} // namespace

int ProjectInfoBreak() { return breakReason; }

void LoadDefaultSettings()
{
    DefAuthorName[0] = '\0';
    DefAuthorEMail[0] = '\0';
    if (const char *author = getenv("FORMLOOM_AUTHOR")) {
        StringNCopy(DefAuthorName, author, AUTHOR_CAPACITY);
    } else if (const struct passwd *account = getpwuid(getuid())) {
        // The full name is the first comma-separated field of the GECOS text.
        const char *gecos = account->pw_gecos ? account->pw_gecos : "";
        const int length = static_cast<int>(strcspn(gecos, ","));
        if (length > 0)
            StringNCopy(DefAuthorName, gecos, length < AUTHOR_CAPACITY ? length : AUTHOR_CAPACITY);
        else
            StringNCopy(DefAuthorName, account->pw_name, AUTHOR_CAPACITY);
    }
    if (const char *email = getenv("FORMLOOM_EMAIL"))
        StringNCopy(DefAuthorEMail, email, AUTHOR_CAPACITY);
    StringNCopy(DefVersionString, "1.0", VERSION_CAPACITY);
    DefASLChk = DefIconChk = DefUnrollChk = DefImageChk = DefPragmaChk = 0;
    DefActiveScrChk = 1;
}

void ResetProjectInfo()
{
    breakReason = 0;
    authorName[0] = '\0';
    authorEMail[0] = '\0';
    versionString[0] = '\0';
    ProjectFile[0] = '\0';
    ProjectName = "";
    writeError = 0;
}

int getProjectInfo(const char *windowData, const char *fileName)
{
    if (breakReason)
        return breakReason;                    // the person ended the run in an earlier window
    if (interactive)
        return runPrjWindow(windowData, fileName);

    // Batch confirmation: the dialog's set-up is its catalog, and Done is pressed at once on
    // the gadgets as they were created.
    catalog = OpenCatalog("gtbproject.catalog", "english");
    StringNCopy(ProjectFile, fileName, 511);
    ProjectName = windowData ? windowData : "";
    createGadgetStates();
    setupChkFlags();

    int result = 0;
    if (DoneBtClicked() != 0) {
        // Without a person to fill in the author the dialog could never close.
        result = exitcode::WRONG_ARGUMENTS;
    }

    SetNotifyWindow(GetActiveWindow());
    CloseCatalog(catalog);
    catalog = nullptr;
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
    int dot = FindChar(&fileName[nameStart], '.');
    if (dot >= 0)
        dot += nameStart;
    if (dot >= 0 && StringNComp(&fileName[dot], ".ini", 4) == 0)
        return;
    if (dot < 0)
        dot = StringLength(fileName);
    if (dot > 511 - 4)
        dot = 511 - 4;
    StringNCopy(&fileName[dot], ".ini", 4);
}

int writeOutProjectInfo()
{
    MassageFileName(ProjectFile);
    itemWriteErrno = 0;
    FILE *file = output::Create(ProjectFile);
    if (!file) {
        const int error = IoErr();
        writeError = error;
        char message[600];
        snprintf(message, sizeof message, CMsg(100, "Could NOT open %s file!"), ProjectFile);
        UserInfo(message, CMsg(98, "System PROBLEM:"));
        return error;
    }
    writeItemLine(file, "%s\n", CMsg(60, "[ProjectDataTags]"));
    writeItemLine(file, "%s = %s\n", CMsg(69, "ProjectName"), ProjectName);
    writeItemLine(file, "%s = %s\n", CMsg(70, "ProjectFileName"), ProjectFile);
    writeItemLine(file, "%s = %s\n", CMsg(71, "ProjectAuthorName"), authorName);
    writeItemLine(file, "%s = %s\n", CMsg(72, "ProjectAuthorEMail"), authorEMail);
    writeItemLine(file, "%s = %s\n", CMsg(73, "ProjectVersion"), versionString);
    writeItemLine(file, "%s = %s\n", CMsg(74, "ProjectGenerateIconSupport"), iconSupport == 1 ? "1" : "0");
    writeItemLine(file, "%s = %s\n", CMsg(75, "ProjectGenerateASLSupport"), aslSupport == 1 ? "1" : "0");
    writeItemLine(file, "%s = %s\n", CMsg(76, "ProjectGenerateActiveScreenCode"), activeSupport == 1 ? "1" : "0");
    writeItemLine(file, "%s = %s\n", CMsg(78, "ProjectGenerateUnrolledGadgetLoop"), unrollSupport == 1 ? "1" : "0");
    writeItemLine(file, "%s = %s\n", CMsg(80, "ProjectGeneratePragmas"), pragmaSupport == 1 ? "1" : "0");
    writeItemLine(file, "%s = %s\n", CMsg(79, "ProjectGenerateImageCode"), imageSupport == 1 ? "1" : "0");
    errno = 0;
    const bool failed = fflush(file) != 0 || ferror(file);
    int error = failed ? (errno ? errno : itemWriteErrno ? itemWriteErrno : EIO) : 0;
    if (fclose(file) != 0 && !error)
        error = IoErr();
    if (error)
        writeError = error;
    return error;
}

} // namespace GTBProject
