// The window as a picture at its pixel size, in the four-colour Workbench palette, written as
// PNG through libpng, drawn as GadTools draws its gadgets. Texts use the Amiga's 8 x 8 font
// look: a TrueType look-alike of the ROM font rendered by FreeType without smoothing, or, when
// that font cannot be read, the 5 x 7 capitals of the table below.
#include "RuntimeState.h"
#include "PngFile.h"
#include "Picture.h"
#include "Kinds.h"
#include "RomFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

const char *builtinGlyph(char c)
{
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph &g : FONT)
        if (g.c == upper)
            return g.rows;
    return nullptr;
}

} // namespace

#ifndef FORMLOOM_PICTURE_FONT
#define FORMLOOM_PICTURE_FONT ""
#endif
#ifndef FORMLOOM_PICTURE_ROM
#define FORMLOOM_PICTURE_ROM ""
#endif

// Every character of Latin-1 as eight rows of eight pixels (bit 7 the left one), the cell of
// the 8-pixel ROM font: the first row the top of a capital, the baseline under row 6.
class CellFont {
public:
    CellFont()
    {
        // The emulated Amiga's own font when its ROM is there: its texts then match pixel for pixel.
        const char *rom = std::getenv("FORMLOOM_PICTURE_ROM");
        if (!rom)
            rom = FORMLOOM_PICTURE_ROM;
        std::string why;
        if (*rom && ReadRomFont(rom, cells_, why))
            return;
        if (*rom)
            Trace("picture ROM %s %s: the picture uses the font look-alike", rom, why.c_str());
        const char *path = std::getenv("FORMLOOM_PICTURE_FONT");
        if (!path)
            path = FORMLOOM_PICTURE_FONT;
        if (*path && render(path))
            return;
        Trace("picture font %s cannot be read: the picture uses the built-in capitals", *path ? path : "(none)");
        for (int c = 0; c < 256; c++)
            if (const char *rows = builtinGlyph(static_cast<char>(c)))
                for (int r = 0; r < 7; r++)
                    for (int col = 0; col < 5; col++)
                        if (rows[r * 5 + col] == '#')
                            cells_[c][r] |= static_cast<uint8_t>(0x40 >> col);
    }
    const std::array<uint8_t, 8> &cell(unsigned char c) const { return cells_[c]; }

private:
    bool render(const char *path)
    {
        FT_Library library;
        if (FT_Init_FreeType(&library))
            return false;
        FT_Face face;
        bool ok = FT_New_Face(library, path, 0, &face) == 0;
        // The look-alike draws a ROM pixel as two across and one down at this size: the
        // 8-pixel font's cells are 16 pixels of em across, 8 down.
        ok = ok && FT_Set_Pixel_Sizes(face, 16, 8) == 0;
        if (ok) {
            int baseline = static_cast<int>(face->size->metrics.ascender >> 6);
            for (int c = 32; c < 256; c++) {
                if (c >= 0x7F && c < 0xA0)
                    continue;
                if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME))
                    continue;
                const FT_GlyphSlot g = face->glyph;
                const FT_Bitmap &b = g->bitmap;
                if (b.pixel_mode != FT_PIXEL_MODE_MONO)
                    continue;
                for (unsigned r = 0; r < b.rows; r++) {
                    int y = baseline - g->bitmap_top + static_cast<int>(r);
                    if (y < 0 || y >= 8)
                        continue;
                    for (unsigned col = 0; col < b.width; col++) {
                        int x = g->bitmap_left + static_cast<int>(col);
                        if (x >= 0 && x < 8 && (b.buffer[r * static_cast<unsigned>(b.pitch) + col / 8] & (0x80 >> (col % 8))))
                            cells_[c][y] |= static_cast<uint8_t>(0x80 >> x);
                    }
                }
            }
            FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
        return ok;
    }
    FontCells cells_{};
};

void Picture::bevel(int x, int y, int width, int height, bool recessed)
{
    if (width < 4 || height < 2) return;
    uint8_t light = recessed ? 1 : 2, dark = recessed ? 2 : 1;
    hline(x, x + width - 2, y, light);
    vline(x, y, y + height - 1, light);
    hline(x + 1, x + width - 1, y + height - 1, dark);
    vline(x + width - 1, y, y + height - 1, dark);
}

