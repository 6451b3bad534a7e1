// The gadget kinds of GadTools as the runtime has them: for each kind, its tags, its picture,
// its cells in the text view and what the user's clicks and keys send, then the table that the
// rest of the runtime reads (KindOf).
#include "Kinds.h"
#include "CellGrid.h"
#include "Picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace rt {

// The applyTags hooks below pass a field's present value as tagLong's fallback, so a tag list that
// leaves a tag out leaves that field as it was. findTag is called where presence itself matters,
// and the creating flag picks a different fallback where a new gadget needs a starting value.
bool findTag(const TagItem *tags, ULONG tag, ULONG &data);
LONG tagLong(const TagItem *tags, ULONG tag, LONG fallback);
const char *tagText(const TagItem *tags, ULONG tag);
std::vector<std::string> labelArray(const TagItem *tags, ULONG tag);

namespace {

using wincore::Rect;
using wincore::SafeCells;

// ---- what several kinds share ---------------------------------------------------------------

APTR addressOf(GadgetState &g) { return &g.g; }

// Finds an entry by its text first and by its index only when no text matches. With the entries
// "10" and "20", the argument "10" gives index 0 by text, while "1" gives index 1 by number. On
// failure index is left untouched, and radio's click relies on this for its default.
bool entryIndex(const std::vector<std::string> &entries, const std::string &arg, int &index)
{
    for (size_t i = 0; i < entries.size(); i++)
        if (entries[i] == arg) {
            index = static_cast<int>(i);
            return true;
        }
    char *end = nullptr;
    long n = std::strtol(arg.c_str(), &end, 10);
    // The whole argument must be digits that strtol accepts, so "2x" is refused. A number too
    // large for long comes back as the largest long and fails the size test.
    if (!arg.empty() && end && *end == 0 && n >= 0 && n < static_cast<long>(entries.size())) {
        index = static_cast<int>(n);
        return true;
    }
    return false;
}

// Accepts a decimal number only when nothing follows it. value is written even on failure ("12x"
// leaves 12 and returns false, an empty string leaves 0), so callers must test the result before
// they use it.
bool number(const std::string &arg, long &value)
{
    char *end = nullptr;
    value = std::strtol(arg.c_str(), &end, 10);
    return !arg.empty() && end && *end == 0;
}

uint16_t dimOf(const GadgetState &g) { return g.disabled ? wincore::AT_DIM : 0; }

// Side by side gadgets may share a cell: the one bracket that closes the first and opens the
// second shows as a bar.
void openBracket(Grid &grid, const GadgetState &g, int c, int r)
{
    // The canvas is read in its own coordinates, hence the added dc and dr, while put takes the
    // gadget's. The bar appears only if the left neighbour has already drawn its closing bracket.
    // The lookup may give null, which counts as no neighbour.
    const wincore::Cell *cell = grid.canvas.at(grid.dc + c, grid.dr + r);
    grid.put(c, r, cell && cell->ch == ']' ? '|' : '[', dimOf(g));
}

void brackets(Grid &grid, const GadgetState &g)
{
    const Cells k = cellsOf(g);
    openBracket(grid, g, k.c0, k.mid);
    // The closing bracket is put last, so in a gadget one cell wide it is the one that stays.
    grid.put(k.c1, k.mid, ']', dimOf(g));
}

// A field's value between brackets, its end shown when it is longer than the field.
void field(Grid &grid, const GadgetState &g, const std::string &value, bool cursor)
{
    const Cells k = cellsOf(g);
    const int inner = std::max(0, k.c1 - k.c0 - 1);
    brackets(grid, g);
    std::vector<uint32_t> cells = SafeCells(value);
    if (cursor)
        cells.push_back('_');
    // Cells are dropped from the front, so the cursor, added last, stays in view. With c0 = 5 and
    // c1 = 15 there are 9 inner cells; a value of 12 characters and its cursor make 13, and the
    // first 4 go. An inner width of 0 drops everything.
    if (static_cast<int>(cells.size()) > inner)
        cells.erase(cells.begin(), cells.end() - inner);
    grid.canvas.text(grid.dc + k.c0 + 1, grid.dr + k.mid, cells, inner, dimOf(g));
}

// The gadget's middle row, the cells a click hits.
Rect middleRow(const GadgetState &g)
{
    const Cells k = cellsOf(g);
    return Rect{ k.c0, k.mid, k.c1 - k.c0 + 1, 1 };
}

Rect wholeBox(const GadgetState &g)
{
    const Cells k = cellsOf(g);
    return Rect{ k.c0, k.r0, k.c1 - k.c0 + 1, k.r1 - k.r0 + 1 };
}

void reverse(Grid &grid, const Rect &r)
{
    for (int rr = r.row; rr < r.row + r.rows; rr++)
        for (int c = r.col; c < r.col + r.cols; c++)
            grid.addAttr(c, rr, wincore::AT_REVERSE);
}

// Asks KindOf for the hit cells when it runs, so a kind that replaces hitCells after base() gets a
// matching highlight without setting its own.
void highlightHit(Grid &grid, const GadgetState &g) { reverse(grid, KindOf(g).hitCells(g)); }

int lastColOfBox(const GadgetState &g) { return cellsOf(g).c1; }

void noTags(GadgetState &, const TagItem *, bool) {}
void paintNothing(Picture &, const GadgetState &) {}
void drawNothing(Grid &, const GadgetState &) {}

// The click that base() installs. It refuses with an error and changes nothing, so a kind that
// does take clicks has to put its own function in place.
bool showsOnly(WindowState &, GadgetState &g, const std::string &, std::string &error)
{
    error = "gadget \"" + g.label + "\" shows a value and takes no clicks";
    return false;
}

bool plainClick(GadgetState &, int, int, std::string &) { return true; }
std::string noArrows(const GadgetState &, int, bool) { return ""; }
bool across(const GadgetState &) { return false; }

// What every kind starts from: a gadget that is drawn as nothing and takes nothing.
GadgetKind base()
{
    // The kind functions below copy this and replace what differs. Most hooks hold a do-nothing
    // function and can be called without a test. paintLabel, accepts, entered, knobRange and
    // scroll start as null, so code that uses them must first check that the kind has them.
    GadgetKind k{};
    k.labelPlace = PLACETEXT_LEFT;
    k.interactive = true;
    k.centresLabel = false;
    k.applyTags = noTags;
    k.paint = paintNothing;
    k.paintLabel = nullptr;
    k.drawCells = drawNothing;
    k.hitCells = middleRow;
    k.lastCol = lastColOfBox;
    k.highlight = highlightHit;
    k.click = showsOnly;
    k.accepts = nullptr;
    k.entered = nullptr;
    k.knobRange = nullptr;
    k.scroll = nullptr;
    k.cellClick = plainClick;
    k.arrowArg = noArrows;
    k.runsDown = across;
    return k;
}

void checkMark(Picture &p, int x, int y, int w, int h)
{
    // The tick of the 26 x 11 check box, kept in the middle of larger ones.
    int ox = x + (w - 26) / 2, oy = y + (h - 11) / 2;
    p.art(ox, oy, { "",
                    "                   ##",
                    "                  ##",
                    "                 ##",
                    "       ##       ##",
                    "        ##     ##",
                    "         ##   ##",
                    "          ## ##",
                    "           ###",
                    "            #" }, 1);
}

// The cycle glyph at the gadget's right: a line, then a triangle up over a triangle down.
void cycleGlyph(Picture &p, int x, int y, int w, int h)
{
    p.vline(x + w - 19, y + 2, y + h - 3, 1);
    p.vline(x + w - 18, y + 2, y + h - 3, 2);
    // The glyph is ten rows tall and centred in the height. With h = 14 it starts at y + 2: the
    // upper triangle widens from 1 to 7 pixels over rows 0 to 3, the lower one narrows over rows 6
    // to 9, and the two rows between stay empty.
    const int cx = x + w - 10, top = y + (h - 10) / 2;
    for (int i = 0; i < 4; i++) {
        p.hline(cx - i, cx + i, top + i, 1);
        p.hline(cx - i, cx + i, top + 9 - i, 1);
    }
}

// A radio button: a rounded outline, light above and left, dark below and right (swapped and
// filled with the fill pen when chosen).
void radioButton(Picture &p, int x, int y, int w, int h, bool on)
{
    const uint8_t light = on ? 1 : 2, dark = on ? 2 : 1;
    for (int r = 0; r < h; r++) {
        // The distance to the nearer of the top and bottom rows decides how far the outline is
        // drawn in. For h = 9 the insets run 3, 2, 1, 1, 0, 1, 1, 2, 3, which gives the rounded
        // ends.
        const int d = std::min(r, h - 1 - r);
        const int in = d == 0 ? 3 : d == 1 ? 2 : d < h / 2 ? 1 : 0;
        // The first and last rows are closed with a full line. The rows between have only their
        // two side pixels, which leaves the inside for the fill.
        if (r == 0 || r == h - 1) {
            p.hline(x + in, x + w - 1 - in, y + r, r == 0 ? light : dark);
            continue;
        }
        p.set(x + in, y + r, light);
        p.set(x + w - 1 - in, y + r, dark);
    }
    if (on)
        p.fill(x + 3, y + 3, w - 6, h - 6, 3);
}

void palette(Picture &p, int x, int y, int w, int h, int depth, int chosen)
{
    int colours = 1 << depth;
    // The columns and rows that make the squares closest to square (a pixel is twice as
    // tall as wide on the Amiga's screens, so a square is twice as many pixels across).
    int bestCols = colours;
    double best = 1e9;
    // The number of colours is a power of two, so doubling cols keeps rows a whole number. For 8
    // colours in 160 x 40 the misfits are 75 for 1 column, 30 for 2, 0 for 4 and 30 for 8, so the
    // result is 4 columns by 2 rows. On a tie the smaller column count stays, since only a
    // strictly better fit replaces it.
    for (int cols = 1; cols <= colours; cols *= 2) {
        int rows = colours / cols;
        double cw = static_cast<double>(w) / cols, ch = static_cast<double>(h) / rows;
        double off = std::abs(cw / 2 - ch);
        if (off < best) { best = off; bestCols = cols; }
    }
    int rows = colours / bestCols;
    // Whole pixels per square: a remainder of the division stays empty at the right and bottom.
    // The lower bound of 1 keeps a very small gadget from getting squares of no size.
    int cw = std::max(1, w / bestCols), ch = std::max(1, h / rows);
    for (int i = 0; i < colours; i++) {
        int cx = x + (i % bestCols) * cw, cy = y + (i / bestCols) * ch;
        p.bevel(cx, cy, cw, ch, true);
        // Only the low two bits choose the pen, so the picture repeats four pens: colour 5 is
        // filled like colour 1.
        p.fill(cx + 2, cy + 1, cw - 4, ch - 2, static_cast<uint8_t>(i & 3));
        if (i == chosen) {
            // The chosen colour framed in the text pen, inside a light edge.
            p.fill(cx, cy, cw, ch, 1);
            // The three fills must come in this order, each smaller than the last. What is left
            // uncovered of the first two makes the frame and the light edge.
            p.fill(cx + 2, cy + 1, cw - 4, ch - 2, 2);
            p.fill(cx + 3, cy + 2, cw - 6, ch - 4, static_cast<uint8_t>(i & 3));
        }
    }
}


// ---- buttons and the file-chooser's image button ------------------------------------------

bool clickButton(WindowState &window, GadgetState &g, const std::string &, std::string &)
{
    // A button keeps no state, so the code sent is 0. The message carries the address of the
    // Gadget inside the GadgetState, which is how the program tells which gadget was used.
    PostMessage(window, IDCMP_GADGETUP, 0, addressOf(g));
    return true;
}

GadgetKind button()
{
    GadgetKind k = base();
    k.labelPlace = PLACETEXT_IN;
    k.centresLabel = true;
    k.paint = [](Picture &p, const GadgetState &g) { p.bevel(g.g.LeftEdge, g.g.TopEdge, g.g.Width, g.g.Height, false); };
    k.drawCells = brackets;
    k.click = clickButton;
    return k;
}

GadgetKind generic()
{
    // Built on button() to keep its click, so the image button also answers with a plain
    // IDCMP_GADGETUP. The label place, the picture and the text cells are replaced.
    GadgetKind k = button();
    k.labelPlace = PLACETEXT_LEFT;
    // The file chooser's image comes from the program's image class, which draws nothing
    // here, as the Amiga's does without its image files; the gadget's text stands at its
    // top-left corner, where Intuition puts a gadget's own text.
    k.paint = paintNothing;
    k.paintLabel = [](Picture &p, const GadgetState &g) {
        p.text(g.g.LeftEdge, g.g.TopEdge, g.label, 1, -1, g.shortcut);
    };
    k.drawCells = [](Grid &grid, const GadgetState &g) {
        brackets(grid, g);
        const Cells c = cellsOf(g);
        // The letter needs a cell between the brackets, so at least three cells in all. With c0 =
        // 4 and c1 = 6 it goes into cell 5.
        if (c.c1 - c.c0 >= 2)
            grid.put(c.c0 + (c.c1 - c.c0) / 2, c.mid, 'F', dimOf(g));
    };
    return k;
}

// ---- check box ----------------------------------------------------------------------------------

Rect checkBoxCells(const GadgetState &g)
{
    // The check box is three cells wide in the text view whatever its pixel width. drawCells,
    // hitCells and lastCol all count on the same three cells, so a change to one means a change to
    // the others.
    const Cells k = cellsOf(g);
    return Rect{ k.c0, k.mid, 3, 1 };
}

GadgetKind checkBox()
{
    GadgetKind k = base();
    k.applyTags = [](GadgetState &g, const TagItem *tags, bool) {
        // Whatever non-zero number the tag holds becomes 1, so value can be sent as the message
        // code and flipped with a plain negation in the click.
        g.value = tagLong(tags, GTCB_Checked, g.value) ? 1 : 0;
        g.g.Checked = g.value;
    };
    k.paint = [](Picture &p, const GadgetState &g) {
        int x = g.g.LeftEdge, y = g.g.TopEdge, w = g.g.Width, h = g.g.Height;
        p.bevel(x, y, w, h, false);
        if (g.value) checkMark(p, x, y, w, h);
    };
    k.drawCells = [](Grid &grid, const GadgetState &g) {
        const Cells c = cellsOf(g);
        grid.text(c.c0, c.mid, g.value ? "[x]" : "[ ]", 3, dimOf(g));
    };
    k.hitCells = checkBoxCells;
    k.lastCol = [](const GadgetState &g) { return cellsOf(g).c0 + 2; };
    k.click = [](WindowState &window, GadgetState &g, const std::string &, std::string &) {
        // The argument is ignored: each click toggles. value, Checked and the GFLG_SELECTED bit
        // are all brought up to date before the message is posted, so a program that looks at the
        // gadget on receiving it finds the state that the code reports.
        g.value = !g.value;
        g.g.Checked = g.value;
        g.g.Flags = static_cast<uint16_t>(g.value ? (g.g.Flags | GFLG_SELECTED) : (g.g.Flags & ~GFLG_SELECTED));
        PostMessage(window, IDCMP_GADGETUP, static_cast<UWORD>(g.value), addressOf(g));
        return true;
    };
    return k;
}

// ---- string and integer fields ------------------------------------------------------------------

bool clickField(WindowState &window, GadgetState &g, const std::string &arg, std::string &error)
{
    // A click without text only makes the field active, which draws the cursor in the text view;
    // no message is posted here. With text, the outcome is that of TypeInto, including its error.
    g.active = true;
    if (!arg.empty())
        return TypeInto(window, g, arg, error);
    return true;
}

void paintField(Picture &p, const GadgetState &g)
{
    int x = g.g.LeftEdge, y = g.g.TopEdge, w = g.g.Width, h = g.g.Height;
    // Two bevels of opposite direction, one a pixel inside the other, form the ridge around a
    // field.
    p.bevel(x, y, w, h, false);
    p.bevel(x + 1, y + 1, w - 2, h - 2, true);
    // The text shows within the inner frame only.
    Picture::ClipTo inner(p, x + 4, y + 2, x + w - 5, y + h - 3);
    p.text(x + 4, textTop(y, h), g.text, 1);
}

GadgetKind stringField()
{
    GadgetKind k = base();
    k.applyTags = [](GadgetState &g, const TagItem *tags, bool creating) {
        // The limit is read before the text because the text is cut to it: with GTST_MaxChars 5,
        // "Amiga 500" is stored as "Amiga". A new field starts with a limit of 64; a later call
        // without the tag keeps the limit it has. A limit of 0 or below stores an empty text.
        g.maxChars = static_cast<int>(tagLong(tags, GTST_MaxChars, creating ? 64 : g.maxChars));
        if (const char *s = tagText(tags, GTST_String))
            g.text.assign(s, strnlen(s, static_cast<size_t>(g.maxChars > 0 ? g.maxChars : 0)));
    };
    k.paint = paintField;
    k.drawCells = [](Grid &grid, const GadgetState &g) { field(grid, g, g.text, g.active); };
    k.click = clickField;
    // A string field takes whatever character is typed and keeps it as typed; integerField()
    // replaces both of these hooks.
    k.accepts = [](const std::string &, char) { return true; };
    k.entered = [](const std::string &typed) { return typed; };
    return k;
}

GadgetKind integerField()
{
    // An integer field is a string field that holds its number as text, so painting, cells and
    // clicks are taken over unchanged. Only the tags and the rules for typing differ.
    GadgetKind k = stringField();
    k.applyTags = [](GadgetState &g, const TagItem *tags, bool creating) {
        ULONG data;
        g.maxChars = static_cast<int>(tagLong(tags, GTIN_MaxChars, creating ? 10 : g.maxChars));
        // The text is rewritten only when the tag is there or the gadget is new (then 0). Without
        // this test, a change of some other attribute would reset what the field holds to 0.
        if (findTag(tags, GTIN_Number, data) || creating)
            g.text = std::to_string(static_cast<int32_t>(tagLong(tags, GTIN_Number, 0)));
    };
    k.accepts = [](const std::string &typed, char c) {
        // A minus sign is taken only as the first character. The cast is needed because isdigit is
        // undefined for negative char values.
        return std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && typed.empty());
    };
    k.entered = [](const std::string &typed) {
        // Brings the typed text into normal form within 32 bits: "0042" becomes "42", "9999999999"
        // becomes "2147483647", and an empty text or a lone "-" becomes "0". strtoll itself stops
        // at the bounds of long long, so longer input cannot wrap round.
        long long n = std::strtoll(typed.c_str(), nullptr, 10);
        return std::to_string(std::clamp<long long>(n, INT32_MIN, INT32_MAX));
    };
    return k;
}

