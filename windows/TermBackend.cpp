// The terminal back end: ncurses shows the grid of cells and reads keys, mouse clicks and size
// changes. The terminal is in raw mode, so Ctrl-C arrives as a key; SIGINT, SIGTERM and SIGHUP
// (and a terminal that goes away) end the input instead of the process, so that the program
// can leave its files whole and the terminal as it was.
#include "WindowCore.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace wincore {
namespace {

volatile sig_atomic_t endSignal = 0;

extern "C" void onEndSignal(int signal) { endSignal = signal; }

class TerminalBackend;
TerminalBackend *active = nullptr;

class TerminalBackend : public Backend {
public:
    SCREEN *screen = nullptr;
    bool utf8 = false;
    bool colour = false;
    int savedStderr = -1;
    FILE *errors = nullptr;
    struct sigaction oldInt {}, oldTerm {}, oldHup {}, oldPipe {};
    int cols = 80, rows = 24;
    bool ended = false;
    bool suspended = false;
    bool pendingResize = false;            // the size changed while another program ran
    bool mouse = false;                    // the terminal reports mouse buttons

    bool start(std::string *note)
    {
        const char *term = std::getenv("TERM");
        if (!term || !*term) {
            if (note)
                *note = "TERM is not set, so the windows cannot be shown in this terminal";
            return false;
        }
        int error = 0;
        if (setupterm(term, STDOUT_FILENO, &error) != OK) {
            if (note)
                *note = std::string("the terminal type \"") + term + "\" is unknown, so the windows cannot be shown";
            return false;
        }
        std::setlocale(LC_CTYPE, "");
        utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
        screen = newterm(term, stdout, stdin);
        if (!screen) {
            if (note)
                *note = "the terminal could not be set up, so the windows cannot be shown";
            return false;
        }
        set_term(screen);
        raw();
        noecho();
        nonl();
        keypad(stdscr, TRUE);
        set_escdelay(25);
        // A button acts when it is let go, as on the Amiga: acting on the press could end the
        // program before the release arrives, and the release would land on the shell.
        mouse = mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON3_PRESSED | BUTTON3_RELEASED, nullptr) != 0;
        mouseinterval(0);
        extendedMouse(true);
        if (has_colors()) {
            colour = start_color() == OK;
            use_default_colors();
            init_pair(1, -1, -1);
            init_pair(2, COLOR_WHITE, -1);
            init_pair(3, COLOR_BLUE, -1);
        }
        getmaxyx(stdscr, rows, cols);