void Picture::ridge(int x, int y, int width, int height)
{
    bevel(x, y, width, height, false);
    bevel(x + 2, y + 1, width - 4, height - 2, true);
}

void Picture::text(int x, int y, const std::string &s, uint8_t pen, int back, char shortcut)
{
    bool underlined = false;
    for (size_t i = 0; i < s.size(); i++) {
        int cx = x + static_cast<int>(i) * FONT_W;
        if (back >= 0) fill(cx, y, FONT_W, FONT_H, static_cast<uint8_t>(back));
        const std::array<uint8_t, 8> &cell = font.cell(static_cast<unsigned char>(s[i]));
        for (int r = 0; r < FONT_H; r++)
            for (int c = 0; c < FONT_W; c++)
                if (cell[static_cast<size_t>(r)] & (0x80 >> c))
                    set(cx + c, y + r, pen);
        if (shortcut && !underlined && s[i] == shortcut) {
            hline(cx, cx + FONT_W - 1, y + FONT_H - 1, pen);
            underlined = true;
        }
    }
}

void Picture::art(int x, int y, std::initializer_list<const char *> rows, uint8_t pen)
{
    int r = 0;
    for (const char *row : rows) {
        for (int c = 0; row[c]; c++)
            if (row[c] == '#') set(x + c, y + r, pen);
        r++;
    }
}

namespace {

enum Arrow { UP, DOWN, LEFT, RIGHT };

// An arrow button: a raised box with an open arrow head of two-pixel strokes, five steps from
// its tip, stretched over about half the box's length as GadTools draws it.
void arrowButton(Picture &p, int x, int y, int w, int h, Arrow a)
{
    p.bevel(x, y, w, h, false);
    const bool upright = a == UP || a == DOWN;
    const int along = upright ? h : w, across = upright ? w : h;
    const int steps = std::max(5, std::min(along - 2, along / 2 + 2));
    const int start = (along - steps) / 2, centre = across / 2;
    for (int i = 0; i < steps; i++) {
        int level = static_cast<int>((i + 0.5) * 5 / steps);
        if (a == DOWN || a == RIGHT)
            level = 4 - level;
        // The head's two strokes at this step, as offsets from the middle across.
        const int lo = centre - 1 - level, hi = centre + level - 1;
        for (int k : { lo, lo + 1, hi, hi + 1 }) {
            if (level == 0 && (k == lo + 1 || k == hi + 1) && k != centre)
                continue;
            if (upright)
                p.set(x + k, y + start + i, 1);
            else
                p.set(x + start + i, y + k, 1);
        }
    }
}

} // namespace

// A proportional gadget's body: a raised frame around a dithered track, and the knob as a
// light block with a dark edge on its right and at its bottom.
void propBody(Picture &p, int x, int y, int w, int h, bool vertical, double at, double share)
{
    p.bevel(x, y, w, h, false);
    const int ix = x + 2, iy = y + 2, iw = w - 4, ih = h - 4;
    if (iw < 2 || ih < 2) return;
    for (int yy = iy; yy < iy + ih; yy++)
        for (int xx = ix; xx < ix + iw; xx++)
            if ((xx + yy) % 2 == 0) p.set(xx, yy, 1);
    share = std::min(1.0, std::max(share, 0.0));
    int kx = ix, ky = iy, kw = iw, kh = ih;
    if (vertical) {
        kh = std::max(4, static_cast<int>(share * ih));
        ky = iy + static_cast<int>(at * (ih - kh) + 0.5);
    } else {
        kw = std::max(6, static_cast<int>(share * iw));
        kx = ix + static_cast<int>(at * (iw - kw) + 0.5);
    }
    p.fill(kx, ky, kw, kh, 2);
    p.vline(kx + kw - 1, ky, ky + kh - 1, 1);
    p.hline(kx, kx + kw - 1, ky + kh - 1, 1);
}

