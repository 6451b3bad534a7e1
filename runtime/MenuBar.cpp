/*
 * Keeps a cursor of three indices (menu, item, sub) over the program's linked menu strip and moves
 * it by keys and clicks until an enabled entry is picked and its packed menu number handed back.
 * The strip is passed in and walked anew on each call, so the stored indices are checked against
 * its lists again before use. start() opens the bar, key() and click() move the cursor and share
 * pick() for choosing, and draw() records the drop-down cells that click() tests.
 */
#include "MenuBar.h"

#include <algorithm>

namespace rt {

using wincore::Canvas;
using wincore::Rect;

namespace {

constexpr int MAX_ENTRIES = 64;              // more than a menu number can tell apart

// Null when the strip is empty or ends before menu n.
amiga::Menu *nthMenu(amiga::Menu *strip, int n)
{
    for (int k = 0; strip && k < n; k++)
        strip = strip->NextMenu;
    return strip;
}

int menuCount(amiga::Menu *strip)
{
    int n = 0;
    for (; strip && n < MAX_ENTRIES; strip = strip->NextMenu)
        n++;
    return n;
}

// The cap also ends the walk on a list that loops back on itself.
std::vector<amiga::MenuItem *> entries(amiga::MenuItem *first)
{
    std::vector<amiga::MenuItem *> out;
    for (; first && out.size() < MAX_ENTRIES; first = first->NextItem)
        out.push_back(first);
    return out;
}

std::vector<amiga::MenuItem *> itemsOf(amiga::Menu *strip, int menu)
{
    amiga::Menu *m = nthMenu(strip, menu);
    return m ? entries(m->FirstItem) : std::vector<amiga::MenuItem *>{};
}

// The next entry from `from` in direction step that is not a bar, going round; -1 if none.
int nextEntry(const std::vector<amiga::MenuItem *> &list, int from, int step)
{
    // A start of -1 means no entry yet: the first try is then the near end, 0 going down or n - 1
    // going up. With n tries the search comes back to `from` last, so a lone usable entry yields
    // itself; a list that is empty or all bars gives -1.
    const int n = static_cast<int>(list.size());
    int i = from;
    for (int tries = 0; tries < n; tries++) {
        i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        if (!MenuItemIsBar(list[static_cast<size_t>(i)]))
            return i;
    }
    return -1;
}

// The entry's own flag alone; callers combine it with the state of the menu and of the parent
// item.
bool enabled(const amiga::MenuItem *item) { return item->Flags & ITEMENABLED; }

// Each result is four cells wide, the markCols of dropDown, so labels line up whether or not an
// entry has a mark. A nonzero MutualExclude selects the round form.
std::string mark(const amiga::MenuItem *item)
{
    if (!(item->Flags & CHECKIT))
        return "    ";
    const bool on = item->Flags & CHECKED;
    if (item->MutualExclude)
        return on ? "(*) " : "( ) ";
    return on ? "[x] " : "[ ] ";
}

std::string commandText(const amiga::MenuItem *item)
{
    if (!(item->Flags & COMMSEQ) || !item->Command)
        return "";
    return std::string("Alt-") + static_cast<char>(item->Command);
}

// Draws a drop-down box of entries with its top-left corner near (col, row); the cells of
// each entry's row go to rects. selected is the highlighted entry (-1: none), focused says
// whether the cursor is in this box.
Rect dropDown(Canvas &canvas, const std::vector<amiga::MenuItem *> &list, int col, int row, int selected,
              bool focused, bool menuEnabled, std::vector<Rect> &rects)
{
    bool marks = false, keys = false, subs = false;
    int label = 0;
    for (const amiga::MenuItem *i : list) {
        marks |= (i->Flags & CHECKIT) != 0;
        keys |= !commandText(i).empty();
        subs |= i->SubItem != nullptr;
        label = std::max(label, static_cast<int>(wincore::SafeCells(MenuItemText(i)).size()));
    }
    // A column takes space when at least one entry needs it. With marks, keys, no sub-menus and a
    // longest label of 4, inner is 1 + 4 + 4 + 7 + 0 + 1 = 17 and the box is 19 wide with its
    // frame.
    const int markCols = marks ? 4 : 0;
    const int keyCols = keys ? 7 : 0;
    const int subCols = subs ? 2 : 0;
    const int inner = 1 + markCols + label + keyCols + subCols + 1;
    Rect box{ col, row, inner + 2, static_cast<int>(list.size()) + 2 };
    // Moves the box left until its right edge fits; one wider than the canvas starts at column 0.
    box.col = std::max(0, std::min(box.col, canvas.cols - box.cols));
    canvas.fill(box, ' ', 0);
    canvas.frame(box, wincore::AT_BOLD);
    rects.clear();
    for (size_t k = 0; k < list.size(); k++) {
        const amiga::MenuItem *i = list[k];
        const int r = box.row + 1 + static_cast<int>(k);
        const Rect line{ box.col + 1, r, inner, 1 };
        // Bars get a rectangle too, so that rects[k] stays the row of list[k], which click()
        // relies on.
        rects.push_back(line);
        if (MenuItemIsBar(i)) {
            canvas.fill(line, wincore::LC_H, wincore::AT_DIM);
            continue;
        }
        uint16_t attr = (menuEnabled && enabled(i)) ? 0 : wincore::AT_DIM;
        if (static_cast<int>(k) == selected)
            attr |= focused ? wincore::AT_REVERSE : wincore::AT_BOLD;
        canvas.fill(line, ' ', attr);
        int c = line.col + 1;
        if (marks)
            canvas.text(c, r, mark(i).c_str(), markCols, attr);
        c += markCols;
        canvas.text(c, r, wincore::SafeCells(MenuItemText(i)), label, attr);
        // The last inner column stays blank. With line.col 10 and inner 17, right is 26, so
        // "Alt-Q" without a sub-menu column fills 21 to 25.
        const int right = line.col + line.cols - 1;
        if (i->SubItem)
            canvas.put(right - 1, r, '>', attr);
        const std::string key = commandText(i);
        if (!key.empty())
            canvas.text(right - subCols - static_cast<int>(key.size()), r, wincore::SafeCells(key), keyCols, attr);
    }
    return box;
}

} // namespace

std::vector<Rect> MenuTitleCells(amiga::Menu *strip)
{
    std::vector<Rect> out;
    int col = 1;
    for (amiga::Menu *m = strip; m && out.size() < MAX_ENTRIES; m = m->NextMenu) {
        // One blank on each side of the title, then a one-column gap: a 7-cell title takes columns
        // 1 to 9 and the next starts at 11.
        const int width = static_cast<int>(wincore::SafeCells(MenuTitleText(m)).size()) + 2;
        out.push_back(Rect{ col, 0, width, 1 });
        col += width + 1;
    }
    return out;
}

bool MenuBar::start(amiga::Menu *strip, int which)
{
    const int n = menuCount(strip);
    if (n == 0)
        return false;
    open = true;
    // An index beyond the strip drops down the nearest menu instead of failing.
    menu = std::max(0, std::min(which, n - 1));
    item = nextEntry(itemsOf(strip, menu), -1, 1);
    sub = -1;
    message.clear();
    return true;
}

MenuBar::Result MenuBar::pick(amiga::Menu *strip, UWORD &code)
{
    amiga::Menu *m = nthMenu(strip, menu);
    std::vector<amiga::MenuItem *> items = itemsOf(strip, menu);
    if (!m || item < 0 || item >= static_cast<int>(items.size()))
        return KEPT;
    amiga::MenuItem *chosen = items[static_cast<size_t>(item)];
    // The first pick of an item with a sub-menu just opens it; a second pick, with sub set,
    // chooses the entry. If the sub-menu holds nothing but bars, sub stays -1 and it remains
    // closed.
    if (chosen->SubItem && sub < 0) {
        sub = nextEntry(entries(chosen->SubItem), -1, 1);
        return KEPT;
    }
    amiga::MenuItem *entry = chosen;
    if (sub >= 0) {
        std::vector<amiga::MenuItem *> subs = entries(chosen->SubItem);
        if (sub >= static_cast<int>(subs.size()))
            return KEPT;
        entry = subs[static_cast<size_t>(sub)];
    }
    // Menu, item and sub-entry must all be enabled. The test comes after the opening step, so a
    // disabled item's sub-menu can still be looked through.
    if (!(m->Flags & MENUENABLED) || !enabled(chosen) || !enabled(entry)) {
        message = "\"" + MenuItemText(entry) + "\" is disabled";
        return KEPT;
    }
    // Menu 1, item 2 without a sub-entry packs to 1 + (2 << 5) + (31 << 11) = 0xF841. code is left
    // untouched unless the result is PICKED.
    code = static_cast<UWORD>(FULLMENUNUM(menu, item, sub >= 0 ? sub : NOSUB));
    open = false;
    return PICKED;
}

MenuBar::Result MenuBar::key(amiga::Menu *strip, int key, UWORD &code)
{
    message.clear();
    const int n = menuCount(strip);
    if (!open || n == 0) {
        open = false;
        return CLOSED;
    }
    std::vector<amiga::MenuItem *> items = itemsOf(strip, menu);
    amiga::MenuItem *current = item >= 0 && item < static_cast<int>(items.size()) ? items[static_cast<size_t>(item)] : nullptr;
    auto toMenu = [&](int step) {
        // Adding n keeps the remainder from going negative: left from menu 0 of 3 gives (0 - 1 +
        // 3) % 3 = 2.
        menu = (menu + step + n) % n;
        item = nextEntry(itemsOf(strip, menu), -1, 1);
        sub = -1;
    };
    switch (key) {
    case KEY_CODE_ESC:
        // Esc goes back one level at a time, while F10 closes everything at once.
        if (sub >= 0) {
            sub = -1;
            return KEPT;
        }
        open = false;
        return CLOSED;
    case KEY_CODE_F10:
        open = false;
        return CLOSED;
    case KEY_CODE_LEFT:
        if (sub >= 0)
            sub = -1;
        else
            toMenu(-1);
        return KEPT;
    case KEY_CODE_RIGHT:
        if (sub < 0 && current && current->SubItem)
            sub = nextEntry(entries(current->SubItem), -1, 1);
        else
            toMenu(1);
        return KEPT;
    case KEY_CODE_UP:
    case KEY_CODE_DOWN: {
        const int step = key == KEY_CODE_DOWN ? 1 : -1;
        if (sub >= 0 && current)
            sub = std::max(0, nextEntry(entries(current->SubItem), sub, step));
        else
            item = nextEntry(items, item, step);
        return KEPT;
    }
    case KEY_CODE_ENTER:
    case ' ':
        return pick(strip, code);
    default:
        return KEPT;
    }
}

MenuBar::Result MenuBar::click(amiga::Menu *strip, int col, int row, UWORD &code)
{
    message.clear();
    if (!open)
        return CLOSED;
    if (row == 0) {
        std::vector<Rect> titles = MenuTitleCells(strip);
        for (size_t k = 0; k < titles.size(); k++)
            if (titles[k].contains(col, row)) {
                start(strip, static_cast<int>(k));
                return KEPT;
            }
        return KEPT;
    }
    // The sub-menu is tested first because it is drawn last and may cover cells of the item box.
    // The check on sub skips rectangles left from a draw made before the sub-menu was closed by a
    // key.
    for (size_t k = 0; k < subRects.size() && sub >= 0; k++)
        if (subRects[k].contains(col, row)) {
            std::vector<amiga::MenuItem *> items = itemsOf(strip, menu);
            if (item < 0 || item >= static_cast<int>(items.size()))
                return KEPT;
            std::vector<amiga::MenuItem *> subs = entries(items[static_cast<size_t>(item)]->SubItem);
            if (k >= subs.size() || MenuItemIsBar(subs[k]))
                return KEPT;
            sub = static_cast<int>(k);
            return pick(strip, code);
        }
    for (size_t k = 0; k < itemRects.size(); k++)
        if (itemRects[k].contains(col, row)) {
            std::vector<amiga::MenuItem *> items = itemsOf(strip, menu);
            if (k >= items.size() || MenuItemIsBar(items[k]))
                return KEPT;
            item = static_cast<int>(k);
            // Forgets a sub-menu open under another item, so pick() starts from this item and
            // opens its own sub-menu if it has one.
            sub = -1;
            return pick(strip, code);
        }
    open = false;
    return CLOSED;
}

void MenuBar::draw(Canvas &canvas, amiga::Menu *strip)
{
    // Cleared before the open test, so drawing a closed bar leaves no drop-down cells behind.
    itemRects.clear();
    subRects.clear();
    titleRects = MenuTitleCells(strip);
    if (!open)
        return;
    canvas.fill(Rect{ 0, 0, canvas.cols, 1 }, ' ', wincore::AT_REVERSE);
    int k = 0;
    for (amiga::Menu *m = strip; m && k < static_cast<int>(titleRects.size()); m = m->NextMenu, k++) {
        const Rect &r = titleRects[static_cast<size_t>(k)];
        uint16_t attr = k == menu ? wincore::AT_BOLD : wincore::AT_REVERSE;
        if (!(m->Flags & MENUENABLED))
            attr |= wincore::AT_DIM;
        canvas.put(r.col, 0, ' ', attr);
        canvas.text(r.col + 1, 0, wincore::SafeCells(MenuTitleText(m)), r.cols - 2, attr);
        canvas.put(r.col + r.cols - 1, 0, ' ', attr);
    }
    amiga::Menu *m = nthMenu(strip, menu);
    std::vector<amiga::MenuItem *> items = itemsOf(strip, menu);
    if (!m || items.empty() || menu >= static_cast<int>(titleRects.size()))
        return;
    const bool menuEnabled = m->Flags & MENUENABLED;
    // The item box has the focus until a sub-menu opens; then its selected entry turns from
    // reverse to bold.
    Rect box = dropDown(canvas, items, titleRects[static_cast<size_t>(menu)].col, 1, item, sub < 0, menuEnabled,
                        itemRects);
    if (sub >= 0 && item >= 0 && item < static_cast<int>(items.size())) {
        amiga::MenuItem *parent = items[static_cast<size_t>(item)];
        // Uses the returned box, which may have been moved left, and puts the sub-menu's left
        // frame on its right one. With box.row 1 and item 2 the parent is on row 4; the sub-menu's
        // frame starts on row 3, which brings its first entry level with the parent.
        dropDown(canvas, entries(parent->SubItem), box.col + box.cols - 1, box.row + item, sub, true,
                 menuEnabled && enabled(parent), subRects);
    }
}

} // namespace rt
