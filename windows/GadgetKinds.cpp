// The GadTools gadget kinds: creation, attributes, drawing and input of each kind, and the
// table that the window system dispatches through. A new kind is a set of these functions and
// one more line in kindTable.
#include <algorithm>
#include <cstring>

#include "WindowCore.h"

namespace wincore {

// Gives the private record that newGadget stored with the gadget. A null gadget gives a null
// record, so callers such as GT_GetGadgetAttrsA need just one test for both.
GadgetRec *RecordOf(Gadget *gadget) { return gadget ? static_cast<GadgetRec *>(gadget->Private) : nullptr; }

std::vector<const char *> ListEntries(const List *list)
{
    // The pointers collected here are the nodes' own names, not copies, so the result must not
    // outlive the list or a change to it. An address of all one bits counts as no list, the same
    // as null.
    std::vector<const char *> out;
    if (!list || reinterpret_cast<uintptr_t>(list) == ~static_cast<uintptr_t>(0))
        return out;
    // The walk ends at a null node pointer. The limit on the count ends it even when the nodes
    // form a ring. A node without a name still adds an empty entry, so an entry's index stays the
    // node's position in the list.
    for (const Node *n = list->lh_Head; n && out.size() < 1000000; n = n->ln_Succ)
        out.push_back(n->ln_Name ? n->ln_Name : "");
    return out;
}

namespace {

// ---- text fields (string) ------------------------------------------------------------------

size_t prevBoundary(const std::string &t, size_t i)
{
    if (i == 0)
        return 0;
    i--;
    // In UTF-8 the bytes after the first of a character have the form 10xxxxxx, so the step back
    // goes on until it meets a first byte. For a character stored as C3 A9, position 2 goes to 1,
    // finds A9 there and goes on to 0.
    while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80)
        i--;
    return i;
}

// The counterpart of prevBoundary: one byte forward, then past the bytes that continue the same
// character. In C3 A9 61, position 0 goes to 2. At the end of the text it stays there, which lets
// Delete and the right arrow use it freely.
size_t nextBoundary(const std::string &t, size_t i)
{
    if (i >= t.size())
        return t.size();
    i++;
    while (i < t.size() && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80)
        i++;
    return i;
}

void stringInit(GadgetRec &g, const TagItem *)
{
    // CreateGadgetA runs this before it applies the tags, so 64 bytes is the limit for a field
    // whose tags give none.
    g.maxChars = 64;
}

void stringSet(GadgetRec &g, const TagItem &tag)
{
    switch (tag.ti_Tag) {
    case GTST_String: {
        const char *text = reinterpret_cast<const char *>(tag.ti_Data);
        // The text is copied, reading at most maxChars bytes of the caller's buffer, so the limit
        // has to be in place before the text arrives. A null pointer empties the field.
        g.text = text ? std::string(text, strnlen(text, static_cast<size_t>(g.maxChars))) : std::string();
        g.cursor = g.text.size();
        g.scroll = 0;
        break;
    }
    case GTST_MaxChars:
        // The minimum is taken before the conversion to int, so a huge tag value becomes 1048576
        // and not a negative limit.
        g.maxChars = static_cast<int>(std::min<uintptr_t>(tag.ti_Data, 1u << 20));
        // A lower limit also shortens the text already in the field. The cursor is then pulled
        // back, since it must never lie beyond the end of the text.
        if (static_cast<int>(g.text.size()) > g.maxChars)
            g.text.resize(static_cast<size_t>(g.maxChars));
        g.cursor = std::min(g.cursor, g.text.size());
        break;
    default:
        break;
    }
}

// The value handed out points into the record's own string. It holds until the text is next
// changed or the gadget is freed, so a caller that needs it longer must copy it.
bool stringGet(const GadgetRec &g, uint32_t tag, uintptr_t &value)
{
    if (tag != GTST_String)
        return false;
    value = reinterpret_cast<uintptr_t>(g.text.c_str());
    return true;
}

// A text longer than its field ends in '>' at the field's last cell, so that it shows it is cut.
void showCut(const std::vector<uint32_t> &cells, DrawContext &c, uint16_t attr)
{
    // The comparison is strict: ten cells in a field of ten fit and get no mark. A field of one
    // cell is left alone, as the mark would hide its only character.
    if (c.rect.cols > 1 && static_cast<int>(cells.size()) > c.rect.cols)
        c.canvas.put(c.rect.col + c.rect.cols - 1, c.rect.row, '>', static_cast<uint16_t>(attr | AT_BOLD));
}

void stringDraw(const GadgetRec &g, DrawContext &c)
{
    // Drawing settles the scroll position and keeps it in the record, because stringClick needs
    // the same value later to turn a column into a place in the text.
    auto &rec = const_cast<GadgetRec &>(g);
    std::vector<size_t> offsets;
    std::vector<uint32_t> cells = SafeCells(g.text, &offsets);
    const int width = c.rect.cols;
    size_t cursorCell = 0;
    // The cursor is a byte position and the screen counts cells. This finds the first cell that
    // starts at or after the cursor: with offsets 0, 2, 3 and the cursor at byte 2, it is cell 1.
    while (cursorCell + 1 < offsets.size() && offsets[cursorCell] < g.cursor)
        cursorCell++;
    // A text longer than the field scrolls so that the cursor stays in sight.
    if (c.editing) {
        if (cursorCell < rec.scroll)
            rec.scroll = cursorCell;
        // The scroll moves just far enough to put the cursor in the last column. With a width of
        // 10, the cursor in cell 12 and no scroll yet, it becomes 3, and cell 12 shows in column
        // 9.
        if (static_cast<int>(cursorCell - rec.scroll) >= width)
            rec.scroll = cursorCell - static_cast<size_t>(width) + 1;
    } else {
        rec.scroll = 0;
    }
    // The field's extent shows without colour or underlining, as on a paper form: its free
    // cells are a line of '_' (underlined too). While it is edited the whole field is reversed
    // and the cell under the cursor is not, so the cursor shows even where the terminal's own
    // is hidden.
    const uint16_t attr = c.editing ? AT_REVERSE : (AT_UNDERLINE | (c.focused ? +AT_BOLD : 0) | (g.disabled ? +AT_DIM : 0));
    c.canvas.fill(Rect{ c.rect.col, c.rect.row, width, 1 }, c.editing ? ' ' : '_', attr);
    std::vector<uint32_t> shown(cells.begin() + static_cast<long>(std::min(rec.scroll, cells.size())), cells.end());
    // A selected text stands out of the reversed field in plain bold.
    c.canvas.text(c.rect.col, c.rect.row, shown, width, c.editing && g.textSelected ? uint16_t{ AT_BOLD } : attr);
    if (!c.editing)
        showCut(cells, c, attr);
    if (c.editing) {
        const int at = c.rect.col + static_cast<int>(cursorCell - rec.scroll);
        if (Cell *cell = c.canvas.at(at, c.rect.row))
            cell->attr = AT_UNDERLINE | AT_BOLD;
    }
}

void stringKey(GadgetRec &g, int key, GadgetReply &reply)
{
    // Set before the key is looked at, so a field reports even the keys it has no use for as
    // handled.
    reply.handled = true;
    if (g.textSelected) {
        // The text the field was entered with goes as a whole: a typed character replaces it,
        // Backspace or Delete clears it; any other key just ends the selection.
        g.textSelected = false;
        const bool typed = key >= 0x20 && key < 0x100 && key != 0x7F;
        if (typed || key == KEY_CODE_BACKSPACE || key == 8 || key == KEY_CODE_DELETE) {
            g.text.clear();
            g.cursor = 0;
            // A typed character goes on to the switch below, which inserts it into the emptied
            // text. For the deleting keys the work is done.
            if (!typed)
                return;
        }
    }
    switch (key) {
    case KEY_CODE_LEFT: g.cursor = prevBoundary(g.text, g.cursor); break;
    case KEY_CODE_RIGHT: g.cursor = nextBoundary(g.text, g.cursor); break;
    case KEY_CODE_HOME: case 1: g.cursor = 0; break;
    case KEY_CODE_END: case 5: g.cursor = g.text.size(); break;
    case KEY_CODE_BACKSPACE: case 8:
        if (g.cursor > 0) {
            // Whole characters are removed, not bytes. With the bytes 61 C3 A9 and the cursor at
            // 3, from is 1 and two bytes go.
            const size_t from = prevBoundary(g.text, g.cursor);
            g.text.erase(from, g.cursor - from);
            g.cursor = from;
        }
        break;
    case KEY_CODE_DELETE:
        if (g.cursor < g.text.size())
            g.text.erase(g.cursor, nextBoundary(g.text, g.cursor) - g.cursor);
        break;
    case 21:                                           // Ctrl-U: clear the field
        g.text.clear();
        g.cursor = 0;
        break;
    default:
        // Only characters are typed in; control codes never enter a field. The maximum length
        // is in bytes, the way the field's buffer counts it.
        if (key >= 0x20 && key < 0x100 && key != 0x7F && static_cast<int>(g.text.size()) < g.maxChars) {
            // One key is one byte here, so a character of several UTF-8 bytes is built up over
            // several calls, the cursor moving behind each byte.
            g.text.insert(g.cursor, 1, static_cast<char>(key));
            g.cursor++;
        }
        break;
    }
}

void stringClick(GadgetRec &g, int column, int, GadgetReply &)
{
    g.textSelected = false;
    std::vector<size_t> offsets;
    SafeCells(g.text, &offsets);
    // The column counts from the field's left edge, so adding the scroll gives the cell in the
    // whole text. A click to the right of the text takes the last offset. This relies on offsets
    // having at least one entry, even for an empty text.
    const size_t cell = std::min(static_cast<size_t>(column) + g.scroll, offsets.size() - 1);
    g.cursor = offsets[cell];
}

// ---- text display --------------------------------------------------------------------------

void textSet(GadgetRec &g, const TagItem &tag)
{
    if (tag.ti_Tag == GTTX_Text) {
        const char *text = reinterpret_cast<const char *>(tag.ti_Data);
        // The text is copied, so the caller may reuse its buffer after the call. Null shows as an
        // empty text.
        g.text = text ? text : "";
    } else if (tag.ti_Tag == GTTX_Border) {
        g.border = tag.ti_Data != 0;
    }
}

void textDraw(const GadgetRec &g, DrawContext &c)
{
    const std::vector<uint32_t> cells = SafeCells(g.text);
    // The kind has a single row and no room for a frame, so a border is shown as bold text.
    c.canvas.text(c.rect.col, c.rect.row, cells, c.rect.cols, g.border ? AT_BOLD : 0);
    showCut(cells, c, g.border ? AT_BOLD : 0);
}

// ---- check box -----------------------------------------------------------------------------

void checkSet(GadgetRec &g, const TagItem &tag)
{
    if (tag.ti_Tag == GTCB_Checked) {
        g.checked = tag.ti_Data != 0;
        // The state is kept in the record and mirrored in the public gadget, both as Checked and
        // as a flag bit. Changing g.checked elsewhere without this function would let them drift
        // apart.
        if (g.gadget) {
            g.gadget->Checked = g.checked;
            g.gadget->Flags = g.checked ? (g.gadget->Flags | GFLG_SELECTED) : (g.gadget->Flags & ~GFLG_SELECTED);
        }
    }
}

bool checkGet(const GadgetRec &g, uint32_t tag, uintptr_t &value)
{
    if (tag != GTCB_Checked)
        return false;
    value = g.checked;
    return true;
}

void checkDraw(const GadgetRec &g, DrawContext &c)
{
    const uint16_t attr = (c.focused ? AT_REVERSE : 0) | (g.disabled ? AT_DIM : 0);
    c.canvas.put(c.rect.col, c.rect.row, '[', attr);
    c.canvas.put(c.rect.col + 1, c.rect.row, g.checked ? 'x' : ' ', attr | AT_BOLD);
    c.canvas.put(c.rect.col + 2, c.rect.row, ']', attr);
}

// Keys and clicks both end here. The change goes through checkSet so that the public fields
// follow, and the reply carries the new state: 1 when the box has just been checked, 0 when it has
// just been cleared.
void checkToggle(GadgetRec &g, GadgetReply &reply)
{
    checkSet(g, TagItem{ GTCB_Checked, g.checked ? 0u : 1u });
    reply.up = true;
    reply.code = g.checked;
    reply.handled = true;
}

void checkKey(GadgetRec &g, int key, GadgetReply &reply)
{
    if (key == ' ' || key == KEY_CODE_ENTER)
        checkToggle(g, reply);
}

void checkClick(GadgetRec &g, int, int, GadgetReply &reply) { checkToggle(g, reply); }

// ---- button --------------------------------------------------------------------------------

void buttonDraw(const GadgetRec &g, DrawContext &c)
{
    const uint16_t attr = (c.focused ? AT_REVERSE : 0) | (g.disabled ? AT_DIM : AT_BOLD);
    const Rect &r = c.rect;
    c.canvas.fill(Rect{ r.col, r.row, r.cols, 1 }, ' ', attr);
    std::vector<uint32_t> cells = SafeCells(g.label);
    // Two cells are set aside for the brackets and the label is centred in the rest. With 12
    // columns and a label of 6 cells, room is 10 and the label starts 3 cells from the left edge.
    // A longer label loses its end.
    const int room = std::max(0, r.cols - 2);
    const int length = std::min(static_cast<int>(cells.size()), room);
    const int start = r.col + 1 + (room - length) / 2;
    if (r.cols >= 2) {
        c.canvas.put(r.col, r.row, '[', attr);
        c.canvas.put(r.col + r.cols - 1, r.row, ']', attr);
    }
    for (int i = 0; i < length; i++)
        c.canvas.put(start + i, r.row, cells[i], attr | (i == g.underscore ? AT_UNDERLINE : 0));
}

void buttonKey(GadgetRec &, int key, GadgetReply &reply)
{
    if (key == ' ' || key == KEY_CODE_ENTER) {
        // A terminal reports no release of a key, so one key stands for both the press and the
        // release of the button.
        reply.down = reply.up = true;
        reply.handled = true;
    }
}

void buttonClick(GadgetRec &, int, int, GadgetReply &reply) { reply.down = reply.up = true; }

// ---- list view -----------------------------------------------------------------------------

void listSet(GadgetRec &g, const TagItem &tag)
{
    switch (tag.ti_Tag) {
    case GTLV_Labels:
        // Just the caller's pointer is kept, and the nodes are walked again at every draw, key and
        // click. The list must therefore stay alive while it is attached; null or all one bits
        // detaches it.
        g.list = reinterpret_cast<uintptr_t>(tag.ti_Data) == ~static_cast<uintptr_t>(0)
                     ? nullptr : reinterpret_cast<List *>(tag.ti_Data);
        g.top = 0;
        break;
    case GTLV_Top: g.top = static_cast<long>(tag.ti_Data); break;
    // Going through 32 bits keeps "none selected" intact: 0xFFFFFFFF in a 64-bit tag value becomes
    // -1 and not 4294967295.
    case GTLV_Selected: g.selected = static_cast<long>(static_cast<int32_t>(tag.ti_Data)); break;
    case GTLV_ReadOnly: g.readOnly = tag.ti_Data != 0; break;
    case LAYOUTA_Spacing: g.spacing = static_cast<int>(tag.ti_Data); break;
    default: break;
    }
}

bool listGet(const GadgetRec &g, uint32_t tag, uintptr_t &value)
{
    if (tag == GTLV_Top)
        value = static_cast<uintptr_t>(g.top);
    else if (tag == GTLV_Selected)
        value = static_cast<uintptr_t>(g.selected);
    else if (tag == GTLV_Labels)
        value = reinterpret_cast<uintptr_t>(g.list);
    else
        return false;
    return true;
}

// A list view is framed on all four sides like GadTools' own; its right side is the scroll
// bar, with marks where more entries lie above or below. A list too low for a frame shows
// entries on every row, the scroll bar in its right column.
bool listFramed(const Rect &r) { return r.rows >= 3 && r.cols >= 3; }
// The number of entries in sight, by the same rule as in listDraw: 10 rows with a frame show 8
// entries, 2 rows without one show 2. If the two differed, keys and clicks would work on other
// entries than those drawn.
int listRows(const GadgetRec &g) { return listFramed(g.rect) ? g.rect.rows - 2 : g.rect.rows; }

void listDraw(const GadgetRec &g, DrawContext &c)
{
    auto &rec = const_cast<GadgetRec &>(g);
    const std::vector<const char *> entries = ListEntries(g.list);
    const long count = static_cast<long>(entries.size());
    const Rect &r = c.rect;
    const bool framed = listFramed(r);
    const int rows = framed ? r.rows - 2 : r.rows;
    const int left = framed ? r.col + 1 : r.col, first = framed ? r.row + 1 : r.row;
    const int width = std::max(1, framed ? r.cols - 2 : r.cols - 1);
    const int bar = r.col + r.cols - 1;
    // The list may have become shorter since the last draw, and GTLV_Top is stored unchecked, so
    // the position is put in range here. With 20 entries and 8 rows the highest top is 12. With 5
    // entries the difference is -3, and the outer maximum turns it into 0.
    rec.top = std::max(0L, std::min(rec.top, count - rows));
    if (framed)
        c.canvas.frame(r, 0);
    for (int i = 0; i < rows; i++) {
        const long index = rec.top + i;
        const uint16_t attr = index == g.selected ? AT_REVERSE : 0;
        c.canvas.fill(Rect{ left, first + i, width, 1 }, ' ', attr);
        if (index < count)
            c.canvas.text(left, first + i, entries[static_cast<size_t>(index)], width, attr);
        // The marks go over the right side of the frame, which is why the frame is drawn first. In
        // a list of one row with entries on both sides, '^' wins over 'v'.
        uint32_t mark = LC_V;
        if (i == 0 && rec.top > 0)
            mark = '^';
        else if (i == rows - 1 && rec.top + rows < count)
            mark = 'v';
        c.canvas.put(bar, first + i, mark, c.focused ? AT_REVERSE : 0);
    }
}

void listKey(GadgetRec &g, int key, GadgetReply &reply)
{
    const long count = static_cast<long>(ListEntries(g.list).size());
    const int rows = listRows(g);
    // A page is one row less than what is shown, so one entry stays in sight as a guide: 7 for 8
    // rows. It is at least 1, or the page keys would do nothing in a list of one row.
    const long page = std::max(1, rows - 1);
    long step = 0;
    switch (key) {
    case KEY_CODE_UP: step = -1; break;
    case KEY_CODE_DOWN: step = 1; break;
    case KEY_CODE_PAGEUP: step = -page; break;
    case KEY_CODE_PAGEDOWN: step = page; break;
    // Home and End step by the whole count and leave it to the limits below to stop at the first
    // or last entry.
    case KEY_CODE_HOME: step = -count; break;
    case KEY_CODE_END: step = count; break;
    case ' ': case KEY_CODE_ENTER:
        // Space and Enter report the present selection again. Without one, or in a read-only list,
        // the reply stays untouched and the key counts as not handled.
        if (!g.readOnly && g.selected >= 0) {
            reply.up = true;
            reply.code = static_cast<uint16_t>(g.selected);
            reply.handled = true;
        }
        return;
    default: return;
    }
    reply.handled = true;
    // With nothing to select, the keys move the view and no selection is reported.
    if (g.readOnly || count == 0) {
        g.top = std::max(0L, std::min(g.top + step, count - rows));
        return;
    }
    // With nothing selected yet (-1), one step down gives entry 0, and so does one step up, as -2
    // is raised to 0.
    g.selected = std::max(0L, std::min(g.selected + step, count - 1));
    if (g.selected < g.top)
        g.top = g.selected;
    // The view follows by the smallest move: with 8 rows, top 0 and entry 8 selected, top becomes
    // 1. The selection is reported even when it was already at the end and did not move.
    if (g.selected >= g.top + rows)
        g.top = g.selected - rows + 1;
    reply.up = true;
    reply.code = static_cast<uint16_t>(g.selected);
}

void listClick(GadgetRec &g, int column, int row, GadgetReply &reply)
{
    const long count = static_cast<long>(ListEntries(g.list).size());
    const int rows = listRows(g);
    const int first = listFramed(g.rect) ? 1 : 0;
    // Column and row count from the gadget's own corner. In a list of 10 rows, rows 0 to 4 page up
    // and rows 5 to 9 page down. The selection stays as it is and nothing is reported.
    if (column == g.rect.cols - 1) {                   // the scroll bar: upper half up, lower down
        const long page = std::max(1, rows - 1);
        g.top = std::max(0L, std::min(g.top + (row < g.rect.rows / 2 ? -page : page), count - rows));
        return;
    }
    if (row < first || row >= first + rows)
        return;                                        // the frame
    // The row is counted from the first one inside the frame: with top 3, a click in row 1 of a
    // framed list means entry 3. Empty rows below the last entry are ignored next.
    const long index = g.top + row - first;
    if (g.readOnly || index >= count)
        return;
    g.selected = index;
    reply.up = true;
    reply.code = static_cast<uint16_t>(index);
}

// ---- the table -----------------------------------------------------------------------------

const GadgetClass kindTable[] = {
    //  kind           focus  edits  oneRow init        set        get        draw        key        click
    { GENERIC_KIND,  false, false, false, nullptr,    nullptr,   nullptr,   nullptr,    nullptr,   nullptr },
    { BUTTON_KIND,   true,  false, true,  nullptr,    nullptr,   nullptr,   buttonDraw, buttonKey, buttonClick },
    { CHECKBOX_KIND, true,  false, true,  nullptr,    checkSet,  checkGet,  checkDraw,  checkKey,  checkClick },
    { LISTVIEW_KIND, true,  false, false, nullptr,    listSet,   listGet,   listDraw,   listKey,   listClick },
    { STRING_KIND,   true,  true,  true,  stringInit, stringSet, stringGet, stringDraw, stringKey, stringClick },
    { TEXT_KIND,     false, false, true,  nullptr,    textSet,   nullptr,   textDraw,   nullptr,   nullptr },
};

} // namespace

