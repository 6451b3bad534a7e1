// The canvas of the window's picture (Png.cpp) and the GadTools shapes that several gadget
// kinds share: bevels, arrow buttons, proportional bodies.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace rt {

class CellFont;

constexpr int FONT_W = 8, FONT_H = 8;

struct Clip { int x0, y0, x1, y1; };   // inclusive

// Pens: 0 grey background, 1 black, 2 white, 3 blue.
struct Picture {
    int w, h;
    std::vector<uint8_t> px;
    const CellFont &font;
    Clip clip;
    Picture(int width, int height, const CellFont &f)
        : w(width), h(height), px(static_cast<size_t>(width) * height, 0), font(f), clip{ 0, 0, width - 1, height - 1 } {}
    void set(int x, int y, uint8_t pen)
    {
        if (x >= clip.x0 && y >= clip.y0 && x <= clip.x1 && y <= clip.y1 && x >= 0 && y >= 0 && x < w && y < h)
            px[static_cast<size_t>(y) * w + x] = pen;
    }
    void hline(int x0, int x1, int y, uint8_t pen) { for (int x = x0; x <= x1; x++) set(x, y, pen); }
    void vline(int x, int y0, int y1, uint8_t pen) { for (int y = y0; y <= y1; y++) set(x, y, pen); }
    void fill(int x, int y, int width, int height, uint8_t pen)
    {
        for (int j = y; j < y + height; j++) hline(x, x + width - 1, j, pen);
    }
    // The GadTools bevel: light top and left edges, dark bottom and right ones, one pixel
    // wide as the Amiga's GadTools draws them on its screens; recessed swaps the pens.
    void bevel(int x, int y, int width, int height, bool recessed);
    // A raised frame with a recessed one inside: the edge of string and integer gadgets.
    void ridge(int x, int y, int width, int height);
    static int width(const std::string &s) { return static_cast<int>(s.size()) * FONT_W; }
    // Text with its top at y; back >= 0 fills the cells first (JAM2). The shortcut letter,
    // when given, is underlined at its first place.
    void text(int x, int y, const std::string &s, uint8_t pen, int back = -1, char shortcut = 0);
    // Pixel art: '#' in the pen, '.' left as it is.
    void art(int x, int y, std::initializer_list<const char *> rows, uint8_t pen);
    // Drawing cut to a rectangle while it lives.
    struct ClipTo {
        Picture &p;
        Clip outer;
        ClipTo(Picture &picture, int x0, int y0, int x1, int y1) : p(picture), outer(picture.clip)
        {
            p.clip = { std::max(outer.x0, x0), std::max(outer.y0, y0), std::min(outer.x1, x1), std::min(outer.y1, y1) };
        }
        ~ClipTo() { p.clip = outer; }
    };
};

// A text's top inside a box of this height, as GadTools centres a gadget's contents, and the
// top of a label beside or inside it, which it puts half a pixel lower.
inline int textTop(int y, int height) { return y + (height - FONT_H + 1) / 2; }
inline int labelTop(int y, int height) { return y + (height - FONT_H + 2) / 2; }

// The list view's scroller: its width and the length of its arrow buttons.
constexpr int LIST_SCROLLER_W = 16, LIST_ARROW_H = 16;

// A proportional gadget's body: the container with the knob as a raised box.
void propBody(Picture &p, int x, int y, int w, int h, bool vertical, double at, double share);
// A scroller: the body with its two arrow buttons of the given length (0: none) when there is
// room for them.
void scroller(Picture &p, int x, int y, int w, int h, bool vertical, double at, double share, int arrows);

} // namespace rt
