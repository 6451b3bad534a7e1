// The drop-down menu bar of a program's window in the terminal: F10 or the menu (right) mouse
// button shows the menu titles on the screen's title row, the keys and the mouse walk the
// menus and their sub-menus, and a pick gives the menu number that ItemAddress resolves.
#pragma once

#include "RuntimeState.h"
#include "WindowCore.h"

namespace rt {

class MenuBar {
public:
    enum Result { KEPT, CLOSED, PICKED };

    bool isOpen() const { return open; }
    // Shows the bar with menu `menu` dropped down; false when the strip has no menus.
    bool start(amiga::Menu *strip, int menu = 0);
    void close() { open = false; }
    // A key of the window services' input (KEY_CODE_...) while the bar is shown. PICKED sets
    // code to the entry's menu number; the bar is closed after a pick.
    Result key(amiga::Menu *strip, int key, UWORD &code);
    // A click on a screen cell while the bar is shown (off the menus it closes them).
    Result click(amiga::Menu *strip, int col, int row, UWORD &code);
    // The bar on the screen's first row and the open menus below it.
    void draw(wincore::Canvas &canvas, amiga::Menu *strip);
    // Why the last key or click picked nothing, when there is something to say.
    const std::string &note() const { return message; }

private:
    bool open = false;
    int menu = 0, item = -1, sub = -1;       // sub >= 0: the sub-menu of item is open
    std::string message;
    // Where the last draw put things, for clicks.
    std::vector<wincore::Rect> titleRects, itemRects, subRects;

    Result pick(amiga::Menu *strip, UWORD &code);
};

// Screen cells of the title of each menu on the bar, from column 1 on.
std::vector<wincore::Rect> MenuTitleCells(amiga::Menu *strip);

} // namespace rt
