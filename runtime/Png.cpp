// The window as a picture at its pixel size, in the four-colour Workbench palette, written as
// PNG through libpng. Texts use the font table below, drawn for this project (5 x 7 glyphs in
// an 8 x 8 cell; small letters use the capitals' shapes).
#include "RuntimeState.h"
#include "PngFile.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>


namespace rt {

namespace {

// Pens: 0 grey background, 1 black, 2 white, 3 blue.
constexpr uint8_t PALETTE[4][3] = { { 0xAA, 0xAA, 0xAA }, { 0x00, 0x00, 0x00 },
                                    { 0xFF, 0xFF, 0xFF }, { 0x66, 0x88, 0xBB } };

struct Glyph { char c; const char *rows; };   // 7 rows of 5 cells, '#' set
const Glyph FONT[] = {
    { 'A', ".###.#...##...#######...##...##...#" }, { 'B', "####.#...#####.#...##...##...#####." },
    { 'C', ".###.#...##....#....#....#...#.###." }, { 'D', "####.#...##...##...##...##...#####." },
    { 'E', "######....####.#....#....#....#####" }, { 'F', "######....####.#....#....#....#...." },
    { 'G', ".###.#...##....#.####...##...#.####" }, { 'H', "#...##...#######...##...##...##...#" },
    { 'I', ".###...#....#....#....#....#...###." }, { 'J', "..###...#....#....#....#.#..#..##.." },
    { 'K', "#...##..#.###..#.#..#..#.#...##...#" }, { 'L', "#....#....#....#....#....#....#####" },
    { 'M', "#...###.###.#.##...##...##...##...#" }, { 'N', "#...###..##.#.##..###...##...##...#" },
    { 'O', ".###.#...##...##...##...##...#.###." }, { 'P', "####.#...##...#####.#....#....#...." },
    { 'Q', ".###.#...##...##...##.#.##..#..##.#" }, { 'R', "####.#...##...#####.#.#..#..#.#...#" },
    { 'S', ".####.#....#.....###.....#....####." }, { 'T', "#####..#....#....#....#....#....#.." },
    { 'U', "#...##...##...##...##...##...#.###." }, { 'V', "#...##...##...##...##...#.#.#...#.." },
    { 'W', "#...##...##...##.#.##.#.##.#.#.#.#." }, { 'X', "#...##...#.#.#...#...#.#.#...##...#" },
    { 'Y', "#...##...#.#.#...#....#....#....#.." }, { 'Z', "#####....#...#...#...#...#....#####" },
    { '0', ".###.#...##..###.#.###..##...#.###." }, { '1', "..#...##....#....#....#....#...###." },
    { '2', ".###.#...#....#...#...#...#...#####" }, { '3', "#####"  "...#." "..#.." "...#." "....#" "#...#" ".###." },
    { '4', "...#...##..#.#.#..#.#####...#....#." }, { '5', "######....####.....#....##...#.###." },
    { '6', "..##..#...#....####.#...##...#.###." }, { '7', "#####....#...#...#...#....#....#..." },
    { '8', ".###.#...##...#.###.#...##...#.###." }, { '9', ".###.#...##...#.####....#...#..##.." },
    { '.', "..........................##...##.." }, { ',', ".....................##...#...#...." },
    { ':', ".....##...##.........##...##......." }, { ';', ".....##...##.........##....#...#..." },
    { '-', "...............#####..............." }, { '_', "..............................#####" },
    { '!', "..#....#....#....#....#.........#.." }, { '?', ".###.#...#....#...#...#.........#.." },
    { '/', ".........#...#...#...#...#........." }, { '(', "...#...#...#....#....#.....#.....#." },
    { ')', ".#.....#.....#....#....#...#...#..." }, { '[', ".###..#....#....#....#....#....###." },
    { ']', ".###....#....#....#....#....#..###." }, { '\'', "..#....#...#......................." },
    { '"', ".#.#..#.#..#.#....................." }, { '%', "##...##..#...#...#...#...#..##...##" },
    { '+', ".......#....#..#####..#....#......." }, { '*', ".......#..#.#.#.###.#.#.#..#......." },
    { '=', "..........#####.....#####.........." }, { '<', "...#...#...#...#.....#.....#.....#." },
    { '>', ".#.....#.....#.....#...#...#...#..." }, { '#', ".#.#..#.#.#####.#.#.#####.#.#..#.#." },
    { '&', ".##..#..#.#.#...#...#.#.##..#..##.#" }, { '@', ".###.#...#....#.##.##.#.##.#.#.###." },
    { '$', "..#...####.#....###....#.####...#.." }, { '~', "......#.#.#.#.#...................." },
    { '|', "..#....#....#....#....#....#....#.." }, { '\\', "#.....#.....#.....#.....#.....#...." },
    { '^', "..#...#.#.#...#...................." }, { '{', "...#...#...#...##....#....#.....#.." },
    { '}', ".#.....#....#....##..#....#...#...." }, { '`', ".#.....#.....#....................." },
};

const char *glyphOf(char c)
{
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph &g : FONT)
        if (g.c == upper)
            return g.rows;
    return nullptr;
}

struct Picture {
    int w, h;
    std::vector<uint8_t> px;
    Picture(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, 0) {}
    void set(int x, int y, uint8_t pen)
    {
        if (x >= 0 && y >= 0 && x < w && y < h)
            px[static_cast<size_t>(y) * w + x] = pen;
    }
    void hline(int x0, int x1, int y, uint8_t pen) { for (int x = x0; x <= x1; x++) set(x, y, pen); }
    void vline(int x, int y0, int y1, uint8_t pen) { for (int y = y0; y <= y1; y++) set(x, y, pen); }
    void fill(int x, int y, int width, int height, uint8_t pen)
    {
        for (int j = y; j < y + height; j++) hline(x, x + width - 1, j, pen);
    }
    // The GadTools bevel: light on the top and left edges, dark on the others; recessed swaps.
    void bevel(int x, int y, int width, int height, bool recessed)
    {
        if (width < 2 || height < 2) return;
        uint8_t light = recessed ? 1 : 2, dark = recessed ? 2 : 1;
        hline(x, x + width - 1, y, light);
        vline(x, y, y + height - 1, light);
        hline(x + 1, x + width - 1, y + height - 1, dark);
        vline(x + width - 1, y + 1, y + height - 1, dark);
    }
    void text(int x, int y, const std::string &s, uint8_t pen, int maxWidth = 1 << 20)
    {
        for (size_t i = 0; i < s.size() && static_cast<int>(i + 1) * 8 <= maxWidth; i++) {
            const char *rows = glyphOf(s[i]);
            if (!rows) continue;
            for (int r = 0; r < 7; r++)
                for (int c = 0; c < 5; c++)
                    if (rows[r * 5 + c] == '#')
                        set(x + static_cast<int>(i) * 8 + 1 + c, y + r, pen);
        }
    }
};

void drawGadget(Picture &p, const GadgetState &g)
{
    int x = g.g.LeftEdge, y = g.g.TopEdge, w = g.g.Width, h = g.g.Height;
    int ty = y + (h - 8) / 2 + 1;
    std::string value;
    switch (g.kind) {
    case BUTTON_KIND:
    case GENERIC_KIND:
        p.bevel(x, y, w, h, false);
        if (g.kind == GENERIC_KIND) { p.fill(x + w / 4, y + h / 4, w / 2, h / 2, 3); }
        break;
    case CHECKBOX_KIND:
        p.bevel(x, y, w, h, false);
        if (g.value) { for (int i = 2; i < std::min(w, h) - 2; i++) { p.set(x + i, y + i, 1); p.set(x + w - 1 - i, y + i, 1); } }
        break;
    case STRING_KIND:
    case INTEGER_KIND:
        p.bevel(x, y, w, h, false);
        p.bevel(x + 2, y + 1, w - 4, h - 2, true);
        p.text(x + 4, ty, g.text, 1, w - 8);
        break;
    case TEXT_KIND:
    case NUMBER_KIND:
        if (g.border) p.bevel(x, y, w, h, true);
        p.text(x + 2, ty, g.kind == TEXT_KIND ? g.text : std::to_string(g.value), 1, w - 4);
        break;
    case CYCLE_KIND:
        p.bevel(x, y, w, h, false);
        p.vline(x + 18, y + 2, y + h - 3, 1);
        if (!g.choices.empty()) p.text(x + 22, ty, g.choices[static_cast<size_t>(g.value)], 1, w - 24);
        break;
    case MX_KIND: {
        int pitch = std::max(1, h + g.spacing);
        for (size_t i = 0; i < g.choices.size(); i++) {
            int yy = y + static_cast<int>(i) * pitch;
            p.bevel(x, yy, w, h, static_cast<int>(i) == g.value);
            if (static_cast<int>(i) == g.value) p.fill(x + 3, yy + 2, w - 6, h - 4, 1);
            p.text(x + w + 4, yy + (h - 8) / 2 + 1, g.choices[i], 1);
        }
        break;
    }
    case LISTVIEW_KIND: {
        p.bevel(x, y, w, h, false);
        std::vector<std::string> entries = ListEntries(g);
        int rows = std::max(1, (h - 4) / 8);
        for (int i = 0; i < rows && g.listTop + i < static_cast<int>(entries.size()); i++) {
            int e = g.listTop + i;
            if (e == g.g.Selected) p.fill(x + 2, y + 2 + i * 8, w - 4, 8, 3);
            p.text(x + 4, y + 2 + i * 8, entries[static_cast<size_t>(e)], e == g.g.Selected ? 2 : 1, w - 8);
        }
        break;
    }
    case PALETTE_KIND: {
        int colours = 1 << g.depth, cw = std::max(1, w / colours);
        for (int i = 0; i < colours; i++) {
            p.fill(x + i * cw + 2, y + 2, cw - 4, h - 4, static_cast<uint8_t>(i & 3));
            if (i == g.value) p.bevel(x + i * cw, y, cw, h, true);
        }
        break;
    }
    case SCROLLER_KIND:
    case SLIDER_KIND: {
        p.bevel(x, y, w, h, false);
        int32_t low = g.kind == SLIDER_KIND ? g.min : 0;
        int32_t high = g.kind == SLIDER_KIND ? g.max : std::max(0, g.total - g.visible);
        double at = high > low ? static_cast<double>(g.value - low) / (high - low) : 0.0;
        if (g.vertical) {
            int kh = std::max(4, h / 6);
            p.fill(x + 2, y + 2 + static_cast<int>(at * (h - 4 - kh)), w - 4, kh, 3);
        } else {
            int kw = std::max(4, w / 6);
            p.fill(x + 2 + static_cast<int>(at * (w - 4 - kw)), y + 2, kw, h - 4, 3);
        }
        if (g.kind == SLIDER_KIND) p.text(x + w + 4, ty, LevelText(g), 1);
        break;
    }
    default:
        break;
    }
    // Labels as in the text picture, one character per 8 pixels.
    if (g.label.empty())
        return;
    uint32_t place = g.placement & 0x1F;
    if (!place) place = g.kind == BUTTON_KIND ? PLACETEXT_IN : PLACETEXT_LEFT;
    int len = static_cast<int>(g.label.size()) * 8;
    if (place == PLACETEXT_IN) p.text(x + std::max(0, (w - len) / 2), ty, g.label, 1, w);
    else if (place == PLACETEXT_RIGHT) p.text(x + w + 8, ty, g.label, 1);
    else if (place == PLACETEXT_ABOVE) p.text(x + (w - len) / 2, y - 10, g.label, 1);
    else if (place == PLACETEXT_BELOW) p.text(x + (w - len) / 2, y + h + 2, g.label, 1);
    else p.text(x - 8 - len, ty, g.label, 1);
}

} // namespace