void scroller(Picture &p, int x, int y, int w, int h, bool vertical, double at, double share, int arrows)
{
    if (arrows > 0 && vertical && h - 2 * arrows >= 6) {
        propBody(p, x, y, w, h - 2 * arrows, true, at, share);
        arrowButton(p, x, y + h - 2 * arrows, w, arrows, UP);
        arrowButton(p, x, y + h - arrows, w, arrows, DOWN);
    } else if (arrows > 0 && !vertical && w - 2 * arrows >= 6) {
        propBody(p, x, y, w - 2 * arrows, h, false, at, share);
        arrowButton(p, x + w - 2 * arrows, y, arrows, h, LEFT);
        arrowButton(p, x + w - arrows, y, arrows, h, RIGHT);
    } else {
        propBody(p, x, y, w, h, vertical, at, share);
    }
}

namespace {

// The gadget's label, where its place says, as GadTools places it for the 8-pixel font.
void drawLabel(Picture &p, const GadgetState &g)
{
    int x = g.g.LeftEdge, y = g.g.TopEdge, w = g.g.Width, h = g.g.Height;
    int ty = labelTop(y, h);
    if (g.label.empty())
        return;
    uint32_t place = g.placement & 0x1F;
    if (!place) place = KindOf(g).labelPlace;
    int len = Picture::width(g.label);
    int lx, ly;
    if (place == PLACETEXT_IN) { lx = x + (w - len) / 2; ly = ty; }
    else if (place == PLACETEXT_RIGHT) { lx = x + w + 5; ly = ty; }
    else if (place == PLACETEXT_ABOVE) { lx = x + (w - len) / 2; ly = y - FONT_H - 2; }
    else if (place == PLACETEXT_BELOW) { lx = x + (w - len) / 2; ly = y + h + 3; }
    else { lx = x - 4 - len; ly = ty; }
    p.text(lx, ly, g.label, 1, -1, g.shortcut);
}

// The window's frame as Intuition draws an active window: borders and title bar in the fill
// pen, a light outer edge at the top and left and a dark one at the bottom and right, the
// inner area framed dark above and left and light below and right, the close gadget at the
// left of the title bar and the depth gadget at its right.
void drawFrame(Picture &p, const amiga::Window &w, const std::string &title)
{
    const int bar = std::max<int>(w.BorderTop, 2);
    const int left = std::max<int>(w.BorderLeft, 1), right = std::max<int>(w.BorderRight, 1);
    const int bottom = std::max<int>(w.BorderBottom, 1);
    const int x1 = p.w - 1, y1 = p.h - 1;
    // A window that does not activate itself opens inactive: its borders in the background
    // pen, the light parts of its gadgets too.
    const bool active = (w.Flags & WFLG_ACTIVATE) != 0;
    const uint8_t fillPen = active ? 3 : 0, lightPen = active ? 2 : 0;
    p.fill(0, 0, p.w, bar, fillPen);
    p.fill(0, bar, left, p.h - bar, fillPen);
    p.fill(p.w - right, bar, right, p.h - bar, fillPen);
    p.fill(0, p.h - bottom, p.w, bottom, fillPen);
    p.hline(0, x1, 0, 2);
    p.vline(0, 0, y1 - 1, 2);
    p.hline(0, x1, y1, 1);
    p.vline(x1, 1, y1, 1);
    p.hline(1, x1, bar - 1, 1);
    p.vline(left - 1, bar, p.h - bottom, 1);
    p.vline(p.w - right, bar, p.h - bottom, 2);
    p.hline(left, p.w - right, p.h - bottom, 2);
    int titleX = 2;
    if (w.Flags & WFLG_CLOSEGADGET) {
        // A box with a light middle, and the gadget's edge: dark, then light.
        p.vline(14, 1, bar - 2, 1);
        p.vline(15, 1, bar - 2, 2);
        p.fill(6, 4, 3, bar - 8, 1);
        p.vline(7, 5, bar - 6, lightPen);
        titleX = 18;
    }
    int titleEnd = x1 - 1;
    if (w.Flags & WFLG_DEPTHGADGET) {
        // Two overlapping boxes, the front one light, after the gadget's edge.
        const int d = p.w - 16;
        p.vline(d, 1, bar - 2, 1);
        p.vline(d + 1, 1, bar - 2, 2);
        p.fill(d + 4, 3, 6, 6, 1);
        p.fill(d + 5, 4, 4, 4, 0);
        p.fill(d + 7, 6, 6, 6, 1);
        p.fill(d + 8, 7, 4, 4, lightPen);
        titleEnd = d - 1;
    }
    if (w.Flags & WFLG_SIZEGADGET) {
        // A window that can be sized has a zoom gadget beside the depth gadget: a box with a
        // small light box in its corner.
        const int z = titleEnd - 14;
        p.vline(z, 1, bar - 2, 1);
        p.vline(z + 1, 1, bar - 2, 2);
        p.fill(z + 4, 3, 9, 9, 1);
        p.fill(z + 5, 4, 7, 7, fillPen);
        p.fill(z + 4, 3, 5, 5, 1);
        p.vline(z + 6, 4, 6, lightPen);
        titleEnd = z - 1;
        // The sizing gadget in the right border's foot: a line across, a light triangle.
        const int sx = p.w - right, sy = p.h - 14;
        p.hline(sx, x1 - 1, sy, 2);
        for (int i = 0; i < 7; i++) {
            p.hline(x1 - 3 - i, x1 - 4, p.h - 11 + i, lightPen);
            p.set(x1 - 3 - i, p.h - 11 + i, 1);
        }
        p.vline(x1 - 3, p.h - 11, p.h - 4, 1);
        p.hline(x1 - 10, x1 - 3, p.h - 4, 1);
    }
    p.clip = { titleX, 1, titleEnd, bar - 2 };
    p.text(titleX, 2, title, 1);
    p.clip = { 0, 0, p.w - 1, p.h - 1 };
}

} // namespace