// ---- text and number displays -------------------------------------------------------------------

std::string shown(const GadgetState &g) { return g.kind == TEXT_KIND ? g.text : std::to_string(g.value); }

GadgetKind display()
{
    GadgetKind k = base();
    k.interactive = false;
    k.paint = [](Picture &p, const GadgetState &g) {
        int x = g.g.LeftEdge, y = g.g.TopEdge, w = g.g.Width, h = g.g.Height;
        if (g.border) p.bevel(x, y, w, h, true);
        // Numbers stand in the middle, texts at the left.
        const std::string text = shown(g);
        // A text 16 pixels wide in a box 80 wide starts 32 pixels in. The 3 pixels before a text
        // are there to clear the border and fall away when there is none.
        const int tx = g.kind == NUMBER_KIND ? x + (w - Picture::width(text)) / 2 : x + (g.border ? 3 : 0);
        p.text(tx, textTop(y, h), text, 1);
    };
    k.drawCells = [](Grid &grid, const GadgetState &g) {
        const Cells c = cellsOf(g);
        // With a border the value goes through field(), which shows the end of a value that is too
        // long. Without one, the text may use the bracket cells too, so its width is the whole c1
        // - c0 + 1.
        if (g.border)
            field(grid, g, shown(g), false);
        else
            grid.text(c.c0, c.mid, shown(g), c.c1 - c.c0 + 1, dimOf(g));
    };
    return k;
}

