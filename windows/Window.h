// Window stand-in: libraries, screens, windows, gadgets, menus, fonts, drawing and requesters as
// the helper library and the programs' windows need them. Two back ends serve one interface:
// the headless one (tests and batch runs: requesters answer from queues that tests fill, input
// comes from a queue of events, drawing is recorded) and the terminal one (ncurses), chosen by
// ChooseWindowBackend when standard input and output are a terminal.
//
// Pixels and cells: the terminal back end shows one character cell for every CELL_WIDTH x
// CELL_HEIGHT pixels, so a screen of 80 x 24 cells is 640 x 480 pixels. Every font is the
// terminal's font, CELL_WIDTH pixels wide per character and CELL_HEIGHT high.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Exec.h"
#include "GadgetKindIds.h"

// ---- Libraries ---------------------------------------------------------------------------------
// Nothing needs opening on this host; a library record stands for an open library so that the
// opening logic (flags, handles, order of release) stays what callers rely on.
struct Library {
    const char *lib_Name;
    uint16_t    lib_Version;
};
struct Interface {
    Library    *Data;
    const char *Name;
    uint32_t    Version;
};

Library   *OpenLibrary(const char *name, uint32_t version);
void       CloseLibrary(Library *library);                 // none is accepted
Interface *GetInterface(Library *library, const char *name, uint32_t version, TagItem *tags);
void       DropInterface(Interface *iface);                // none is accepted

enum LibraryFault { LIBRARY_OPENS = 0, LIBRARY_FAILS = 1, INTERFACE_FAILS = 2 };
// Test hooks: make the named library (or its interface) fail to open from now on.
void SetLibraryFault(const char *name, LibraryFault fault);
void ClearLibraryFaults();
// Libraries and interfaces currently open, and how often the named library has been opened.
int  OpenLibrariesNow();
long LibraryOpenCount(const char *name);

// ---- Fonts, screens, windows -------------------------------------------------------------------
struct TextAttr {
    const char *ta_Name;
    uint16_t    ta_YSize;
    uint8_t     ta_Style;
    uint8_t     ta_Flags;
};

struct TextFont {
    const char *tf_Name;
    uint16_t    tf_YSize;
    uint16_t    tf_XSize;
    uint8_t     tf_Style;
    uint8_t     tf_Flags;
};

struct Screen {
    int16_t   LeftEdge, TopEdge;
    int16_t   Width, Height;
    int8_t    WBorTop, WBorLeft, WBorRight, WBorBottom;
    TextAttr *Font;
    const char *Title;
};

struct Gadget;
struct MsgPort;

struct Window {
    int16_t     LeftEdge, TopEdge;
    int16_t     Width, Height;
    uint32_t    Flags;
    uint32_t    IDCMPFlags;
    const char *Title;
    const char *ScreenTitle;
    Screen     *WScreen;
    Gadget     *FirstGadget;
    // Set for windows opened with OpenWindowTagList.
    int8_t      BorderLeft, BorderTop, BorderRight, BorderBottom;
    MsgPort    *UserPort;
    void       *Private;
};

// The system default font (read under a lock on the platform; a plain read here).
const TextFont *DefaultTextFont();

// Intuition's base lock around reading the active window and screen.
uint32_t LockIBase(uint32_t value);
void     UnlockIBase(uint32_t lock);
Window  *ActiveWindowNow();                // read under the lock; none when no window is active
Screen  *ActiveScreenNow();

void ModifyIDCMP(Window *window, uint32_t flags);
// A title of ~0 leaves that title unchanged.
void SetWindowTitles(Window *window, const char *title, const char *screenTitle);
inline const char *const TITLE_UNCHANGED = reinterpret_cast<const char *>(~static_cast<uintptr_t>(0));

// ---- Gadgets and menus -------------------------------------------------------------------------
constexpr uint16_t GFLG_SELECTED = 0x0080;

