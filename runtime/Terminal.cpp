// Raw terminal mode with ANSI output; the terminal is restored at exit and on the signals that
// end the program (the preview's time limit sends SIGTERM).
#include "Terminal.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>


namespace rt {

namespace {

// The terminal's settings before raw mode, written by TerminalStart and put back by restore.
termios saved;
bool active = false;
// This and the following variables keep the user's place between calls of TerminalStep, which
// returns whenever a message is ready. The focus counts only gadgets that take input and is
// reduced modulo their number on use, so it stays valid when that number changes.
size_t focus = 0;
bool editing = false;
std::string edit;
bool menuOpen = false;
size_t menuChoice = 0;
int viewTop = 0;
std::string status;

void restore()
{
    if (!active)
        return;
    // Cleared before the work, so a second call, such as TerminalEnd after a signal, does nothing.
    // It also ends the loop in TerminalStep.
    active = false;
    static const char leave[] = "\033[0m\033[?25h\033[?1049l";
    (void) !write(STDOUT_FILENO, leave, sizeof leave - 1);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
}

void onSignal(int signal)
{
    restore();
    // The default action is put back first, or raise would only lead into this handler again. The
    // program then ends by the signal itself, and its parent sees the true cause.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// One key: a byte, or a name for an escape sequence ("Up", "F10", "BackTab", "Alt-x", "Esc").
std::string readKey()
{
    unsigned char c;
    ssize_t got;
    while ((got = read(STDIN_FILENO, &c, 1)) < 0 && errno == EINTR) {}   // a resize, for one
    if (got != 1)
        return "";
    if (c != 27)
        return std::string(1, static_cast<char>(c));
    // An escape sequence: ESC, then "[" or "O", parameters and one final byte; ESC and one
    // other byte is Alt with that key. Bytes are read one at a time so that keys typed after
    // the sequence stay for the next call.
    auto next = [](int waitMs, unsigned char &byte) {
        pollfd p{ STDIN_FILENO, POLLIN, 0 };
        if (poll(&p, 1, waitMs) <= 0)
            return false;
        return read(STDIN_FILENO, &byte, 1) == 1;
    };
    unsigned char b;
    // The Esc key sends the same byte that starts a sequence. Only the silence after it tells them
    // apart, so the wait is 60 ms.
    if (!next(60, b))
        return "Esc";
    if (b != '[' && b != 'O')
        return std::string("Alt-") + static_cast<char>(b);
    std::string s(1, static_cast<char>(b));
    // A byte from 0x40 to 0x7E ends the sequence. For F10 the digits of "[21~" lie below that
    // range and '~' closes it. The limit of 12 keeps a malformed sequence from swallowing input
    // without end.
    while (s.size() < 12 && next(60, b)) {
        s += static_cast<char>(b);
        if (b >= 0x40 && b <= 0x7E && s.size() > 1)
            break;
    }
    static const std::pair<const char *, const char *> names[] = {
        { "[A", "Up" }, { "[B", "Down" }, { "[C", "Right" }, { "[D", "Left" }, { "[Z", "BackTab" },
        { "[21~", "F10" }, { "[5~", "PageUp" }, { "[6~", "PageDown" }, { "OA", "Up" }, { "OB", "Down" },
        { "OC", "Right" }, { "OD", "Left" }, { "OP", "F1" }, { "[11~", "F1" },
    };
    for (const auto &name : names)
        if (s == name.first)
            return name.second;
    // No branch in TerminalStep handles this name, so an unlisted key is dropped instead of its
    // bytes being taken as typed text.
    return "Unknown";
}

std::vector<GadgetState *> focusable(WindowState &window)
{
    std::vector<GadgetState *> out;
    for (GadgetState *g : window.gadgets)
        if (Interactive(*g))
            out.push_back(g);
    return out;
}

void show(WindowState &window)
{
    std::vector<std::string> lines = WindowText(window);
    std::vector<GadgetState *> gadgets = focusable(window);
    winsize size{};
    int rows = 24, cols = 80;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) {
        rows = size.ws_row;
        cols = size.ws_col;
    }
    // Two rows are kept back: the last holds the status line, and the one above takes the cursor
    // after the final line break, so the screen does not scroll.
    int room = std::max(1, rows - 2);
    // A window taller than the terminal scrolls so that the focused gadget stays in view.
    if (!gadgets.empty()) {
        // With 24 rows the room is 22. A gadget at pixel 240 is on row 30, so viewTop becomes 30 -
        // 22 + 2 = 10 and rows 10 to 31 show, one of them below the gadget's first row. Moving up
        // likewise leaves one row above it.
        int r = gadgets[focus % gadgets.size()]->g.TopEdge / CELL_H;
        if (r < viewTop) viewTop = std::max(0, r - 1);
        if (r >= viewTop + room) viewTop = r - room + 2;
    }
    // The view never runs past the last line, and a window that fits starts at 0.
    viewTop = std::clamp(viewTop, 0, std::max(0, static_cast<int>(lines.size()) - room));
    std::string out = "\033[H\033[2J";
    int focusRow = -1, focusCol = 0;
    if (!gadgets.empty()) {
        GadgetState *g = gadgets[focus % gadgets.size()];
        // The row through the gadget's middle is marked: top 10 and height 14 give pixel 17, row
        // 2.
        focusRow = (g->g.TopEdge + g->g.Height / 2) / CELL_H;
        focusCol = g->g.LeftEdge / CELL_W;
    }
    for (int i = 0; i < room && viewTop + i < static_cast<int>(lines.size()); i++) {
        std::string line = lines[static_cast<size_t>(viewTop + i)];
        // The line is cut before the escape codes go in. Afterwards their bytes would count as
        // columns, and a cut could split a code.
        if (static_cast<int>(line.size()) > cols)
            line.resize(static_cast<size_t>(cols));
        if (viewTop + i == focusRow && focusCol < static_cast<int>(line.size()))
            line = line.substr(0, static_cast<size_t>(focusCol)) + "\033[7m" + line.substr(static_cast<size_t>(focusCol), 1) +
                   "\033[0m" + line.substr(static_cast<size_t>(focusCol) + 1);
        out += line + "\r\n";
    }
    if (menuOpen) {
        std::vector<std::vector<std::string>> paths = MenuPaths(window);
        // The menu is written over the window's upper rows from the top-left corner.
        out += "\033[1;1H";
        for (size_t i = 0; i < paths.size() && static_cast<int>(i) < room; i++) {
            std::string label;
            for (size_t k = 0; k < paths[i].size(); k++)
                label += (k ? " > " : " ") + Printable(paths[i][k]);
            out += (i == menuChoice ? "\033[7m" : "") + label + " \033[0m\r\n";
        }
    }
    if (static_cast<int>(lines.size()) > room)
        status = "(window taller than the terminal: scrolled) " + status;
    out += "\033[" + std::to_string(rows) + ";1H\033[7m";
    std::string help = status.empty() ? "Tab next  Enter click  arrows change  F10 menus  Alt-key command  Esc close"
                                      : Printable(status);
    if (static_cast<int>(help.size()) > cols) help.resize(static_cast<size_t>(cols));
    out += help + "\033[0m";
    // A status lasts for one drawing; the next one shows the key help again unless something new
    // was reported.
    status.clear();
    (void) !write(STDOUT_FILENO, out.data(), out.size());
}

} // namespace

bool TerminalStart()
{
    // Both ends must be terminals, as keys come from one and the picture goes to the other. The
    // old settings are read here, before anything changes.
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0)
        return false;
    termios raw = saved;
    // Keys arrive at once and without echo. With ISIG off, Ctrl-C comes as byte 3 instead of a
    // signal, and with ICRNL off Enter stays "\r"; TerminalStep tests for both values.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0)
        return false;
    // Set only once raw mode is in force, so that restore does nothing if the start failed.
    active = true;
    static const char enter[] = "\033[?1049h\033[?25l";
    (void) !write(STDOUT_FILENO, enter, sizeof enter - 1);
    for (int s : { SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE })
        std::signal(s, onSignal);
    return true;
}