GadgetKind textDisplay()
{
    GadgetKind k = display();
    k.applyTags = [](GadgetState &g, const TagItem *tags, bool) {
        // A null from tagText keeps the text already shown, so the border can be changed alone.
        if (const char *s = tagText(tags, GTTX_Text))
            g.text = s;
        g.border = tagLong(tags, GTTX_Border, g.border) != 0;
    };
    return k;
}

GadgetKind numberDisplay()
{
    GadgetKind k = display();
    k.applyTags = [](GadgetState &g, const TagItem *tags, bool) {
        g.value = static_cast<int32_t>(tagLong(tags, GTNM_Number, g.value));
        g.border = tagLong(tags, GTNM_Border, g.border) != 0;
    };
    return k;
}

// ---- cycle --------------------------------------------------------------------------------------

GadgetKind cycle()
{
    GadgetKind k = base();
    k.applyTags = [](GadgetState &g, const TagItem *tags, bool) {
        ULONG data;
        // The labels are replaced only when the tag is given, and before the index is checked,
        // because the check has to be made against the new list. If entry 4 was active and the new
        // list has 3 entries, the cycle goes back to 0.
        if (findTag(tags, GTCY_Labels, data))
            g.choices = labelArray(tags, GTCY_Labels);
        g.value = static_cast<int32_t>(tagLong(tags, GTCY_Active, g.value));
        if (g.value < 0 || g.value >= static_cast<int32_t>(g.choices.size()))
            g.value = 0;
    };
    k.paint = [](Picture &p, const GadgetState &g) {
        int x = g.g.LeftEdge, y = g.g.TopEdge, w = g.g.Width, h = g.g.Height;
        p.bevel(x, y, w, h, false);
        cycleGlyph(p, x, y, w, h);
        // With no labels value is 0 but there is no entry 0, so the list is tested before it is
        // indexed. The glyph is still drawn.
        if (!g.choices.empty() && g.value >= 0 && static_cast<size_t>(g.value) < g.choices.size()) {
            const std::string &choice = g.choices[static_cast<size_t>(g.value)];
            // The text is centred in the width less 20, which keeps its middle clear of the glyph,
            // whose dividing line begins 19 pixels from the right edge.
            p.text(x + (w - 20 - Picture::width(choice)) / 2, textTop(y, h), choice, 1);
        }
    };
    k.drawCells = [](Grid &grid, const GadgetState &g) {
        const Cells c = cellsOf(g);
        std::string value = g.choices.empty() ? "" : g.choices[static_cast<size_t>(g.value)];
        brackets(grid, g);
        grid.put(c.c1 - 1, c.mid, '~', dimOf(g));
        // With c0 = 10 and c1 = 20 the choice gets the 8 cells from 11 to 18, the "~" stands in 19
        // and the bracket in 20.
        grid.text(c.c0 + 1, c.mid, value, std::max(0, c.c1 - c.c0 - 2), dimOf(g));
    };
    k.click = [](WindowState &window, GadgetState &g, const std::string &arg, std::string &error) {
        int n = static_cast<int>(g.choices.size());
        // A cycle without entries takes the click but posts nothing. The early return also keeps n
        // = 0 out of the remainders below.
        if (n == 0)
            return true;
        if (arg.empty() || arg == "next")
            g.value = (g.value + 1) % n;
        else if (arg == "back")
            g.value = (g.value + n - 1) % n;
        else {
            int index;
            if (!entryIndex(g.choices, arg, index)) {
                error = "cycle \"" + g.label + "\" has no entry \"" + arg + "\"";
                return false;
            }
            g.value = index;
        }
        PostMessage(window, IDCMP_GADGETUP, static_cast<UWORD>(g.value), addressOf(g));
        return true;
    };
    // Sends words, not a number, so that the arrow keys wrap round at both ends as the click does.
    k.arrowArg = [](const GadgetState &, int step, bool) { return std::string(step > 0 ? "next" : "back"); };
    return k;
}