// A kind without a line in the table, such as INTEGER_KIND, gives null, and CreateGadgetA then
// creates nothing. The functions in a line may be null too, so test them before a call.
const GadgetClass *FindGadgetClass(uint32_t kind)
{
    for (const GadgetClass &cls : kindTable)
        if (cls.kind == kind)
            return &cls;
    return nullptr;
}

} // namespace wincore

using namespace wincore;

namespace {

Gadget *newGadget(const GadgetClass *cls)
{
    auto *gadget = new (std::nothrow) Gadget{};
    auto *rec = new (std::nothrow) GadgetRec{};
    // Either both parts exist or neither does: when one allocation fails, the other is released.
    // Deleting a null pointer does nothing, so both can be deleted without a test.
    if (!gadget || !rec) {
        delete gadget;
        delete rec;
        return nullptr;
    }
    rec->cls = cls;
    // Gadget and record point to each other. They are made as a pair here and freed as a pair in
    // FreeGadgets.
    rec->gadget = gadget;
    gadget->Private = rec;
    gadget->Selected = -1;
    return gadget;
}

} // namespace

Gadget *CreateContext(Gadget **glist)
{
    // The context is an undrawn first gadget that gives the first CreateGadgetA call a previous
    // one to link to, and FreeGadgets a head to start from. When memory runs out, both the result
    // and *glist are null.
    Gadget *context = newGadget(FindGadgetClass(GENERIC_KIND));
    if (glist)
        *glist = context;
    return context;
}