        // Messages on the error stream would tear the screen: they are kept and shown after it.
        // An error stream sent elsewhere (a file, a pipe) gets them as they come, so a program
        // that is killed does not take its last messages with it.
        std::fflush(stderr);
        errors = isatty(STDERR_FILENO) ? std::tmpfile() : nullptr;
        if (errors) {
            savedStderr = dup(STDERR_FILENO);
            dup2(fileno(errors), STDERR_FILENO);
        }
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInt);
        sigaction(SIGTERM, &action, &oldTerm);
        sigaction(SIGHUP, &action, &oldHup);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &oldPipe);
        active = this;
        return true;
    }

    // Mouse reports in their extended form, ESC [ < button ; column ; row and M (pressed) or m
    // (let go), read by translate(): the classic form gives each coordinate as one byte, which
    // the terminal library misreads for row 27 (";"), and the rest of such a report then came
    // as typed keys, into a field being edited or as a window's shortcut keys.
    void extendedMouse(bool on)
    {
        if (!mouse)
            return;
        const char *mode = on ? "\033[?1006h" : "\033[?1006l";
        std::fflush(stdout);
        if (write(STDOUT_FILENO, mode, std::strlen(mode)) < 0)
            return;                                    // the terminal is gone: nothing to set
    }

    void stop()
    {
        if (!screen)
            return;
        if (!suspended)
            extendedMouse(false);
        endwin();
        delscreen(screen);
        screen = nullptr;
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGTERM, &oldTerm, nullptr);
        sigaction(SIGHUP, &oldHup, nullptr);
        sigaction(SIGPIPE, &oldPipe, nullptr);
        if (savedStderr >= 0) {
            std::fflush(stderr);
            dup2(savedStderr, STDERR_FILENO);
            close(savedStderr);
            savedStderr = -1;
        }
        if (errors) {
            std::rewind(errors);
            char buffer[4096];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, errors)) > 0)
                if (std::fwrite(buffer, 1, n, stderr) != n)
                    break;
            std::fclose(errors);
            errors = nullptr;
        }
        if (active == this)
            active = nullptr;
    }

    ~TerminalBackend() override { stop(); }

    bool interactive() const override { return true; }

    void size(int &c, int &r) override
    {
        c = cols;
        r = rows;
    }

    InputEvent endEvent(InputEnd why)
    {
        ended = true;
        InputEvent e;
        e.type = InputEvent::END;
        e.end = why;
        return e;
    }

    // Another program gets the terminal as the shell left it, with the error stream on it.
    void suspend() override
    {
        if (!screen || suspended)
            return;
        def_prog_mode();
        extendedMouse(false);
        endwin();
        std::fflush(stderr);
        if (savedStderr >= 0)
            dup2(savedStderr, STDERR_FILENO);
        suspended = true;
    }

    void resume() override
    {
        if (!screen || !suspended)
            return;
        suspended = false;
        std::fflush(stderr);
        if (errors)
            dup2(fileno(errors), STDERR_FILENO);
        reset_prog_mode();
        extendedMouse(true);
        winsize ws{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0 &&
            (ws.ws_col != cols || ws.ws_row != rows)) {
            resize_term(ws.ws_row, ws.ws_col);
            getmaxyx(stdscr, rows, cols);
            pendingResize = true;
        }
        clearok(curscr, TRUE);
    }

    InputEvent next(int timeoutMs) override
    {
        if (pendingResize) {
            pendingResize = false;
            InputEvent e;
            e.type = InputEvent::RESIZE;
            e.col = cols;
            e.row = rows;
            return e;
        }
        int waited = 0;
        bool readable = false;
        for (;;) {
            if (endSignal)
                return endEvent(endSignal == SIGHUP ? INPUT_HANGUP : INPUT_INTERRUPTED);
            if (ended)
                return endEvent(INPUT_HANGUP);
            // Keys first: the terminal library may already hold some that it read with an
            // escape sequence (Escape and a letter typed at once), which no wait would report.
            // A size change comes this way too.
            nodelay(stdscr, TRUE);
            const int key = getch();
            if (key != ERR) {
                readable = false;
                InputEvent e = translate(key);
                if (e.type != InputEvent::NONE)
                    return e;
                continue;
            }
            if (readable) {
                // Readable but nothing to read: the terminal is gone.
                readable = false;
                char probe;
                if (read(STDIN_FILENO, &probe, 0) < 0 && errno != EAGAIN && errno != EINTR)
                    return endEvent(INPUT_HANGUP);
                pollfd again{ STDIN_FILENO, POLLIN, 0 };
                if (poll(&again, 1, 0) > 0 && (again.revents & (POLLHUP | POLLERR)))
                    return endEvent(INPUT_HANGUP);
            }
            pollfd in{ STDIN_FILENO, POLLIN, 0 };
            const int slice = timeoutMs < 0 ? 250 : std::min(250, std::max(0, timeoutMs - waited));
            const int ready = poll(&in, 1, slice);
            if (ready < 0 && errno != EINTR)
                return endEvent(INPUT_HANGUP);
            if (ready > 0 && (in.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(in.revents & POLLIN))
                return endEvent(INPUT_HANGUP);
            if (ready > 0) {
                readable = true;
                continue;
            }
            waited += slice;
            if (timeoutMs >= 0 && waited >= timeoutMs)
                return InputEvent{};
        }
    }

    InputEvent translate(int key)
    {
        InputEvent e;
        e.type = InputEvent::KEY;
        switch (key) {
        case KEY_RESIZE:
            getmaxyx(stdscr, rows, cols);
            e.type = InputEvent::RESIZE;
            e.col = cols;
            e.row = rows;
            return e;
        case KEY_MOUSE: {
            MEVENT m;
            if (getmouse(&m) == OK && (m.bstate & (BUTTON1_RELEASED | BUTTON3_RELEASED))) {
                e.type = InputEvent::CLICK;
                e.col = m.x;
                e.row = m.y;
                e.button = (m.bstate & BUTTON1_RELEASED) ? 1 : 3;
                return e;
            }
            return InputEvent{};
        }
        case '\r': case '\n': case KEY_ENTER: e.key = KEY_CODE_ENTER; break;
        case '\t': e.key = KEY_CODE_TAB; break;
        case KEY_BTAB: e.key = KEY_CODE_BACKTAB; break;
        case KEY_BACKSPACE: case 8: case 127: e.key = KEY_CODE_BACKSPACE; break;
        case KEY_DC: e.key = KEY_CODE_DELETE; break;
        case KEY_LEFT: e.key = KEY_CODE_LEFT; break;
        case KEY_RIGHT: e.key = KEY_CODE_RIGHT; break;
        case KEY_UP: e.key = KEY_CODE_UP; break;
        case KEY_DOWN: e.key = KEY_CODE_DOWN; break;
        case KEY_HOME: e.key = KEY_CODE_HOME; break;
        case KEY_END: e.key = KEY_CODE_END; break;
        case KEY_PPAGE: e.key = KEY_CODE_PAGEUP; break;
        case KEY_NPAGE: e.key = KEY_CODE_PAGEDOWN; break;
        case KEY_F(10): e.key = KEY_CODE_F10; break;
        case 27: {
            // Escape with a character right behind it, in the same burst, is that key with Alt.
            nodelay(stdscr, TRUE);
            int after = getch();
            if (after == '[') {
                const int next = getch();
                if (next == '<')
                    return extendedReport();
                if (next != ERR)
                    ungetch(next);
            }
            if (after > ' ' && after < 127) {
                e.key = KEY_CODE_ALT | after;
                break;
            }
            if (after != ERR)
                ungetch(after);
            e.key = KEY_CODE_ESC;
            break;
        }
        default:
            if (key < 0 || key > 255)
                return InputEvent{};                   // keys the windows do not use
            e.key = key;
            break;
        }
        return e;
    }

    // The rest of an extended mouse report after its "ESC [ <": a click when the select or the
    // menu button is let go; anything else (a press, a wheel, a report cut short) is nothing.
    InputEvent extendedReport()
    {
        int numbers[3] = { 0, 0, 0 };
        int at = 0, digits = 0, end = ERR;
        wtimeout(stdscr, 50);                          // the report comes in one piece
        for (int n = 0; n < 24; n++) {
            const int ch = getch();
            if (ch >= '0' && ch <= '9' && digits < 6) {
                numbers[at] = numbers[at] * 10 + (ch - '0');
                digits++;
            } else if (ch == ';' && at < 2 && digits > 0) {
                at++;
                digits = 0;
            } else {
                end = ch;
                break;
            }
        }
        nodelay(stdscr, TRUE);
        InputEvent e;
        const int button = numbers[0] & ~(4 | 8 | 16);   // without Shift, Alt and Ctrl
        if (end != 'm' || at != 2 || digits == 0 || (button != 0 && button != 2) || numbers[1] < 1 || numbers[2] < 1)
            return e;
        e.type = InputEvent::CLICK;
        e.col = numbers[1] - 1;
        e.row = numbers[2] - 1;
        e.button = button == 0 ? 1 : 3;
        return e;
    }

    void show(const Canvas &canvas) override
    {
        if (!screen || ended)
            return;
        for (int r = 0; r < canvas.rows && r < rows; r++) {
            for (int c = 0; c < canvas.cols && c < cols; c++) {
                const Cell &cell = canvas.cells[static_cast<size_t>(r) * canvas.cols + c];
                attr_t attrs = A_NORMAL;
                if (cell.attr & AT_BOLD) attrs |= A_BOLD;
                if (cell.attr & AT_REVERSE) attrs |= A_REVERSE;
                if (cell.attr & AT_UNDERLINE) attrs |= A_UNDERLINE;
                if (cell.attr & AT_DIM) attrs |= A_DIM;
                short pair = 0;
                const int pen = (cell.attr >> AT_PEN_SHIFT) & 0xF;
                if (colour && (pen == 2 || pen == 3))
                    pair = static_cast<short>(pen);
                chtype line = 0;
                switch (cell.ch) {
                case LC_H: line = ACS_HLINE; break;
                case LC_V: line = ACS_VLINE; break;
                case LC_UL: line = ACS_ULCORNER; break;
                case LC_UR: line = ACS_URCORNER; break;
                case LC_LL: line = ACS_LLCORNER; break;
                case LC_LR: line = ACS_LRCORNER; break;
                default: break;
                }
                if (line) {
                    mvaddch(r, c, line | attrs | COLOR_PAIR(pair));
                } else if (cell.ch < 0x80 || !utf8) {
                    const chtype ch = cell.ch >= 0x20 && cell.ch < 0x7F ? cell.ch : '?';
                    mvaddch(r, c, ch | attrs | COLOR_PAIR(pair));
                } else {
                    wchar_t text[2] = { static_cast<wchar_t>(cell.ch), 0 };
                    cchar_t wide;
                    setcchar(&wide, text, attrs, pair, nullptr);
                    mvadd_wch(r, c, &wide);
                }
            }
        }
        if (canvas.cursorCol >= 0 && canvas.cursorRow >= 0 && canvas.cursorCol < cols && canvas.cursorRow < rows) {
            curs_set(1);
            move(canvas.cursorRow, canvas.cursorCol);
        } else {
            curs_set(0);
            move(rows - 1, cols - 1);
        }
        refresh();
    }
};

extern "C" void restoreTerminalAtExit()
{
    if (active)
        active->stop();
}

} // namespace

Backend *MakeTerminalBackend(std::string *note)
{
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        if (note)
            *note = "standard input or output is not a terminal";
        return nullptr;
    }
    auto *backend = new TerminalBackend;
    if (!backend->start(note)) {
        delete backend;
        return nullptr;
    }
    static bool registered = false;
    if (!registered) {
        std::atexit(restoreTerminalAtExit);
        registered = true;
    }
    return backend;
}

} // namespace wincore
