// The window system behind Window.h, shared by both back ends: open windows and their message
// queues, the cell layout of pixel coordinates, a grid of character cells that everything is
// drawn into, keyboard focus, and the gadget kinds. A back end only supplies the screen size,
// input events and a way to show the grid.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Window.h"

namespace wincore {

// ---- Cells ---------------------------------------------------------------------------------
enum CellAttr : uint16_t {
    AT_BOLD = 1, AT_REVERSE = 2, AT_UNDERLINE = 4, AT_DIM = 8,
    AT_PEN_SHIFT = 8,                      // bits 8..11: the pen (0 = the terminal's default)
};
inline uint16_t penAttr(int pen) { return static_cast<uint16_t>((pen & 0xF) << AT_PEN_SHIFT); }

// Box-drawing characters are stored as their Unicode code points.
enum LineChar : uint32_t {
    LC_H = 0x2500, LC_V = 0x2502, LC_UL = 0x250C, LC_UR = 0x2510, LC_LL = 0x2514, LC_LR = 0x2518,
};

struct Cell {
    uint32_t ch = ' ';
    uint16_t attr = 0;
};

struct Rect {
    int col = 0, row = 0, cols = 0, rows = 0;
    bool contains(int c, int r) const { return c >= col && c < col + cols && r >= row && r < row + rows; }
    bool overlaps(const Rect &o) const
    {
        return col < o.col + o.cols && o.col < col + cols && row < o.row + o.rows && o.row < row + rows;
    }
    // The cells both hold; empty when they do not overlap.
    Rect intersect(const Rect &o) const
    {
        const int c0 = std::max(col, o.col), r0 = std::max(row, o.row);
        const int c1 = std::min(col + cols, o.col + o.cols), r1 = std::min(row + rows, o.row + o.rows);
        return c1 > c0 && r1 > r0 ? Rect{ c0, r0, c1 - c0, r1 - r0 } : Rect{};
    }
};

// One displayable cell per character of a text: valid UTF-8 of a one-column script becomes its
// character, any other byte of 0xA0 and above its ISO-8859-1 character (the Amiga's); control
// characters, tabs and wide characters become a blank or '?', so no
// byte of a text ever reaches the terminal raw. byteOffsets (when given) gets the offset at
// which each cell's character starts.
std::vector<uint32_t> SafeCells(const char *text, size_t length, std::vector<size_t> *byteOffsets = nullptr);
std::vector<uint32_t> SafeCells(const std::string &text, std::vector<size_t> *byteOffsets = nullptr);

struct Canvas {
    int cols = 0, rows = 0;
    std::vector<Cell> cells;
    int cursorCol = -1, cursorRow = -1;    // the text cursor, when a field is being edited
    Rect clip;                             // drawing outside it is dropped