bool WritePng(const WindowState &ws, const char *path, std::string &error)
{
    const amiga::Window &w = ws.w;
    const CellFont font;
    // A window larger than its screen is made smaller to fit it (WA_AutoAdjust), so the
    // picture is cut there with the frame drawn at the edge.
    int width = std::max<int>(w.Width, 1), height = std::max<int>(w.Height, 1);
    if (w.WScreen && w.WScreen->Width > 0 && w.WScreen->Height > 0) {
        width = std::min<int>(width, w.WScreen->Width);
        height = std::min<int>(height, w.WScreen->Height);
    }
    Picture p(width, height, font);
    drawFrame(p, w, ws.title);
    // Everything else stays inside the window's borders.
    const int bar = std::max<int>(w.BorderTop, 1);
    p.clip = { std::max<int>(w.BorderLeft, 1), bar, p.w - 1 - std::max<int>(w.BorderRight, 1),
               p.h - 1 - std::max<int>(w.BorderBottom, 1) };
    for (const Drawn &d : ws.drawn)
        if (d.kind == Drawn::BOX) {
            // An icon drop box: a raised frame with a recessed one two pixels inside.
            p.bevel(d.x, d.y, d.w, d.h, d.recessed);
            if (d.pen == BBFT_ICONDROPBOX)
                p.bevel(d.x + 2, d.y + 2, d.w - 4, d.h - 4, !d.recessed);
        }
    for (const Drawn &d : ws.drawn)
        if (d.kind == Drawn::TEXT) p.text(d.x, d.y, d.text, static_cast<uint8_t>(d.pen & 3), d.back);
    for (const GadgetState *g : ws.gadgets) {
        const GadgetKind &kind = KindOf(*g);
        kind.paint(p, *g);
        if (kind.paintLabel)
            kind.paintLabel(p, *g);
        else
            drawLabel(p, *g);
    }

    uint8_t palette[4 * 3];
    for (int i = 0; i < 4; i++)
        for (int c = 0; c < 3; c++) palette[i * 3 + c] = PALETTE[i][c];
    return WritePalettePng(path, p.w, p.h, p.px.data(), palette, 4, error);
}

} // namespace rt
