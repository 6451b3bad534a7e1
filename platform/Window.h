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
