// The screen is the window services' canvas: the first row is the screen's title bar (the menu
// bar while menus are open), the last row a line of help, and the rows between show the
// program's window at its place. A window larger than that scrolls: the view follows the
// focused gadget once it moves, PageUp/PageDown move it and Home/End move it sideways. The window is drawn as the services' backdrop,
// so their easy and file requesters appear in front of it.
#include "TerminalView.h"
#include "MenuBar.h"
#include "Kinds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdio>

namespace rt {

using wincore::Canvas;
using wincore::InputEvent;
using wincore::Rect;

namespace {

// Below this the screen cannot show a useful part of any window.
constexpr int MIN_COLS = 20, MIN_ROWS = 5;

// The help line's keys, in the order shown; when the line is too short the least needed go
// first, and the way out and the menus' key stay to the end. A key the window does not take
// is not offered.
struct HelpItem {
    std::string text;
    int need;                              // higher stays longer
};

std::vector<HelpItem> helpItems(const WindowState &window, bool wider, bool taller, int wc, int wr)
{
    std::vector<HelpItem> items;
    if (wider || taller) {
        char size[48];
        std::snprintf(size, sizeof size, "Window of %d x %d:", wc, wr);
        items.push_back({ size, 0 });
        items.push_back({ taller ? "PageUp/PageDown scroll" : "PageUp/PageDown scroll sideways", 4 });
        if (wider && taller)
            items.push_back({ "Home/End sideways", 3 });
    }
    items.push_back({ "Tab next", 2 });
    items.push_back({ "Enter click", 2 });
    items.push_back({ "arrows change", 1 });
    if (window.w.MenuStrip)
        items.push_back({ "F10 menus", 5 });
    items.push_back({ "Alt-key command", 0 });
    items.push_back({ (window.w.Flags & WFLG_CLOSEGADGET) ? "Esc close" : "Ctrl-C quit", 6 });
    return items;
}

// The items that fit in cols cells, dropping the least needed first; a message of the program
// or of the view goes first and gives way only to the keys of need 5 and up.
std::string helpLine(std::vector<HelpItem> items, const std::string &status, int cols)
{
    if (!status.empty()) {
        std::vector<HelpItem> keys;
        for (const HelpItem &item : items)
            if (item.need >= 5)
                keys.push_back(item);
        items = keys;
    }
    auto join = [&items]() {
        std::string line;
        for (const HelpItem &item : items)
            line += (line.empty() ? "" : "  ") + item.text;
        return line;
    };
    for (int need = 0; need < 5 && static_cast<int>(join().size()) > cols; need++)
        items.erase(std::remove_if(items.begin(), items.end(), [need](const HelpItem &i) { return i.need == need; }),
                    items.end());
    std::string keys = join();
    if (status.empty())
        return keys;
    int room = cols - static_cast<int>(keys.size()) - 3;
    if (room < static_cast<int>(status.size()))
        return status.substr(0, static_cast<size_t>(std::max(0, room))) + "   " + keys;
    return status + std::string(static_cast<size_t>(cols - static_cast<int>(status.size()) - static_cast<int>(keys.size())), ' ') + keys;
}

struct View {
    const WindowState *of = nullptr;       // the window the rest is about
    size_t focus = 0;
    bool editing = false;
    std::string edit;
    MenuBar menus;
    int top = 0, left = 0;                 // first window row and column shown
    bool follow = false;                   // the view follows the focus (once it moves):
                                           // a window opens at its top-left
    std::string status;
    int winCol = 0, winRow = 1;            // screen cell of the window's first cell
    Rect area;                             // the window's visible cells on the screen
    int cols = 80, rows = 24;              // the screen when it was last drawn
};

View view;
bool started = false;

// A window shown for the first time starts with a fresh view.
void viewOf(const WindowState &window)
{
    if (view.of == &window)
        return;
    const int cols = view.cols, rows = view.rows;
    view = View{};
    view.of = &window;
    view.cols = cols;
    view.rows = rows;
}

std::vector<GadgetState *> focusable(WindowState &window)
{
    std::vector<GadgetState *> out;
    for (GadgetState *g : window.gadgets)
        if (Interactive(*g))
            out.push_back(g);
    return out;
}

GadgetState *focused(WindowState &window)
{
    std::vector<GadgetState *> gadgets = focusable(window);
    return gadgets.empty() ? nullptr : gadgets[view.focus % gadgets.size()];
}

bool tooSmall(int cols, int rows) { return cols < MIN_COLS || rows < MIN_ROWS; }

// Where the window goes on a screen of cols x rows, scrolled when it is larger.
void place(WindowState &window, int cols, int rows)
{
    int wc, wr;
    WindowCells(window, wc, wr);
    const int viewRows = rows - 2;
    GadgetState *g = focused(window);
    const Rect cells = g ? GadgetCells(*g) : Rect{};
    if (wc <= cols) {
        view.left = 0;
        view.winCol = std::clamp(window.w.LeftEdge / CELL_W, 0, cols - wc);
    } else {
        if (view.follow && g) {
            if (cells.col < view.left)
                view.left = cells.col - 1;
            if (cells.col + cells.cols > view.left + cols)
                view.left = cells.col + cells.cols - cols + 1;
        }
        view.left = std::clamp(view.left, 0, wc - cols);
        view.winCol = -view.left;
    }
    if (wr <= viewRows) {
        view.top = 0;
        view.winRow = 1 + std::clamp(window.w.TopEdge / CELL_H, 0, viewRows - wr);
    } else {
        if (view.follow && g) {
            // The label above a gadget comes into view with it.
            if (cells.row - 1 < view.top)
                view.top = cells.row - 1;
            if (cells.row + cells.rows > view.top + viewRows)
                view.top = cells.row + cells.rows - viewRows + 1;
        }
        view.top = std::clamp(view.top, 0, wr - viewRows);
        view.winRow = 1 - view.top;
    }
    view.area = Rect{ std::max(0, view.winCol), std::max(1, view.winRow), std::min(wc, cols), std::min(wr, viewRows) };
}

void drawTooSmall(Canvas &canvas)
{
    char text[160];
    std::snprintf(text, sizeof text, "The terminal (%d x %d) is too small: make it at least %d x %d characters.",
                  canvas.cols, canvas.rows, MIN_COLS, MIN_ROWS);
    // Word by word over the rows there are; a word longer than a row is cut.
    const std::string message = text;
    int r = 0, c = 0;
    size_t at = 0;
    while (at < message.size() && r < canvas.rows) {
        size_t end = message.find(' ', at);
        if (end == std::string::npos)
            end = message.size();
        const int length = static_cast<int>(end - at);
        if (c > 0 && c + 1 + length > canvas.cols) {
            r++;
            c = 0;
        }
        if (c > 0)
            c++;
        canvas.text(c, r, message.substr(at, end - at).c_str(), canvas.cols - c, wincore::AT_BOLD);
        c += length;
        at = end + 1;
    }
}

// The window open now: a requester shown after the program closed its window has none behind.
void drawBackdrop(Canvas &canvas, void *)
{
    if (WindowState *window = CurrentWindow())
        TerminalDraw(*window, canvas);
}

Rect backdropArea(void *) { return CurrentWindow() ? view.area : Rect{ 0, 0, view.cols, view.rows }; }

const wincore::Backdrop backdrop{ drawBackdrop, backdropArea, nullptr };

void onFault(int signal)
{
    TerminalEnd();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void moveFocus(WindowState &window, int step)
{
    size_t n = focusable(window).size();
    if (n == 0)
        return;
    view.focus = (view.focus % n + n + static_cast<size_t>(step)) % n;
    view.follow = true;
}

void focusOn(WindowState &window, const GadgetState *g)
{
    std::vector<GadgetState *> gadgets = focusable(window);
    for (size_t i = 0; i < gadgets.size(); i++)
        if (gadgets[i] == g)
            view.focus = i;
    view.follow = true;
}

void startEditing(GadgetState &g)
{
    view.editing = true;
    g.active = true;
    view.edit = g.text;
}

// Ends editing of the focused text field, sending what was typed.
bool endEditing(WindowState &window, std::string &error)
{
    GadgetState *g = focused(window);
    view.editing = false;
    return g && TypeInto(window, *g, view.edit, error);
}

void scroll(WindowState &window, int pages, bool sideways)
{
    int wc, wr;
    WindowCells(window, wc, wr);
    const int viewRows = view.rows - 2;
    if (wr > viewRows && !sideways)
        view.top += pages * std::max(1, viewRows - 1);
    else if (wc > view.cols)
        view.left += pages * std::max(1, view.cols - 1);
    view.follow = false;
}

bool pickMenu(WindowState &window, MenuBar::Result result, UWORD code, std::string &error)
{
    if (!view.menus.note().empty())
        view.status = view.menus.note();
    return result == MenuBar::PICKED && PickMenuNumber(window, code, error);
}

bool editKey(WindowState &window, GadgetState &g, int key, std::string &error)
{
    switch (key) {
    case KEY_CODE_ENTER:
        return endEditing(window, error);
    case KEY_CODE_TAB:
    case KEY_CODE_BACKTAB: {
        bool posted = endEditing(window, error);
        moveFocus(window, key == KEY_CODE_TAB ? 1 : -1);
        return posted;
    }
    case KEY_CODE_ESC:
        view.editing = false;
        g.active = false;
        return false;
    case KEY_CODE_BACKSPACE:
        // Back over one character, whole when it is UTF-8.
        while (!view.edit.empty() && (static_cast<unsigned char>(view.edit.back()) & 0xC0) == 0x80)
            view.edit.pop_back();
        if (!view.edit.empty())
            view.edit.pop_back();
        g.text = view.edit;
        return false;
    default:
        if (key < 0x20 || key >= 0x100 || key == 0x7F)
            return false;
        if (!KindOf(g).accepts(view.edit, static_cast<char>(key))) {
            view.status = "an integer takes digits only";
            return false;
        }
        if (static_cast<int>(view.edit.size()) >= g.maxChars)
            return false;
        view.edit += static_cast<char>(key);
        g.text = view.edit;
        return false;
    }
}

bool windowKey(WindowState &window, int key, std::string &error)
{
    GadgetState *g = focused(window);
    // Up and Down belong to gadgets that run down the window; Left and Right to the others.
    const bool lists = g && KindOf(*g).runsDown(*g);
    if (key == KEY_CODE_TAB || (key == KEY_CODE_DOWN && !lists)) {
        moveFocus(window, 1);
        return false;
    }
    if (key == KEY_CODE_BACKTAB || (key == KEY_CODE_UP && !lists)) {
        moveFocus(window, -1);
        return false;
    }
    switch (key) {
    case KEY_CODE_F10:
        if (!view.menus.start(window.w.MenuStrip))
            view.status = "this window has no menus";
        return false;
    case KEY_CODE_ESC:
        if (!(window.w.Flags & WFLG_CLOSEGADGET)) {
            view.status = "this window has no close gadget: Ctrl-C ends the program";
            return false;
        }
        CloseRequest(window);
        return true;
    case KEY_CODE_PAGEUP:
    case KEY_CODE_PAGEDOWN:
        scroll(window, key == KEY_CODE_PAGEUP ? -1 : 1, false);
        return false;
    case KEY_CODE_HOME:
    case KEY_CODE_END:
        scroll(window, key == KEY_CODE_HOME ? -1 : 1, true);
        return false;
    case KEY_CODE_DELETE:
        return PressKey(window, "Del", error);
    default:
        break;
    }
    if (key & KEY_CODE_ALT)
        return PressKey(window, std::string("Alt-") + static_cast<char>(key & 0xFF), error);
    if (g && (key == KEY_CODE_ENTER || key == ' ')) {
        if (KindOf(*g).accepts) {
            startEditing(*g);
            return false;
        }
        return ClickGadget(window, *g, "", error);
    }
    if (g && (key == KEY_CODE_LEFT || key == KEY_CODE_RIGHT || key == KEY_CODE_UP || key == KEY_CODE_DOWN)) {
        int step = (key == KEY_CODE_RIGHT || key == KEY_CODE_DOWN) ? 1 : -1;
        const std::string arg = KindOf(*g).arrowArg(*g, step, key == KEY_CODE_UP || key == KEY_CODE_DOWN);
        if (arg.empty())
            return false;
        return ClickGadget(window, *g, arg, error);
    }
    if (key >= 0 && key < 0x100)
        return PressKey(window, std::string(1, static_cast<char>(key)), error);
    return false;
}

// A click of the select button on a gadget, at a cell of the window.
bool clickGadget(WindowState &window, GadgetState &g, int wc, int wr, std::string &error)
{
    const GadgetKind &kind = KindOf(g);
    if (kind.accepts) {
        startEditing(g);
        return false;
    }
    std::string arg;
    return kind.cellClick(g, wc, wr, arg) && ClickGadget(window, g, arg, error);
}

bool windowClick(WindowState &window, int col, int row, std::string &error)
{
    if (!view.area.contains(col, row))
        return false;
    const int wc = col - view.winCol, wr = row - view.winRow;
    bool posted = false;
    GadgetState *hit = nullptr;
    for (GadgetState *g : window.gadgets)
        if (Interactive(*g) && GadgetCells(*g).contains(wc, wr))
            hit = g;
    if (view.editing && hit != focused(window))
        posted = endEditing(window, error);
    if (wr == 0 && (window.w.Flags & WFLG_CLOSEGADGET) && wc >= 2 && wc <= 4) {
        CloseRequest(window);
        return true;
    }
    if (!hit) {
        MouseButton(window, wc * CELL_W + CELL_W / 2, wr * CELL_H + CELL_H / 2);
        return true;
    }
    focusOn(window, hit);
    if (view.editing)
        return posted;
    return clickGadget(window, *hit, wc, wr, error) || posted;
}

} // namespace

bool TerminalStart(std::string &note)
{
    if (started)
        return true;
    wincore::Backend *terminal = wincore::MakeTerminalBackend(&note);
    if (!terminal)
        return false;
    wincore::SetTerminalBackend(terminal);
    wincore::SetBackdrop(&backdrop);
    started = true;
    // The back end ends the input on SIGINT, SIGTERM and SIGHUP; a fault gives the terminal
    // back before the program dies of it.
    for (int s : { SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGQUIT, SIGILL })
        std::signal(s, onFault);
    return true;
}

void TerminalEnd()
{
    if (!started)
        return;
    started = false;
    wincore::SetBackdrop(nullptr);
    wincore::SetTerminalBackend(nullptr);
}

void TerminalWindowClosed(const WindowState &window)
{
    if (view.of == &window)
        view.of = nullptr;
}

void TerminalDraw(WindowState &window, Canvas &canvas)
{
    viewOf(window);
    view.cols = canvas.cols;
    view.rows = canvas.rows;
    if (tooSmall(canvas.cols, canvas.rows)) {
        canvas.reset(canvas.cols, canvas.rows);
        drawTooSmall(canvas);
        view.area = Rect{};
        return;
    }
    const amiga::Window &w = window.w;
    const char *screenTitle = w.ScreenTitle ? reinterpret_cast<const char *>(w.ScreenTitle)
                              : (w.WScreen && w.WScreen->Title) ? reinterpret_cast<const char *>(w.WScreen->Title) : "";
    canvas.fill(Rect{ 0, 0, canvas.cols, 1 }, ' ', wincore::AT_REVERSE);
    canvas.text(1, 0, screenTitle, canvas.cols - 2, wincore::AT_REVERSE);
    canvas.fill(Rect{ 0, 1, canvas.cols, canvas.rows - 2 }, ' ', 0);
    place(window, canvas.cols, canvas.rows);
    canvas.clip = Rect{ 0, 1, canvas.cols, canvas.rows - 2 };
    DrawWindow(window, canvas, view.winCol, view.winRow, view.menus.isOpen() ? nullptr : focused(window));
    canvas.clip = Rect{ 0, 0, canvas.cols, canvas.rows };

    int wc, wr;
    WindowCells(window, wc, wr);
    std::string line = helpLine(helpItems(window, wc > canvas.cols, wr > canvas.rows - 2, wc, wr), view.status,
                                canvas.cols);
    canvas.fill(Rect{ 0, canvas.rows - 1, canvas.cols, 1 }, ' ', wincore::AT_REVERSE);
    canvas.text(0, canvas.rows - 1, line.c_str(), canvas.cols, wincore::AT_REVERSE);
    view.menus.draw(canvas, w.MenuStrip);
}

bool TerminalInput(WindowState &window, const InputEvent &event)
{
    viewOf(window);
    std::string error;
    bool posted = false;
    if (event.type == InputEvent::KEY || event.type == InputEvent::CLICK)
        view.status.clear();
    if (tooSmall(view.cols, view.rows)) {
        if (event.type == InputEvent::KEY && event.key == KEY_CODE_ESC) {
            CloseRequest(window);
            return true;
        }
        return false;
    }
    UWORD code = MENUNULL;
    if (event.type == InputEvent::KEY) {
        GadgetState *g = focused(window);
        if (view.menus.isOpen()) {
            const MenuBar::Result result = view.menus.key(window.w.MenuStrip, event.key, code);
            posted = pickMenu(window, result, code, error);
        }
        else if (view.editing && g)
            posted = editKey(window, *g, event.key, error);
        else
            posted = windowKey(window, event.key, error);
    } else if (event.type == InputEvent::CLICK && event.button != 1) {
        // The menu button shows the bar, at the title under the pointer when it is on one.
        if (view.menus.isOpen()) {
            view.menus.close();
        } else {
            int menu = 0;
            std::vector<Rect> titles = MenuTitleCells(window.w.MenuStrip);
            for (size_t k = 0; k < titles.size(); k++)
                if (titles[k].contains(event.col, event.row))
                    menu = static_cast<int>(k);
            if (!view.menus.start(window.w.MenuStrip, menu))
                view.status = "this window has no menus";
        }
    } else if (event.type == InputEvent::CLICK) {
        if (view.menus.isOpen()) {
            const MenuBar::Result result = view.menus.click(window.w.MenuStrip, event.col, event.row, code);
            posted = pickMenu(window, result, code, error);
        } else
            posted = windowClick(window, event.col, event.row, error);
    }
    if (!error.empty())
        view.status = error;
    return posted && !window.queue.empty();
}

bool TerminalStep(WindowState &window)
{
    while (started) {
        wincore::Present();
        InputEvent event = wincore::CurrentBackend().next(-1);
        if (event.type == InputEvent::KEY && event.key == KEY_CODE_CTRL_C) {
            event.type = InputEvent::END;
            event.end = INPUT_INTERRUPTED;
        }
        if (event.type == InputEvent::END) {
            // Requesters the program shows from now on end at once, too.
            wincore::RecordEnd(event.end);
            return false;
        }
        if (TerminalInput(window, event))
            return true;
    }
    return false;
}

} // namespace rt
