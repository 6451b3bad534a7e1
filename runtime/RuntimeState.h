// Runtime of generated programs on Linux: the state behind the GadTools calls (windows, gadgets
// of every kind, menus, drawn boxes and texts, the message queue) and what reads it: the text
// picture of a window, the PNG picture, the scripted events and the trace.
//
// The AmigaOS records come from the runtime's own C headers (include/), placed in namespace
// amiga so that they stand beside the platform layer's records of the same names.
#pragma once

#include "Window.h"
#include "WindowCore.h"
#include "Corvane.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace amiga {
extern "C" {
#include <exec/types.h>
#include <exec/lists.h>
#include <exec/ports.h>
#include <dos/dos.h>
#include <utility/tagitem.h>
#include <graphics/text.h>
#include <graphics/rastport.h>
#include <intuition/intuition.h>
#include <intuition/classes.h>
#include <intuition/gadgetclass.h>
#include <libraries/gadtools.h>
#include <libraries/locale.h>
#include <libraries/asl.h>
#include <proto/exec.h>
#include <proto/intuition.h>
#include <proto/gadtools.h>
#include <proto/graphics.h>
#include <proto/diskfont.h>
#include <proto/locale.h>
}
struct RastPort {
    struct Window *window;
};
} // namespace amiga

namespace rt {

// Inside the runtime the AmigaOS names are those of its C headers.
using amiga::APTR; using amiga::BOOL; using amiga::BYTE; using amiga::Class; using amiga::CONST_APTR;
using amiga::CONST_STRPTR; using amiga::IntuiMessage; using amiga::IntuiText; using amiga::LONG;
using amiga::Menu; using amiga::MenuItem; using amiga::MsgPort; using amiga::NewGadget;
using amiga::NewMenu; using amiga::Screen; using amiga::STRPTR; using amiga::TagItem;
using amiga::TextAttr; using amiga::UBYTE; using amiga::ULONG; using amiga::UWORD; using amiga::WORD;
using amiga::Window;

// One gadget of any kind. The platform record comes first: the helper library (list views,
// check boxes) reads and writes it through the pointer the program holds.
struct GadgetState {
    // The helper library's record and the program's are one: the program's fields beyond the
    // helper library's (Activation, GadgetRender ...) lie after the reserved part.
    union {
        ::Gadget g;
        amiga::Gadget a;
    };
    GadgetState() : a{} { g = ::Gadget{}; }
    uint32_t kind = 0;
    std::string label;           // without the underscore marker
    char shortcut = 0;           // the letter after the underscore, when GT_Underscore is set
    uint32_t placement = 0;
    int32_t value = 0;           // checked, active entry, level, top, number, colour
    int32_t min = 0, max = 15;   // slider bounds; scroller total and visible below
    int32_t total = 0, visible = 2;
    int arrows = 0;              // scroller's arrow buttons' length, 0 for none
    std::vector<std::string> choices;  // cycle and mx labels
    std::string text;            // string, integer, text contents
    int maxChars = 64;
    std::string levelFormat;     // as given; used only when it is a safe number format
    int levelPlace = 0;
    bool border = false;
    bool vertical = false;
    bool disabled = false;
    int spacing = 1;             // mx
    int depth = 1;               // palette
    int listTop = 0;             // list view's first shown entry
    bool readOnly = false;
    bool showSelected = false;
    bool active = false;         // a string or integer gadget being edited
};

struct Drawn {
    enum Kind { BOX, TEXT } kind;
    int x, y, w, h;
    bool recessed;
    int pen;                     // a text's pen; a box's frame type (GTBB_FrameType)
    std::string text;
    int back = -1;               // a text's background pen when drawn over it (JAM2)
};

struct MenuEntry;               // defined in Runtime.cpp

struct WindowState {
    amiga::Window w{};
    amiga::RastPort rp{};
    amiga::MsgPort port{};
    std::vector<GadgetState *> gadgets;
    std::vector<Drawn> drawn;
    std::deque<amiga::IntuiMessage *> queue;
    std::string title;
    // What the preview says about this window among the GUI's windows ("window 2 of 3: About"),
    // shown on the frame's bottom edge in the terminal; empty for a GUI of one window.
    std::string caption;
    bool refreshing = false;
};

WindowState *CurrentWindow();   // the window opened last, or none
::Screen *Workbench();          // the screen programs open their windows on
::Window *WorkbenchWindow();    // the active window while none of the program's is

// Text of a list view's entries (the helper library's list), in order.
std::vector<std::string> ListEntries(const GadgetState &gadget);
// The slider's level as shown; the format of the description is used only when it is a plain
// number format, anything else shows the number.
std::string LevelText(const GadgetState &gadget);
// The window as text, one line per cell row of CELL_W x CELL_H pixels. The cells are 8 x 8,
// not the 8 x 20 of the platform's own windows: those were laid out for the terminal, while a
// GadToolsBox layout stacks gadgets 12 to 16 pixels apart for an 8-pixel font, and only a row
// per 8 pixels keeps every gadget of an arbitrary layout on rows of its own, in its order. A
// window taller than the terminal scrolls instead.
constexpr int CELL_W = 8;
constexpr int CELL_H = 8;
std::vector<std::string> WindowText(const WindowState &window);
// The window drawn into a canvas with its top-left cell at (col, row), focused (when given)
// in reverse.
void DrawWindow(const WindowState &window, wincore::Canvas &canvas, int col, int row, const GadgetState *focused);
// The window's size in cells.
void WindowCells(const WindowState &window, int &cols, int &rows);
// The cells of the window that a click on the gadget hits, and the radio button on a row.
wincore::Rect GadgetCells(const GadgetState &gadget);
int ChoiceAt(const GadgetState &gadget, int cellRow);
int ListRows(const GadgetState &listView);          // entries a list view shows at once
// text with control bytes and bytes above 0x7E shown as '?', safe to write to a terminal
std::string Printable(const std::string &text);

// Events: each returns false with a reason when the target cannot take the event.
bool ClickGadget(WindowState &window, GadgetState &gadget, const std::string &argument, std::string &error);
bool TypeInto(WindowState &window, GadgetState &gadget, const std::string &text, std::string &error);
bool PickMenu(WindowState &window, const std::vector<std::string> &labels, std::string &error);
bool PressKey(WindowState &window, const std::string &key, std::string &error);
void CloseRequest(WindowState &window);
void RefreshRequest(WindowState &window);
GadgetState *FindGadget(WindowState &window, const std::string &name);
// The menu numbers of every entry that can be picked (no bar, no sub-items), in menu order.
std::vector<UWORD> MenuEntryNumbers(WindowState &window);
// Picks the entry of a menu number (as a menu bar gives it), as the user's pick would.
bool PickMenuNumber(WindowState &window, UWORD code, std::string &error);
// A click of the select button at a point of the window (pixels) that is no gadget.
void MouseButton(WindowState &window, int x, int y);
// The texts of a menu strip made by CreateMenus, and whether an entry is a bar.
std::string MenuTitleText(const amiga::Menu *menu);
std::string MenuItemText(const amiga::MenuItem *item);
bool MenuItemIsBar(const amiga::MenuItem *item);
bool Interactive(const GadgetState &gadget);

// Reads the script file; false with a message when it cannot.
bool LoadScript(const char *path, std::string &error);
// Runs script lines until a message is queued or the script ends; false at its end.
bool RunScript(WindowState &window);

bool WritePng(const WindowState &window, const char *path, std::string &error);

bool Tracing();
void Trace(const char *format, ...) __attribute__((format(printf, 1, 2)));
void TraceMessage(const amiga::IntuiMessage &message);

} // namespace rt
