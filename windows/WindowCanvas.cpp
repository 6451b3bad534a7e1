/*
 * Turns text into one code point per screen cell and keeps the grid of cells that drawing writes
 * to. Text arrives as bytes, SafeCells decodes it, and the drawing methods store the result cell
 * by cell. Text, fills and frames share one bounds and clip check, so callers may draw partly
 * outside the grid. A reset sets the size and opens the clip to the whole grid, and the finished
 * grid can be read back as UTF-8 lines.
 */
#include "WindowCore.h"

#include <algorithm>
#include <cstring>

namespace wincore {

// ---- Cells ---------------------------------------------------------------------------------

std::vector<uint32_t> SafeCells(const char *text, size_t length, std::vector<size_t> *byteOffsets)
{
    std::vector<uint32_t> out;
    // On return byteOffsets holds the start byte of each cell plus one last entry for the end of
    // the text, so it is one longer than the result. A null text leaves it empty, without that end
    // entry.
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
        // Keeps the payload bits of the lead byte. For C3 A9, extra is 1 and the mask 0x1F, so
        // 0xC3 gives 3, and adding the next byte gives 0xE9.
        uint32_t decoded = ch & (0x3Fu >> extra);
        while (k < extra && i + k < length && (bytes[i + k] & 0xC0) == 0x80) {
            decoded = (decoded << 6) | (bytes[i + k] & 0x3F);
            k++;
        }
        // Only a complete sequence uses up its continuation bytes. A broken one advances by the
        // lead byte alone, and the bytes after it are decoded afresh.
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

// Null means outside the grid or the clip. A reset refills the cells, so don't hold the pointer
// across one.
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

// Returns the cells advanced, including clipped ones: five characters at column -2 with maxCells 4
// give 4, though only columns 0 and 1 can change.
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
    // Opposite corners would fall on the same cell below two columns or rows.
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

// Three bytes are enough for what SafeCells yields, which stays below 0x1100.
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

} // namespace wincore
