// The window in character cells, one for every CELL_W x CELL_H pixels, drawn into a canvas of
// the window services: the terminal shows that canvas, and scripts and tests read it as text.
// Texts of the program go through the same safe-cell rules as the platform's windows.
#include "RuntimeState.h"
#include "WindowCore.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <unordered_set>


namespace rt {

using wincore::Canvas;
using wincore::SafeCells;

namespace {

// Cells of the window at an offset of the canvas; box lines are the platform's box characters.
struct Grid {
    Canvas &canvas;
    int dc, dr;
    // Cells a gadget stands on, blank or not: labels keep out of them.
    std::unordered_set<int64_t> taken{};
    static int64_t key(int c, int r) { return (static_cast<int64_t>(r) << 32) ^ static_cast<uint32_t>(c); }
    void take(const wincore::Rect &rect)
    {
        for (int r = rect.row; r < rect.row + rect.rows; r++)
            for (int c = rect.col; c < rect.col + rect.cols; c++)
                taken.insert(key(c, r));
    }
    void put(int c, int r, uint32_t ch, uint16_t attr = 0)
    {
        if (ch < 0x20 || ch == 0x7F)
            ch = '?';
        canvas.put(dc + c, dr + r, ch, attr);
    }
    void text(int c, int r, const std::string &s, int maxCells = 1 << 20, uint16_t attr = 0)
    {
        canvas.text(dc + c, dr + r, SafeCells(s), maxCells, attr);
    }
    // A cell a label may take: empty, or a box's top or bottom line (titles sit on those).
    bool freeCell(int c, int r)
    {
        if (taken.count(key(c, r)))
            return false;
        const wincore::Cell *cell = canvas.at(dc + c, dr + r);
        return !cell || cell->ch == ' ' || cell->ch == wincore::LC_H;
    }
    // Text that gives way to what is drawn already: it starts at the first free cell from c and
    // ends before the next taken one, so it never covers a frame's corner or side, or a gadget.
    // Returns the column it starts at.
    int label(int c, int r, const std::vector<uint32_t> &cells, int maxCells, uint16_t attr, int underline = -1)
    {
        int len = std::min(static_cast<int>(cells.size()), maxCells);
        int start = c;
        while (start < c + len && !freeCell(start, r))
            start++;
        for (int i = 0; i < len && freeCell(start + i, r); i++)
            put(start + i, r, cells[static_cast<size_t>(i)],
                static_cast<uint16_t>(attr | (i == underline ? wincore::AT_UNDERLINE : 0)));
        return start;
    }
    void addAttr(int c, int r, uint16_t attr)
    {
        if (wincore::Cell *cell = canvas.at(dc + c, dr + r))
            cell->attr |= attr;
    }
    void box(int c0, int r0, int c1, int r1, uint16_t attr = 0)
    {
        if (c1 < c0 || r1 < r0)
            return;
        for (int c = c0; c <= c1; c++) {
            put(c, r0, wincore::LC_H, attr);
            put(c, r1, wincore::LC_H, attr);
        }
        for (int r = r0; r <= r1; r++) {
            put(c0, r, wincore::LC_V, attr);
            put(c1, r, wincore::LC_V, attr);
        }
        put(c0, r0, wincore::LC_UL, attr);
        put(c1, r0, wincore::LC_UR, attr);
        put(c0, r1, wincore::LC_LL, attr);
        put(c1, r1, wincore::LC_LR, attr);
    }
};

int col(int x) { return x >= 0 ? x / CELL_W : -1 - (-x - 1) / CELL_W; }
int row(int y) { return y >= 0 ? y / CELL_H : -1 - (-y - 1) / CELL_H; }

// Only "%[flags][width]ld" style formats (one number, no other conversion) are used as given.
bool safeNumberFormat(const std::string &f)
{
    int conversions = 0;
    for (size_t i = 0; i < f.size(); i++) {
        if (f[i] != '%')
            continue;
        if (i + 1 < f.size() && f[i + 1] == '%') {
            i++;
            continue;
        }
        size_t k = i + 1;
        while (k < f.size() && std::strchr("-+ 0#", f[k])) k++;
        while (k < f.size() && std::isdigit(static_cast<unsigned char>(f[k]))) k++;
        if (k < f.size() && f[k] == 'l') k++;
        if (k >= f.size() || !std::strchr("dix", f[k]))
            return false;
        conversions++;
        i = k;
    }
    return conversions == 1 && f.size() < 64;
}

} // namespace

std::string Printable(const std::string &text)
{
    std::string out = text;
    for (char &c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            c = '?';
    return out;
}

int ListRows(const GadgetState &g)
{
    int r0 = row(g.g.TopEdge), r1 = std::max(r0, row(g.g.TopEdge + std::max<int>(g.g.Height, 1) - 1));
    return std::max(1, r1 - r0 - 1);
}

std::string LevelText(const GadgetState &g)
{
    std::string format = g.levelFormat;
    if (!safeNumberFormat(format))
        return std::to_string(g.value);
    // The format may say %d or %ld; give it a long either way.
    std::string longFormat;
    for (size_t i = 0; i < format.size(); i++) {
        longFormat += format[i];
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            longFormat += format[++i];
            continue;
        }
        if (format[i] == '%') {
            size_t k = i + 1;
            while (k < format.size() && !std::strchr("ldix", format[k])) longFormat += format[k++];
            if (format[k] != 'l') longFormat += 'l';
            i = k - 1;
        }
    }
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, longFormat.c_str(), static_cast<long>(g.value));
    return buffer;
}