// ---- radio buttons ------------------------------------------------------------------------------

// Row of radio button choice i.
int choiceRow(const GadgetState &g, size_t i)
{
    // Gives the text row of the middle of choice i. With TopEdge 20, Height 9 and spacing 1,
    // choice 2 is at pixel 20 + 2 * 10 + 4 = 44. The lower bounds of 1 keep the pitch positive for
    // a zero height or a negative spacing, so later choices never come out above earlier ones.
    int h = std::max<int>(g.g.Height, 1);
    int pitch = std::max(1, h + g.spacing);
    return row(g.g.TopEdge + static_cast<int>(i) * pitch + h / 2);
}

Rect radioCells(const GadgetState &g)
{
    const Cells k = cellsOf(g);
    int last = g.choices.empty() ? k.r0 : choiceRow(g, g.choices.size() - 1);
    int first = g.choices.empty() ? k.r0 : choiceRow(g, 0);
    int width = 3;
    // The area is as wide as the longest choice. The button and a blank take 4 cells, so a text of
    // 6 makes it 10. With no choices it is 3 cells in one row.
    for (const std::string &c : g.choices)
        width = std::max(width, 4 + static_cast<int>(SafeCells(c).size()));
    return Rect{ k.c0, first, width, last - first + 1 };
}

// Does no range check: the click function that gets the argument does. At the first entry a step
// of -1 gives "-1", which radio and palette refuse with an error, leaving the value alone.
std::string stepValue(const GadgetState &g, int step, bool) { return std::to_string(g.value + step); }
bool always(const GadgetState &) { return true; }