bool WritePng(const WindowState &ws, const char *path, std::string &error)
{
    const amiga::Window &w = ws.w;
    Picture p(std::max<int>(w.Width, 1), std::max<int>(w.Height, 1));
    // Frame and title bar.
    p.bevel(0, 0, p.w, p.h, false);
    int bar = std::max<int>(w.BorderTop, 1);
    p.fill(1, 1, p.w - 2, bar - 1, 3);
    p.text(w.Flags & WFLG_CLOSEGADGET ? 24 : 4, std::max(1, (bar - 8) / 2 + 1), ws.title, 2, p.w - 28);
    if (w.Flags & WFLG_CLOSEGADGET) p.bevel(2, 1, 18, bar - 1, false);
    for (const Drawn &d : ws.drawn)
        if (d.kind == Drawn::BOX) p.bevel(d.x, d.y, d.w, d.h, d.recessed);
    for (const Drawn &d : ws.drawn)
        if (d.kind == Drawn::TEXT) p.text(d.x, d.y, d.text, static_cast<uint8_t>(d.pen & 3));
    for (const GadgetState *g : ws.gadgets)
        drawGadget(p, *g);

    uint8_t palette[4 * 3];
    for (int i = 0; i < 4; i++)
        for (int c = 0; c < 3; c++) palette[i * 3 + c] = PALETTE[i][c];
    return WritePalettePng(path, p.w, p.h, p.px.data(), palette, 4, error);
}

} // namespace rt