struct Gadget {
    Gadget  *NextGadget;
    int16_t  LeftEdge, TopEdge;
    int16_t  Width, Height;
    uint16_t Flags;
    uint16_t GadgetID;
    void    *UserData;
    // Attributes a list view, check box or text display shows (headless record).
    List    *Labels;
    uintptr_t ShowSelected;
    int32_t  Selected;
    int32_t  Checked;
    const char *Text;
    // The kind's own state for gadgets made by CreateGadgetA (GadgetKinds.h).
    void    *Private;
};

constexpr uint32_t GTCB_Checked      = 0x80080004;
constexpr uint32_t GTLV_Labels       = 0x80080006;
constexpr uint32_t GTTX_Text         = 0x8008000B;
constexpr uint32_t GTLV_ShowSelected = 0x80080035;
constexpr uint32_t GTLV_Selected     = 0x80080036;

// Sets the attributes named in the list (ended by TAG_DONE), in list order.
void GT_SetGadgetAttrsA(Gadget *gadget, Window *window, void *requester, const TagItem *tags);

struct IntuiText {
    uint8_t     FrontPen, BackPen, DrawMode;
    int16_t     LeftEdge, TopEdge;
    TextAttr   *ITextFont;
    const char *IText;
    IntuiText  *NextText;
};

constexpr uint16_t ITEMTEXT = 0x0002;
constexpr uint16_t CHECKED  = 0x0100;

struct MenuItem {
    MenuItem *NextItem;
    int16_t   LeftEdge, TopEdge;
    int16_t   Width, Height;
    uint16_t  Flags;
    int32_t   MutualExclude;
    void     *ItemFill;                    // an IntuiText when ITEMTEXT is set
    void     *SelectFill;
    char      Command;
    MenuItem *SubItem;
    uint16_t  NextSelect;
};

struct Menu {
    Menu       *NextMenu;
    int16_t     LeftEdge, TopEdge;
    int16_t     Width, Height;
    uint16_t    Flags;
    const char *MenuName;
    MenuItem   *FirstItem;
};

// Pixel width of the first text of an IntuiText set in its font.
int IntuiTextLength(const IntuiText *itext);

// ---- Drawing -----------------------------------------------------------------------------------
void Move(Window *window, int x, int y);
void Draw(Window *window, int x, int y);
void DrawEllipse(Window *window, int cx, int cy, int rx, int ry);
void DrawBevelBox(Window *window, int left, int top, int width, int height, const TagItem *tags);
void PrintText(Window *window, int x, int y, int pen, const char *text);

// ---- Requesters --------------------------------------------------------------------------------
struct EasyStruct {
    uint32_t    es_StructSize;
    uint32_t    es_Flags;
    const char *es_Title;
    const char *es_TextFormat;
    const char *es_GadgetFormat;
    Screen     *es_Screen;
    TagItem    *es_TagList;
};

// Shows the requester in front of window with one format argument (conventions of printf's
// %ld, %lu, %lx, %s, %c; %d counts as %ld). The answer numbers the buttons 1, 2, ... from the
// left and gives 0 for the last one.
int32_t EasyRequestArgs(Window *window, const EasyStruct *easy, uint32_t *idcmp, long argument);
// The text an easy requester shows for format and argument (bounded; a null %s is empty).
std::string FormatRequesterText(const char *format, long argument);

constexpr uint32_t ASL_FileRequest       = 0;
constexpr uint32_t ASL_FontRequest       = 1;
constexpr uint32_t ASL_ScreenModeRequest = 2;