void TerminalEnd() { restore(); }

bool TerminalStep(WindowState &window)
{
    std::string error;
    // Each round draws, reads one key and acts on it, until a message is queued for the program.
    // False means that input ended or the terminal was given back.
    while (active) {
        show(window);
        std::string key = readKey();
        if (key.empty())
            return false;                           // end of input
        std::vector<GadgetState *> gadgets = focusable(window);
        GadgetState *g = gadgets.empty() ? nullptr : gadgets[focus % gadgets.size()];
        bool posted = false;
        // The order of the branches decides who gets a key: an open menu first, then a field being
        // edited, then focus moves and commands.
        if (menuOpen) {
            std::vector<std::vector<std::string>> paths = MenuPaths(window);
            if (key == "Up" && menuChoice > 0) menuChoice--;
            else if (key == "Down" && menuChoice + 1 < paths.size()) menuChoice++;
            else if (key == "Esc" || key == "F10") menuOpen = false;
            else if ((key == "\r" || key == " ") && menuChoice < paths.size()) {
                // The menu closes even if the pick is refused; the reason then appears in the
                // status line.
                menuOpen = false;
                posted = PickMenu(window, paths[menuChoice], error);
            }
        } else if (editing && g) {
            if (key == "\r") {
                editing = false;
                posted = TypeInto(window, *g, edit, error);
            } else if (key == "Esc") {
                editing = false;
                g->active = false;
            } else if ((key == "\x7f" || key == "\b") && !edit.empty()) {
                edit.pop_back();
                g->text = edit;
            } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 0x20) {
                std::string before = g->text;
                edit += key;
                // The key is already appended here, so a size of 1 means it is the first
                // character: "-5" can be typed, "5-" cannot.
                if (g->kind == INTEGER_KIND && !(std::isdigit(static_cast<unsigned char>(key[0])) || (key == "-" && edit.size() == 1))) {
                    edit.pop_back();
                    status = "an integer takes digits only";
                } else if (static_cast<int>(edit.size()) > g->maxChars) {
                    edit.pop_back();
                }
                g->text = edit;
            }
        } else if (key == "\t" || (key == "Down" && (!g || (g->kind != LISTVIEW_KIND && g->kind != MX_KIND)))) {
            if (!gadgets.empty()) focus = (focus + 1) % gadgets.size();
        } else if (key == "BackTab" || (key == "Up" && (!g || (g->kind != LISTVIEW_KIND && g->kind != MX_KIND)))) {
            // Adding the size before subtracting keeps the unsigned index from going below zero:
            // with three gadgets, 0 becomes (0 + 3 - 1) % 3 = 2.
            if (!gadgets.empty()) focus = (focus + gadgets.size() - 1) % gadgets.size();
        } else if (key == "F10") {
            menuOpen = window.w.MenuStrip != nullptr;
            menuChoice = 0;
            if (!menuOpen) status = "this window has no menus";
        } else if (key == "Esc" || key == "\x03") {
            CloseRequest(window);
            posted = true;
        } else if (key.compare(0, 4, "Alt-") == 0) {
            posted = PressKey(window, key, error);
        } else if (g && (key == "\r" || key == " ")) {
            if (g->kind == STRING_KIND || g->kind == INTEGER_KIND) {
                editing = true;
                g->active = true;
                // Editing continues from the gadget's present text, with new characters added at
                // its end.
                edit = g->text;
            } else {
                posted = ClickGadget(window, *g, "", error);
            }
        } else if (g && (key == "Left" || key == "Right" || key == "Up" || key == "Down")) {
            int step = (key == "Right" || key == "Down") ? 1 : -1;
            std::string arg;
            if (g->kind == CYCLE_KIND) arg = step > 0 ? "next" : "back";
            else if (g->kind == SLIDER_KIND || g->kind == SCROLLER_KIND || g->kind == PALETTE_KIND || g->kind == MX_KIND)
                arg = std::to_string(g->value + step);
            else if (g->kind == LISTVIEW_KIND) arg = std::to_string(std::max(0, g->g.Selected + step));
            if (!arg.empty()) {
                posted = ClickGadget(window, *g, arg, error);
                if (!posted) { status = error; error.clear(); }
            }
        } else if (key.size() == 1) {
            // Any other single byte may be a gadget's shortcut letter, which PressKey looks up.
            posted = PressKey(window, key, error);
        }
        if (!error.empty()) {
            status = error;
            error.clear();
        }
        // An action can succeed without queuing a message, for instance when the window did not
        // ask for that class. The loop then goes on, so the caller is not woken for nothing.
        if (posted && !window.queue.empty())
            return true;
    }
    return false;
}

} // namespace rt