Gadget *CreateGadgetA(uint32_t kind, Gadget *previous, const NewGadget *ng, const TagItem *tags)
{
    const GadgetClass *cls = FindGadgetClass(kind);
    // A null previous is accepted and passed on as a null result, so a program can create its
    // gadgets in a chain and test just the last one. Those made before the failure are still
    // linked from the context and can be freed there.
    if (!previous || !ng || !cls)
        return nullptr;
    Gadget *gadget = newGadget(cls);
    if (!gadget)
        return nullptr;
    GadgetRec *rec = RecordOf(gadget);
    gadget->LeftEdge = ng->ng_LeftEdge;
    gadget->TopEdge = ng->ng_TopEdge;
    gadget->Width = ng->ng_Width;
    gadget->Height = ng->ng_Height;
    gadget->GadgetID = ng->ng_GadgetID;
    gadget->UserData = ng->ng_UserData;
    rec->placement = ng->ng_Flags;
    rec->highlight = (ng->ng_Flags & NG_HIGHLABEL) != 0;
    const char *label = ng->ng_GadgetText ? ng->ng_GadgetText : "";
    char underscore = 0;
    // The marker character must be known before the label is read, wherever its tag stands in the
    // list.
    for (const TagItem *t = tags; t && t->ti_Tag != TAG_DONE; t++)
        if (t->ti_Tag == GT_Underscore)
            underscore = static_cast<char>(t->ti_Data);
    for (const char *p = label; *p; p++) {
        // The marker is dropped and the cell after it remembered: with '_', "Sa_ve" becomes "Save"
        // with underscore 2. The position is counted in cells because buttonDraw compares it with
        // a cell index. A marker at the very end of the label stays as text.
        if (underscore && *p == underscore && p[1]) {
            rec->underscore = static_cast<int>(SafeCells(rec->label).size());
            continue;
        }
        rec->label += *p;
    }
    if (cls->init)
        cls->init(*rec, tags);
    // Settings apply in an order that does not depend on the caller's: limits before values.
    for (int pass = 0; pass < 2; pass++) {
        for (const TagItem *t = tags; t && t->ti_Tag != TAG_DONE; t++) {
            const bool limit = t->ti_Tag == GTST_MaxChars || t->ti_Tag == GTIN_MaxChars;
            // The first pass takes the limits and the second everything else, so each tag is
            // applied once. A text of 100 bytes listed before a limit of 200 would otherwise be
            // cut to the 64 that stringInit set.
            if (limit != (pass == 0))
                continue;
            if (t->ti_Tag == GA_Disabled)
                rec->disabled = t->ti_Data != 0;
            else if (cls->set)
                cls->set(*rec, *t);
        }
    }
    if (kind == CHECKBOX_KIND)
        gadget->Checked = rec->checked;
    if (kind == LISTVIEW_KIND)
        gadget->Labels = rec->list;
    // The gadget is linked when it is complete. The previous one's link is overwritten, so
    // previous should be the last gadget of the list; any that followed it would be cut off.
    previous->NextGadget = gadget;
    return gadget;
}