// File requester tags. Every tag a caller of this system passes is named here and read by
// ReadFileRequestTags.
constexpr uint32_t ASLFR_TitleText      = 0x80080001;
constexpr uint32_t ASLFR_Window         = 0x80080002;   // the parent window
constexpr uint32_t ASLFR_InitialLeftEdge = 0x80080003;
constexpr uint32_t ASLFR_InitialTopEdge = 0x80080004;
constexpr uint32_t ASLFR_InitialWidth   = 0x80080005;
constexpr uint32_t ASLFR_InitialHeight  = 0x80080006;
constexpr uint32_t ASLFR_InitialFile    = 0x80080008;
constexpr uint32_t ASLFR_InitialDrawer  = 0x80080009;
constexpr uint32_t ASLFR_InitialPattern = 0x8008000A;
constexpr uint32_t ASLFR_PositiveText   = 0x80080012;
constexpr uint32_t ASLFR_NegativeText   = 0x80080013;
constexpr uint32_t ASLFR_Flags1         = 0x80080014;
constexpr uint32_t ASLFR_Flags2         = 0x80080016;
constexpr uint32_t ASLFR_PrivateIDCMP   = 0x8008002A;   // the requester reads its own input
constexpr uint32_t ASLFR_SleepWindow    = 0x8008002B;   // the parent window sleeps meanwhile
constexpr uint32_t ASLFR_DoPatterns     = 0x8008002E;
// ASLFR_Flags1 bits.
constexpr uint32_t FRF_DOPATTERNS       = 1u << 0;
constexpr uint32_t FRF_PRIVATEIDCMP     = 1u << 4;
// ASLFR_Flags2 bits.
constexpr uint32_t FRF_DRAWERSONLY      = 1u << 0;
constexpr uint32_t FRF_FILTERDRAWERS    = 1u << 1;
constexpr uint32_t FRF_REJECTICONS      = 1u << 2;

struct FileRequester {
    char *fr_File;
    char *fr_Drawer;
};
struct FontRequester {
    TextAttr fo_Attr;
};
struct ScreenModeRequester {
    uint32_t sm_DisplayID;
};

// A requester record of the given type (none when memory fails); AslRequest shows it and is
// false when the user cancels.
void *AllocAslRequest(uint32_t type, const TagItem *tags);
bool  AslRequest(void *requester, const TagItem *tags);
void  FreeAslRequest(void *requester);

// ---- Headless back end -------------------------------------------------------------------------
// Screen 640 x 480, window borders left 4, top 2, right 4, bottom 2, screen font "headless.font"
// 8 high; the system default font is "headless.font", 8 wide and 8 high. Every other font is 8
// pixels wide per character.
Screen *HeadlessScreen();
Window *HeadlessWindow();
// Puts the screen, the window and the default font back to the values above, empties the
// requester queues and the records below.
void    ResetHeadless();
// Test hooks: the active window (none: no window is active), the default font.
void    SetActiveWindow(Window *window);
void    SetDefaultTextFont(const char *name, uint16_t xSize, uint16_t ySize);

// Answers for the next requesters; with an empty queue an easy requester answers 0 and the
// others are cancelled.
void QueueEasyAnswer(int32_t answer);
void QueueFileAnswer(const char *drawer, const char *file);
void QueueFontAnswer(const char *name, uint16_t ySize, uint8_t style, uint8_t flags);
void QueueScreenModeAnswer(uint32_t displayID);

struct ShownRequester {
    std::string title;
    std::string text;                      // formatted
    std::string buttons;
    uint32_t    idcmpWhileShown;           // the window's IDCMP mask while it was shown
};
std::vector<ShownRequester> &ShownRequesters();

enum DrawKind { DRAW_MOVE, DRAW_LINE, DRAW_ELLIPSE, DRAW_BEVELBOX, DRAW_TEXT };
struct DrawOp {
    DrawKind    kind;
    Window     *window;
    int         x, y, w, h;                // ellipse: centre and radii; line: its end
    int         pen;
    std::string text;
};
std::vector<DrawOp> &DrawnOps();

// ---- Windows, gadgets and messages (both back ends) --------------------------------------------
constexpr int CELL_WIDTH = 8;              // pixels per character cell, across
constexpr int CELL_HEIGHT = 20;            // and down

constexpr uint32_t TAG_USER = 0x80000000u;