namespace {

struct Cells {
    int c0, r0, c1, r1, mid;
};

Cells cellsOf(const GadgetState &g)
{
    int x = g.g.LeftEdge, y = g.g.TopEdge, w = std::max<int>(g.g.Width, 1), h = std::max<int>(g.g.Height, 1);
    Cells k;
    k.c0 = col(x);
    k.r0 = row(y);
    k.c1 = std::max(k.c0, col(x + w - 1));
    k.r1 = std::max(k.r0, row(y + h - 1));
    k.mid = row(y + h / 2);
    return k;
}

// Row of radio button choice i.
int choiceRow(const GadgetState &g, size_t i)
{
    int h = std::max<int>(g.g.Height, 1);
    int pitch = std::max(1, h + g.spacing);
    return row(g.g.TopEdge + static_cast<int>(i) * pitch + h / 2);
}

uint16_t labelAttr(const GadgetState &g)
{
    return static_cast<uint16_t>(((g.placement & NG_HIGHLABEL) ? wincore::AT_BOLD : 0) |
                                 (g.disabled ? wincore::AT_DIM : 0));
}

void drawLabel(Grid &grid, const GadgetState &g, int c0, int r0, int c1, int r1, int mid)
{
    if (g.label.empty())
        return;
    uint32_t place = g.placement & (PLACETEXT_LEFT | PLACETEXT_RIGHT | PLACETEXT_ABOVE | PLACETEXT_BELOW | PLACETEXT_IN);
    if (!place)
        place = g.kind == BUTTON_KIND ? PLACETEXT_IN : PLACETEXT_LEFT;
    std::vector<uint32_t> cells = SafeCells(g.label);
    int len = static_cast<int>(cells.size());
    int c = c0 - 1 - len, r = mid, max = 1 << 20;
    switch (place) {
    case PLACETEXT_IN: {
        int inside = std::max(0, c1 - c0 - 1);
        c = c0 + 1 + ((g.kind == BUTTON_KIND || g.kind == GENERIC_KIND) ? std::max(0, (inside - len) / 2) : 0);
        max = inside;
        break;
    }
    case PLACETEXT_RIGHT: c = c1 + 2; break;
    case PLACETEXT_ABOVE: c = c0 + std::max(0, (c1 - c0 + 1 - len) / 2); r = r0 - 1; break;
    case PLACETEXT_BELOW: c = c0 + std::max(0, (c1 - c0 + 1 - len) / 2); r = r1 + 1; break;
    default: break;
    }
    const uint16_t attr = labelAttr(g);
    // The shortcut letter is underlined, as GadTools underlines the letter after the marker.
    int underline = -1;
    for (int i = 0; g.shortcut && i < len; i++)
        if (cells[static_cast<size_t>(i)] == static_cast<unsigned char>(g.shortcut)) {
            underline = i;
            break;
        }
    if (place == PLACETEXT_IN) {
        // Inside its own frame the label is the gadget's face.
        for (int i = 0; i < len && i < max; i++)
            grid.put(c + i, r, cells[static_cast<size_t>(i)], static_cast<uint16_t>(attr | (i == underline ? wincore::AT_UNDERLINE : 0)));
        return;
    }
    grid.label(c, r, cells, max, attr, underline);
}

void drawGadget(Grid &grid, const GadgetState &g)
{
    const Cells k = cellsOf(g);
    int c0 = k.c0, r0 = k.r0, c1 = k.c1, r1 = k.r1, mid = k.mid;
    int inner = std::max(0, c1 - c0 - 1);
    const uint16_t dim = g.disabled ? wincore::AT_DIM : 0;
    // Side by side gadgets may share a cell: the one bracket that closes the first and opens
    // the second shows as a bar.
    auto open = [&](int c, int r) {
        const wincore::Cell *cell = grid.canvas.at(grid.dc + c, grid.dr + r);
        grid.put(c, r, cell && cell->ch == ']' ? '|' : '[', dim);
    };
    auto field = [&](const std::string &value, bool cursor) {
        open(c0, mid);
        grid.put(c1, mid, ']', dim);
        std::vector<uint32_t> cells = SafeCells(value);
        if (cursor)
            cells.push_back('_');
        if (static_cast<int>(cells.size()) > inner)
            cells.erase(cells.begin(), cells.end() - inner);
        grid.canvas.text(grid.dc + c0 + 1, grid.dr + mid, cells, inner, dim);
    };
    switch (g.kind) {
    case BUTTON_KIND:
        open(c0, mid);
        grid.put(c1, mid, ']', dim);
        break;
    case GENERIC_KIND:                         // the file-chooser image button
        open(c0, mid);
        grid.put(c1, mid, ']', dim);
        if (c1 - c0 >= 2)
            grid.put(c0 + (c1 - c0) / 2, mid, 'F', dim);
        break;
    case CHECKBOX_KIND:
        grid.text(c0, mid, g.value ? "[x]" : "[ ]", 3, dim);
        break;
    case STRING_KIND:
    case INTEGER_KIND:
        field(g.text, g.active);
        break;
    case TEXT_KIND:
    case NUMBER_KIND: {
        std::string value = g.kind == TEXT_KIND ? g.text : std::to_string(g.value);
        if (g.border)
            field(value, false);
        else
            grid.text(c0, mid, value, c1 - c0 + 1, dim);
        break;
    }
    case CYCLE_KIND: {
        std::string value = g.choices.empty() ? "" : g.choices[static_cast<size_t>(g.value)];
        open(c0, mid);
        grid.put(c1, mid, ']', dim);
        grid.put(c1 - 1, mid, '~', dim);
        grid.text(c0 + 1, mid, value, std::max(0, inner - 1), dim);
        break;
    }
    case MX_KIND: {
        for (size_t i = 0; i < g.choices.size(); i++) {
            int r = choiceRow(g, i);
            grid.text(c0, r, static_cast<int>(i) == g.value ? "(*)" : "( )", 3, dim);
            grid.label(c0 + 4, r, SafeCells(g.choices[i]), 1 << 20, dim);
        }
        break;
    }
    case LISTVIEW_KIND: {
        grid.box(c0, r0, c1, r1, dim);
        std::vector<std::string> entries = ListEntries(g);
        int rows = ListRows(g);
        for (int i = 0; i < rows && g.listTop + i < static_cast<int>(entries.size()); i++) {
            int e = g.listTop + i;
            grid.put(c0 + 1, r0 + 1 + i, e == g.g.Selected ? '>' : ' ', dim);
            grid.text(c0 + 2, r0 + 1 + i, entries[static_cast<size_t>(e)], std::max(0, inner - 2), dim);
        }
        if (g.listTop > 0)
            grid.put(c1, r0 + 1, '^', dim);
        if (g.listTop + rows < static_cast<int>(entries.size()))
            grid.put(c1, r1 - 1, 'v', dim);
        break;
    }
    case PALETTE_KIND: {
        int colours = 1 << g.depth;
        int c = c0;
        for (int i = 0; i < colours && c <= c1; i++) {
            std::string cell = i == g.value ? "[" + std::to_string(i) + "]" : " " + std::to_string(i) + " ";
            grid.text(c, mid, cell, 1 << 20, static_cast<uint16_t>(dim | wincore::penAttr(i)));
            c += static_cast<int>(cell.size());
        }
        break;
    }
    case SCROLLER_KIND:
    case SLIDER_KIND: {
        int32_t low = g.kind == SLIDER_KIND ? g.min : 0;
        int32_t high = g.kind == SLIDER_KIND ? g.max : std::max(0, g.total - g.visible);
        double at = high > low ? static_cast<double>(g.value - low) / (high - low) : 0.0;
        if (g.vertical) {
            for (int r = r0; r <= r1; r++) grid.put(c0, r, ':', dim);
            grid.put(c0, r0 + static_cast<int>(at * (r1 - r0) + 0.5), '#', dim);
        } else {
            grid.put(c0, mid, '<', dim);
            grid.put(c1, mid, '>', dim);
            for (int c = c0 + 1; c < c1; c++) grid.put(c, mid, '-', dim);
            if (c1 - c0 >= 2)
                grid.put(c0 + 1 + static_cast<int>(at * (c1 - c0 - 2) + 0.5), mid, '#', dim);
        }
        if (g.kind == SLIDER_KIND) {
            std::string level = LevelText(g);
            // The level sits right of the slider unless its place says otherwise.
            if (g.levelPlace == PLACETEXT_LEFT)
                grid.text(c0 - 1 - static_cast<int>(SafeCells(level).size()), mid, level, 1 << 20, dim);
            else
                grid.text(c1 + 2, mid, level, 1 << 20, dim);
        }
        break;
    }
    default:
        break;
    }
}

// Labels come after every gadget and frame is drawn, and only into the cells left free.
void drawLabelOf(Grid &grid, const GadgetState &g)
{
    const Cells k = cellsOf(g);
    int c1 = g.kind == CHECKBOX_KIND ? k.c0 + 2 : g.kind == MX_KIND ? k.c1 + 2 : k.c1;
    drawLabel(grid, g, k.c0, k.r0, c1, k.r1, k.mid);
}

// The focused gadget in reverse: its row of cells, the chosen radio button, the list's entry.
void highlight(Grid &grid, const GadgetState &g)
{
    const Cells k = cellsOf(g);
    int c1 = g.kind == CHECKBOX_KIND ? k.c0 + 2 : k.c1, r = k.mid, c0 = k.c0;
    if (g.kind == MX_KIND) {
        r = choiceRow(g, static_cast<size_t>(std::max(0, g.value)));
        c1 = c0 + 2;
    } else if (g.kind == LISTVIEW_KIND) {
        int shown = g.g.Selected - g.listTop;
        r = k.r0 + 1 + (shown >= 0 && shown < ListRows(g) ? shown : 0);
        c0 = k.c0 + 1;
        c1 = k.c1 - 1;
    } else if (g.vertical) {
        for (int rr = k.r0; rr <= k.r1; rr++)
            grid.addAttr(c0, rr, wincore::AT_REVERSE);
        return;
    }
    for (int c = c0; c <= c1; c++)
        grid.addAttr(c, r, wincore::AT_REVERSE);
}

} // namespace