GadgetKind radio()
{
    GadgetKind k = base();
    k.applyTags = [](GadgetState &g, const TagItem *tags, bool creating) {
        // The choices are read only when the gadget is made. Later calls can change the active
        // entry and the spacing, and the index is then checked against the list from creation.
        if (creating)
            g.choices = labelArray(tags, GTMX_Labels);
        g.value = static_cast<int32_t>(tagLong(tags, GTMX_Active, g.value));
        g.spacing = static_cast<int>(tagLong(tags, GTMX_Spacing, g.spacing));
        if (g.value < 0 || g.value >= static_cast<int32_t>(g.choices.size()))
            g.value = 0;
    };
    k.paint = [](Picture &p, const GadgetState &g) {
        int x = g.g.LeftEdge, y = g.g.TopEdge, w = g.g.Width, h = g.g.Height;
        // The buttons follow each other a line of the font apart, their texts on their left.
        int pitch = std::max(1, FONT_H + g.spacing);
        for (size_t i = 0; i < g.choices.size(); i++) {
            int yy = y + static_cast<int>(i) * pitch;
            radioButton(p, x, yy, w, h, static_cast<int>(i) == g.value);
            p.text(x - 4 - Picture::width(g.choices[i]), textTop(yy, h), g.choices[i], 1);
        }
    };
    // The choices' texts take the label's place: the group's own label is not shown.
    k.paintLabel = [](Picture &, const GadgetState &) {};
    k.drawCells = [](Grid &grid, const GadgetState &g) {
        const int c0 = cellsOf(g).c0;
        for (size_t i = 0; i < g.choices.size(); i++) {
            int r = choiceRow(g, i);
            grid.text(c0, r, static_cast<int>(i) == g.value ? "(*)" : "( )", 3, dimOf(g));
            grid.label(c0 + 4, r, SafeCells(g.choices[i]), 1 << 20, dimOf(g));
        }
    };
    k.hitCells = radioCells;
    k.lastCol = [](const GadgetState &g) { return cellsOf(g).c1 + 2; };
    k.highlight = [](Grid &grid, const GadgetState &g) {
        // Reverses just the button of the chosen entry, not the whole group that hitCells covers.
        reverse(grid, Rect{ cellsOf(g).c0, choiceRow(g, static_cast<size_t>(std::max(0, g.value))), 3, 1 });
    };
    k.click = [](WindowState &window, GadgetState &g, const std::string &arg, std::string &error) {
        if (g.choices.empty())
            return true;
        // The default for a click without an argument is the next entry, wrapping at the end. The
        // test for no choices must come first, or the remainder would divide by zero.
        int index = (g.value + 1) % static_cast<int>(g.choices.size());
        if (!arg.empty() && !entryIndex(g.choices, arg, index)) {
            error = "radio buttons \"" + g.label + "\" have no entry \"" + arg + "\"";
            return false;
        }
        g.value = index;                     // the one selected entry
        // Radio buttons report with IDCMP_GADGETDOWN, as in GadTools; the other kinds here that
        // report a click post IDCMP_GADGETUP.
        PostMessage(window, IDCMP_GADGETDOWN, static_cast<UWORD>(index), addressOf(g));
        return true;
    };
    k.cellClick = [](GadgetState &g, int, int wr, std::string &arg) {
        // Only the row decides; the column is ignored. On a row between two choices ChoiceAt gives
        // -1 and the result is false, so there is nothing to click.
        const int choice = ChoiceAt(g, wr);
        arg = std::to_string(choice);
        return choice >= 0;
    };
    k.arrowArg = stepValue;
    k.runsDown = always;
    return k;
}

// ---- list view ----------------------------------------------------------------------------------

// Scrolls a list view so that entry is shown.
void makeVisible(GadgetState &g, int entry)
{
    // Moves the list no further than needed. With 5 rows and top 0, entry 7 gives top 3, so it
    // becomes the last row shown; going on to entry 2 gives top 2, so it becomes the first. An
    // entry already in view moves nothing.
    int rows = ListRows(g);
    if (entry < g.listTop) g.listTop = entry;
    if (entry >= g.listTop + rows) g.listTop = entry - rows + 1;
}

bool scrollList(GadgetState &g, long lines)
{
    int count = static_cast<int>(ListEntries(g).size());
    int rows = ListRows(g);
    // The top stays between 0 and the last position that still fills the box: 12 entries in 5 rows
    // allow 0 to 7. A list shorter than its box stays at 0.
    g.listTop = static_cast<int>(std::clamp<long>(g.listTop + lines, 0, std::max(0, count - rows)));
    return true;
}