// IDCMP classes.
constexpr uint32_t IDCMP_SIZEVERIFY    = 1u << 0;
constexpr uint32_t IDCMP_NEWSIZE       = 1u << 1;
constexpr uint32_t IDCMP_REFRESHWINDOW = 1u << 2;
constexpr uint32_t IDCMP_MOUSEBUTTONS  = 1u << 3;
constexpr uint32_t IDCMP_MOUSEMOVE     = 1u << 4;
constexpr uint32_t IDCMP_GADGETDOWN    = 1u << 5;
constexpr uint32_t IDCMP_GADGETUP      = 1u << 6;
constexpr uint32_t IDCMP_MENUPICK      = 1u << 8;
constexpr uint32_t IDCMP_CLOSEWINDOW   = 1u << 9;
constexpr uint32_t IDCMP_RAWKEY        = 1u << 10;
constexpr uint32_t IDCMP_REQVERIFY     = 1u << 11;
constexpr uint32_t IDCMP_MENUVERIFY    = 1u << 13;
constexpr uint32_t IDCMP_ACTIVEWINDOW  = 1u << 18;
constexpr uint32_t IDCMP_INACTIVEWINDOW = 1u << 19;
constexpr uint32_t IDCMP_VANILLAKEY    = 1u << 21;
constexpr uint32_t IDCMP_INTUITICKS    = 1u << 22;

// Codes of IDCMP_MOUSEBUTTONS.
constexpr uint16_t SELECTDOWN = 0x68;
constexpr uint16_t SELECTUP   = 0xE8;

// Window flags.
constexpr uint32_t WFLG_SIZEGADGET   = 1u << 0;
constexpr uint32_t WFLG_DRAGBAR      = 1u << 1;
constexpr uint32_t WFLG_DEPTHGADGET  = 1u << 2;
constexpr uint32_t WFLG_CLOSEGADGET  = 1u << 3;
constexpr uint32_t WFLG_SMART_REFRESH = 0;
constexpr uint32_t WFLG_SIMPLE_REFRESH = 1u << 6;
constexpr uint32_t WFLG_ACTIVATE     = 1u << 12;
constexpr uint32_t WFLG_RMBTRAP      = 1u << 16;

// Window tags.
constexpr uint32_t WA_Dummy        = TAG_USER + 99;
constexpr uint32_t WA_Left         = WA_Dummy + 1;
constexpr uint32_t WA_Top          = WA_Dummy + 2;
constexpr uint32_t WA_Width        = WA_Dummy + 3;
constexpr uint32_t WA_Height       = WA_Dummy + 4;
constexpr uint32_t WA_IDCMP        = WA_Dummy + 7;
constexpr uint32_t WA_Flags        = WA_Dummy + 8;
constexpr uint32_t WA_Gadgets      = WA_Dummy + 9;
constexpr uint32_t WA_Title        = WA_Dummy + 11;
constexpr uint32_t WA_ScreenTitle  = WA_Dummy + 12;
constexpr uint32_t WA_CustomScreen = WA_Dummy + 13;
constexpr uint32_t WA_PubScreen    = WA_Dummy + 22;
constexpr uint32_t WA_DragBar      = WA_Dummy + 31;
constexpr uint32_t WA_DepthGadget  = WA_Dummy + 32;
constexpr uint32_t WA_CloseGadget  = WA_Dummy + 33;
constexpr uint32_t WA_Activate     = WA_Dummy + 38;
constexpr uint32_t WA_RMBTrap      = WA_Dummy + 39;

// GadTools gadget kinds: GadgetKindIds.h.

// Label placement (NewGadget.ng_Flags).
constexpr uint32_t PLACETEXT_LEFT  = 1u << 0;
constexpr uint32_t PLACETEXT_RIGHT = 1u << 1;
constexpr uint32_t PLACETEXT_ABOVE = 1u << 2;
constexpr uint32_t PLACETEXT_BELOW = 1u << 3;
constexpr uint32_t PLACETEXT_IN    = 1u << 4;
constexpr uint32_t NG_HIGHLABEL    = 1u << 5;

