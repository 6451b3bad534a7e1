#include "WindowCore.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace wincore {

// ---- Cells ---------------------------------------------------------------------------------

std::vector<uint32_t> SafeCells(const char *text, size_t length, std::vector<size_t> *byteOffsets)
{
    std::vector<uint32_t> out;
    if (byteOffsets)
        byteOffsets->clear();
    if (!text)
        return out;
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    size_t i = 0;
    while (i < length && bytes[i]) {
        const size_t start = i;
        uint32_t ch = bytes[i++];
        size_t extra = 0;
        if (ch >= 0xC2 && ch <= 0xDF)
            extra = 1;
        else if (ch >= 0xE0 && ch <= 0xEF)
            extra = 2;
        else if (ch >= 0xF0 && ch <= 0xF4)
            extra = 3;
        size_t k = 0;
        uint32_t decoded = ch & (0x3Fu >> extra);
        while (k < extra && i + k < length && (bytes[i + k] & 0xC0) == 0x80) {
            decoded = (decoded << 6) | (bytes[i + k] & 0x3F);
            k++;
        }
        if (extra && k == extra) {
            i += extra;
            // Only scripts of one column per character are shown as themselves.
            ch = decoded < 0xA0 || decoded >= 0x1100 ? '?' : decoded;
        } else if (ch >= 0x80) {
            // Not UTF-8: texts of Amiga programs are ISO-8859-1, whose printable upper half is
            // the same code points; its controls (0x80-0x9F) are not shown.
            ch = ch >= 0xA0 ? ch : '?';
        } else if (ch == '\t') {
            ch = ' ';
        } else if (ch < 0x20 || ch == 0x7F) {
            ch = '?';
        }
        out.push_back(ch);
        if (byteOffsets)
            byteOffsets->push_back(start);
    }
    if (byteOffsets)
        byteOffsets->push_back(i);
    return out;
}

std::vector<uint32_t> SafeCells(const std::string &text, std::vector<size_t> *byteOffsets)
{
    return SafeCells(text.c_str(), text.size(), byteOffsets);
}

void Canvas::reset(int c, int r)
{
    cols = std::max(c, 0);
    rows = std::max(r, 0);
    cells.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), Cell{});
    cursorCol = cursorRow = -1;
    clip = Rect{ 0, 0, cols, rows };
}

Cell *Canvas::at(int c, int r)
{
    if (c < 0 || r < 0 || c >= cols || r >= rows || !clip.contains(c, r))
        return nullptr;
    return &cells[static_cast<size_t>(r) * cols + c];
}

void Canvas::put(int c, int r, uint32_t ch, uint16_t attr)
{
    if (Cell *cell = at(c, r)) {
        cell->ch = ch;
        cell->attr = attr;
    }
}

int Canvas::text(int c, int r, const std::vector<uint32_t> &chars, int maxCells, uint16_t attr)
{
    int n = 0;
    for (uint32_t ch : chars) {
        if (n >= maxCells)
            break;
        put(c + n, r, ch, attr);
        n++;
    }
    return n;
}

int Canvas::text(int c, int r, const char *utf8, int maxCells, uint16_t attr)
{
    return text(c, r, SafeCells(utf8, utf8 ? std::strlen(utf8) : 0), maxCells, attr);
}

void Canvas::fill(const Rect &rect, uint32_t ch, uint16_t attr)
{
    for (int r = rect.row; r < rect.row + rect.rows; r++)
        for (int c = rect.col; c < rect.col + rect.cols; c++)
            put(c, r, ch, attr);
}

void Canvas::frame(const Rect &rect, uint16_t attr)
{
    if (rect.cols < 2 || rect.rows < 2)
        return;
    const int right = rect.col + rect.cols - 1, bottom = rect.row + rect.rows - 1;
    for (int c = rect.col + 1; c < right; c++) {
        put(c, rect.row, LC_H, attr);
        put(c, bottom, LC_H, attr);
    }
    for (int r = rect.row + 1; r < bottom; r++) {
        put(rect.col, r, LC_V, attr);
        put(right, r, LC_V, attr);
    }
    put(rect.col, rect.row, LC_UL, attr);
    put(right, rect.row, LC_UR, attr);
    put(rect.col, bottom, LC_LL, attr);
    put(right, bottom, LC_LR, attr);
}

static void appendUtf8(std::string &out, uint32_t ch)
{
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

std::string Canvas::asText() const
{
    std::string out;
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < cols; c++) {
            const uint32_t ch = cells[static_cast<size_t>(r) * cols + c].ch;
            switch (ch) {
            case LC_H: out += '-'; break;
            case LC_V: out += '|'; break;
            case LC_UL: case LC_UR: case LC_LL: case LC_LR: out += '+'; break;
            default: appendUtf8(out, ch); break;
            }
        }
        out += '\n';
    }
    return out;
}

// ---- Back ends -----------------------------------------------------------------------------

namespace {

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

HeadlessBackend headless;
Backend *terminal = nullptr;
InputEnd inputEnd = INPUT_GOING;
const Backdrop *backdrop = nullptr;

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

} // namespace
} // namespace wincore

struct MsgPort {
    wincore::WindowRec *owner;
};

