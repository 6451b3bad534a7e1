/*
 * Lets the person pick a drawer and a file in a modal box of character cells, and supplies the tag
 * reading, pattern matching and drawer listing this needs. RunFileRequester keeps one FileBox and
 * repeats layoutBox, Present and a single event, handled by fileKey or fileClick, until an Outcome
 * other than KEEP ends it. A move to another drawer goes through reread, which refills the entries
 * with ReadDrawer and resets the selection. layoutBox then brings selection and scroll back into
 * range before anything is drawn. The texts in the three fields are the working state and reach
 * the caller only when a choice is made.
 */
#include "FileRequester.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

#include "Dos.h"
#include "WindowCore.h"

using namespace wincore;

// A null list is the same as an empty one. Settings without a tag keep the values the caller put
// in s, and of two tags for the same setting the later wins.
void ReadFileRequestTags(FileRequestSettings &s, const TagItem *tags, std::vector<uint32_t> *unknown)
{
    for (const TagItem *t = tags; t && t->ti_Tag != TAG_DONE; t++) {
        const char *text = reinterpret_cast<const char *>(t->ti_Data);
        // Going through int32_t keeps the sign: 0xFFFFFFFF becomes -1, which layoutBox reads as a
        // request to centre when it is an edge.
        const int number = static_cast<int>(static_cast<int32_t>(t->ti_Data));
        switch (t->ti_Tag) {
        case ASLFR_TitleText: if (text) s.title = text; break;
        // A null drawer or file clears the setting, while a null title, pattern or button text
        // leaves the present one.
        case ASLFR_InitialDrawer: s.drawer = text ? text : ""; break;
        case ASLFR_InitialFile: s.file = text ? text : ""; break;
        case ASLFR_InitialPattern: if (text) s.pattern = text; break;
        case ASLFR_PositiveText: if (text) s.positive = text; break;
        case ASLFR_NegativeText: if (text) s.negative = text; break;
        case ASLFR_InitialLeftEdge: s.left = number; break;
        case ASLFR_InitialTopEdge: s.top = number; break;
        case ASLFR_InitialWidth: s.width = number; break;
        case ASLFR_InitialHeight: s.height = number; break;
        // A flags tag sets every switch it covers, so a bit that is absent turns its switch off,
        // even one set by an earlier tag.
        case ASLFR_Flags1:
            s.doPatterns = (t->ti_Data & FRF_DOPATTERNS) != 0;
            s.privateIDCMP = (t->ti_Data & FRF_PRIVATEIDCMP) != 0;
            break;
        case ASLFR_Flags2:
            s.drawersOnly = (t->ti_Data & FRF_DRAWERSONLY) != 0;
            s.filterDrawers = (t->ti_Data & FRF_FILTERDRAWERS) != 0;
            s.rejectIcons = (t->ti_Data & FRF_REJECTICONS) != 0;
            break;
        case ASLFR_DoPatterns: s.doPatterns = t->ti_Data != 0; break;
        case ASLFR_Window: s.window = reinterpret_cast<Window *>(t->ti_Data); break;
        case ASLFR_SleepWindow: s.sleepWindow = t->ti_Data != 0; break;
        case ASLFR_PrivateIDCMP: s.privateIDCMP = t->ti_Data != 0; break;
        default:
            if (unknown)
                unknown->push_back(static_cast<uint32_t>(t->ti_Tag));
            break;
        }
    }
}

// ---- Patterns ------------------------------------------------------------------------------