// Gadget tags (GTCB_Checked, GTLV_Labels, GTTX_Text, GTLV_ShowSelected and GTLV_Selected above).
constexpr uint32_t GT_TagBase       = TAG_USER + 0x80000;
constexpr uint32_t GTLV_Top         = GT_TagBase + 5;
constexpr uint32_t GTLV_ReadOnly    = GT_TagBase + 7;
constexpr uint32_t GTLV_ScrollWidth = GT_TagBase + 8;
constexpr uint32_t GTMX_Labels      = GT_TagBase + 9;
constexpr uint32_t GTMX_Active      = GT_TagBase + 10;
constexpr uint32_t GTTX_CopyText    = GT_TagBase + 12;
constexpr uint32_t GTNM_Number      = GT_TagBase + 13;
constexpr uint32_t GTCY_Labels      = GT_TagBase + 14;
constexpr uint32_t GTCY_Active      = GT_TagBase + 15;
constexpr uint32_t GTPA_Depth       = GT_TagBase + 16;
constexpr uint32_t GTPA_Color       = GT_TagBase + 17;
constexpr uint32_t GTSC_Top         = GT_TagBase + 21;
constexpr uint32_t GTSC_Total       = GT_TagBase + 22;
constexpr uint32_t GTSC_Visible     = GT_TagBase + 23;
constexpr uint32_t GTSL_Min         = GT_TagBase + 38;
constexpr uint32_t GTSL_Max         = GT_TagBase + 39;
constexpr uint32_t GTSL_Level       = GT_TagBase + 40;
constexpr uint32_t GTSL_MaxLevelLen = GT_TagBase + 41;
constexpr uint32_t GTSL_LevelFormat = GT_TagBase + 42;
constexpr uint32_t GTST_String      = GT_TagBase + 45;
constexpr uint32_t GTST_MaxChars    = GT_TagBase + 46;
constexpr uint32_t GTIN_Number      = GT_TagBase + 47;
constexpr uint32_t GTIN_MaxChars    = GT_TagBase + 48;
constexpr uint32_t GTBB_Recessed    = GT_TagBase + 51;
constexpr uint32_t GT_VisualInfo    = GT_TagBase + 52;
constexpr uint32_t GTTX_Border      = GT_TagBase + 57;
constexpr uint32_t GTNM_Border      = GT_TagBase + 58;
constexpr uint32_t GT_Underscore    = GT_TagBase + 64;
constexpr uint32_t GTCB_Scaled      = GT_TagBase + 68;
constexpr uint32_t GA_Disabled      = TAG_USER + 0x30000 + 14;
constexpr uint32_t LAYOUTA_Spacing  = TAG_USER + 0x38000 + 2;

struct NewGadget {
    int16_t     ng_LeftEdge, ng_TopEdge;
    int16_t     ng_Width, ng_Height;
    const char *ng_GadgetText;
    TextAttr   *ng_TextAttr;
    uint16_t    ng_GadgetID;
    uint32_t    ng_Flags;
    void       *ng_VisualInfo;
    void       *ng_UserData;
};

struct IntuiMessage {
    uint32_t Class;
    uint16_t Code;                         // key: the character; gadget: list entry, check state
    uint16_t Qualifier;
    void    *IAddress;                     // gadget messages: the gadget
    int16_t  MouseX, MouseY;               // relative to the window, in pixels
    uint32_t Seconds, Micros;
    Window  *IDCMPWindow;
};

// Screens and fonts. The public screen "Workbench" is the one screen of the back end.
Screen   *LockPubScreen(const char *name);
void      UnlockPubScreen(const char *name, Screen *screen);
TextFont *OpenFont(const TextAttr *textAttr);           // none for a none attribute
void      CloseFont(TextFont *font);
void     *GetVisualInfoA(Screen *screen, const TagItem *tags);
void      FreeVisualInfo(void *visualInfo);

// A gadget list starts with a context gadget; CreateGadgetA appends one gadget (none when
// previous is none, the kind is unknown or memory fails) and FreeGadgets frees the whole list.
Gadget *CreateContext(Gadget **glist);
Gadget *CreateGadgetA(uint32_t kind, Gadget *previous, const NewGadget *newGadget, const TagItem *tags);
void    FreeGadgets(Gadget *glist);
// Reads gadget attributes into the uintptr_t each pair's data points to; the number read.
int32_t GT_GetGadgetAttrsA(Gadget *gadget, Window *window, void *requester, const TagItem *tags);

