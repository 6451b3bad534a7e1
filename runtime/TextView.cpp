// The window in character cells, one for every CELL_W x CELL_H pixels, drawn into a canvas of
// the window services: the terminal shows that canvas, and scripts and tests read it as text.
// Texts of the program go through the same safe-cell rules as the platform's windows.
#include "RuntimeState.h"
#include "WindowCore.h"
#include "CellGrid.h"
#include "Kinds.h"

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
        place = KindOf(g).labelPlace;
    std::vector<uint32_t> cells = SafeCells(g.label);
    int len = static_cast<int>(cells.size());
    int c = c0 - 1 - len, r = mid, max = 1 << 20;
    switch (place) {
    case PLACETEXT_IN: {
        int inside = std::max(0, c1 - c0 - 1);
        c = c0 + 1 + (KindOf(g).centresLabel ? std::max(0, (inside - len) / 2) : 0);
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

// Labels come after every gadget and frame is drawn, and only into the cells left free.
void drawLabelOf(Grid &grid, const GadgetState &g)
{
    const Cells k = cellsOf(g);
    drawLabel(grid, g, k.c0, k.r0, KindOf(g).lastCol(g), k.r1, k.mid);
}

} // namespace

void WindowCells(const WindowState &ws, int &cols, int &rows)
{
    cols = std::max(4, (ws.w.Width + CELL_W - 1) / CELL_W);
    rows = std::max(3, (ws.w.Height + CELL_H - 1) / CELL_H);
}

wincore::Rect GadgetCells(const GadgetState &g) { return KindOf(g).hitCells(g); }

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
        KindOf(*g).drawCells(grid, *g);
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
        KindOf(*focused).highlight(grid, *focused);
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