namespace wincore {
namespace {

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

std::vector<WindowRec *> windows;          // bottom to top

WindowRec *recordOf(Window *window)
{
    for (WindowRec *rec : windows)
        if (rec->window == window)
            return rec;
    return nullptr;
}

WindowRec *topRecord() { return windows.empty() ? nullptr : windows.back(); }

std::vector<GadgetRec *> gadgetsOf(Window *window)
{
    std::vector<GadgetRec *> out;
    for (Gadget *g = window ? window->FirstGadget : nullptr; g; g = g->NextGadget)
        if (GadgetRec *rec = RecordOf(g))
            out.push_back(rec);
    return out;
}

void post(WindowRec *rec, uint32_t cls, uint16_t code, void *address, int mouseX = 0, int mouseY = 0)
{
    if (!rec || !(rec->window->IDCMPFlags & cls))
        return;
    auto *message = new IntuiMessage{};
    message->Class = cls;
    message->Code = code;
    message->IAddress = address;
    message->MouseX = static_cast<int16_t>(mouseX);
    message->MouseY = static_cast<int16_t>(mouseY);
    message->IDCMPWindow = rec->window;
    rec->queue.push_back(message);
}

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

uint32_t defaultPlacement(const GadgetRec &g)
{
    if (g.placement & (PLACETEXT_LEFT | PLACETEXT_RIGHT | PLACETEXT_ABOVE | PLACETEXT_BELOW | PLACETEXT_IN))
        return g.placement;
    switch (g.cls->kind) {
    case BUTTON_KIND: case GENERIC_KIND: return PLACETEXT_IN;
    case LISTVIEW_KIND: return PLACETEXT_ABOVE;
    case MX_KIND: return PLACETEXT_RIGHT;
    default: return PLACETEXT_LEFT;
    }
}

// A gadget's cells relative to the window's content origin.
Rect gadgetCells(const GadgetRec &g)
{
    const Gadget *gad = g.gadget;
    Rect r;
    r.col = floorDiv(gad->LeftEdge, CELL_WIDTH);
    r.cols = std::max(1, floorDiv(gad->LeftEdge + gad->Width, CELL_WIDTH) - r.col);
    r.row = floorDiv(gad->TopEdge, CELL_HEIGHT);
    r.rows = g.cls->oneRow ? 1 : std::max(1, floorDiv(gad->TopEdge + gad->Height, CELL_HEIGHT) - r.row);
    return r;
}

// ---- Layout ---------------------------------------------------------------------------------
//
// The layouts were drawn for proportional fonts of about 7 pixels a character; the terminal's
// is 8 and every character takes a whole cell, so labels, texts and button captions can run
// into what stands beside them. The cells are first placed straight from the pixels; then,
// where a label, a text or a button's caption would touch or cover something on its rows, the
// things to its right on those rows (and on every row of what they reach, such as the rest of
// a bevel box) move right by the cells missing, and a bevel box they stand in grows with them.
// Things keep their order and their alignment, and the window grows only as far as it must.

enum ItemKind { ITEM_GADGET, ITEM_LABEL, ITEM_TEXT, ITEM_BOX };

struct LayoutItem {
    ItemKind    kind;
    Rect        r;                         // window-relative cells; a box: its frame
    int         pixelTop, pixelBottom;     // where the layout put it, for boxes and contents
    GadgetRec  *gadget = nullptr;          // gadgets and labels
    size_t      op = 0;                    // texts and boxes
    int         want = 0;                  // buttons: the columns their caption needs
};

// What a move has to respect: an item, or one vertical side of a box.
struct Blocker {
    const LayoutItem *item;
    Rect r;
};

bool rowsMeet(const Rect &a, const Rect &b) { return a.row < b.row + b.rows && b.row < a.row + a.rows; }

std::vector<Blocker> blockersOf(const std::vector<LayoutItem> &items)
{
    std::vector<Blocker> out;
    for (const LayoutItem &it : items) {
        if (it.kind == ITEM_BOX) {
            out.push_back(Blocker{ &it, Rect{ it.r.col, it.r.row, 1, it.r.rows } });
            out.push_back(Blocker{ &it, Rect{ it.r.col + it.r.cols - 1, it.r.row, 1, it.r.rows } });
        } else {
            out.push_back(Blocker{ &it, it.r });
        }
    }
    return out;
}

bool isWords(const LayoutItem &it) { return it.kind == ITEM_LABEL || it.kind == ITEM_TEXT; }
bool grown(const LayoutItem &it) { return it.want > 0 && it.r.cols >= it.want; }

// Cells that must stay free between a (on the left) and b: a blank beside words, a grown
// button and a box side; nothing between two gadgets. -1: not this layout's business (two
// gadgets that overlap in the layout itself stay as they were drawn).
int gapBetween(const LayoutItem &a, const LayoutItem &b)
{
    if (&a == &b)
        return -1;
    if (isWords(a) || isWords(b))
        return 1;
    if (a.kind == ITEM_BOX && b.kind == ITEM_BOX)
        return -1;
    if (a.kind == ITEM_BOX || b.kind == ITEM_BOX)
        return (grown(a) || grown(b)) ? 1 : 0;
    if (grown(a) || grown(b))
        return 0;
    return -1;
}

// Moves every item at or right of column x on the given rows (and on all rows of what it
// reaches) k columns right; a box that straddles x grows.
void insertColumns(std::vector<LayoutItem> &items, int x, int k, std::vector<bool> band)
{
    auto meets = [&band](const Rect &r) {
        for (int row = std::max(0, r.row); row < r.row + r.rows && row < static_cast<int>(band.size()); row++)
            if (band[static_cast<size_t>(row)])
                return true;
        return false;
    };
    auto reaches = [x](const LayoutItem &it) { return it.r.col + (it.kind == ITEM_BOX ? it.r.cols - 1 : 0) >= x; };
    for (bool more = true; more;) {
        more = false;
        for (const LayoutItem &it : items) {
            if (!reaches(it) || !meets(it.r))
                continue;
            for (int row = std::max(0, it.r.row); row < it.r.row + it.r.rows && row < static_cast<int>(band.size()); row++) {
                if (!band[static_cast<size_t>(row)]) {
                    band[static_cast<size_t>(row)] = true;
                    more = true;
                }
            }
        }
    }
    for (LayoutItem &it : items) {
        if (!reaches(it) || !meets(it.r))
            continue;
        if (it.r.col >= x)
            it.r.col += k;
        else if (it.kind == ITEM_BOX)
            it.r.cols += k;
    }
}

// The leftmost place where something touches or covers what stands right of it; false when
// there is none.
bool findCrowding(const std::vector<LayoutItem> &items, int &x, int &k, Rect &rows)
{
    const std::vector<Blocker> blockers = blockersOf(items);
    bool found = false;
    for (const Blocker &a : blockers) {
        for (const Blocker &b : blockers) {
            if (a.r.col >= b.r.col || !rowsMeet(a.r, b.r))
                continue;
            const int gap = gapBetween(*a.item, *b.item);
            if (gap < 0)
                continue;
            const int need = a.r.col + a.r.cols + gap - b.r.col;
            if (need > 0 && (!found || b.r.col < x || (b.r.col == x && need > k))) {
                found = true;
                x = b.r.col;
                k = need;
                rows = b.r;
            }
        }
    }
    return found;
}

// Whether the cells of r are free of every item but self, keeping the gaps above.
bool freeFor(const std::vector<LayoutItem> &items, const LayoutItem &self, const Rect &r)
{
    for (const Blocker &b : blockersOf(items)) {
        if (b.item == &self || !rowsMeet(b.r, r))
            continue;
        const int gap = std::max(0, gapBetween(self, *b.item));
        if (r.col < b.r.col + b.r.cols + gap && b.r.col < r.col + r.cols + gap)
            return false;
    }
    return true;
}

// A box whose top or bottom side falls on the row of something drawn inside it moves that
// side out by a row when the row there is free.
void clearBoxSides(std::vector<LayoutItem> &items, int rows)
{
    for (LayoutItem &box : items) {
        if (box.kind != ITEM_BOX)
            continue;
        for (int side = 0; side < 2; side++) {
            const int edge = side == 0 ? box.r.row : box.r.row + box.r.rows - 1;
            bool crowded = false;
            for (const LayoutItem &it : items) {
                if (&it == &box || it.r.col <= box.r.col || it.r.col + it.r.cols > box.r.col + box.r.cols - 1)
                    continue;
                const bool inside = it.pixelTop > box.pixelTop && it.pixelTop < box.pixelBottom;
                if (inside && it.r.row <= edge && edge < it.r.row + it.r.rows)
                    crowded = true;
            }
            const int to = side == 0 ? edge - 1 : edge + 1;
            if (!crowded || to < 1 || to > rows - 2)
                continue;
            const Rect line{ box.r.col, to, box.r.cols, 1 };
            bool free = true;
            for (const LayoutItem &it : items)
                if (&it != &box && it.r.overlaps(line))
                    free = false;
            if (!free)
                continue;
            if (side == 0)
                box.r.row--;
            box.r.rows++;
        }
    }
}

void layout(WindowRec *rec, int scols, int srows)
{
    Window *w = rec->window;
    const int baseCols = std::max(2, (w->Width + CELL_WIDTH - 1) / CELL_WIDTH);
    const int rows = std::max(2, (w->Height + CELL_HEIGHT - 1) / CELL_HEIGHT);
    const std::vector<GadgetRec *> gadgets = gadgetsOf(w);
    // Labels on the left that would start outside the window move the content right: the
    // terminal font is wider than the fonts the layouts were drawn for.
    int shift = 0;
    for (GadgetRec *g : gadgets) {
        if (defaultPlacement(*g) & PLACETEXT_LEFT && !g->label.empty()) {
            const int start = gadgetCells(*g).col - 1 - static_cast<int>(SafeCells(g->label).size());
            shift = std::max(shift, 2 - start);            // a blank after the border
        }
    }

    std::vector<LayoutItem> items;
    items.reserve(2 * gadgets.size() + rec->ops.size());
    for (GadgetRec *g : gadgets) {
        Rect r = gadgetCells(*g);
        r.col += shift;
        LayoutItem it{ ITEM_GADGET, r, g->gadget->TopEdge, g->gadget->TopEdge + g->gadget->Height, g };
        if (g->cls->kind == BUTTON_KIND)
            it.want = static_cast<int>(SafeCells(g->label).size()) + 2;
        items.push_back(it);
        const uint32_t place = defaultPlacement(*g);
        if (g->label.empty() || g->cls->kind == BUTTON_KIND || (place & PLACETEXT_IN))
            continue;
        const int length = static_cast<int>(SafeCells(g->label).size());
        Rect l{ r.col, r.row, length, 1 };
        if (place & PLACETEXT_LEFT)
            l.col = r.col - 1 - length;
        else if (place & PLACETEXT_RIGHT)
            l.col = r.col + r.cols + 1;
        else if (place & PLACETEXT_ABOVE)
            l.row = r.row - 1;
        else if (place & PLACETEXT_BELOW)
            l.row = r.row + r.rows;
        items.push_back(LayoutItem{ ITEM_LABEL, l, it.pixelTop, it.pixelBottom, g });
    }
    for (size_t i = 0; i < rec->ops.size(); i++) {
        const RetainedOp &op = rec->ops[i];
        if (op.kind == DRAW_BEVELBOX) {
            const int c0 = floorDiv(op.x, CELL_WIDTH) + shift, r0 = floorDiv(op.y, CELL_HEIGHT);
            const int c1 = floorDiv(op.x + op.w, CELL_WIDTH) + shift, r1 = floorDiv(op.y + op.h, CELL_HEIGHT);
            LayoutItem box{ ITEM_BOX, Rect{ c0, r0, std::max(2, c1 - c0 + 1), std::max(2, r1 - r0 + 1) }, op.y, op.y + op.h };
            box.op = i;
            items.push_back(box);
        } else if (op.kind == DRAW_TEXT && !op.text.empty()) {
            LayoutItem text{ ITEM_TEXT,
                             Rect{ floorDiv(op.x, CELL_WIDTH) + shift, floorDiv(op.y, CELL_HEIGHT),
                                   static_cast<int>(SafeCells(op.text).size()), 1 },
                             op.y, op.y + 1 };
            text.op = i;
            items.push_back(text);
        }
    }

    // Room first, then buttons grow into free cells (right, then left); a caption that still
    // does not fit makes room for itself. The search compares every pair of things, so a
    // window crowded with drawings beyond what a layout holds is placed straight from its
    // pixels.
    const bool makeRoom = items.size() <= 600;
    if (makeRoom)
        clearBoxSides(items, rows);
    for (int round = 0; makeRoom && round < 64; round++) {
        int x = 0, k = 0;
        Rect crowded;
        if (findCrowding(items, x, k, crowded)) {
            std::vector<bool> band(static_cast<size_t>(rows), false);
            for (int row = std::max(0, crowded.row); row < crowded.row + crowded.rows && row < rows; row++)
                band[static_cast<size_t>(row)] = true;
            insertColumns(items, x, k, band);
            continue;
        }
        int right = baseCols + shift - 2;
        for (const LayoutItem &it : items)
            right = std::max(right, it.r.col + it.r.cols);
        bool changed = false;
        for (LayoutItem &it : items) {
            if (it.want == 0 || it.r.cols >= it.want)
                continue;
            for (int side = 0; side < 2 && it.r.cols < it.want; side++) {
                for (;;) {
                    Rect wider = it.r;
                    wider.cols++;
                    if (side == 1)
                        wider.col--;
                    if (wider.col < 1 || wider.col + wider.cols > right || !freeFor(items, it, wider) ||
                        it.r.cols >= it.want)
                        break;
                    it.r = wider;
                }
            }
            if (it.r.cols < it.want) {
                it.r.cols = it.want;
                changed = true;
            }
        }
        if (!changed)
            break;
    }

    int cols = baseCols + shift;
    for (const LayoutItem &it : items)
        cols = std::max(cols, it.r.col + it.r.cols + 1);
    int col = floorDiv(w->LeftEdge, CELL_WIDTH) - (cols - baseCols) / 2;
    int row = floorDiv(w->TopEdge, CELL_HEIGHT);
    col = std::max(0, std::min(col, scols - cols));
    row = std::max(0, std::min(row, srows - rows));
    if (row == 0 && srows - rows >= 1)
        row = 1;                                   // keep the screen's title bar in sight
    rec->shift = shift;
    rec->cells = Rect{ col, row, cols, rows };
    rec->fits = cols <= scols && rows <= srows;
    rec->wanted = cols;
    rec->opRects.assign(rec->ops.size(), Rect{});
    for (GadgetRec *g : gadgets)
        g->labelRect = Rect{};
    for (const LayoutItem &it : items) {
        Rect r = it.r;
        r.col += col;
        r.row += row;
        switch (it.kind) {
        case ITEM_GADGET: it.gadget->rect = r; break;
        case ITEM_LABEL: it.gadget->labelRect = r; break;
        default: rec->opRects[it.op] = r; break;
        }
    }
}

// Cell of a pixel position in the window.
void cellOf(const WindowRec *rec, int x, int y, int &c, int &r)
{
    c = rec->cells.col + rec->shift + floorDiv(x, CELL_WIDTH);
    r = rec->cells.row + floorDiv(y, CELL_HEIGHT);
}

void drawOp(Canvas &canvas, const WindowRec *rec, const RetainedOp &op, const Rect &box)
{
    int c, r;
    switch (op.kind) {
    case DRAW_BEVELBOX:
        canvas.frame(box, op.pen ? AT_DIM : 0);
        break;
    case DRAW_TEXT:
        canvas.text(box.col, box.row, op.text.c_str(), box.cols, penAttr(op.pen) | (op.pen == 2 ? AT_BOLD : 0));
        break;
    case DRAW_LINE: {
        int c0, r0, c1, r1;
        cellOf(rec, op.x0, op.y0, c0, r0);
        cellOf(rec, op.x, op.y, c1, r1);
        const int dc = std::abs(c1 - c0), dr = -std::abs(r1 - r0);
        const int sc = c0 < c1 ? 1 : -1, sr = r0 < r1 ? 1 : -1;
        int err = dc + dr;
        for (int guard = 0; guard < 4096; guard++) {
            canvas.put(c0, r0, '*', penAttr(op.pen));
            if (c0 == c1 && r0 == r1)
                break;
            const int e2 = 2 * err;
            if (e2 >= dr) { err += dr; c0 += sc; }
            if (e2 <= dc) { err += dc; r0 += sr; }
        }
        break;
    }
    case DRAW_ELLIPSE:
        for (int d = 0; d < 360; d += 6) {
            const double a = d * 0.017453292519943295;
            cellOf(rec, op.x + static_cast<int>(op.w * std::cos(a)), op.y + static_cast<int>(op.h * std::sin(a)), c, r);
            canvas.put(c, r, '*', penAttr(op.pen));
        }
        break;
    default:
        break;
    }
}

void drawLabel(Canvas &canvas, const GadgetRec &g, const std::vector<GadgetRec *> &all, const Rect &inner)
{
    if (g.label.empty() || g.cls->kind == BUTTON_KIND)
        return;
    const uint32_t place = defaultPlacement(g);
    std::vector<uint32_t> cells = SafeCells(g.label);
    const int length = static_cast<int>(cells.size());
    int c = g.labelRect.col, r = g.labelRect.row;
    if (place & PLACETEXT_IN) {
        c = g.rect.col + std::max(0, (g.rect.cols - length) / 2);
        r = g.rect.row;
    }
    const uint16_t base = (g.highlight ? AT_BOLD : 0) | (g.disabled ? AT_DIM : 0);
    // A label that the layout could not make room for never covers another gadget or leaves
    // the window: it is cut there.
    for (int i = 0; i < length; i++) {
        const int cc = c + i;
        if (!inner.contains(cc, r))
            continue;
        bool covered = false;
        for (const GadgetRec *o : all)
            if (o != &g && o->rect.contains(cc, r))
                covered = true;
        if (!(place & PLACETEXT_IN) && g.rect.contains(cc, r))
            covered = true;
        if (covered) {
            if (i > 0)
                break;
            continue;
        }
        canvas.put(cc, r, cells[i], base | (i == g.underscore ? AT_UNDERLINE : 0));
    }
}

void drawWindow(Canvas &canvas, WindowRec *rec, bool active)
{
    const Rect &w = rec->cells;
    canvas.fill(w, ' ', 0);
    canvas.frame(w, active ? AT_BOLD : AT_DIM);
    if (rec->window->Title && *rec->window->Title) {
        std::vector<uint32_t> title = SafeCells(rec->window->Title, std::strlen(rec->window->Title));
        canvas.put(w.col + 1, w.row, ' ', 0);
        const int n = canvas.text(w.col + 2, w.row, title, w.cols - 5, active ? AT_BOLD | AT_REVERSE : 0);
        canvas.put(w.col + 2 + n, w.row, ' ', 0);
    }
    const Rect inner{ w.col + 1, w.row + 1, w.cols - 2, w.rows - 2 };
    canvas.clip = Rect{ w.col, w.row, w.cols, w.rows };
    for (size_t i = 0; i < rec->ops.size(); i++)
        drawOp(canvas, rec, rec->ops[i], i < rec->opRects.size() ? rec->opRects[i] : Rect{});
    auto gadgets = gadgetsOf(rec->window);
    for (size_t i = 0; i < gadgets.size(); i++) {
        GadgetRec *g = gadgets[i];
        drawLabel(canvas, *g, gadgets, inner);
        if (g->cls->draw) {
            const bool focused = active && rec->focus == static_cast<int>(i);
            DrawContext context{ canvas, g->rect, focused, focused && rec->editing };
            g->cls->draw(*g, context);
        }
    }
    canvas.clip = Rect{ 0, 0, canvas.cols, canvas.rows };
}

// Splits a text into lines of at most width cells, breaking long lines at blanks where it can.
std::vector<std::vector<uint32_t>> wrapText(const std::string &text, int width)
{
    std::vector<std::vector<uint32_t>> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::vector<uint32_t> line = SafeCells(text.substr(start, end - start));
        while (static_cast<int>(line.size()) > width && width > 0) {
            int cut = width;
            for (int i = width; i > width / 2; i--)
                if (line[i] == ' ') {
                    cut = i;
                    break;
                }
            lines.emplace_back(line.begin(), line.begin() + cut);
            line.erase(line.begin(), line.begin() + cut + (line[cut] == ' ' ? 1 : 0));
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

void drawTooSmall(Canvas &canvas, const WindowRec *rec)
{
    canvas.reset(canvas.cols, canvas.rows);
    char message[200];
    std::snprintf(message, sizeof message,
                  "This window needs a terminal of at least %d x %d characters (now %d x %d): please make it larger.",
                  rec->wanted, rec->cells.rows, canvas.cols, canvas.rows);
    const auto lines = wrapText(message, std::max(canvas.cols - 2, 8));
    const int top = std::max(0, (canvas.rows - static_cast<int>(lines.size())) / 2);
    for (size_t i = 0; i < lines.size(); i++)
        canvas.text(1, top + static_cast<int>(i), lines[i], canvas.cols - 1, AT_BOLD);
}

Canvas screenCanvas;

void focusGadget(WindowRec *rec, int index)
{
    auto gadgets = gadgetsOf(rec->window);
    rec->focus = index;
    rec->editing = index >= 0 && index < static_cast<int>(gadgets.size()) && gadgets[index]->cls->editsText;
    if (rec->editing) {
        GadgetRec *g = gadgets[index];
        g->cursor = g->text.size();
        g->textSelected = !g->text.empty();
    }
}

// The gadgets in reading order, row by row and left to right as the window shows them (the
// order they were made in says nothing about where they stand).
std::vector<int> readingOrder(const std::vector<GadgetRec *> &gadgets)
{
    bool laidOut = false;
    for (const GadgetRec *g : gadgets)
        laidOut = laidOut || g->rect.cols > 0;
    std::vector<int> order(gadgets.size());
    for (size_t i = 0; i < order.size(); i++)
        order[i] = static_cast<int>(i);
    auto place = [&](int i) {
        const GadgetRec *g = gadgets[static_cast<size_t>(i)];
        if (laidOut)
            return std::make_pair(g->rect.row, g->rect.col);
        return g->gadget ? std::make_pair<int, int>(g->gadget->TopEdge, g->gadget->LeftEdge) : std::make_pair(0, 0);
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return place(a) < place(b); });
    return order;
}

void moveFocus(WindowRec *rec, int step)
{
    auto gadgets = gadgetsOf(rec->window);
    const int n = static_cast<int>(gadgets.size());
    if (n == 0)
        return;
    const std::vector<int> order = readingOrder(gadgets);
    int at = -1;
    for (int k = 0; k < n; k++)
        if (order[static_cast<size_t>(k)] == rec->focus)
            at = k;
    for (int tries = 0; tries < n; tries++) {
        at = at < 0 ? (step > 0 ? 0 : n - 1) : (at + step + n) % n;
        const int index = order[static_cast<size_t>(at)];
        if (gadgets[static_cast<size_t>(index)]->cls->focusable && !gadgets[static_cast<size_t>(index)]->disabled) {
            focusGadget(rec, index);
            return;
        }
    }
}

void apply(WindowRec *rec, GadgetRec *g, const GadgetReply &reply)
{
    if (reply.down)
        post(rec, IDCMP_GADGETDOWN, reply.code, g->gadget);
    if (reply.up)
        post(rec, IDCMP_GADGETUP, reply.code, g->gadget);
    if (reply.endEdit)
        rec->editing = false;
}

void handleKey(WindowRec *rec, int key)
{
    auto gadgets = gadgetsOf(rec->window);
    GadgetRec *g = rec->focus >= 0 && rec->focus < static_cast<int>(gadgets.size()) ? gadgets[rec->focus] : nullptr;
    if (g && rec->editing) {
        if (key == KEY_CODE_TAB || key == KEY_CODE_BACKTAB) {
            rec->editing = false;
            post(rec, IDCMP_GADGETUP, KEY_CODE_TAB, g->gadget);
            moveFocus(rec, key == KEY_CODE_TAB ? 1 : -1);
            return;
        }
        if (key == KEY_CODE_ENTER || key == KEY_CODE_ESC) {
            rec->editing = false;
            post(rec, IDCMP_GADGETUP, 0, g->gadget);
            return;
        }
        GadgetReply reply;
        if (g->cls->key)
            g->cls->key(*g, key, reply);
        apply(rec, g, reply);
        return;
    }
    if (key == KEY_CODE_TAB || key == KEY_CODE_BACKTAB) {
        moveFocus(rec, key == KEY_CODE_TAB ? 1 : -1);
        return;
    }
    if (g && !g->disabled) {
        if (g->cls->editsText && key == KEY_CODE_ENTER) {
            focusGadget(rec, rec->focus);
            return;
        }
        if (!g->cls->editsText && g->cls->key) {
            GadgetReply reply;
            g->cls->key(*g, key, reply);
            apply(rec, g, reply);
            if (reply.handled)
                return;
        }
    }
    if (key == KEY_CODE_ESC && g) {
        rec->focus = -1;                       // Escape first leaves the gadget, then is a key
        rec->editing = false;
        return;
    }
    if (key >= 0 && key < 256)
        post(rec, IDCMP_VANILLAKEY, static_cast<uint16_t>(key), nullptr);
}

void handleClick(WindowRec *rec, int col, int row)
{
    auto gadgets = gadgetsOf(rec->window);
    const int mouseX = (col - rec->cells.col - rec->shift) * CELL_WIDTH + CELL_WIDTH / 2;
    const int mouseY = (row - rec->cells.row) * CELL_HEIGHT + CELL_HEIGHT / 2;
    GadgetRec *current = rec->focus >= 0 && rec->focus < static_cast<int>(gadgets.size()) ? gadgets[rec->focus] : nullptr;
    for (size_t i = 0; i < gadgets.size(); i++) {
        GadgetRec *g = gadgets[i];
        if (!g->rect.contains(col, row) || g->disabled || !g->cls->focusable)
            continue;
        if (current && rec->editing && current != g) {
            rec->editing = false;
            post(rec, IDCMP_GADGETUP, 0, current->gadget);
        }
        if (!(current == g && rec->editing))
            focusGadget(rec, static_cast<int>(i));
        GadgetReply reply;
        if (g->cls->click)
            g->cls->click(*g, col - g->rect.col, row - g->rect.row, reply);
        apply(rec, g, reply);
        return;
    }
    if (current && rec->editing) {
        rec->editing = false;
        post(rec, IDCMP_GADGETUP, 0, current->gadget);
    }
    post(rec, IDCMP_MOUSEBUTTONS, SELECTDOWN, nullptr, mouseX, mouseY);
    post(rec, IDCMP_MOUSEBUTTONS, SELECTUP, nullptr, mouseX, mouseY);
}

void requestRefresh()
{
    for (WindowRec *rec : windows) {
        if (!rec->refreshPending && (rec->window->IDCMPFlags & IDCMP_REFRESHWINDOW)) {
            rec->refreshPending = true;
            post(rec, IDCMP_REFRESHWINDOW, 0, nullptr);
        }
    }
}

void applySize(int cols, int rows)
{
    if (!backdrop)
        ApplyCellGeometry(cols, rows);
    for (WindowRec *rec : windows) {
        // Windows keep their place against the middle of a screen that changed size.
        if (Screen *s = rec->window->WScreen) {
            rec->window->LeftEdge = static_cast<int16_t>((s->Width - rec->window->Width) / 2 + rec->offsetX);
            rec->window->TopEdge = static_cast<int16_t>((s->Height - rec->window->Height) / 2 + rec->offsetY);
        }
    }
    requestRefresh();
}

} // namespace

Backend &CurrentBackend() { return terminal ? *terminal : static_cast<Backend &>(headless); }

void SetTerminalBackend(Backend *backend)
{
    delete terminal;
    terminal = backend;
}

bool ModalInput() { return terminal != nullptr || !headless.events.empty(); }

void SetBackdrop(const Backdrop *b) { backdrop = b; }

void RecordEnd(InputEnd end)
{
    if (inputEnd == INPUT_GOING)
        inputEnd = end;
}

void ScreenCells(int &cols, int &rows) { CurrentBackend().size(cols, rows); }

namespace {
std::vector<LaidOut> lastLaidOut;

void recordLayout(const WindowRec *rec)
{
    lastLaidOut.clear();
    if (!rec || !rec->fits)
        return;
    for (GadgetRec *g : gadgetsOf(rec->window)) {
        if (g->cls->kind == GENERIC_KIND)
            continue;                              // the list's context
        lastLaidOut.push_back(LaidOut{ LaidOut::GADGET, g->rect, g->label });
        if (g->labelRect.cols > 0)
            lastLaidOut.push_back(LaidOut{ LaidOut::LABEL, g->labelRect, g->label });
    }
    for (size_t i = 0; i < rec->ops.size() && i < rec->opRects.size(); i++) {
        if (rec->ops[i].kind == DRAW_BEVELBOX)
            lastLaidOut.push_back(LaidOut{ LaidOut::BOX, rec->opRects[i], "" });
        else if (rec->ops[i].kind == DRAW_TEXT && rec->opRects[i].cols > 0)
            lastLaidOut.push_back(LaidOut{ LaidOut::TEXT, rec->opRects[i], rec->ops[i].text });
    }
}
} // namespace

std::vector<LaidOut> LastLayout() { return lastLaidOut; }

void Present(void (*extra)(Canvas &, void *), void *data)
{
    int cols, rows;
    ScreenCells(cols, rows);
    Canvas &canvas = screenCanvas;
    canvas.reset(cols, rows);
    // The screen's title bar shows the active window's screen title.
    WindowRec *top = topRecord();
    const char *screenTitle = top && top->window->ScreenTitle ? top->window->ScreenTitle
                                                              : (HeadlessScreen()->Title ? HeadlessScreen()->Title : "");
    canvas.fill(Rect{ 0, 0, cols, 1 }, ' ', AT_REVERSE);
    canvas.text(1, 0, screenTitle, cols - 2, AT_REVERSE);
    if (backdrop)
        backdrop->draw(canvas, backdrop->data);
    for (WindowRec *rec : windows)
        layout(rec, cols, rows);
    recordLayout(top);
    if (top && !top->fits) {
        drawTooSmall(canvas, top);
    } else {
        for (WindowRec *rec : windows)
            drawWindow(canvas, rec, rec == top && !rec->asleep);
        if (top && top->editing && !top->asleep) {
            auto gadgets = gadgetsOf(top->window);
            if (top->focus >= 0 && top->focus < static_cast<int>(gadgets.size())) {
                GadgetRec *g = gadgets[top->focus];
                std::vector<size_t> offsets;
                SafeCells(g->text, &offsets);
                size_t cell = 0;
                while (cell + 1 < offsets.size() && offsets[cell] < g->cursor)
                    cell++;
                canvas.cursorCol = g->rect.col + static_cast<int>(cell) - static_cast<int>(g->scroll);
                canvas.cursorRow = g->rect.row;
            }
        }
        if (extra)
            extra(canvas, data);
    }
    CurrentBackend().show(canvas);
}

InputEvent NextModalEvent()
{
    if (inputEnd != INPUT_GOING) {
        InputEvent end;
        end.type = InputEvent::END;
        end.end = inputEnd;
        return end;
    }
    InputEvent event = CurrentBackend().next(-1);
    if (event.type == InputEvent::CLICK && event.button != 1)
        event.type = InputEvent::NONE;         // the boxes have no menus
    if (event.type == InputEvent::KEY && event.key == KEY_CODE_CTRL_C) {
        event.type = InputEvent::END;
        event.end = INPUT_INTERRUPTED;
    }
    if (event.type == InputEvent::END)
        RecordEnd(event.end);
    else if (event.type == InputEvent::RESIZE)
        applySize(event.col, event.row);
    return event;
}

Rect CentredBox(int cols, int rows)
{
    int scols, srows;
    ScreenCells(scols, srows);
    cols = std::min(cols, scols);
    rows = std::min(rows, srows);
    int col = (scols - cols) / 2, row = (srows - rows) / 2;
    for (WindowRec *rec : windows)
        layout(rec, scols, srows);
    if (WindowRec *top = topRecord()) {
        if (top->fits) {
            col = top->cells.col + (top->cells.cols - cols) / 2;
            row = top->cells.row + (top->cells.rows - rows) / 2;
        }
    } else if (backdrop) {
        const Rect area = backdrop->area(backdrop->data);
        col = area.col + (area.cols - cols) / 2;
        row = area.row + (area.rows - rows) / 2;
    }
    col = std::max(0, std::min(col, scols - cols));
    row = std::max(0, std::min(row, srows - rows));
    return Rect{ col, row, cols, rows };
}

void DrawBox(Canvas &canvas, const Rect &box, const std::string &title)
{
    canvas.fill(box, ' ', 0);
    canvas.frame(box, AT_BOLD);
    if (!title.empty()) {
        canvas.put(box.col + 1, box.row, ' ', AT_BOLD);
        const int n = canvas.text(box.col + 2, box.row, SafeCells(title), box.cols - 5, AT_BOLD | AT_REVERSE);
        canvas.put(box.col + 2 + n, box.row, ' ', AT_BOLD);
    }
}

// ---- Easy requester ------------------------------------------------------------------------

namespace {

struct EasyBox {
    std::string title;
    std::vector<std::vector<uint32_t>> lines;
    std::vector<std::string> buttons;
    int selected = 0;
    std::vector<Rect> buttonRects;
    Rect box;
};

void layoutEasy(EasyBox &e, const std::string &text)
{
    int scols, srows;
    ScreenCells(scols, srows);
    const int maxWidth = std::max(10, scols - 4);
    int buttonsWidth = 0;
    for (const std::string &b : e.buttons)
        buttonsWidth += static_cast<int>(SafeCells(b).size()) + 5;
    e.lines = wrapText(text, maxWidth - 4);
    int width = std::max(static_cast<int>(SafeCells(e.title).size()) + 6, buttonsWidth + 4);
    for (const auto &line : e.lines)
        width = std::max(width, static_cast<int>(line.size()) + 4);
    width = std::min(width, maxWidth);
    const int maxLines = std::max(1, srows - 4);
    if (static_cast<int>(e.lines.size()) > maxLines) {
        e.lines.resize(maxLines);
        e.lines.back() = SafeCells("...");
    }
    e.box = CentredBox(width, static_cast<int>(e.lines.size()) + 4);
    // Buttons spread over the bottom row: the first on the left, the last on the right.
    e.buttonRects.clear();
    const int n = static_cast<int>(e.buttons.size());
    int used = 0;
    std::vector<int> widths;
    for (const std::string &b : e.buttons) {
        widths.push_back(static_cast<int>(SafeCells(b).size()) + 4);
        used += widths.back();
    }
    const int inner = e.box.cols - 2;
    const int gap = n > 1 ? std::max(1, (inner - used) / (n - 1)) : 0;
    int col = e.box.col + 1 + (n == 1 ? std::max(0, (inner - used) / 2) : 0);
    for (int i = 0; i < n; i++) {
        if (n > 1 && i == n - 1)
            col = std::max(col, e.box.col + 1 + inner - widths[i]);
        e.buttonRects.push_back(Rect{ col, e.box.row + e.box.rows - 2, widths[i], 1 });
        col += widths[i] + gap;
    }
}

void drawEasy(Canvas &canvas, void *data)
{
    auto &e = *static_cast<EasyBox *>(data);
    DrawBox(canvas, e.box, e.title);
    for (size_t i = 0; i < e.lines.size(); i++)
        canvas.text(e.box.col + 2, e.box.row + 1 + static_cast<int>(i), e.lines[i], e.box.cols - 4, 0);
    canvas.clip = e.box;
    for (size_t i = 0; i < e.buttons.size(); i++) {
        const Rect &r = e.buttonRects[i];
        const uint16_t attr = static_cast<int>(i) == e.selected ? AT_REVERSE | AT_BOLD : 0;
        canvas.put(r.col, r.row, '[', attr);
        canvas.put(r.col + 1, r.row, ' ', attr);
        const int n = canvas.text(r.col + 2, r.row, SafeCells(e.buttons[i]), r.cols - 4, attr);
        canvas.put(r.col + 2 + n, r.row, ' ', attr);
        canvas.put(r.col + 3 + n, r.row, ']', attr);
        canvas.put(r.col + 2, r.row, canvas.at(r.col + 2, r.row) ? canvas.at(r.col + 2, r.row)->ch : ' ',
                   attr | AT_UNDERLINE);
    }
    canvas.clip = Rect{ 0, 0, canvas.cols, canvas.rows };
}

int32_t answerOf(int index, int count) { return index == count - 1 ? 0 : index + 1; }

} // namespace

int32_t RunEasyRequester(const std::string &title, const std::string &text, const std::string &buttonText)
{
    EasyBox e;
    e.title = title;
    size_t start = 0;
    for (;;) {
        const size_t bar = buttonText.find('|', start);
        e.buttons.push_back(buttonText.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    const int n = static_cast<int>(e.buttons.size());
    for (;;) {
        layoutEasy(e, text);
        Present(drawEasy, &e);
        InputEvent event = NextModalEvent();
        if (event.type == InputEvent::END)
            return 0;
        if (event.type == InputEvent::CLICK) {
            for (int i = 0; i < n; i++)
                if (e.buttonRects[i].contains(event.col, event.row))
                    return answerOf(i, n);
            continue;
        }
        if (event.type != InputEvent::KEY)
            continue;
        switch (event.key) {
        case KEY_CODE_LEFT: case KEY_CODE_BACKTAB: case KEY_CODE_UP:
            e.selected = (e.selected + n - 1) % n;
            break;
        case KEY_CODE_RIGHT: case KEY_CODE_TAB: case KEY_CODE_DOWN:
            e.selected = (e.selected + 1) % n;
            break;
        case KEY_CODE_ENTER: case ' ':
            return answerOf(e.selected, n);
        case KEY_CODE_ESC:
            return 0;
        default:
            if (event.key > ' ' && event.key < 127) {
                for (int i = 0; i < n; i++) {
                    // The first letter of a button, blanks before it skipped.
                    const std::string &b = e.buttons[i];
                    const size_t first = b.find_first_not_of(' ');
                    if (first != std::string::npos && std::tolower(static_cast<unsigned char>(b[first])) ==
                                                           std::tolower(event.key))
                        return answerOf(i, n);
                }
            }
            break;
        }
    }
}

// ---- Window services that need the window system -------------------------------------------

void HeadlessQueue(const InputEvent &event) { headless.events.push_back(event); }
void HeadlessClear()
{
    headless.events.clear();
    headless.cols = 80;
    headless.rows = 24;
    headless.last.reset(0, 0);
    inputEnd = INPUT_GOING;
}
void HeadlessSize(int cols, int rows)
{
    headless.cols = cols;
    headless.rows = rows;
}
std::string HeadlessLastText() { return headless.last.asText(); }
const Canvas &HeadlessLastCanvas() { return headless.last; }

std::string HeadlessText()
{
    Present();
    return headless.last.asText();
}

void RetainOp(Window *window, DrawKind kind, int x, int y, int w, int h, int pen, const char *text)
{
    WindowRec *rec = recordOf(window);
    if (!rec)
        return;
    RetainedOp op{ kind, rec->penX, rec->penY, x, y, w, h, pen, text ? text : "" };
    if (kind == DRAW_MOVE) {
        rec->penX = x;
        rec->penY = y;
        return;
    }
    if (kind == DRAW_LINE) {
        rec->penX = x;
        rec->penY = y;
    }
    if (std::find(rec->ops.begin(), rec->ops.end(), op) != rec->ops.end())
        return;
    if (rec->ops.size() >= 4096)
        rec->ops.erase(rec->ops.begin());
    rec->ops.push_back(op);
}

Window *OpenWindowRecord(Window *window)
{
    auto *rec = new WindowRec{};
    rec->window = window;
    rec->port.owner = rec;
    window->UserPort = &rec->port;
    if (const Screen *s = window->WScreen) {
        rec->offsetX = window->LeftEdge - (s->Width - window->Width) / 2;
        rec->offsetY = window->TopEdge - (s->Height - window->Height) / 2;
    }
    windows.push_back(rec);
    return window;
}

void CloseWindowRecord(Window *window)
{
    WindowRec *rec = recordOf(window);
    if (!rec)
        return;
    for (IntuiMessage *m : rec->queue)
        delete m;
    windows.erase(std::find(windows.begin(), windows.end(), rec));
    delete rec;
    window->UserPort = nullptr;
    if (terminal)
        Present();
}

Window *TopWindow() { return windows.empty() ? nullptr : windows.back()->window; }

void SetWindowAsleep(Window *window, bool asleep)
{
    if (WindowRec *rec = recordOf(window))
        rec->asleep = asleep;
}

void FocusFirst(Window *window)
{
    if (WindowRec *rec = recordOf(window)) {
        rec->focus = -1;
        moveFocus(rec, 1);
        rec->editing = false;
    }
}

void RefreshGadgets(Window *) {}

void BeginRefresh(Window *window)
{
    if (WindowRec *rec = recordOf(window))
        rec->refreshPending = false;
}

MsgPort *WaitFor(MsgPort *port)
{
    if (!port || !port->owner)
        return nullptr;
    WindowRec *rec = port->owner;
    for (;;) {
        if (!rec->queue.empty())
            return port;
        if (inputEnd != INPUT_GOING)
            return nullptr;
        Present();
        const bool ticks = rec->window->IDCMPFlags & IDCMP_INTUITICKS;
        InputEvent event = CurrentBackend().next(ticks ? 100 : -1);
        if (event.type == InputEvent::KEY && event.key == KEY_CODE_CTRL_C) {
            event.type = InputEvent::END;
            event.end = INPUT_INTERRUPTED;
        }
        switch (event.type) {
        case InputEvent::END:
            RecordEnd(event.end);
            return nullptr;
        case InputEvent::RESIZE:
            applySize(event.col, event.row);
            break;
        case InputEvent::NONE:
            if (ticks && !rec->tickPending) {
                post(rec, IDCMP_INTUITICKS, 0, nullptr);
                rec->tickPending = true;
            }
            break;
        case InputEvent::KEY:
            if (WindowRec *top = topRecord(); top && top->fits && !top->asleep) {
                // These windows have no menu command keys: what the terminal reports as Alt
                // with a key is Escape and that key arriving together (typed fast, pasted).
                if (event.key & KEY_CODE_ALT) {
                    handleKey(top, KEY_CODE_ESC);
                    handleKey(top, event.key & ~KEY_CODE_ALT);
                } else {
                    handleKey(top, event.key);
                }
            }
            break;
        case InputEvent::CLICK:
            if (WindowRec *top = topRecord(); top && top->fits && !top->asleep && event.button == 1)
                handleClick(top, event.col, event.row);
            break;
        }
    }
}

IntuiMessage *TakeMessage(MsgPort *port)
{
    if (!port || !port->owner || port->owner->queue.empty())
        return nullptr;
    IntuiMessage *m = port->owner->queue.front();
    port->owner->queue.pop_front();
    if (m->Class == IDCMP_INTUITICKS)
        port->owner->tickPending = false;
    return m;
}

InputEnd CurrentInputEnd() { return inputEnd; }

void PostToWindow(Window *window, uint32_t cls, uint16_t code, void *address)
{
    post(recordOf(window), cls, code, address);
}

} // namespace wincore