void WindowCells(const WindowState &ws, int &cols, int &rows)
{
    cols = std::max(4, (ws.w.Width + CELL_W - 1) / CELL_W);
    rows = std::max(3, (ws.w.Height + CELL_H - 1) / CELL_H);
}

wincore::Rect GadgetCells(const GadgetState &g)
{
    const Cells k = cellsOf(g);
    if (g.kind == CHECKBOX_KIND)
        return wincore::Rect{ k.c0, k.mid, 3, 1 };
    if (g.kind == MX_KIND) {
        int last = g.choices.empty() ? k.r0 : choiceRow(g, g.choices.size() - 1);
        int first = g.choices.empty() ? k.r0 : choiceRow(g, 0);
        int width = 3;
        for (const std::string &c : g.choices)
            width = std::max(width, 4 + static_cast<int>(SafeCells(c).size()));
        return wincore::Rect{ k.c0, first, width, last - first + 1 };
    }
    if (g.kind == PALETTE_KIND || (g.kind != LISTVIEW_KIND && !g.vertical))
        return wincore::Rect{ k.c0, k.mid, k.c1 - k.c0 + 1, 1 };
    return wincore::Rect{ k.c0, k.r0, k.c1 - k.c0 + 1, k.r1 - k.r0 + 1 };
}