void FreeGadgets(Gadget *glist)
{
    while (glist) {
        // The link is read before the gadget that holds it is deleted. Starting from the context
        // frees the whole list, and null frees nothing.
        Gadget *next = glist->NextGadget;
        delete RecordOf(glist);
        delete glist;
        glist = next;
    }
}

int32_t GT_GetGadgetAttrsA(Gadget *gadget, Window *, void *, const TagItem *tags)
{
    GadgetRec *rec = RecordOf(gadget);
    if (!rec || !tags)
        return 0;
    int32_t count = 0;
    for (; tags->ti_Tag != TAG_DONE; tags++) {
        uintptr_t value = 0;
        bool known = false;
        if (tags->ti_Tag == GA_Disabled) {
            value = rec->disabled;
            known = true;
        } else if (rec->cls->get) {
            known = rec->cls->get(*rec, tags->ti_Tag, value);
        }
        // The tag's data is the address for the result, which must have room for a full uintptr_t.
        // Tags the kind does not know and null addresses are passed over and not counted: asking a
        // list view for GTLV_Top and GTST_String gives 1.
        if (known && tags->ti_Data) {
            *reinterpret_cast<uintptr_t *>(tags->ti_Data) = value;
            count++;
        }
    }
    return count;
}

// The kind's part of GT_SetGadgetAttrsA (Window.cpp keeps the plain record fields).
void SetKindAttrs(Gadget *gadget, const TagItem *tags)
{
    GadgetRec *rec = RecordOf(gadget);
    if (!rec || !tags)
        return;
    // Unlike at creation, the tags apply in the caller's order in a single pass, so a higher
    // GTST_MaxChars has to stand before the longer text that needs it.
    for (; tags->ti_Tag != TAG_DONE; tags++) {
        if (tags->ti_Tag == GA_Disabled)
            rec->disabled = tags->ti_Data != 0;
        else if (rec->cls->set)
            rec->cls->set(*rec, *tags);
    }
}
