// Messages of generated programs: what each gadget kind and menu entry sends when the user (a
// script or the terminal) works it, the message port calls, Wait(), the script reader and the
// trace of messages and handler calls.
#include "RuntimeState.h"
#include "TerminalView.h"
#include "Kinds.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <link.h>
#include <elf.h>
#include <algorithm>


namespace rt {

// Both number lookups report "no match" as MENUNULL. The callers below test for that before they
// use the item handed back through found, so keep the two checks in that order.
UWORD menuNumber(WindowState &window, const std::vector<std::string> &labels, amiga::MenuItem **found);
UWORD commandKeyNumber(WindowState &window, char key, amiga::MenuItem **found);
void checkPicked(amiga::MenuItem *item, amiga::MenuItem *siblings);
amiga::MenuItem *siblingsOf(WindowState &window, UWORD code);
bool itemDisabled(amiga::MenuItem *item);
std::string MenuPathOf(WindowState &window, UWORD code);


namespace {

bool tracing = false;
const char *pngPath = nullptr;
bool pngWritten = false;
const char *scriptPath = nullptr;         // read at the first wait: the lists below are not
                                          // built yet when the runtime starts
bool terminalMode = false;
// Lines still to be run. RunScript takes them from the front, and the "*" commands put their
// expansion back at the front, so it runs before the next line of the file.
std::deque<std::string> script;
bool scriptLoaded = false;
// Counts lines that come from the script file. Lines made by expanding a "*" command don't raise
// it, so an error in one of them is reported under the line that held the "*".
int scriptLine = 0;
// True while nothing has been queued since the window was last printed. printScreen sets it and
// post clears it, which spares the "close" command and the end of input from showing the same
// state twice.
bool printedSinceEvent = false;
// How often Wait has found no more input. The first time it asks the program to close; a second
// time means the program is still waiting after that, and Wait ends the process.
int inputEnds = 0;

const char *className(ULONG cls)
{
    switch (cls) {
    case IDCMP_GADGETUP: return "GADGETUP";
    case IDCMP_GADGETDOWN: return "GADGETDOWN";
    case IDCMP_MENUPICK: return "MENUPICK";
    case IDCMP_CLOSEWINDOW: return "CLOSEWINDOW";
    case IDCMP_VANILLAKEY: return "VANILLAKEY";
    case IDCMP_RAWKEY: return "RAWKEY";
    case IDCMP_REFRESHWINDOW: return "REFRESHWINDOW";
    case IDCMP_MOUSEMOVE: return "MOUSEMOVE";
    case IDCMP_MOUSEBUTTONS: return "MOUSEBUTTONS";
    default: return "OTHER";
    }
}

// Queues a message when the window asks for its class; false when it does not.
bool post(WindowState &window, ULONG cls, UWORD code, APTR address, UWORD qualifier = 0, int x = 0, int y = 0)
{
    // A class the window did not ask for is dropped before anything is allocated, and
    // printedSinceEvent stays as it was, since the program will see nothing new.
    if (!(window.w.IDCMPFlags & cls))
        return false;
    // The queue owns the message until GT_GetIMsg hands it to the program, and GT_ReplyIMsg
    // deletes it. A message that is taken but not replied to stays allocated.
    auto *m = new IntuiMessage{};
    m->Class = cls;
    m->Code = code;
    m->Qualifier = qualifier;
    m->IAddress = address;
    m->MouseX = static_cast<WORD>(x);
    m->MouseY = static_cast<WORD>(y);
    m->IDCMPWindow = &window.w;
    window.queue.push_back(m);
    printedSinceEvent = false;
    return true;
}

// The address a program finds in IAddress. TraceMessage casts it straight back to a GadgetState,
// which works as long as the gadget g stays the first member of that struct.
APTR gadgetAddress(GadgetState &gadget) { return &gadget.g; }

} // namespace

bool Tracing() { return tracing; }

void Trace(const char *format, ...)
{
    // Callers may trace freely, as the test is made here, but their arguments are still evaluated
    // when tracing is off. The newline is added below, so formats leave it out.
    if (!tracing)
        return;
    va_list args;
    va_start(args, format);
    std::fputs("[trace] ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}

void TraceMessage(const IntuiMessage &m)
{
    if (!tracing)
        return;
    if (m.Class == IDCMP_GADGETUP || m.Class == IDCMP_GADGETDOWN || m.Class == IDCMP_MOUSEMOVE) {
        // For these three classes IAddress must be null or the gadget inside a GadgetState. Any
        // other pointer would be read as the wrong type here; null falls through to the plain line
        // at the end.
        auto *gs = reinterpret_cast<const GadgetState *>(m.IAddress);
        if (gs) {
            Trace("message %s gadget %u \"%s\" code %u", className(m.Class), gs->g.GadgetID,
                  Printable(gs->label).c_str(), m.Code);
            return;
        }
    }
    if (m.Class == IDCMP_MENUPICK && CurrentWindow()) {
        Trace("message MENUPICK code %u \"%s\"", m.Code, Printable(MenuPathOf(*CurrentWindow(), m.Code)).c_str());
        return;
    }
    Trace("message %s code %u", className(m.Class), m.Code);
}

bool Interactive(const GadgetState &g)
{
    return KindOf(g).interactive && !g.disabled;
}

bool PostMessage(WindowState &window, ULONG cls, UWORD code, APTR address)
{
    return post(window, cls, code, address);
}

static std::string withoutUnderscore(const std::string &s)
{
    std::string out;
    for (char c : s)
        if (c != '_')
            out += c;
    return out;
}

// Finds a gadget by "@" and its position counted from 0, by "#" and its decimal GadgetID, or by
// label. A lone "@" or "#" is taken as a label. The result is null when nothing fits.
GadgetState *FindGadget(WindowState &window, const std::string &name)
{
    if (name.size() > 1 && name[0] == '@') {           // position in the window, from "click *"
        size_t index = std::strtoul(name.c_str() + 1, nullptr, 10);
        return index < window.gadgets.size() ? window.gadgets[index] : nullptr;
    }
    // "#12" finds the gadget whose GadgetID is 12, while "#12a" finds none because the whole rest
    // must be a number. The search ends here either way, so a longer label beginning with "#"
    // can't be reached by its text.
    if (name.size() > 1 && name[0] == '#') {
        char *end = nullptr;
        unsigned long id = std::strtoul(name.c_str() + 1, &end, 10);
        if (end && *end == 0)
            for (GadgetState *g : window.gadgets)
                if (g->g.GadgetID == id)
                    return g;
        return nullptr;
    }
    // Underscores may be left out of the name: a gadget labelled "_Save" answers to both "_Save"
    // and "Save". When several labels fit, the first gadget in window order is taken.
    for (GadgetState *g : window.gadgets)
        if (g->label == name || withoutUnderscore(g->label) == name)
            return g;
    return nullptr;
}

std::vector<std::string> ListEntries(const GadgetState &gadget)
{
    std::vector<std::string> out;
    const ::List *list = gadget.g.Labels;
    // A pointer with all bits set is how a program detaches its list from a list view, so it
    // counts as no list, like null, and must not be followed.
    if (!list || list == reinterpret_cast<const ::List *>(~static_cast<uintptr_t>(0)))
        return out;
    // The count caps the walk at 100000 entries, so that a list whose links run in a circle still
    // ends. A node without a name gives an empty string, which keeps entry positions in step with
    // the nodes.
    int n = 0;
    for (const ::Node *node = list->lh_Head; node && n < 100000; node = node->ln_Succ, n++)
        out.push_back(node->ln_Name ? node->ln_Name : "");
    return out;
}

// Accepts a decimal number only if it fills the whole argument: "12" passes, "12x" and "" do not.
// A number too large for long comes back as the nearest limit of long. value is written even on
// failure, so test the result first.
static bool number(const std::string &arg, long &value)
{
    char *end = nullptr;
    value = std::strtol(arg.c_str(), &end, 10);
    return !arg.empty() && end && *end == 0;
}

bool ClickGadget(WindowState &window, GadgetState &g, const std::string &arg, std::string &error)
{
    if (g.disabled) {
        error = "gadget \"" + g.label + "\" is disabled";
        return false;
    }
    // At most one gadget should be waiting for typed text, so the others lose their active flag
    // before the kind's own click code runs. The script's "type" command looks for that flag. A
    // click on a disabled gadget returns earlier and leaves the flags alone.
    for (GadgetState *other : window.gadgets)
        if (other != &g)
            other->active = false;
    return KindOf(g).click(window, g, arg, error);
}

// Drags a slider's or scroller's knob to value: down, a move per step, up.
static bool dragTo(WindowState &window, GadgetState &g, long value, std::string &error)
{
    const GadgetKind &kind = KindOf(g);
    if (!kind.knobRange) {
        error = "gadget \"" + g.label + "\" has no knob";
        return false;
    }
    int32_t low, high;
    kind.knobRange(g, low, high);
    // A value outside the knob's range goes to the nearest end: with a range of 0 to 10, asking
    // for 25 drags to 10.
    int32_t target = static_cast<int32_t>(std::clamp<long>(value, low, high));
    APTR address = gadgetAddress(g);
    post(window, IDCMP_GADGETDOWN, static_cast<UWORD>(g.value), address);
    int step = target > g.value ? 1 : -1;
    // Moves are posted for the first eight steps and for the final position. A drag from 0 to 20
    // reports 1 to 8 and then 20, though g.value passes through each step. If the knob is already
    // at the target, only the down and up messages are posted.
    int moves = 0;
    while (g.value != target) {
        g.value += step;
        if (++moves <= 8 || g.value == target)   // a long drag reports its last positions
            post(window, IDCMP_MOUSEMOVE, static_cast<UWORD>(g.value), address);
    }
    post(window, IDCMP_GADGETUP, static_cast<UWORD>(g.value), address);
    return true;
}

bool TypeInto(WindowState &window, GadgetState &g, const std::string &text, std::string &error)
{
    const GadgetKind &kind = KindOf(g);
    if (!kind.accepts) {
        error = "gadget \"" + g.label + "\" takes no text";
        return false;
    }
    // The typed text replaces the gadget's old text. Each character is judged against what has
    // been accepted so far, so the same character may pass in one place and fail in another.
    // Rejected ones are skipped and the rest still tried; with maxChars 3, "abcde" becomes "abc"
    // if the kind accepts letters.
    std::string value;
    for (char c : text) {
        if (!kind.accepts(value, c) || static_cast<int>(value.size()) >= g.maxChars) {
            Trace("gadget %u \"%s\" rejects '%c'", g.g.GadgetID, Printable(g.label).c_str(),
                  std::isprint(static_cast<unsigned char>(c)) ? c : '?');
            continue;
        }
        value += c;
    }
    // The new text and the cleared active flag are in place before GADGETUP is queued, so a
    // program that reads the gadget while handling the message gets the finished entry.
    g.text = kind.entered(value);
    g.active = false;
    post(window, IDCMP_GADGETUP, 0, gadgetAddress(g));
    return true;
}

bool PickMenu(WindowState &window, const std::vector<std::string> &labels, std::string &error)
{
    // item is filled in by the lookup and is used only once the code is known not to be MENUNULL.
    // A disabled entry is refused before checkPicked, so its state is left alone and no message is
    // queued.
    amiga::MenuItem *item = nullptr;
    UWORD code = menuNumber(window, labels, &item);
    if (code == MENUNULL) {
        error = "no menu entry";
        for (size_t i = 0; i < labels.size(); i++)
            error += (i ? " > " : " ") + labels[i];
        return false;
    }
    if (itemDisabled(item)) {
        error = "menu entry \"" + labels.back() + "\" is disabled";
        return false;
    }
    checkPicked(item, siblingsOf(window, code));
    post(window, IDCMP_MENUPICK, code, nullptr);
    return true;
}

// Picks an entry by its menu code instead of its labels. The lines that "menu *" expands to come
// through here, and the labels are fetched only to word the error.
bool PickMenuNumber(WindowState &window, UWORD code, std::string &error)
{
    amiga::MenuItem *item = amiga::ItemAddress(window.w.MenuStrip, code);
    if (!item) {
        error = "no menu entry";
        return false;
    }
    if (itemDisabled(item)) {
        error = "menu entry \"" + MenuPathOf(window, code) + "\" is disabled";
        return false;
    }
    checkPicked(item, siblingsOf(window, code));
    post(window, IDCMP_MENUPICK, code, nullptr);
    return true;
}

void MouseButton(WindowState &window, int x, int y)
{
    // A click is a press and a release at the same point. Each is posted on its own and dropped if
    // the window does not ask for mouse buttons.
    post(window, IDCMP_MOUSEBUTTONS, SELECTDOWN, nullptr, 0, x, y);
    post(window, IDCMP_MOUSEBUTTONS, SELECTUP, nullptr, 0, x, y);
}

bool PressKey(WindowState &window, const std::string &key, std::string &error)
{
    // -1 stands for a code the key does not have: "Help" has no character, so it can only be sent
    // as RAWKEY, while "Return" has both 13 and 0x44.
    struct Named { const char *name; int vanilla; int raw; };
    static const Named named[] = {
        { "Return", 13, 0x44 }, { "Enter", 13, 0x43 }, { "Esc", 27, 0x45 }, { "Tab", 9, 0x42 },
        { "Backspace", 8, 0x41 }, { "Del", 127, 0x46 }, { "Space", ' ', 0x40 },
        { "Help", -1, 0x5F }, { "Up", -1, 0x4C }, { "Down", -1, 0x4D }, { "Right", -1, 0x4E },
        { "Left", -1, 0x4F }, { "F1", -1, 0x50 }, { "F2", -1, 0x51 }, { "F3", -1, 0x52 },
        { "F4", -1, 0x53 }, { "F5", -1, 0x54 }, { "F6", -1, 0x55 }, { "F7", -1, 0x56 },
        { "F8", -1, 0x57 }, { "F9", -1, 0x58 }, { "F10", -1, 0x59 },
    };
    // Exactly five characters, so "Alt-s" is a command key while "Alt-F1" goes on to the table and
    // is unknown there. A disabled entry gives the same error as a key that no entry has.
    if (key.size() == 5 && key.compare(0, 4, "Alt-") == 0) {     // a menu's command key
        amiga::MenuItem *item = nullptr;
        UWORD code = commandKeyNumber(window, key[4], &item);
        if (code == MENUNULL || itemDisabled(item)) {
            error = "no menu entry has the command key " + key.substr(4);
            return false;
        }
        checkPicked(item, siblingsOf(window, code));
        post(window, IDCMP_MENUPICK, code, nullptr, IEQUALIFIER_RCOMMAND);
        return true;
    }
    int vanilla = -1, raw = -1;
    if (key.size() == 1) {
        // A single character gets no raw code, so a window that does not ask for VANILLAKEY
        // receives nothing for it, and the key is only traced.
        vanilla = static_cast<unsigned char>(key[0]);
    } else {
        for (const Named &n : named)
            if (key == n.name) {
                vanilla = n.vanilla;
                raw = n.raw;
            }
        if (vanilla < 0 && raw < 0) {
            error = "unknown key \"" + key + "\"";
            return false;
        }
    }
    // A key that has a character comes as VANILLAKEY when the window asks for it; the others
    // (and every key of a window without VANILLAKEY) as RAWKEY.
    if (vanilla >= 0 && post(window, IDCMP_VANILLAKEY, static_cast<UWORD>(vanilla), nullptr))
        return true;
    if (raw >= 0 && post(window, IDCMP_RAWKEY, static_cast<UWORD>(raw), nullptr))
        return true;
    // A key the window doesn't listen for is no error: the call still returns true, and a script
    // carries on with its next line.
    Trace("the window takes no %s key", key.c_str());
    return true;
}

void CloseRequest(WindowState &window)
{
    if (!post(window, IDCMP_CLOSEWINDOW, 0, nullptr))
        Trace("the window has no close messages");
}

void RefreshRequest(WindowState &window)
{
    post(window, IDCMP_REFRESHWINDOW, 0, nullptr);
}

// ---- the script ----------------------------------------------------------------------------------

bool LoadScript(const char *path, std::string &error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string("cannot read the script ") + path + ": " + std::strerror(errno);
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        // Scripts with CR LF line ends work too: getline leaves the CR on the line, where it would
        // otherwise become part of the last word.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        script.push_back(line);
    }
    // Set for an empty file as well. Wait then takes the script as read, and neither opens it
    // again nor turns to the terminal.
    scriptLoaded = true;
    return true;
}

static void printScreen(WindowState &window)
{
    std::vector<std::string> lines = WindowText(window);
    for (const std::string &l : lines)
        std::printf("%s\n", l.c_str());
    // Flushed at once so that the printed window keeps its place among the trace lines, which go
    // to stderr.
    std::fflush(stdout);
    printedSinceEvent = true;
}

static std::string trim(const std::string &s)
{
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The first word of rest, or its first "quoted text"; rest keeps what follows.
static std::string takeWord(std::string &rest)
{
    rest = trim(rest);
    std::string word;
    if (!rest.empty() && rest[0] == '"') {
        // An opening quote without a closing one takes the rest of the line as the word and leaves
        // nothing in rest.
        size_t end = rest.find('"', 1);
        word = rest.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        rest = end == std::string::npos ? "" : rest.substr(end + 1);
    } else {
        size_t end = rest.find_first_of(" \t");
        word = rest.substr(0, end);
        rest = end == std::string::npos ? "" : rest.substr(end);
    }
    rest = trim(rest);
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
        rest = rest.substr(1, rest.size() - 2);
    return word;
}

// Splits at each ">" and trims the parts: "Project > Save" gives "Project" and "Save". Empty text
// gives one empty label, so the result has at least one element, which PickMenu relies on when it
// calls labels.back().
static std::vector<std::string> menuLabels(const std::string &text)
{
    std::vector<std::string> labels;
    size_t start = 0;
    while (true) {
        size_t end = text.find('>', start);
        labels.push_back(trim(text.substr(start, end - start)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return labels;
}

[[noreturn]] static void scriptError(const std::string &message)
{
    // std::exit still runs endRuntime, so the terminal and the libraries are given back even when
    // a script stops half-way.
    std::fprintf(stderr, "formloom-preview: script line %d: %s\n", scriptLine, Printable(message).c_str());
    std::fflush(stdout);
    std::exit(2);
}

static GadgetState &target(WindowState &window, const std::string &name)
{
    // scriptError does not return, so the pointer is known to be set when it is dereferenced
    // below.
    GadgetState *g = FindGadget(window, name);
    if (!g)
        scriptError("no gadget \"" + name + "\"");
    return *g;
}

bool RunScript(WindowState &window)
{
    std::string error;
    // Stops as soon as a command has queued something, so the program handles the messages of one
    // line before the next line is run. Commands that queue nothing are followed by the next line
    // straight away. The result is false only when the script has run out with the queue empty.
    while (!script.empty() && window.queue.empty()) {
        std::string line = script.front();
        script.pop_front();
        // The character 0x1E at the start marks a line made by expanding "click *" or "menu *". It
        // is cut off before the line is parsed.
        bool expanded = !line.empty() && line[0] == '\x1e';
        if (!expanded)
            scriptLine++;
        else
            line = line.substr(1);
        std::string rest = trim(line);
        if (rest.empty() || rest[0] == '#')
            continue;
        std::string command = takeWord(rest);
        if (command == "click" && rest == "*") {
            std::vector<std::string> more;
            for (size_t i = 0; i < window.gadgets.size(); i++) {
                const GadgetState &g = *window.gadgets[i];
                if (!Interactive(g))
                    Trace("skip gadget %u \"%s\" (%s): %s", g.g.GadgetID, Printable(g.label).c_str(),
                          HandlerName(g.g.UserData).c_str(), g.disabled ? "disabled" : "display only");
                // Gadgets are named by position because labels may be empty or shared. Kinds that
                // accept text also get 42 as the click's argument. With three gadgets and the
                // second disabled, the lines made are "click @0" and "click @2".
                if (Interactive(g))
                    more.push_back("\x1e" "click @" + std::to_string(i) +
                                   (KindOf(g).accepts ? " 42" : ""));
            }
            script.insert(script.begin(), more.begin(), more.end());
        } else if (command == "click") {
            std::string name = takeWord(rest);
            if (!ClickGadget(window, target(window, name), rest, error))
                scriptError(error);
        } else if (command == "set") {
            std::string name = takeWord(rest);
            long value;
            if (!number(rest, value))
                scriptError("set needs a number");
            if (!dragTo(window, target(window, name), value, error))
                scriptError(error);
        } else if (command == "type") {
            // Three meanings are tried in order: a gadget's name followed by text fills that
            // gadget; otherwise the whole text goes to the active gadget; with none active, each
            // character is pressed as a key. If no gadget is called "Name", then "type Name Ann"
            // enters "Name Ann" in the active one.
            GadgetState *active = nullptr;
            for (GadgetState *g : window.gadgets)
                if (g->active)
                    active = g;
            std::string copy = rest;
            std::string name = takeWord(copy);
            if (GadgetState *g = FindGadget(window, name); g && !copy.empty()) {
                if (!TypeInto(window, *g, copy, error))
                    scriptError(error);
            } else if (active) {
                if (!TypeInto(window, *active, rest, error))
                    scriptError(error);
            } else {
                for (char c : rest)
                    if (!PressKey(window, std::string(1, c), error))
                        scriptError(error);
            }
        } else if (command == "menu" && rest == "*") {
            // By number, not by labels: two entries may have the same labels, and labels may
            // hold blanks or the ">" that separates them.
            std::vector<std::string> more;
            for (UWORD code : MenuEntryNumbers(window))
                if (!itemDisabled(amiga::ItemAddress(window.w.MenuStrip, code)))
                    more.push_back("\x1e" "menu @" + std::to_string(code));
            script.insert(script.begin(), more.begin(), more.end());
        } else if (command == "menu" && expanded && !rest.empty() && rest[0] == '@') {
            // Only expanded lines reach this branch, and their number was written by
            // std::to_string, so stoul can parse it. In a script file, "menu @5" is looked up as a
            // label instead.
            if (!PickMenuNumber(window, static_cast<UWORD>(std::stoul(rest.substr(1))), error))
                scriptError(error);
        } else if (command == "menu") {
            if (!PickMenu(window, menuLabels(rest), error))
                scriptError(error);
        } else if (command == "key") {
            if (!PressKey(window, trim(rest), error))
                scriptError(error);
        } else if (command == "scroll") {
            std::string name = takeWord(rest);
            GadgetState &g = target(window, name);
            long by;
            // The test for scroll comes first, as kinds without it leave the function unset. by is
            // read only after number has accepted the text, because scriptError ends the process
            // otherwise.
            if (!KindOf(g).scroll || !number(rest, by))
                scriptError("scroll needs a list view and a number of lines");
            KindOf(g).scroll(g, by);
        } else if (command == "print") {
            printScreen(window);
        } else if (command == "refresh") {
            RefreshRequest(window);
        } else if (command == "file") {
            std::string path = trim(rest);
            // The drawer keeps its separator: "Work:docs/a.txt" is split into "Work:docs/" and
            // "a.txt". Without "/" or ":" the drawer is empty and the whole path is the file name.
            size_t slash = path.find_last_of("/:");
            std::string drawer = slash == std::string::npos ? "" : path.substr(0, slash + 1);
            QueueFileAnswer(drawer.c_str(), path.substr(drawer.size()).c_str());
        } else if (command == "close") {
            if (!printedSinceEvent)
                printScreen(window);
            CloseRequest(window);
        } else {
            scriptError("unknown command \"" + command + "\"");
        }
    }
    return !window.queue.empty();
}

// ---- the trace of handler calls --------------------------------------------------------------
// Generated programs are built with -finstrument-functions: every function the event loop
// (Handle...IDCMP) calls directly is a handler, named from the program's symbol table.
namespace {

struct Symbol { uintptr_t address; size_t size; std::string name; };
std::vector<Symbol> symbols;
bool symbolsRead = false;

int firstObject(struct dl_phdr_info *info, size_t, void *data)
{
    *static_cast<uintptr_t *>(data) = info->dlpi_addr;
    return 1;                               // the program itself comes first
}

void readSymbols()
{
    // Set before any of the checks that can give up, so a program whose symbols can't be read is
    // tried once and not again at each call. Its functions are then traced as unknown.
    symbolsRead = true;
    // The symbol table holds addresses as linked. A position-independent program is loaded
    // elsewhere, and this offset, added to each symbol below, gives the addresses that function
    // pointers and call sites have at run time.
    uintptr_t bias = 0;
    dl_iterate_phdr(firstObject, &bias);
    std::ifstream in("/proc/self/exe", std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (image.size() < sizeof(Elf64_Ehdr))
        return;
    auto *eh = reinterpret_cast<const Elf64_Ehdr *>(image.data());
    if (std::memcmp(eh->e_ident, ELFMAG, SELFMAG) != 0 || eh->e_ident[EI_CLASS] != ELFCLASS64 ||
        eh->e_shoff + static_cast<uint64_t>(eh->e_shnum) * sizeof(Elf64_Shdr) > image.size())
        return;
    auto *sections = reinterpret_cast<const Elf64_Shdr *>(image.data() + eh->e_shoff);
    for (int i = 0; i < eh->e_shnum; i++) {
        // sh_link of a symbol table is the index of the section with its names, so it is checked
        // before use. A stripped program has no SHT_SYMTAB section, and symbols then stays empty.
        if (sections[i].sh_type != SHT_SYMTAB || sections[i].sh_link >= eh->e_shnum)
            continue;
        const Elf64_Shdr &strtab = sections[sections[i].sh_link];
        if (sections[i].sh_offset + sections[i].sh_size > image.size() ||
            strtab.sh_offset + strtab.sh_size > image.size())
            return;
        auto *syms = reinterpret_cast<const Elf64_Sym *>(image.data() + sections[i].sh_offset);
        size_t count = sections[i].sh_size / sizeof(Elf64_Sym);
        for (size_t k = 0; k < count; k++) {
            if (ELF64_ST_TYPE(syms[k].st_info) != STT_FUNC || syms[k].st_name >= strtab.sh_size)
                continue;
            // The name is read up to its zero byte or the end of the string table, whichever comes
            // first, so a table without a final zero is not read past its end.
            const char *name = image.data() + strtab.sh_offset + syms[k].st_name;
            symbols.push_back(Symbol{ bias + syms[k].st_value, syms[k].st_size,
                                      std::string(name, strnlen(name, strtab.sh_size - syms[k].st_name)) });
        }
    }
}

const Symbol *symbolAt(uintptr_t address)
{
    // A range is tested, not just the start, because a call site lies inside its function. A
    // symbol of size 0 still matches its own first address. The pointer returned stays valid
    // because symbols grows only in readSymbols, which runs once.
    for (const Symbol &s : symbols)
        if (address >= s.address && address < s.address + std::max<size_t>(s.size, 1))
            return &s;
    return nullptr;
}

} // namespace

std::string HandlerName(const void *function)
{
    if (!function)
        return "no handler";
    if (!symbolsRead)
        readSymbols();
    const Symbol *s = symbolAt(reinterpret_cast<uintptr_t>(function));
    return s ? s->name : "unknown";
}

namespace {

bool isEventLoop(const std::string &name)
{
    // The length must exceed 11, the sum of "Handle" and "IDCMP", so something has to stand
    // between them: "HandleMainIDCMP" is an event loop and "HandleIDCMP" is not.
    return name.size() > 11 && name.compare(0, 6, "Handle") == 0 &&
           name.compare(name.size() - 5, 5, "IDCMP") == 0;
}

} // namespace

} // namespace rt

namespace amiga {
extern "C" {

// The hooks must not be instrumented themselves: built with the same flag, each would call itself
// on entry without end.
void __cyg_profile_func_enter(void *function, void *callSite) __attribute__((no_instrument_function));
void __cyg_profile_func_exit(void *function, void *callSite) __attribute__((no_instrument_function));

void __cyg_profile_func_enter(void *function, void *callSite)
{
    if (!rt::tracing)
        return;
    if (!rt::symbolsRead)
        rt::readSymbols();
    // callSite is an address inside the calling function, so looking it up tells who made the
    // call. Functions called by a handler have another caller and are left out of the trace.
    const rt::Symbol *caller = rt::symbolAt(reinterpret_cast<uintptr_t>(callSite));
    if (!caller || !rt::isEventLoop(caller->name))
        return;
    const rt::Symbol *callee = rt::symbolAt(reinterpret_cast<uintptr_t>(function));
    rt::Trace("call %s", callee ? callee->name.c_str() : "(unknown)");
}

// Instrumented code calls this hook on every return, so it has to exist for the program to link,
// even though nothing is traced here.
void __cyg_profile_func_exit(void *, void *) {}

// ---- message ports -------------------------------------------------------------------------------

struct IntuiMessage *GT_GetIMsg(struct MsgPort *port)
{
    rt::WindowState *ws = rt::CurrentWindow();
    // Null tells the program's loop that there is nothing more to read: no window is open, the
    // port belongs to another window, or the queue is empty.
    if (!ws || port != &ws->port || ws->queue.empty())
        return nullptr;
    IntuiMessage *m = ws->queue.front();
    ws->queue.pop_front();
    rt::TraceMessage(*m);
    return m;
}

// The message is gone after this call, so a program has to copy the fields it needs before it
// replies, and reply once to each message.
void GT_ReplyIMsg(struct IntuiMessage *message) { delete message; }

// Where the program sleeps until input comes: the runtime takes the next input here.
ULONG Wait(ULONG signalSet)
{
    rt::WindowState *ws = rt::CurrentWindow();
    if (!ws) {
        std::fprintf(stderr, "formloom runtime: the program waits, but no window is open\n");
        std::exit(20);
    }
    // A picture takes precedence over a script and the terminal. The first wait writes it, when
    // the program has built its window and is ready for input.
    if (rt::pngPath) {
        if (!rt::pngWritten) {
            std::string error;
            if (!rt::WritePng(*ws, rt::pngPath, error)) {
                std::fprintf(stderr, "formloom-preview: %s\n", error.c_str());
                std::exit(1);
            }
            rt::pngWritten = true;
        }
        // With the picture made the program ends as its user would end it, so it releases what
        // it holds; one without a close gadget, or one that keeps waiting, is ended here.
        if (++rt::inputEnds > 1 || !rt::post(*ws, IDCMP_CLOSEWINDOW, 0, nullptr))
            std::exit(0);
        // The whole set is handed back, as if each awaited signal had arrived, so the program goes
        // on to look at its port whichever bits it tests.
        return signalSet;
    }
    if (rt::scriptPath && !rt::scriptLoaded) {
        std::string error;
        if (!rt::LoadScript(rt::scriptPath, error)) {
            std::fprintf(stderr, "formloom-preview: %s\n", error.c_str());
            std::exit(2);
        }
    }
    if (rt::scriptLoaded && rt::RunScript(*ws))
        return signalSet;
    if (!rt::scriptLoaded && rt::terminalMode && rt::TerminalStep(*ws))
        return signalSet;
    // The input has ended: show the window once more and close it, as its user would.
    if (++rt::inputEnds > 1) {
        std::fprintf(stderr, "formloom-preview: the program did not end when its window was closed\n");
        std::exit(3);
    }
    if (!rt::printedSinceEvent && !rt::terminalMode)
        rt::printScreen(*ws);
    rt::Trace("input ended");
    if (!rt::post(*ws, IDCMP_CLOSEWINDOW, 0, nullptr)) {
        std::fprintf(stderr, "formloom-preview: the window has no close gadget; the program is ended\n");
        std::exit(0);
    }
    return signalSet;
}

} // extern "C"
} // namespace amiga

namespace {

// Set-up before main(): what -lauto does on the platform (the libraries are opened) and the
// preview's settings, which formloom-preview passes in the environment.
__attribute__((constructor)) void startRuntime()
{
    // Only the presence of the variable counts, so an empty value switches tracing on as well.
    rt::tracing = std::getenv("FORMLOOM_PREVIEW_TRACE") != nullptr;
    rt::pngPath = std::getenv("FORMLOOM_PREVIEW_PNG");
    rt::scriptPath = std::getenv("FORMLOOM_PREVIEW_SCRIPT");
    // The terminal is used only when neither a picture nor a script is asked for. If it can't be
    // started, terminalMode stays false, and Wait prints the window once and requests its closing.
    if (!rt::pngPath && !rt::scriptPath && std::getenv("FORMLOOM_PREVIEW_TERMINAL")) {
        std::string note;
        rt::terminalMode = rt::TerminalStart(note);
        if (!rt::terminalMode)
            std::fprintf(stderr, "formloom-preview: %s; the window is shown once as text\n", note.c_str());
    }
    if (OpenLibs() != 0) {
        std::fprintf(stderr, "formloom runtime: the system libraries did not open\n");
        std::exit(20);
    }
    SetActiveWindow(rt::WorkbenchWindow());
}

__attribute__((destructor)) void endRuntime()
{
    // Runs after main returns and on each std::exit above. The terminal is given back first, while
    // the libraries are still open.
    rt::TerminalEnd();
    CloseLibs();
}

} // namespace