namespace {

// Translates one item of an AmigaDOS pattern at p into a regular expression; false when the
// pattern is malformed.
bool translateItem(const std::string &p, size_t &i, std::string &out);

// Stops at '|' or ')' inside a group without consuming it, because the '(' branch of translateItem
// must see which one it was. Outside a group either character makes the pattern malformed.
bool translateSequence(const std::string &p, size_t &i, std::string &out, bool inGroup)
{
    while (i < p.size()) {
        if (inGroup && (p[i] == '|' || p[i] == ')'))
            return true;
        if (!inGroup && (p[i] == '|' || p[i] == ')'))
            return false;
        if (!translateItem(p, i, out))
            return false;
    }
    // The pattern has run out: the proper end for the outermost sequence, but a group still lacks
    // its ')'.
    return !inGroup;
}

// Needs i to be inside p, which both functions check before calling. On success i has moved past
// the item, which is what lets translateSequence reach the end.
bool translateItem(const std::string &p, size_t &i, std::string &out)
{
    const char c = p[i];
    // '#' repeats the single item after it, zero or more times: "#?" becomes "(?:.)*".
    if (c == '#') {
        i++;
        if (i >= p.size())
            return false;
        std::string item;
        if (!translateItem(p, i, item))
            return false;
        out += "(?:" + item + ")*";
        return true;
    }
    // '~' negates the whole rest of the pattern. The '$' inside the lookahead makes it refuse only
    // names that match the rest completely: "~a" becomes "(?!(?:a)$).*", which refuses "a" but
    // accepts "ab".
    if (c == '~') {
        i++;
        std::string rest;
        if (!translateSequence(p, i, rest, false))
            return false;
        out += "(?!(?:" + rest + ")$).*";
        return true;
    }
    if (c == '?') {
        out += '.';
        i++;
        return true;
    }
    // '%' stands for nothing, so it adds no text: "(a|%)" becomes "(?:a|)".
    if (c == '%') {
        i++;
        return true;
    }
    if (c == '(') {
        i++;
        out += "(?:";
        // One alternative each time round; the sequence returns with i at the '|' or ')' that
        // ended it.
        for (;;) {
            if (!translateSequence(p, i, out, true))
                return false;
            if (i >= p.size())
                return false;
            if (p[i] == ')') {
                i++;
                out += ')';
                return true;
            }
            out += '|';
            i++;
        }
    }
    if (c == '[') {
        const size_t close = p.find(']', i + 1);
        if (close == std::string::npos)
            return false;
        std::string cls = "[";
        size_t k = i + 1;
        // A leading '~' inverts the class: "[~a-c]" becomes "[^a-c]".
        if (k < close && p[k] == '~') {
            cls += '^';
            k++;
        }
        for (; k < close; k++) {
            // These would have a meaning of their own in a regular expression class. '-' is left
            // alone so that ranges keep working.
            if (p[k] == '\\' || p[k] == '[' || p[k] == '^')
                cls += '\\';
            cls += p[k];
        }
        out += cls + "]";
        i = close + 1;
        return true;
    }
    // The quote makes the next character literal by falling through to the code below, past the
    // tests for special characters: "'#" matches "#".
    if (c == '\'') {
        i++;
        if (i >= p.size())
            return false;
    }
    const char literal = p[i++];
    // '*' is among the escaped characters, so within a longer pattern it matches only itself; as
    // the whole pattern it never gets here, since MatchAmigaPattern accepts everything for it.
    if (std::strchr(".^$|()[]{}*+?\\/", literal))
        out += '\\';
    out += literal;
    return true;
}

} // namespace

bool MatchAmigaPattern(const std::string &pattern, const std::string &name)
{
    // A pattern that cannot be used lets every name through, so a mistyped one shows the full list
    // instead of an empty one. The length limit also bounds how deep translateItem can recurse, as
    // a run of '#' or '(' nests one call per character.
    if (pattern.empty() || pattern == "#?" || pattern == "*" || pattern.size() > 256)
        return true;
    std::string expression;
    size_t i = 0;
    if (!translateSequence(pattern, i, expression, false) || i != pattern.size())
        return true;
    try {
        // regex_match needs the whole name to fit, and case is ignored: "#?.info" accepts
        // "Disk.INFO".
        const std::regex re(expression, std::regex::ECMAScript | std::regex::icase);
        return std::regex_match(name, re);
    } catch (const std::exception &) {
        // Some patterns translate but do not compile, such as the reversed range "[z-a]", for
        // which std::regex throws.
        return true;
    }
}

// ---- Drawers -------------------------------------------------------------------------------