GadgetKind listView()
{
    GadgetKind k = base();
    k.applyTags = [](GadgetState &g, const TagItem *tags, bool creating) {
        ULONG data;
        // Keeps the program's own list pointer and copies no entries; drawing and clicks ask
        // ListEntries again each time.
        if (findTag(tags, GTLV_Labels, data))
            g.g.Labels = reinterpret_cast<::List *>(data);
        // The presence of the tag is enough; its data is not looked at. Once set, showSelected is
        // not cleared here.
        if (findTag(tags, GTLV_ShowSelected, data))
            g.showSelected = true;
        g.readOnly = tagLong(tags, GTLV_ReadOnly, g.readOnly) != 0;
        // A new list has no selection, marked by -1; later calls without the tag keep the current
        // one.
        g.g.Selected = static_cast<int32_t>(tagLong(tags, GTLV_Selected, creating ? -1 : g.g.Selected));
        g.listTop = static_cast<int>(tagLong(tags, GTLV_Top, g.listTop));
        // Handled after GTLV_Top, so it wins when both are given. The named entry becomes the
        // first one shown.
        if (findTag(tags, GTLV_MakeVisible, data))
            g.listTop = static_cast<int>(data);
    };
    k.paint = [](Picture &p, const GadgetState &g) {
        int x = g.g.LeftEdge, y = g.g.TopEdge, w = g.g.Width, h = g.g.Height;
        std::vector<std::string> entries = ListEntries(g);
        int rows = std::max(1, ListRows(g));
        // The list's box, a pixel apart from its scroller at the right.
        int bodyW = std::max(8, w - LIST_SCROLLER_W - 2);
        p.bevel(x, y, bodyW, h, g.readOnly);
        int total = static_cast<int>(entries.size());
        // share is the knob's size and at its place, both as fractions. With 20 entries, 5 rows
        // and top 3, share is 0.25 and at is 3 / 15 = 0.2. When everything fits, the knob fills
        // the track, and the test also avoids dividing by zero.
        double share = total > rows ? static_cast<double>(rows) / total : 1.0;
        double at = total > rows ? static_cast<double>(g.listTop) / (total - rows) : 0.0;
        scroller(p, x + bodyW + 1, y, LIST_SCROLLER_W, h, true, std::min(1.0, std::max(0.0, at)), share, LIST_ARROW_H);
        Picture::ClipTo inner(p, x + 2, y + 2, x + bodyW - 3, y + h - 3);
        for (int i = 0; i < rows && g.listTop + i < total; i++) {
            int e = g.listTop + i;
            int ey = y + 3 + i * FONT_H;
            // The selected entry is highlighted only in a list that shows its selection.
            bool chosen = e == g.g.Selected && g.showSelected;
            if (chosen) p.fill(x + 4, ey, bodyW - 8, FONT_H, 3);
            p.text(x + 4, ey, entries[static_cast<size_t>(e)], 1);
        }
    };
    k.drawCells = [](Grid &grid, const GadgetState &g) {
        const Cells c = cellsOf(g);
        const uint16_t dim = dimOf(g);
        const int inner = std::max(0, c.c1 - c.c0 - 1);
        grid.box(c.c0, c.r0, c.c1, c.r1, dim);
        std::vector<std::string> entries = ListEntries(g);
        int rows = ListRows(g);
        for (int i = 0; i < rows && g.listTop + i < static_cast<int>(entries.size()); i++) {
            int e = g.listTop + i;
            // Unlike the picture, the text view marks the selected entry whether or not
            // showSelected is set.
            grid.put(c.c0 + 1, c.r0 + 1 + i, e == g.g.Selected ? '>' : ' ', dim);
            grid.text(c.c0 + 2, c.r0 + 1 + i, entries[static_cast<size_t>(e)], std::max(0, inner - 2), dim);
        }
        // These marks replace cells of the frame, so they must come after box(). Each appears only
        // when there are entries beyond that end.
        if (g.listTop > 0)
            grid.put(c.c1, c.r0 + 1, '^', dim);
        if (g.listTop + rows < static_cast<int>(entries.size()))
            grid.put(c.c1, c.r1 - 1, 'v', dim);
    };
    k.hitCells = wholeBox;
    k.highlight = [](Grid &grid, const GadgetState &g) {
        const Cells c = cellsOf(g);
        int shownAt = g.g.Selected - g.listTop;
        // When the selected entry is scrolled out of view, or none is selected, the first row is
        // highlighted instead.
        int r = c.r0 + 1 + (shownAt >= 0 && shownAt < ListRows(g) ? shownAt : 0);
        reverse(grid, Rect{ c.c0 + 1, r, std::max(0, c.c1 - c.c0 - 1), 1 });
    };
    k.click = [](WindowState &window, GadgetState &g, const std::string &arg, std::string &error) {
        std::vector<std::string> entries = ListEntries(g);
        // An empty list is not an error: the click is traced and counts as done, without a
        // message.
        if (entries.empty()) {
            Trace("skip gadget %u \"%s\" (%s): the list is empty", g.g.GadgetID, Printable(g.label).c_str(),
                  HandlerName(g.g.UserData).c_str());
            return true;
        }
        int index = 0;
        // Without an argument the first entry is taken. The entry is looked up before the
        // read-only test, so a wrong name is an error in a read-only list too, while a right one
        // selects and posts nothing there.
        if (!arg.empty() && !entryIndex(entries, arg, index)) {
            error = "list \"" + g.label + "\" has no entry \"" + arg + "\"";
            return false;
        }
        if (g.readOnly)
            return true;
        g.g.Selected = index;
        makeVisible(g, index);
        PostMessage(window, IDCMP_GADGETUP, static_cast<UWORD>(index), addressOf(g));
        return true;
    };
    k.scroll = scrollList;
    k.cellClick = [](GadgetState &g, int, int wr, std::string &arg) {
        const int rows = ListRows(g);
        const int count = static_cast<int>(ListEntries(g).size());
        // Row r0 is the frame, so the first entry is one below it: with r0 = 4, row 4 gives -1 and
        // scrolls up, and row 5 gives 0. The row after the last entry line is the lower frame and
        // scrolls down.
        const int at = wr - cellsOf(g).r0 - 1;
        if (at < 0 || at >= rows) {                   // the frame: scrolls the list by a line
            scrollList(g, at < 0 ? -1 : 1);
            return false;
        }
        arg = std::to_string(g.listTop + at);
        // False for the blank rows below the last entry of a short list.
        return g.listTop + at < count;
    };
    // With no selection (-1), a step down gives entry 0. The lower end is held here, while a step
    // past the last entry is left for the click to refuse.
    k.arrowArg = [](const GadgetState &g, int step, bool) { return std::to_string(std::max(0, g.g.Selected + step)); };
    k.runsDown = always;
    return k;
}

// ---- palette ------------------------------------------------------------------------------------