    void reset(int c, int r);
    Cell *at(int c, int r);
    void put(int c, int r, uint32_t ch, uint16_t attr);
    // Draws at most maxCells cells of the text; the number drawn.
    int text(int c, int r, const std::vector<uint32_t> &cells, int maxCells, uint16_t attr);
    int text(int c, int r, const char *utf8, int maxCells, uint16_t attr);
    void fill(const Rect &rect, uint32_t ch, uint16_t attr);
    void frame(const Rect &rect, uint16_t attr);
    // The grid as lines of text (box drawing as + - |, trailing blanks kept).
    std::string asText() const;
};

// ---- Gadget kinds --------------------------------------------------------------------------
struct GadgetRec;

// What handling a key or click asks of the window: messages to send and whether editing of a
// text field ends.
struct GadgetReply {
    bool     down = false;                 // IDCMP_GADGETDOWN
    bool     up = false;                   // IDCMP_GADGETUP
    uint16_t code = 0;
    bool     endEdit = false;
    bool     handled = false;              // the key was used (not passed on as a plain key)
};

struct DrawContext {
    Canvas &canvas;
    Rect    rect;                          // the gadget's cells on the screen
    bool    focused;
    bool    editing;
};

// One entry per kind. To add a kind, write its functions and list it in GadgetKinds.cpp's
// table; the window system needs no change. Absent functions mean "nothing to do".
struct GadgetClass {
    uint32_t kind;
    bool     focusable;                    // Tab stops here
    bool     editsText;                    // while focused and editing, keys go to the gadget
    bool     oneRow;                       // drawn on the first row of its rectangle only
    void (*init)(GadgetRec &gadget, const TagItem *tags);
    void (*set)(GadgetRec &gadget, const TagItem &tag);
    bool (*get)(const GadgetRec &gadget, uint32_t tag, uintptr_t &value);
    void (*draw)(const GadgetRec &gadget, DrawContext &context);
    void (*key)(GadgetRec &gadget, int key, GadgetReply &reply);
    void (*click)(GadgetRec &gadget, int column, int row, GadgetReply &reply);   // cell in rect
};

const GadgetClass *FindGadgetClass(uint32_t kind);

struct GadgetRec {
    const GadgetClass *cls = nullptr;
    Gadget     *gadget = nullptr;
    std::string label;                     // without the underscore marker
    int         underscore = -1;           // index in label of the underlined character
    uint32_t    placement = 0;
    bool        highlight = false;
    bool        disabled = false;
    // text fields
    std::string text;
    int         maxChars = 64;
    size_t      cursor = 0;                // byte offset
    size_t      scroll = 0;                // first shown cell
    bool        textSelected = false;      // the whole text, as entering the field leaves it:
                                           // typing replaces it, a move or a click drops it
    // numbers, choices, lists
    long        number = 0, minimum = 0, maximum = 15, level = 0;
    long        top = 0, total = 0, visible = 2, active = 0;
    std::vector<std::string> choices;
    List       *list = nullptr;
    bool        readOnly = false, border = false, checked = false;
    long        selected = -1;
    int         spacing = 0;
    std::string format;
    Rect        rect;                      // last layout, screen cells
    Rect        labelRect;                 // and of the label beside it (none: no columns)
};

GadgetRec *RecordOf(Gadget *gadget);
// Entries of a list view's list (the names of its nodes), in order.
std::vector<const char *> ListEntries(const List *list);

// ---- Input and back ends -------------------------------------------------------------------
struct InputEvent {
    enum Type { NONE, KEY, CLICK, RESIZE, END } type = NONE;
    int key = 0;
    int col = 0, row = 0;                  // CLICK: cell; RESIZE: new size
    int button = 1;                        // CLICK: 1 the select (left) button, 3 the menu button
    InputEnd end = INPUT_GOING;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool interactive() const = 0;
    virtual void size(int &cols, int &rows) = 0;
    // The next event; NONE after timeoutMs without one (a negative timeout waits for ever).
    virtual InputEvent next(int timeoutMs) = 0;
    virtual void show(const Canvas &canvas) = 0;
    // The terminal goes to another program and comes back (the caller shows the screen again).
    virtual void suspend() {}
    virtual void resume() {}
};

Backend &CurrentBackend();
void     SetTerminalBackend(Backend *backend);   // none: headless again
Backend *MakeTerminalBackend(std::string *note); // none when the terminal cannot be used

// True when requesters should be shown as boxes answered with input events: the terminal back
// end, or the headless one with input queued.
bool ModalInput();

// ---- The screen and its windows ------------------------------------------------------------
// Lays out and draws the screen with every window, and shows it. extra draws over it (the box
// of a requester).
void Present(void (*extra)(Canvas &, void *) = nullptr, void *data = nullptr);
// Reads one event for a modal loop: resizes are applied (the screen is drawn again by the
// caller), an end of input is remembered. Ctrl-C counts as an interrupt.
InputEvent NextModalEvent();
// The screen size in cells, and whether the window fits (else a message is shown).
void ScreenCells(int &cols, int &rows);
// Cell rectangle that a requester box of the size given takes, centred on the active window.
Rect CentredBox(int cols, int rows);
// Modal easy requester: the raw answer (1, 2, ... from the left, 0 for the last button).
int32_t RunEasyRequester(const std::string &title, const std::string &text, const std::string &buttons);
// A sleeping window is shown inactive, without its focus or text cursor, and takes no input
// (a requester in front of it asked for that).
void SetWindowAsleep(Window *window, bool asleep);
// The first gadget in reading order that takes the focus gets it; a text field is not yet
// being edited (Enter starts that, with its text selected).
void FocusFirst(Window *window);
// Draws a requester frame with title, for modal boxes.
void DrawBox(Canvas &canvas, const Rect &box, const std::string &title);

void RecordEnd(InputEnd end);

// A program that draws its own window into the screen (the preview runtime) shows it behind
// the modal boxes: draw paints it under every window of the window services, boxes centre on
// area, and a resize leaves the screen's pixel geometry as that program set it up.
struct Backdrop {
    void (*draw)(Canvas &canvas, void *data);
    Rect (*area)(void *data);
    void *data;
};
void SetBackdrop(const Backdrop *backdrop);   // none: no backdrop

// What the top window showed at the last Present, for tests: each gadget (with its label as
// text), each label beside a gadget, bevel box and text, with its cells. Empty while the
// window did not fit.
struct LaidOut {
    enum Kind { GADGET, LABEL, BOX, TEXT } kind;
    Rect        rect;
    std::string text;
};
std::vector<LaidOut> LastLayout();

// ---- For Window.cpp ------------------------------------------------------------------------
// Sets the screen (and default font) to the cell geometry of a terminal of cols x rows.
void ApplyCellGeometry(int cols, int rows);
void HeadlessQueue(const InputEvent &event);
void HeadlessClear();
void HeadlessSize(int cols, int rows);
std::string HeadlessText();
std::string HeadlessLastText();
const Canvas &HeadlessLastCanvas();         // with the cells' attributes, for tests
void RetainOp(Window *window, DrawKind kind, int x, int y, int w, int h, int pen, const char *text);
Window *OpenWindowRecord(Window *window);
void CloseWindowRecord(Window *window);
Window *TopWindow();
void BeginRefresh(Window *window);
MsgPort *WaitFor(MsgPort *port);
IntuiMessage *TakeMessage(MsgPort *port);
InputEnd CurrentInputEnd();

// Puts a message into a window's queue as its own input would (the IDCMP mask filters it).
void PostToWindow(Window *window, uint32_t cls, uint16_t code, void *address);

} // namespace wincore