std::string ParentDrawer(const std::string &drawer)
{
    // An empty drawer means the current directory, so its parent is ".."; the root is its own
    // parent.
    if (drawer.empty() || drawer == "/")
        return drawer.empty() ? ".." : "/";
    std::string d = drawer;
    if (d.back() == ':')
        return d;                                      // a volume is its own parent
    // Trailing slashes must go first, or the search below would find them instead of the last real
    // separator. A lone "/" stays.
    while (d.size() > 1 && d.back() == '/')
        d.pop_back();
    // "Work:Docs/Old" gives "Work:Docs", "Work:Docs" gives "Work:", "/usr" gives "/" and "usr"
    // gives the empty drawer.
    const size_t at = d.find_last_of("/:");
    if (at == std::string::npos)
        return "";
    if (d[at] == ':')
        return d.substr(0, at + 1);
    return at == 0 ? "/" : d.substr(0, at);
}

// Adds a slash only where no separator stands yet: "RAM:" and "x" give "RAM:x", "a" and "x" give
// "a/x".
std::string JoinDrawer(const std::string &drawer, const std::string &name)
{
    if (drawer.empty())
        return name;
    const char last = drawer.back();
    return (last == '/' || last == ':') ? drawer + name : drawer + "/" + name;
}

// The parent entry comes first and the volumes last even when the drawer cannot be read, so the
// person can still leave it and the list is never empty afterwards. On failure error holds the
// system's message.
bool ReadDrawer(const std::string &drawer, const std::string &pattern, std::vector<DrawerEntry> &entries,
                std::string &error, const FileRequestSettings *options)
{
    entries.clear();
    entries.push_back(DrawerEntry{ "/", DrawerEntry::PARENT });
    const std::string host = drawer.empty() ? std::string(".") : HostPath(drawer.c_str());
    DIR *dir = opendir(host.c_str());
    bool ok = dir != nullptr;
    if (!dir) {
        error = std::strerror(errno);
    } else {
        std::vector<DrawerEntry> drawers, files;
        while (dirent *e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat st;
            // stat follows links, so a link to a directory is listed as a drawer. An entry for
            // which stat fails is treated as a file.
            const bool isDir = stat((host + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            if (isDir) {
                // Drawers normally ignore the pattern, since hiding them would block the way to
                // matching files further down.
                if (!(options && options->filterDrawers) || MatchAmigaPattern(pattern, name))
                    drawers.push_back(DrawerEntry{ name, DrawerEntry::DRAWER });
            } else if (options && options->drawersOnly) {
                continue;
            } else if (options && options->rejectIcons && name.size() >= 5 &&
                       strcasecmp(name.c_str() + name.size() - 5, ".info") == 0) {
                continue;
            } else if (MatchAmigaPattern(pattern, name)) {
                files.push_back(DrawerEntry{ name, DrawerEntry::FILE });
            }
        }
        closedir(dir);
        auto byName = [](const DrawerEntry &a, const DrawerEntry &b) {
            const int c = strcasecmp(a.name.c_str(), b.name.c_str());
            // Names equal but for case are ordered by their exact bytes, so "README" comes before
            // "Readme" whatever order the directory returns them in.
            return c != 0 ? c < 0 : a.name < b.name;
        };
        std::sort(drawers.begin(), drawers.end(), byName);
        std::sort(files.begin(), files.end(), byName);
        entries.insert(entries.end(), drawers.begin(), drawers.end());
        entries.insert(entries.end(), files.begin(), files.end());
    }
    entries.push_back(DrawerEntry{ "RAM:", DrawerEntry::VOLUME });
    entries.push_back(DrawerEntry{ "Dravik:", DrawerEntry::VOLUME });
    return ok;
}

// ---- The requester box ---------------------------------------------------------------------

namespace {

// The three field values must stay adjacent and in the order of FileBox::fields, because the code
// converts between them with FOCUS_PATTERN + i. FOCUS_COUNT stays last as the modulus for Tab.
enum Focus { FOCUS_LIST, FOCUS_PATTERN, FOCUS_DRAWER, FOCUS_FILE, FOCUS_OK, FOCUS_CANCEL, FOCUS_COUNT };

// The field texts hold the current pattern, drawer and file, while settings keeps what the caller
// asked for. The rectangles are valid only after layoutBox.
struct FileBox {
    FileRequestSettings settings;
    std::vector<DrawerEntry> entries;
    long selected = 0, top = 0;
    GadgetRec fields[3];                   // pattern, drawer, file
    int focus = FOCUS_LIST;
    Rect box, list, fieldRects[3], okRect, cancelRect;
    std::string problem;                   // a drawer that could not be read

    std::string &pattern() { return fields[0].text; }
    std::string &drawer() { return fields[1].text; }
    std::string &file() { return fields[2].text; }
};

void initField(GadgetRec &field, const std::string &text)
{
    field.cls = FindGadgetClass(STRING_KIND);
    // The same limit applies to typing and to the initial text; the cursor starts behind the last
    // byte.
    field.maxChars = 511;
    field.text = text.substr(0, 511);
    field.cursor = field.text.size();
}

void reread(FileBox &f)
{
    std::string error;
    f.problem.clear();
    // With the pattern field hidden, the caller's own pattern does the filtering.
    if (!ReadDrawer(f.drawer(), f.settings.doPatterns ? f.pattern() : f.settings.pattern, f.entries, error, &f.settings))
        f.problem = error;
    f.selected = 0;
    f.top = 0;
}

void layoutBox(FileBox &f)
{
    int scols, srows;
    ScreenCells(scols, srows);
    // Sizes and edges arrive in pixels and are divided into cells; a width or height of zero or
    // less selects 60 columns or 20 rows.
    const int asked = f.settings.width > 0 ? f.settings.width / CELL_WIDTH : 60;
    int rows = f.settings.height > 0 ? f.settings.height / CELL_HEIGHT : 20;
    // Narrower than 48 columns the names of a drawer hardly show: the box widens (the screen
    // permitting) evenly about the place it was asked for.
    const int cols = std::max(std::min(48, scols), std::min(asked, scols));
    rows = std::max(10, std::min(rows, srows));
    // If 30 columns were asked for and 48 are given, the left edge moves (48 - 30) / 2 = 9 columns
    // to the left. A negative edge centres the box.
    int col = f.settings.left >= 0 ? f.settings.left / CELL_WIDTH - (cols - asked) / 2 : (scols - cols) / 2;
    int row = f.settings.top >= 0 ? f.settings.top / CELL_HEIGHT : (srows - rows) / 2;
    // The limit at 0 is applied last, so a box larger than the screen begins at its top or left
    // edge.
    col = std::max(0, std::min(col, scols - cols));
    row = std::max(0, std::min(row, srows - rows));
    f.box = Rect{ col, row, cols, rows };
    const int fieldRows = f.settings.doPatterns ? 3 : 2;
    // The list takes what the frame, the button row and the fields leave: 20 rows with all three
    // fields give 20 - 3 - 3 = 14.
    f.list = Rect{ col + 1, row + 1, cols - 2, std::max(1, rows - 3 - fieldRows) };
    int r = f.list.row + f.list.rows;
    for (int i = 0; i < 3; i++) {
        if (i == 0 && !f.settings.doPatterns) {
            // A width of zero marks the field as hidden; drawFileBox and fileClick skip it on that
            // sign.
            f.fieldRects[0] = Rect{ 0, 0, 0, 0 };
            continue;
        }
        f.fieldRects[i] = Rect{ col + 10, r++, cols - 12, 1 };   // a blank before the frame
        f.fields[i].rect = f.fieldRects[i];
    }
    const int okWidth = static_cast<int>(SafeCells(f.settings.positive).size()) + 4;
    const int cancelWidth = static_cast<int>(SafeCells(f.settings.negative).size()) + 4;
    f.okRect = Rect{ col + 2, row + rows - 2, okWidth, 1 };
    // The cancel button sits at the right, but in a narrow box at least one blank after the other
    // button.
    f.cancelRect = Rect{ std::max(col + 2 + okWidth + 1, col + cols - 2 - cancelWidth), row + rows - 2, cancelWidth, 1 };
    const long count = static_cast<long>(f.entries.size());
    // Scrolls only as far as needed to show the selection: with 14 rows, top 0 and entry 20
    // selected, top becomes 20 - 14 + 1 = 7.
    f.selected = std::max(0L, std::min(f.selected, count - 1));
    if (f.selected < f.top)
        f.top = f.selected;
    if (f.selected >= f.top + f.list.rows)
        f.top = f.selected - f.list.rows + 1;
}

void drawButton(Canvas &canvas, const Rect &r, const std::string &text, bool focused)
{
    const uint16_t attr = focused ? AT_REVERSE | AT_BOLD : AT_BOLD;
    canvas.put(r.col, r.row, '[', attr);
    canvas.put(r.col + 1, r.row, ' ', attr);
    // The closing bracket is placed by the returned count, not by the width of the rectangle.
    const int n = canvas.text(r.col + 2, r.row, SafeCells(text), r.cols - 4, attr);
    canvas.put(r.col + 2 + n, r.row, ' ', attr);
    canvas.put(r.col + 3 + n, r.row, ']', attr);
}

void drawFileBox(Canvas &canvas, void *data)
{
    auto &f = *static_cast<FileBox *>(data);
    DrawBox(canvas, f.box, f.settings.title);
    // Keeps long labels and fields inside the box; the full canvas is restored at the end.
    canvas.clip = f.box;
    for (int r = 0; r < f.list.rows; r++) {
        const long index = f.top + r;
        if (index >= static_cast<long>(f.entries.size()))
            break;
        const DrawerEntry &e = f.entries[static_cast<size_t>(index)];
        const bool sel = index == f.selected;
        // The selection stays visible as an underline while another part has the focus.
        const uint16_t attr = sel ? (f.focus == FOCUS_LIST ? AT_REVERSE : AT_UNDERLINE) : 0;
        std::string shown;
        switch (e.kind) {
        case DrawerEntry::PARENT: shown = "/  (parent drawer)"; break;
        case DrawerEntry::DRAWER: shown = e.name + "/"; break;
        case DrawerEntry::VOLUME: shown = e.name + "  (volume)"; break;
        default: shown = e.name; break;
        }
        // The row is filled first so that the highlight spans the full width of the list, not just
        // the name.
        canvas.fill(Rect{ f.list.col, f.list.row + r, f.list.cols, 1 }, ' ', attr);
        canvas.text(f.list.col + 1, f.list.row + r, SafeCells(shown), f.list.cols - 2,
                    attr | (e.kind != DrawerEntry::FILE ? AT_BOLD : 0));
    }
    if (!f.problem.empty()) {
        const std::string message = "Cannot read this drawer: " + f.problem;
        canvas.text(f.list.col + 1, f.list.row + 1, SafeCells(message), f.list.cols - 2, AT_BOLD);
    }
    const char *names[3] = { "Pattern", "Drawer", "File" };
    for (int i = 0; i < 3; i++) {
        if (f.fieldRects[i].cols == 0)
            continue;
        canvas.text(f.box.col + 2, f.fieldRects[i].row, names[i], 8, 0);
        DrawContext context{ canvas, f.fieldRects[i], f.focus == FOCUS_PATTERN + i, f.focus == FOCUS_PATTERN + i };
        f.fields[i].cls->draw(f.fields[i], context);
        if (f.focus == FOCUS_PATTERN + i) {
            // The field's cursor is an offset into the text, whereas the screen needs a cell, and
            // a character may take several bytes. The loop stops at the first cell whose offset
            // reaches the cursor; the field's scroll is then taken off.
            std::vector<size_t> offsets;
            SafeCells(f.fields[i].text, &offsets);
            size_t cell = 0;
            while (cell + 1 < offsets.size() && offsets[cell] < f.fields[i].cursor)
                cell++;
            canvas.cursorCol = f.fieldRects[i].col + static_cast<int>(cell) - static_cast<int>(f.fields[i].scroll);
            canvas.cursorRow = f.fieldRects[i].row;
        }
    }
    drawButton(canvas, f.okRect, f.settings.positive, f.focus == FOCUS_OK);
    drawButton(canvas, f.cancelRect, f.settings.negative, f.focus == FOCUS_CANCEL);
    canvas.clip = Rect{ 0, 0, canvas.cols, canvas.rows };
}

// A typed name with a drawer part in it moves there; the part after it is the file.
void takeTypedPath(FileBox &f)
{
    std::string typed = f.file();
    const size_t at = typed.find_last_of("/:");
    if (at == std::string::npos)
        return;
    // The separator is kept only where it belongs to the drawer's name: "RAM:x" gives "RAM:", "/x"
    // gives "/", but "a/b" gives "a".
    std::string drawerPart = typed.substr(0, at + (typed[at] == ':' || at == 0 ? 1 : 0));
    const bool absolute = typed[0] == '/' || typed.find(':') != std::string::npos;
    // An absolute path replaces the drawer and a relative one is added to it: "Docs/a.txt" typed
    // in "Work:" leads to "Work:Docs" with the file "a.txt".
    f.drawer() = absolute ? drawerPart : JoinDrawer(f.drawer(), drawerPart);
    f.file() = typed.substr(at + 1);
    f.fields[2].cursor = f.file().size();
    f.fields[1].cursor = f.drawer().size();
    reread(f);
}

enum Outcome { KEEP, CHOSEN, CANCELLED };

// Opening a parent, drawer or volume changes the list and keeps the box open; only a file ends the
// request.
Outcome activateEntry(FileBox &f)
{
    if (f.entries.empty())
        return KEEP;
    const DrawerEntry e = f.entries[static_cast<size_t>(f.selected)];
    switch (e.kind) {
    case DrawerEntry::PARENT: f.drawer() = ParentDrawer(f.drawer()); break;
    case DrawerEntry::DRAWER: f.drawer() = JoinDrawer(f.drawer(), e.name); break;
    case DrawerEntry::VOLUME: f.drawer() = e.name; break;
    case DrawerEntry::FILE:
        f.file() = e.name;
        return CHOSEN;
    }
    // The new text may be shorter than the old one, so the cursor is moved to its end rather than
    // left beyond it.
    f.fields[1].cursor = f.drawer().size();
    reread(f);
    return KEEP;
}

// A file the person highlights in the list is the one the File field names, as they see it.
void showHighlighted(FileBox &f)
{
    if (f.selected < 0 || f.selected >= static_cast<long>(f.entries.size()))
        return;
    const DrawerEntry &e = f.entries[static_cast<size_t>(f.selected)];
    // Passing over a drawer or volume leaves the File field alone, so a typed name survives
    // browsing.
    if (e.kind != DrawerEntry::FILE)
        return;
    f.file() = e.name.substr(0, 511);
    f.fields[2].cursor = f.file().size();
}

// Esc and Tab are handled before the focus is looked at, so they work the same everywhere and
// never reach a text field.
Outcome fileKey(FileBox &f, int key)
{
    if (key == KEY_CODE_ESC)
        return CANCELLED;
    if (key == KEY_CODE_TAB || key == KEY_CODE_BACKTAB) {
        // Stepping back is done as five steps forward out of six, which avoids a negative
        // remainder: from 0 it leads to 5. The loop passes over the pattern field when it is
        // hidden.
        const int step = key == KEY_CODE_TAB ? 1 : FOCUS_COUNT - 1;
        do
            f.focus = (f.focus + step) % FOCUS_COUNT;
        while (f.focus == FOCUS_PATTERN && !f.settings.doPatterns);
        return KEEP;
    }
    const long count = static_cast<long>(f.entries.size());
    switch (f.focus) {
    case FOCUS_LIST:
        switch (key) {
        case KEY_CODE_UP: f.selected--; break;
        case KEY_CODE_DOWN: f.selected++; break;
        case KEY_CODE_PAGEUP: f.selected -= std::max(1, f.list.rows - 1); break;
        case KEY_CODE_PAGEDOWN: f.selected += std::max(1, f.list.rows - 1); break;
        case KEY_CODE_HOME: f.selected = 0; break;
        case KEY_CODE_END: f.selected = count - 1; break;
        case KEY_CODE_ENTER: return activateEntry(f);
        default:
            // A letter jumps to the next entry that begins with it.
            if (key > ' ' && key < 127) {
                // The search begins after the selected entry and wraps round to it last, so
                // pressing the same letter again walks through all entries that share it.
                for (long k = 1; k <= count; k++) {
                    const long i = (f.selected + k) % count;
                    const std::string &n = f.entries[static_cast<size_t>(i)].name;
                    if (!n.empty() && std::tolower(static_cast<unsigned char>(n[0])) == std::tolower(key)) {
                        f.selected = i;
                        break;
                    }
                }
            }
            break;
        }
        // The movements above may overshoot at either end, so the clamp must come before
        // showHighlighted reads the entry.
        f.selected = std::max(0L, std::min(f.selected, count - 1));
        showHighlighted(f);
        return KEEP;
    case FOCUS_PATTERN: case FOCUS_DRAWER: case FOCUS_FILE: {
        GadgetRec &field = f.fields[f.focus - FOCUS_PATTERN];
        if (key == KEY_CODE_ENTER) {
            if (f.focus == FOCUS_FILE) {
                // A path ending in a separator, such as "Docs/", leaves no file name: the box then
                // moves to that drawer and stays open.
                if (f.file().find_first_of("/:") != std::string::npos) {
                    takeTypedPath(f);
                    return f.file().empty() ? KEEP : CHOSEN;
                }
                return CHOSEN;
            }
            // Typing in the Pattern or Drawer field does not touch the list; Enter applies the new
            // text.
            reread(f);
            return KEEP;
        }
        GadgetReply reply;
        field.cls->key(field, key, reply);
        return KEEP;
    }
    case FOCUS_OK:
        if (key == KEY_CODE_ENTER || key == ' ')
            return CHOSEN;
        return KEEP;
    default:
        if (key == KEY_CODE_ENTER || key == ' ')
            return CANCELLED;
        return KEEP;
    }
}

Outcome fileClick(FileBox &f, int col, int row)
{
    if (f.list.contains(col, row)) {
        // Turns the screen row into an entry number by way of the scroll position; blank rows
        // below the last entry are ignored.
        const long index = f.top + (row - f.list.row);
        if (index >= static_cast<long>(f.entries.size()))
            return KEEP;
        // A second click on the selected entry opens it, however much later it comes. This must be
        // worked out before the focus and selection are overwritten.
        const bool again = f.focus == FOCUS_LIST && index == f.selected;
        f.focus = FOCUS_LIST;
        f.selected = index;
        showHighlighted(f);
        return again ? activateEntry(f) : KEEP;
    }
    for (int i = 0; i < 3; i++) {
        if (f.fieldRects[i].cols && f.fieldRects[i].contains(col, row)) {
            f.focus = FOCUS_PATTERN + i;
            GadgetReply reply;
            // The field gets the column relative to its own left edge.
            f.fields[i].cls->click(f.fields[i], col - f.fieldRects[i].col, 0, reply);
            return KEEP;
        }
    }
    if (f.okRect.contains(col, row))
        return CHOSEN;
    if (f.cancelRect.contains(col, row))
        return CANCELLED;
    return KEEP;
}

// A drawer given relative to the current directory is shown as the absolute path it names.
std::string startingDrawer(const std::string &drawer)
{
    // Paths that begin with '/' or contain ':' are already absolute. Others get the current
    // directory in front, which lets ParentDrawer climb from there; if that directory cannot be
    // found out, the drawer stays as given.
    if (!drawer.empty() && (drawer[0] == '/' || drawer.find(':') != std::string::npos))
        return drawer;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return drawer;
    return drawer.empty() ? std::string(cwd) : JoinDrawer(cwd, drawer);
}

} // namespace

// Returns true with drawer and file filled in, or false with both untouched after Esc, the cancel
// button or the end of input.
bool RunFileRequester(const FileRequestSettings &settings, std::string &drawer, std::string &file)
{
    FileBox f;
    f.settings = settings;
    initField(f.fields[0], settings.pattern);
    initField(f.fields[1], startingDrawer(settings.drawer));
    initField(f.fields[2], settings.file);
    // The entries must be read before the first layout, which limits the selection by their
    // number.
    reread(f);
    for (;;) {
        // Laid out afresh before each drawing, so clicks are tested against the rectangles the
        // person sees.
        layoutBox(f);
        Present(drawFileBox, &f);
        InputEvent event = NextModalEvent();
        Outcome outcome = KEEP;
        if (event.type == InputEvent::END)
            outcome = CANCELLED;
        else if (event.type == InputEvent::KEY)
            outcome = fileKey(f, event.key);
        else if (event.type == InputEvent::CLICK)
            outcome = fileClick(f, event.col, event.row);
        if (outcome == CANCELLED)
            return false;
        if (outcome == CHOSEN) {
            // The positive button returns CHOSEN without looking at the File field, so a path
            // typed there is split here. After Enter in that field fileKey has already done so,
            // and no separator is left. The file may come back empty, as with "RAM:".
            if (f.file().find_first_of("/:") != std::string::npos)
                takeTypedPath(f);
            drawer = f.drawer();
            file = f.file();
            return true;
        }
    }
}
