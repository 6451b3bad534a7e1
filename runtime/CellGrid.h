// The text view's grid of cells, one for every CELL_W x CELL_H pixels of the window, which
// the window and each gadget kind draw into (TextView.cpp, Kinds.cpp).
#pragma once

#include "RuntimeState.h"
#include "WindowCore.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace rt {

// Cells of the window at an offset of the canvas; box lines are the platform's box characters.
struct Grid {
    wincore::Canvas &canvas;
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
        canvas.text(dc + c, dr + r, wincore::SafeCells(s), maxCells, attr);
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

inline int col(int x) { return x >= 0 ? x / CELL_W : -1 - (-x - 1) / CELL_W; }
inline int row(int y) { return y >= 0 ? y / CELL_H : -1 - (-y - 1) / CELL_H; }

struct Cells {
    int c0, r0, c1, r1, mid;
};

inline Cells cellsOf(const GadgetState &g)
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

} // namespace rt