// Opens a window from tags (WA_...); none when its gadgets are missing or memory fails. The
// window becomes the active window; closing it makes the window below active again.
Window *OpenWindowTagList(const void *newWindow, const TagItem *tags);
void    CloseWindow(Window *window);
void    GT_RefreshWindow(Window *window, void *requester);
// Gives the window's first gadget (in reading order) the keyboard focus, as a dialog that
// starts at its first field does.
void    FocusFirstGadget(Window *window);
void    GT_BeginRefresh(Window *window);
void    GT_EndRefresh(Window *window, int32_t complete);

// Waits for a message at a window's port. None once the input has ended (see InputEnded):
// every later wait returns at once, so a loop that stops on none never spins.
MsgPort      *WaitPort(MsgPort *port);
IntuiMessage *GT_GetIMsg(MsgPort *port);
void          GT_ReplyIMsg(IntuiMessage *message);

enum InputEnd { INPUT_GOING = 0, INPUT_INTERRUPTED = 1, INPUT_HANGUP = 2 };
// Why the input ended: Ctrl-C, SIGINT or SIGTERM (interrupted); the terminal went away, SIGHUP,
// or a headless run ran out of queued events (hang-up).
InputEnd InputEnded();

// ---- Choosing the back end ---------------------------------------------------------------------
enum WindowBackendKind { BACKEND_HEADLESS = 0, BACKEND_TERMINAL = 1 };
// The terminal back end when standard input and output are a terminal whose TERM the terminal
// library knows; otherwise headless. Why the terminal was not taken (TERM unset or unknown)
// goes to note when given. The terminal is restored by EndWindowBackend, and at exit.
WindowBackendKind ChooseWindowBackend(std::string *note);
WindowBackendKind CurrentWindowBackend();
void              EndWindowBackend();

// ---- Headless input and what it shows ----------------------------------------------------------
// Key codes of the input queue beyond the 8-bit characters.
enum InputKey : int {
    KEY_CODE_TAB = 9, KEY_CODE_ENTER = 13, KEY_CODE_ESC = 27, KEY_CODE_BACKSPACE = 127,
    KEY_CODE_CTRL_C = 3,
    KEY_CODE_BACKTAB = 0x101, KEY_CODE_LEFT, KEY_CODE_RIGHT, KEY_CODE_UP, KEY_CODE_DOWN,
    KEY_CODE_HOME, KEY_CODE_END, KEY_CODE_DELETE, KEY_CODE_PAGEUP, KEY_CODE_PAGEDOWN, KEY_CODE_F10,
    KEY_CODE_ALT = 0x400,                  // | a character: that character with Alt held
};
// Input for the headless back end, taken in order by the message loops (and by requesters in
// the terminal-like mode below). An empty queue ends the input as a hang-up.
void QueueKey(int key);
void QueueText(const char *text);                       // one key per byte
void QueueClick(int column, int row);                   // a mouse click on a screen cell
void QueueResize(int columns, int rows);
void QueueHangup();
// The headless screen as text, one line per cell row, as the terminal would show it now, and
// as it was last shown (with the box of the requester that was open then).
std::string ScreenText();
std::string LastScreenText();
// Size of the headless screen in cells (80 x 24 after ResetHeadless).
void SetHeadlessScreenSize(int columns, int rows);

// ---- Handing the terminal over, and test hooks of programs' own loops --------------------------
// Hands the terminal to another program for the time it runs and takes it back afterwards (the
// screen is drawn again, at its new size when it changed). Headless, the calls are counted.
void SuspendDisplay();
void ResumeDisplay();
int  DisplaySuspensions();

// Messages for the next window that waits, taken one at a time before any input, so that a
// test drives a program's loop by gadget and class without laying out cells. A gadget event
// first sets a string gadget's text to `typed` (when given); a release toggles a check box.
void   QueueIDCMP(uint32_t cls, uint16_t code = 0);
void   QueueGadgetEvent(uint32_t cls, uint16_t gadgetID, const char *typed = nullptr);
void   QueueVanillaKey(char key);
size_t QueuedMessages();
// The tags of the last file requester allocated, up to TAG_DONE.
std::vector<TagItem> &LastFileRequestTags();
