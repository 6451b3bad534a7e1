/*
 * Paints the whole screen afresh into one shared grid of cells and hands that grid to the current
 * back end. Present lays out every window before drawing any, because the drawing helpers read the
 * cell rectangles that the layout leaves in the window and gadget records. Windows are then drawn
 * from bottom to top, so a later one covers an earlier one. When the top window does not fit, a
 * message takes the place of them all.
 */
#include "WindowCoreParts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace wincore {

using namespace core;

namespace {

// Cell of a pixel position in the window.
void cellOf(const WindowRec *rec, int x, int y, int &c, int &r)
{
    // floorDiv rounds towards minus infinity: with cells 8 pixels wide, x = -1 lands in column -1,
    // where plain division would give 0.
    c = rec->cells.col + rec->shift + floorDiv(x, CELL_WIDTH);
    r = rec->cells.row + floorDiv(y, CELL_HEIGHT);
}

// Bevel boxes and texts take their cells from box, as the layout placed them; lines and ellipses
// ignore it and convert their own pixel positions.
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
        // Bresenham's line in cells, with dr kept negative so one error term serves both
        // directions. From (0,0) to (4,2), err starts at 2 and the cells are (0,0), (1,1), (2,1),
        // (3,2), (4,2).
        const int dc = std::abs(c1 - c0), dr = -std::abs(r1 - r0);
        const int sc = c0 < c1 ? 1 : -1, sr = r0 < r1 ? 1 : -1;
        int err = dc + dr;
        // The guard bounds the work for endpoints far off the screen: a line stops after 4096
        // cells even if its end was not reached.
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
        // Sixty points, one every 6 degrees, with op.w and op.h as the radii around (op.x, op.y);
        // a large ellipse therefore shows gaps.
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
        // Centred inside the gadget: 4 characters in 10 columns start 3 columns in. A label wider
        // than the gadget starts at its left edge.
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
        // The gadget's own cells count as covered too, unless the label belongs inside it.
        if (!(place & PLACETEXT_IN) && g.rect.contains(cc, r))
            covered = true;
        if (covered) {
            // A covered first character is merely skipped; from the second on, the first covered
            // cell ends the label, so it does not reappear beyond the obstacle.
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
        // The limit leaves room for the blanks and the frame: in a window 20 wide the title fills
        // at most columns 2 to 16, the closing blank is at 17, and 18 and 19 stay frame.
        const int n = canvas.text(w.col + 2, w.row, title, w.cols - 5, active ? AT_BOLD | AT_REVERSE : 0);
        canvas.put(w.col + 2 + n, w.row, ' ', 0);
    }
    const Rect inner{ w.col + 1, w.row + 1, w.cols - 2, w.rows - 2 };
    canvas.clip = Rect{ w.col, w.row, w.cols, w.rows };
    // opRects matches ops by index; an op without an entry gets an empty rectangle.
    for (size_t i = 0; i < rec->ops.size(); i++)
        drawOp(canvas, rec, rec->ops[i], i < rec->opRects.size() ? rec->opRects[i] : Rect{});
    auto gadgets = gadgetsOf(rec->window);
    for (size_t i = 0; i < gadgets.size(); i++) {
        GadgetRec *g = gadgets[i];
        drawLabel(canvas, *g, gadgets, inner);
        if (g->cls->draw) {
            // focus is an index into this same gadget list, so the loop must keep the order of
            // gadgetsOf.
            const bool focused = active && rec->focus == static_cast<int>(i);
            DrawContext context{ canvas, g->rect, focused, focused && rec->editing };
            g->cls->draw(*g, context);
        }
    }
    // Without this, the next window and the box drawn by extra would be cut to this window's area.
    canvas.clip = Rect{ 0, 0, canvas.cols, canvas.rows };
}

} // namespace

namespace core {

// Splits a text into lines of at most width cells, breaking long lines at blanks where it can.
std::vector<std::vector<uint32_t>> wrapText(const std::string &text, int width)
{
    std::vector<std::vector<uint32_t>> lines;
    size_t start = 0;
    // The comparison includes the end of the text, so an empty text gives one empty line and "a\n"
    // gives two lines.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::vector<uint32_t> line = SafeCells(text.substr(start, end - start));
        while (static_cast<int>(line.size()) > width && width > 0) {
            // Looks for a blank from width back to just above half of it, else cuts hard at width.
            // At width 10, "please make it larger" becomes "please", "make it", "larger". Reading
            // line[width] is valid because the line is longer than width.
            int cut = width;
            for (int i = width; i > width / 2; i--)
                if (line[i] == ' ') {
                    cut = i;
                    break;
                }
            lines.emplace_back(line.begin(), line.begin() + cut);
            // The blank at the cut is dropped, so the next line does not start with it.
            line.erase(line.begin(), line.begin() + cut + (line[cut] == ' ' ? 1 : 0));
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace core

namespace {

// Resets the grid again because Present has already put the title bar and backdrop on it. The wrap
// width is at least 8, which keeps wrapText breaking lines on a very narrow screen.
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

} // namespace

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
    // Only the top window's fit counts here. When it fails, extra is not called either, so a
    // requester box stays hidden until the screen is large enough.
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
                // Turns the cursor's byte offset into a cell, since a character may take several
                // bytes: in UTF-8 "éab" the cells start at bytes 0, 2 and 3, so offset 2 is cell
                // 1. scroll is already in cells and is subtracted afterwards.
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

} // namespace wincore