GadgetKind paletteKind()
{
    GadgetKind k = base();
    k.applyTags = [](GadgetState &g, const TagItem *tags, bool) {
        // The depth is settled first, held between 1 and 8, because the range of colours follows
        // from it. With depth 2 the colours are 0 to 3, so colour 5 becomes 0.
        g.depth = static_cast<int>(tagLong(tags, GTPA_Depth, g.depth));
        if (g.depth < 1 || g.depth > 8)
            g.depth = g.depth < 1 ? 1 : 8;
        g.value = static_cast<int32_t>(tagLong(tags, GTPA_Color, g.value));
        if (g.value < 0 || g.value >= (1 << g.depth))
            g.value = 0;
    };
    k.paint = [](Picture &p, const GadgetState &g) {
        palette(p, g.g.LeftEdge, g.g.TopEdge, g.g.Width, g.g.Height, g.depth, g.value);
    };
    k.drawCells = [](Grid &grid, const GadgetState &g) {
        const Cells k = cellsOf(g);
        int colours = 1 << g.depth;
        int c = k.c0;
        for (int i = 0; i < colours && c <= k.c1; i++) {
            std::string cell = i == g.value ? "[" + std::to_string(i) + "]" : " " + std::to_string(i) + " ";
            // The chosen colour's number stands in brackets, the others between blanks, each in
            // its own pen. Colours that would start beyond the gadget's last column are not drawn.
            grid.text(c, k.mid, cell, 1 << 20, static_cast<uint16_t>(dimOf(g) | wincore::penAttr(i)));
            c += static_cast<int>(cell.size());
        }
    };
    k.click = [](WindowState &window, GadgetState &g, const std::string &arg, std::string &error) {
        long colour = (g.value + 1) % (1 << g.depth);
        // number() has to run first since it fills colour, which the range tests then read.
        // Without an argument colour keeps its default, the next colour, wrapping after the last.
        // value changes only once the argument has passed.
        if (!arg.empty() && (!number(arg, colour) || colour < 0 || colour >= (1 << g.depth))) {
            error = "palette \"" + g.label + "\" has no colour " + arg;
            return false;
        }
        g.value = static_cast<int32_t>(colour);
        PostMessage(window, IDCMP_GADGETUP, static_cast<UWORD>(colour), addressOf(g));
        return true;
    };
    k.cellClick = [](GadgetState &g, int wc, int, std::string &arg) {
        const int colour = (wc - cellsOf(g).c0) / 3;
        arg = std::to_string(colour);
        return colour < (1 << g.depth);
    };
    k.arrowArg = stepValue;
    return k;
}

// ---- sliders and scrollers ----------------------------------------------------------------------

void knobRangeOf(const GadgetState &g, int32_t &low, int32_t &high)
{
    // A scroller's value is the first visible line, so with a total of 100 and 20 visible it runs
    // from 0 to 80. When everything is visible both ends are 0. A slider uses its own limits.
    low = g.kind == SLIDER_KIND ? g.min : 0;
    high = g.kind == SLIDER_KIND ? g.max : std::max(0, g.total - g.visible);
}

void drawKnobCells(Grid &grid, const GadgetState &g)
{
    const Cells c = cellsOf(g);
    const uint16_t dim = dimOf(g);
    int32_t low, high;
    knobRangeOf(g, low, high);
    // The knob's place as a fraction of the range; an empty range puts it at the start and avoids
    // a division by zero.
    double at = high > low ? static_cast<double>(g.value - low) / (high - low) : 0.0;
    if (g.vertical) {
        for (int r = c.r0; r <= c.r1; r++) grid.put(c.c0, r, ':', dim);
        // Adding 0.5 before the cut rounds to the nearest row. With rows 2 to 12 and at = 0.25 the
        // knob is in row 2 + 3 = 5.
        grid.put(c.c0, c.r0 + static_cast<int>(at * (c.r1 - c.r0) + 0.5), '#', dim);
    } else {
        grid.put(c.c0, c.mid, '<', dim);
        grid.put(c.c1, c.mid, '>', dim);
        for (int cc = c.c0 + 1; cc < c.c1; cc++) grid.put(cc, c.mid, '-', dim);
        // Needs a track cell between the arrows. With c0 = 10 and c1 = 30 the track is cells 11 to
        // 29: at = 0.5 gives 20, and at = 1 gives 29, just short of the ">".
        if (c.c1 - c.c0 >= 2)
            grid.put(c.c0 + 1 + static_cast<int>(at * (c.c1 - c.c0 - 2) + 0.5), c.mid, '#', dim);
    }
}

// A click on the track: one step towards its end, then back to the start at the end.
bool clickKnob(WindowState &window, GadgetState &g, const std::string &arg, std::string &error)
{
    int32_t low, high;
    knobRangeOf(g, low, high);
    int32_t level = g.value < high ? g.value + 1 : low;
    if (!arg.empty()) {
        long v;
        if (!number(arg, v)) {
            error = "\"" + arg + "\" is not a number";
            return false;
        }
        // A number out of range is held at the nearer bound, not refused: on a slider from 0 to
        // 10, "25" sets 10. Only text that is not a number is an error.
        level = static_cast<int32_t>(std::clamp<long>(v, low, high));
    }
    g.value = level;
    // The code is the low 16 bits of the level, so a level of -5 goes out as 65531.
    PostMessage(window, IDCMP_GADGETUP, static_cast<UWORD>(level), addressOf(g));
    return true;
}

bool clickKnobCell(GadgetState &g, int wc, int wr, std::string &arg)
{
    // Turns a cell into a level and hands it on as text, the form in which clickKnob takes its
    // argument; g itself is not changed here.
    const Rect r = KindOf(g).hitCells(g);
    int32_t low, high;
    knobRangeOf(g, low, high);
    const int along = g.vertical ? wr - r.row : wc - r.col;
    const int length = g.vertical ? r.rows : r.cols;
    long level;
    if (along <= 0)
        level = g.value - 1;                      // the arrows step
    else if (along >= length - 1)
        level = g.value + 1;
    else
        level = low + std::lround(static_cast<double>(along - 1) * (high - low) / std::max(1, length - 3));
    // Holds the end cells' steps within the range, so a click on an arrow at its limit stays there
    // and does not wrap as a bare click does.
    arg = std::to_string(std::clamp<long>(level, low, high));
    return true;
}

GadgetKind knob()
{
    GadgetKind k = base();
    k.hitCells = [](const GadgetState &g) { return g.vertical ? wholeBox(g) : middleRow(g); };
    k.highlight = [](Grid &grid, const GadgetState &g) {
        const Rect r = KindOf(g).hitCells(g);
        // A vertical knob is drawn in the first column only, so only that column is reversed
        // although the whole box takes clicks.
        reverse(grid, g.vertical ? Rect{ r.col, r.row, 1, r.rows } : r);
    };
    k.click = clickKnob;
    k.knobRange = knobRangeOf;
    k.cellClick = clickKnobCell;
    // A vertical one moves with Up and Down only, a horizontal one with Left and Right.
    k.arrowArg = [](const GadgetState &g, int step, bool upDown) {
        return g.vertical && !upDown ? std::string() : std::to_string(g.value + step);
    };
    k.runsDown = [](const GadgetState &g) { return g.vertical; };
    return k;
}

