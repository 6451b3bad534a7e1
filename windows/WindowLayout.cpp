#include "WindowCoreParts.h"

#include <algorithm>

namespace wincore {
namespace core {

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

} // namespace core

using namespace core;

namespace {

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
    int         roomy = 0;                 // and with a blank on either side of it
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

// Buttons made alike (one left edge, one width: a column of them) are shown alike: the same
// cells across, and a blank on either side of each caption where free cells allow, so that the
// captions of a column start in one column. A column whose buttons the layout had to move
// apart stays as it is.
void alignButtons(std::vector<LayoutItem> &items, int right)
{
    for (const LayoutItem &it : items)
        right = std::max(right, it.r.col + it.r.cols);
    std::vector<bool> done(items.size(), false);
    for (size_t i = 0; i < items.size(); i++) {
        if (items[i].want == 0 || done[i])
            continue;
        const Gadget *own = items[i].gadget->gadget;
        std::vector<LayoutItem *> column;
        int minCol = items[i].r.col, maxCol = minCol, end = minCol + items[i].r.cols, width = items[i].r.cols;
        for (size_t j = i; j < items.size(); j++) {
            const Gadget *other = items[j].want ? items[j].gadget->gadget : nullptr;
            if (other && other->LeftEdge == own->LeftEdge && other->Width == own->Width) {
                done[j] = true;
                column.push_back(&items[j]);
                minCol = std::min(minCol, items[j].r.col);
                maxCol = std::max(maxCol, items[j].r.col);
                end = std::max(end, items[j].r.col + items[j].r.cols);
                width = std::max(width, items[j].r.cols);
            }
        }
        auto fits = [&](int c, int e) {
            if (c < 1 || e > right)
                return false;
            for (const LayoutItem *b : column)
                if (!freeFor(items, *b, Rect{ c, b->r.row, e - c, b->r.rows }))
                    return false;
            return true;
        };
        // All of them over the cells any of them takes, or at the rightmost, or the leftmost.
        int col = minCol;
        if (!fits(col, end)) {
            col = fits(maxCol, maxCol + width) ? maxCol : minCol;
            end = col + width;
            if (!fits(col, end))
                continue;
        }
        const int roomy = column.front()->roomy;
        while (end - col < roomy) {
            if (fits(col, end + 1))
                end++;
            else if (fits(col - 1, end))
                col--;
            else
                break;
        }
        for (LayoutItem *b : column) {
            b->r.col = col;
            b->r.cols = end - col;
        }
    }
}

std::vector<LaidOut> lastLaidOut;

} // namespace

namespace core {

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
    if (makeRoom) {
        clearBoxSides(items, rows);
        // Buttons made alike (one left edge, one width: a column of them) stay alike, all as
        // wide as the longest caption among them needs; where free cells allow, every caption
        // gets a blank on either side, so that captions of one column start in one column.
        std::vector<int> wants;
        for (const LayoutItem &it : items)
            wants.push_back(it.want);
        for (LayoutItem &it : items) {
            if (it.want == 0)
                continue;
            const Gadget *own = it.gadget->gadget;
            for (size_t j = 0; j < items.size(); j++) {
                const LayoutItem &o = items[j];
                if (wants[j] > 0 && o.gadget->gadget->LeftEdge == own->LeftEdge && o.gadget->gadget->Width == own->Width)
                    it.want = std::max(it.want, wants[j]);
            }
            it.roomy = it.want + 2;
        }
    }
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
    if (makeRoom)
        alignButtons(items, baseCols + shift - 2);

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

} // namespace core

std::vector<LaidOut> LastLayout() { return lastLaidOut; }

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

} // namespace wincore