int ChoiceAt(const GadgetState &g, int cellRow)
{
    for (size_t i = 0; i < g.choices.size(); i++)
        if (choiceRow(g, i) == cellRow)
            return static_cast<int>(i);
    return -1;
}

void DrawWindow(const WindowState &ws, Canvas &canvas, int atCol, int atRow, const GadgetState *focused)
{
    const amiga::Window &w = ws.w;
    int cols, rows;
    WindowCells(ws, cols, rows);
    Grid grid{ canvas, atCol, atRow };
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++)
            grid.put(c, r, ' ');
    grid.box(0, 0, cols - 1, rows - 1, wincore::AT_BOLD);
    std::string top = (w.Flags & WFLG_CLOSEGADGET) ? "[x] " : "";
    top += ws.title;
    grid.text(2, 0, top, cols - 4, wincore::AT_BOLD | wincore::AT_REVERSE);
    if (!ws.caption.empty())
        grid.text(2, rows - 1, " " + ws.caption + " ", cols - 4, wincore::AT_BOLD);
    // What the program draws or places outside its window is cut off there, as the window's
    // layer cuts it on the Amiga; it never covers the frame's far side or the screen around.
    const wincore::Rect outerClip = canvas.clip;
    canvas.clip = outerClip.intersect(wincore::Rect{ atCol, atRow, cols, rows });
    for (const Drawn &d : ws.drawn) {
        if (d.kind == Drawn::BOX)
            grid.box(col(d.x), row(d.y), col(d.x + std::max(d.w, 1) - 1), row(d.y + std::max(d.h, 1) - 1),
                     d.recessed ? wincore::AT_DIM : 0);
    }
    for (const GadgetState *g : ws.gadgets) {
        drawGadget(grid, *g);
        grid.take(GadgetCells(*g));
    }
    // A text stands on the row that holds most of its glyphs, so one a few pixels below a box's
    // edge shows under that edge rather than on it.
    for (const Drawn &d : ws.drawn)
        if (d.kind == Drawn::TEXT)
            grid.label(col(d.x), row(d.y + CELL_H / 2), SafeCells(d.text), 1 << 20,
                       static_cast<uint16_t>(wincore::penAttr(d.pen) | (d.pen == 2 ? wincore::AT_BOLD : 0)));
    for (const GadgetState *g : ws.gadgets)
        drawLabelOf(grid, *g);
    if (focused)
        highlight(grid, *focused);
    canvas.clip = outerClip;
}

std::vector<std::string> WindowText(const WindowState &ws)
{
    int cols, rows;
    WindowCells(ws, cols, rows);
    Canvas canvas;
    canvas.reset(cols, rows);
    DrawWindow(ws, canvas, 0, 0, nullptr);
    std::vector<std::string> lines;
    std::istringstream in(canvas.asText());
    for (std::string line; std::getline(in, line);) {
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    return lines;
}

} // namespace rt
