// Window stand-in: libraries, screens, windows, gadgets, menus, fonts, drawing and requesters as
// the helper library needs them. One back end for now, a headless one: a single screen with a
// single active window; requesters answer from queues that tests fill, drawing is recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Exec.h"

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

struct Window {
    int16_t     LeftEdge, TopEdge;
    int16_t     Width, Height;
    uint32_t    Flags;
    uint32_t    IDCMPFlags;
    const char *Title;
    const char *ScreenTitle;
    Screen     *WScreen;
    Gadget     *FirstGadget;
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

// ---- Gadget toolkit, windows and messages (headless) -------------------------------------------
// What a program's own window needs: a public screen, a font, visual information, a gadget list
// grown from NewGadget rows, a window opened from tags, and its message port. Headless, the port
// delivers the messages that tests queue and then a close request, so every loop ends.
// Gadget kinds, in their own namespace: the generator names some of these numbers itself.
namespace gt {
constexpr int GENERIC_KIND  = 0;
constexpr int BUTTON_KIND   = 1;
constexpr int CHECKBOX_KIND = 2;
constexpr int INTEGER_KIND  = 3;
constexpr int LISTVIEW_KIND = 4;
constexpr int MX_KIND       = 5;
constexpr int NUMBER_KIND   = 6;
constexpr int CYCLE_KIND    = 7;
constexpr int PALETTE_KIND  = 8;
constexpr int SCROLLER_KIND = 9;
constexpr int SLIDER_KIND   = 11;
constexpr int STRING_KIND   = 12;
constexpr int TEXT_KIND     = 13;
} // namespace gt

// Label placement (ng_Flags).
constexpr uint32_t PLACETEXT_LEFT  = 0x0001;
constexpr uint32_t PLACETEXT_RIGHT = 0x0002;
constexpr uint32_t PLACETEXT_ABOVE = 0x0004;
constexpr uint32_t PLACETEXT_BELOW = 0x0008;
constexpr uint32_t PLACETEXT_IN    = 0x0010;
constexpr uint32_t NG_HIGHLABEL    = 0x0020;

constexpr uint32_t GT_Underscore  = 0x80080040;
constexpr uint32_t GTST_String    = 0x8008002D;
constexpr uint32_t GTST_MaxChars  = 0x8008002E;
constexpr uint32_t GTLV_ReadOnly  = 0x80080007;
constexpr uint32_t LAYOUTA_Spacing = 0x80038002;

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

// The context starts an empty gadget list; each created gadget is linked after `previous`. None
// when `previous` is none or memory fails. A string gadget holds at most GTST_MaxChars characters.
Gadget *CreateContext(Gadget **glist);
Gadget *CreateGadgetA(uint32_t kind, Gadget *previous, const NewGadget *ng, const TagItem *tags);
void    FreeGadgets(Gadget *glist);
// The kind, label, placement flags and string text of a created gadget (headless record).
uint32_t    GadgetKind(const Gadget *gadget);
const char *GadgetLabel(const Gadget *gadget);
uint32_t    GadgetLabelFlags(const Gadget *gadget);
// Reads attributes into the variables the tag data points to (GTST_String: the text's address,
// GTCB_Checked: 0 or 1); 1 per attribute found.
int32_t GT_GetGadgetAttrsA(Gadget *gadget, Window *window, void *requester, const TagItem *tags);

Screen *LockPubScreen(const char *name);             // the headless screen for "Workbench"
void    UnlockPubScreen(const char *name, Screen *screen);
TextFont *OpenDiskFont(const TextAttr *attr);         // a font of that name and height
void      CloseFont(TextFont *font);
void *GetVisualInfoA(Screen *screen, const TagItem *tags);
void  FreeVisualInfo(void *visualInfo);

constexpr uint32_t WA_Left        = 0x80000064;
constexpr uint32_t WA_Top         = 0x80000065;
constexpr uint32_t WA_Width       = 0x80000066;
constexpr uint32_t WA_Height      = 0x80000067;
constexpr uint32_t WA_IDCMP       = 0x8000006A;
constexpr uint32_t WA_Flags       = 0x8000006B;
constexpr uint32_t WA_Gadgets     = 0x8000006C;
constexpr uint32_t WA_Title       = 0x8000006E;
constexpr uint32_t WA_ScreenTitle = 0x8000006F;
constexpr uint32_t WA_CustomScreen = 0x80000070;
constexpr uint32_t WA_PubScreen   = 0x80000079;

constexpr uint32_t WFLG_DRAGBAR      = 0x00000002;
constexpr uint32_t WFLG_DEPTHGADGET  = 0x00000004;
constexpr uint32_t WFLG_CLOSEGADGET  = 0x00000008;
constexpr uint32_t WFLG_SMART_REFRESH = 0x00000000;
constexpr uint32_t WFLG_RMBTRAP      = 0x00010000;
constexpr uint32_t WFLG_ACTIVATE     = 0x00001000;

constexpr uint32_t IDCMP_SIZEVERIFY    = 0x00000001;
constexpr uint32_t IDCMP_NEWSIZE       = 0x00000002;
constexpr uint32_t IDCMP_REFRESHWINDOW = 0x00000004;
constexpr uint32_t IDCMP_MOUSEBUTTONS  = 0x00000008;
constexpr uint32_t IDCMP_MOUSEMOVE     = 0x00000010;
constexpr uint32_t IDCMP_GADGETDOWN    = 0x00000020;
constexpr uint32_t IDCMP_GADGETUP      = 0x00000040;
constexpr uint32_t IDCMP_CLOSEWINDOW   = 0x00000200;
constexpr uint32_t IDCMP_VANILLAKEY    = 0x00200000;
constexpr uint32_t IDCMP_INTUITICKS    = 0x00400000;

struct IntuiMessage {
    uint32_t Class;
    uint16_t Code;
    uint16_t Qualifier;
    void    *IAddress;                     // the gadget of a gadget message
    int16_t  MouseX, MouseY;
    Window  *IDCMPWindow;
};

// Opens a window on the screen of WA_CustomScreen/WA_PubScreen (the headless screen otherwise)
// and makes it the active window; none when memory fails.
Window *OpenWindowTagList(const void *newWindow, const TagItem *tags);
void    CloseWindow(Window *window);          // a window still active stops being active
void    GT_RefreshWindow(Window *window, void *requester);
void    GT_BeginRefresh(Window *window);
void    GT_EndRefresh(Window *window, int32_t complete);
// Waits until the window has a message; GT_GetIMsg takes it (none when there is none),
// GT_ReplyIMsg gives it back.
void          WaitWindowPort(Window *window);
IntuiMessage *GT_GetIMsg(Window *window);
void          GT_ReplyIMsg(IntuiMessage *message);

// The terminal is handed to another program while it runs and taken back after it ends; the
// caller redraws its window afterwards. Headless these only count.
void SuspendDisplay();
void ResumeDisplay();

// Headless test hooks: messages for the next window that waits, in order. A gadget event on a
// string gadget first sets its text to `typed` (when given); one on a check box toggles it.
void QueueIDCMP(uint32_t cls, uint16_t code = 0);
void QueueGadgetEvent(uint32_t cls, uint16_t gadgetID, const char *typed = nullptr);
void QueueKey(char key);
size_t QueuedMessages();
// The tags of the last file requester that was allocated, up to TAG_DONE; how often the display
// was suspended; windows open now.
std::vector<TagItem> &LastFileRequestTags();
int  DisplaySuspensions();
int  OpenWindowsNow();
