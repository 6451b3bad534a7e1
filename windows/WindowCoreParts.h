// What the parts of the window core share, and nothing outside them should use: the back ends'
// state, the record of each open window, and the functions one part calls in another.
// WindowCore.cpp keeps the windows and back ends, WindowLayout.cpp places windows on the cells,
// WindowDraw.cpp draws them, WindowInput.cpp takes keys and clicks, EasyRequester.cpp is the
// modal requester.
#pragma once

#include "WindowCore.h"

namespace wincore {
namespace core {

class HeadlessBackend : public Backend {
public:
    std::deque<InputEvent> events;
    int cols = 80, rows = 24;
    Canvas last;

    bool interactive() const override { return false; }
    void size(int &c, int &r) override
    {
        c = cols;
        r = rows;
    }
    InputEvent next(int) override
    {
        if (events.empty()) {
            InputEvent end;
            end.type = InputEvent::END;
            end.end = INPUT_HANGUP;
            return end;
        }
        InputEvent event = events.front();
        events.pop_front();
        if (event.type == InputEvent::RESIZE) {
            cols = event.col;
            rows = event.row;
        }
        return event;
    }
    void show(const Canvas &canvas) override { last = canvas; }
};

extern HeadlessBackend headless;
extern Backend *terminal;
extern InputEnd inputEnd;
extern const Backdrop *backdrop;

// Per open window: its message queue, what was drawn into it, its pen position and focus.
struct RetainedOp {
    DrawKind kind;
    int x0, y0, x, y, w, h, pen;
    std::string text;
    bool operator==(const RetainedOp &o) const
    {
        return kind == o.kind && x0 == o.x0 && y0 == o.y0 && x == o.x && y == o.y && w == o.w &&
               h == o.h && pen == o.pen && text == o.text;
    }
};

struct WindowRec;

} // namespace core
} // namespace wincore

struct MsgPort {
    wincore::core::WindowRec *owner;
};

namespace wincore {
namespace core {

struct WindowRec {
    Window *window = nullptr;
    MsgPort port{ nullptr };
    std::deque<IntuiMessage *> queue;
    std::vector<RetainedOp> ops;
    int penX = 0, penY = 0;
    int focus = -1;                        // index into gadgets()
    bool editing = false;
    bool refreshPending = false;
    bool tickPending = false;
    Rect cells;                            // last layout
    int shift = 0;                         // columns added on the left for labels
    bool fits = true;
    int wanted = 0;                        // columns the window needs with whole labels
    std::vector<Rect> opRects;             // laid-out cells of the bevel boxes and texts in ops
    // Where the window stood, in pixels, against one centred on its screen when it opened: a
    // new screen size keeps the same offset, so the window lands where its program would have
    // put it on a screen of that size (the programs centre their design size, which differs
    // from the window's size by its borders).
    int offsetX = 0, offsetY = 0;
    bool asleep = false;
};


extern std::vector<WindowRec *> windows;   // bottom to top

WindowRec *recordOf(Window *window);
WindowRec *topRecord();
std::vector<GadgetRec *> gadgetsOf(Window *window);
// Puts a message into the window's queue when its IDCMP flags ask for the class.
void post(WindowRec *rec, uint32_t cls, uint16_t code, void *address, int mouseX = 0, int mouseY = 0);

inline int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Where a gadget's label goes when its tags do not say.
uint32_t defaultPlacement(const GadgetRec &g);
// Places the window, its gadgets, labels, boxes and texts on a screen of scols x srows cells.
void layout(WindowRec *rec, int scols, int srows);
// Keeps what the window showed for LastLayout().
void recordLayout(const WindowRec *rec);

// Splits a text into lines of at most width cells, breaking long lines at blanks where it can.
std::vector<std::vector<uint32_t>> wrapText(const std::string &text, int width);

} // namespace core
} // namespace wincore