GadgetKind scrollerKind()
{
    GadgetKind k = knob();
    k.applyTags = [](GadgetState &g, const TagItem *tags, bool creating) {
        g.value = static_cast<int32_t>(tagLong(tags, GTSC_Top, g.value));
        g.total = static_cast<int32_t>(tagLong(tags, GTSC_Total, g.total));
        g.visible = static_cast<int32_t>(tagLong(tags, GTSC_Visible, g.visible));
        g.arrows = static_cast<int>(tagLong(tags, GTSC_Arrows, g.arrows));
        // The direction is fixed when the gadget is made; later tag lists do not change it.
        if (creating)
            g.vertical = tagLong(tags, PGA_Freedom, LORIENT_HORIZ) == LORIENT_VERT;
        // Checked after all three numbers are read, since a new total or visible count can push
        // the old top out of range: with total 50 and visible 10, a top of 45 becomes 40.
        int32_t last = g.total > g.visible ? g.total - g.visible : 0;
        if (g.value > last) g.value = last;
        if (g.value < 0) g.value = 0;
    };
    k.paint = [](Picture &p, const GadgetState &g) {
        int32_t high = std::max(0, g.total - g.visible);
        double at = high > 0 ? static_cast<double>(g.value) / high : 0.0;
        // The knob's size is the visible part of the whole, for example 10 of 50 gives 0.2. An
        // empty scroller gets a full knob.
        double share = g.total > 0 ? static_cast<double>(g.visible) / g.total : 1.0;
        scroller(p, g.g.LeftEdge, g.g.TopEdge, g.g.Width, g.g.Height, g.vertical, std::min(1.0, std::max(0.0, at)), share,
                 std::clamp(g.arrows, 0, 64));
    };
    k.drawCells = drawKnobCells;
    return k;
}

GadgetKind slider()
{
    GadgetKind k = knob();
    k.applyTags = [](GadgetState &g, const TagItem *tags, bool creating) {
        // The limits are read before the level is bounded, so narrowing the range alone also moves
        // the level: at 15, a new maximum of 10 brings it down to 10.
        g.min = static_cast<int32_t>(tagLong(tags, GTSL_Min, g.min));
        g.max = static_cast<int32_t>(tagLong(tags, GTSL_Max, g.max));
        g.value = static_cast<int32_t>(tagLong(tags, GTSL_Level, g.value));
        if (const char *f = tagText(tags, GTSL_LevelFormat))
            g.levelFormat = f;
        g.levelPlace = static_cast<int>(tagLong(tags, GTSL_LevelPlace, g.levelPlace));
        if (creating)
            g.vertical = tagLong(tags, PGA_Freedom, LORIENT_HORIZ) == LORIENT_VERT;
        // Values out of range are held at the nearest bound, as GadTools does.
        if (g.value < g.min) g.value = g.min;
        if (g.value > g.max) g.value = g.max;
    };
    k.paint = [](Picture &p, const GadgetState &g) {
        int x = g.g.LeftEdge, y = g.g.TopEdge, w = g.g.Width, h = g.g.Height;
        double at = g.max > g.min ? static_cast<double>(g.value - g.min) / (g.max - g.min) : 0.0;
        // The knob is one level's share of the range: levels 0 to 4 are five, so 0.2. Adding 1.0
        // makes the sum a double and keeps equal limits from dividing by zero.
        double share = g.max >= g.min ? 1.0 / (g.max - g.min + 1.0) : 1.0;
        // The Amiga's GadTools shows no level beside the slider on its screens.
        propBody(p, x, y, w, h, g.vertical, std::min(1.0, std::max(0.0, at)), share);
    };
    k.drawCells = [](Grid &grid, const GadgetState &g) {
        drawKnobCells(grid, g);
        const Cells c = cellsOf(g);
        std::string level = LevelText(g);
        // The level sits right of the slider unless its place says otherwise.
        if (g.levelPlace == PLACETEXT_LEFT)
            grid.text(c.c0 - 1 - static_cast<int>(SafeCells(level).size()), c.mid, level, 1 << 20, dimOf(g));
        else
            grid.text(c.c1 + 2, c.mid, level, 1 << 20, dimOf(g));
    };
    return k;
}

GadgetKind none()
{
    GadgetKind k = base();
    k.interactive = false;
    return k;
}

// Indexed by the kind's number; 10 is no kind of GadTools.
const std::array<GadgetKind, TEXT_KIND + 1> &table()
{
    // Built once, on the first call. The functions called here must not call KindOf themselves, as
    // that would enter this initialisation again; their lambdas may, because they run only later.
    static const std::array<GadgetKind, TEXT_KIND + 1> kinds = [] {
        std::array<GadgetKind, TEXT_KIND + 1> t;
        // Filling every slot first gives the unused number 10 working hooks too, not an empty
        // entry.
        t.fill(none());
        t[GENERIC_KIND] = generic();
        t[BUTTON_KIND] = button();
        t[CHECKBOX_KIND] = checkBox();
        t[INTEGER_KIND] = integerField();
        t[LISTVIEW_KIND] = listView();
        t[MX_KIND] = radio();
        t[NUMBER_KIND] = numberDisplay();
        t[CYCLE_KIND] = cycle();
        t[PALETTE_KIND] = paletteKind();
        t[SCROLLER_KIND] = scrollerKind();
        t[SLIDER_KIND] = slider();
        t[STRING_KIND] = stringField();
        t[TEXT_KIND] = textDisplay();
        return t;
    }();
    return kinds;
}

} // namespace

const GadgetKind &KindOf(const GadgetState &g)
{
    // A kind number beyond the table gets the kind that draws nothing, so callers always have a
    // valid reference. Both objects are static, so the reference may be kept.
    static const GadgetKind nothing = none();
    return g.kind < table().size() ? table()[g.kind] : nothing;
}

// Kind 10 lies inside the table's range, so it has to be ruled out by number; KindOf would still
// return an entry for it.
bool MakesKind(ULONG kind) { return kind <= TEXT_KIND && kind != 10; }

// Uses the same choiceRow as the text drawing, so a click finds the choice that is drawn in that
// row. If two choices fall in one row the first is returned; a row without a choice gives -1.
int ChoiceAt(const GadgetState &g, int cellRow)
{
    for (size_t i = 0; i < g.choices.size(); i++)
        if (choiceRow(g, i) == cellRow)
            return static_cast<int>(i);
    return -1;
}

} // namespace rt
