// The window as text: one character cell for every CELL_W x CELL_H pixels, in plain ASCII so
// that scripts and tests can compare it. Control bytes of the program's texts show as '?'.
#include "RuntimeState.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>


namespace rt {

namespace {

struct Grid {
    int cols, rows;
    std::vector<std::string> lines;
    Grid(int c, int r) : cols(c), rows(r), lines(static_cast<size_t>(r), std::string(static_cast<size_t>(c), ' ')) {}
    void put(int c, int r, char ch)
    {
        if (c >= 0 && c < cols && r >= 0 && r < rows)
            lines[static_cast<size_t>(r)][static_cast<size_t>(c)] =
                (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7F) ? '?' : ch;
    }
    void text(int c, int r, const std::string &s, int maxCells = 1 << 20)
    {
        for (size_t i = 0; i < s.size() && static_cast<int>(i) < maxCells; i++)
            put(c + static_cast<int>(i), r, s[i]);
    }
    void box(int c0, int r0, int c1, int r1)
    {
        if (c1 < c0 || r1 < r0)
            return;
        for (int c = c0; c <= c1; c++) {
            put(c, r0, '-');
            put(c, r1, '-');
        }
        for (int r = r0; r <= r1; r++) {
            put(c0, r, '|');
            put(c1, r, '|');
        }
        put(c0, r0, '+'); put(c1, r0, '+'); put(c0, r1, '+'); put(c1, r1, '+');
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

static void drawLabel(Grid &grid, const GadgetState &g, int c0, int r0, int c1, int r1, int mid)
{
    if (g.label.empty())
        return;
    uint32_t place = g.placement & (PLACETEXT_LEFT | PLACETEXT_RIGHT | PLACETEXT_ABOVE | PLACETEXT_BELOW | PLACETEXT_IN);
    if (!place)
        place = g.kind == BUTTON_KIND ? PLACETEXT_IN : PLACETEXT_LEFT;
    int len = static_cast<int>(g.label.size());
    switch (place) {
    case PLACETEXT_IN: {
        if (g.kind == BUTTON_KIND || g.kind == GENERIC_KIND) {
            int inside = std::max(0, c1 - c0 - 1);
            grid.text(c0 + 1 + std::max(0, (inside - len) / 2), mid, g.label, inside);
        } else {
            grid.text(c0 + 1, mid, g.label, std::max(0, c1 - c0 - 1));
        }
        break;
    }
    case PLACETEXT_RIGHT: grid.text(c1 + 2, mid, g.label); break;
    case PLACETEXT_ABOVE: grid.text(c0 + std::max(0, (c1 - c0 + 1 - len) / 2), r0 - 1, g.label); break;
    case PLACETEXT_BELOW: grid.text(c0 + std::max(0, (c1 - c0 + 1 - len) / 2), r1 + 1, g.label); break;
    default: grid.text(c0 - 1 - len, mid, g.label); break;
    }
}

static void drawGadget(Grid &grid, const GadgetState &g)
{
    int x = g.g.LeftEdge, y = g.g.TopEdge, w = std::max<int>(g.g.Width, 1), h = std::max<int>(g.g.Height, 1);
    int c0 = col(x), r0 = row(y), c1 = std::max(c0, col(x + w - 1)), r1 = std::max(r0, row(y + h - 1));
    int mid = row(y + h / 2);
    int inner = std::max(0, c1 - c0 - 1);
    auto field = [&](const std::string &value, bool cursor) {
        grid.put(c0, mid, '[');
        grid.put(c1, mid, ']');
        std::string shown = value + (cursor ? "_" : "");
        if (static_cast<int>(shown.size()) > inner)
            shown = shown.substr(shown.size() - static_cast<size_t>(inner));
        grid.text(c0 + 1, mid, shown, inner);
    };
    switch (g.kind) {
    case BUTTON_KIND:
        grid.put(c0, mid, '[');
        grid.put(c1, mid, ']');
        break;
    case GENERIC_KIND:                         // the file-chooser image button
        grid.put(c0, mid, '[');
        grid.put(c1, mid, ']');
        if (c1 - c0 >= 2)
            grid.put(c0 + (c1 - c0) / 2, mid, 'F');
        break;
    case CHECKBOX_KIND:
        grid.text(c0, mid, g.value ? "[x]" : "[ ]");
        c1 = c0 + 2;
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
            grid.text(c0, mid, value, c1 - c0 + 1);
        break;
    }
    case CYCLE_KIND: {
        std::string value = g.choices.empty() ? "" : g.choices[static_cast<size_t>(g.value)];
        grid.put(c0, mid, '[');
        grid.put(c1, mid, ']');
        grid.put(c1 - 1, mid, '~');
        grid.text(c0 + 1, mid, value, std::max(0, inner - 1));
        break;
    }
    case MX_KIND: {
        // The choices are the gadget: a label that falls on them gives way.
        drawLabel(grid, g, c0, r0, c1 + 2, r1, row(y + h / 2));
        int pitch = std::max(1, h + g.spacing);
        for (size_t i = 0; i < g.choices.size(); i++) {
            int r = row(y + static_cast<int>(i) * pitch + h / 2);
            grid.text(c0, r, static_cast<int>(i) == g.value ? "(*)" : "( )");
            grid.text(c0 + 4, r, g.choices[i]);
        }
        return;
    }
    case LISTVIEW_KIND: {
        grid.box(c0, r0, c1, r1);
        std::vector<std::string> entries = ListEntries(g);
        int rows = ListRows(g);
        for (int i = 0; i < rows && g.listTop + i < static_cast<int>(entries.size()); i++) {
            int e = g.listTop + i;
            grid.put(c0 + 1, r0 + 1 + i, e == g.g.Selected ? '>' : ' ');
            grid.text(c0 + 2, r0 + 1 + i, entries[static_cast<size_t>(e)], std::max(0, inner - 2));
        }
        if (g.listTop > 0)
            grid.put(c1, r0 + 1, '^');
        if (g.listTop + rows < static_cast<int>(entries.size()))
            grid.put(c1, r1 - 1, 'v');
        break;
    }
    case PALETTE_KIND: {
        int colours = 1 << g.depth;
        int c = c0;
        for (int i = 0; i < colours && c <= c1; i++) {
            std::string cell = i == g.value ? "[" + std::to_string(i) + "]" : " " + std::to_string(i) + " ";
            grid.text(c, mid, cell);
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
            for (int r = r0; r <= r1; r++) grid.put(c0, r, ':');
            grid.put(c0, r0 + static_cast<int>(at * (r1 - r0) + 0.5), '#');
        } else {
            grid.put(c0, mid, '<');
            grid.put(c1, mid, '>');
            for (int c = c0 + 1; c < c1; c++) grid.put(c, mid, '-');
            if (c1 - c0 >= 2)
                grid.put(c0 + 1 + static_cast<int>(at * (c1 - c0 - 2) + 0.5), mid, '#');
        }
        if (g.kind == SLIDER_KIND) {
            std::string level = LevelText(g);
            // The level sits right of the slider unless its place says otherwise.
            if (g.levelPlace == PLACETEXT_LEFT)
                grid.text(c0 - 1 - static_cast<int>(level.size()), mid, level);
            else
                grid.text(c1 + 2, mid, level);
        }
        break;
    }
    default:
        break;
    }
    drawLabel(grid, g, c0, r0, c1, r1, mid);
}

std::vector<std::string> WindowText(const WindowState &ws)
{
    const amiga::Window &w = ws.w;
    int cols = std::max(4, (w.Width + CELL_W - 1) / CELL_W);
    int rows = std::max(3, (w.Height + CELL_H - 1) / CELL_H);
    Grid grid(cols, rows);
    grid.box(0, 0, cols - 1, rows - 1);
    std::string top = (w.Flags & WFLG_CLOSEGADGET) ? "[x] " : "";
    top += ws.title;
    grid.text(2, 0, top, cols - 4);
    if (!ws.caption.empty())
        grid.text(2, rows - 1, " " + ws.caption + " ", cols - 4);
    for (const Drawn &d : ws.drawn) {
        if (d.kind == Drawn::BOX)
            grid.box(col(d.x), row(d.y), col(d.x + std::max(d.w, 1) - 1), row(d.y + std::max(d.h, 1) - 1));
    }
    for (const Drawn &d : ws.drawn)
        if (d.kind == Drawn::TEXT)
            grid.text(col(d.x), row(d.y), d.text);
    for (const GadgetState *g : ws.gadgets)
        drawGadget(grid, *g);
    for (std::string &line : grid.lines)
        line.erase(line.find_last_not_of(' ') + 1);
    return grid.lines;
}

} // namespace rt
