// The GUI model of a generation run: counting the groups of the description, allocating the
// tables at their exact size (plus one spare entry), filling them from the description and
// releasing them again.
#include "CwrightModel.h"
#include "CwrightNames.h"
#include "CwrightRun.h"

#include <cstring>
#include <string>

#include "CLiteral.h"
#include "GadgetTags.h"
#include "IniFuncs.h"
#include "StringFuncs.h"
#include "Trace.h"
#include "ExitCodes.h"

GadgetRecord   *ngads = nullptr;
// Each entry points at a shared static text or into modelTexts, so the table is freed but its
// entries are not.
char          **gtags = nullptr;
// Owns the finished tag texts and the choice strings. One clear() releases them together, after
// which no pointer taken from gtags or a choice block may be used.
TextArena       modelTexts;
MenuRecord     *nmenus = nullptr;
BevelBoxRecord *bbox = nullptr;
ITextRecord    *itxt = nullptr;
// One block per kind, with the gadgets' choices laid end to end in the order of the description. A
// slot that got no string stays null, and getChoiceString() turns that into "".
const char    **listStrings = nullptr, **mxStrings = nullptr, **cycleStrings = nullptr;
int32_t gadgetCount = 0, menuCount = 0, bboxCount = 0, itextCount = 0;
// Gadgets of each kind; the totals below add up their GA_NumberOfChoices and decide the size of
// the blocks.
int32_t listviewGCount = 0, mxGCount = 0, cycleGCount = 0;
int32_t numListStrings = 0, numMxStrings = 0, numCycleStrings = 0;

namespace {

// The zero filling is relied on: a field the description doesn't supply stays 0 or null, the
// release code tests texts for null, and allocGField() gets its closing NUL from it.
constexpr uint32_t MODEL_MEMF = 1UL << 16;     // zero-filled, any memory

// Usable slots of each choice block as allocated; the counts may disagree with what the
// loader finds, so every slot access is checked against these.
int32_t listSlots = 0, mxSlots = 0, cycleSlots = 0;

// Counting and filling both take the header texts from these functions, so they agree on which
// groups belong to a table.
const char *bevelBoxGroup() { return CMsg(63, "[BevelBoxDataTags]"); }
const char *iTextGroup() { return CMsg(64, "[IntuiTextDataTags]"); }
const char *gadgetGroup() { return CMsg(65, "[GadgetDataTags]"); }
const char *menuGroup() { return CMsg(66, "[MenuDataTags]"); }
const char *menuItemGroup() { return CMsg(67, "[MenuItemDataTags]"); }
const char *menuSubItemGroup() { return CMsg(68, "[MenuSubItemDataTags]"); }

// Looks at the group the cursor entered last, so the answer is only meaningful right after a group
// search or step.
bool inGroup(const char *name) { return StringNComp(currentGroupName, name, 80) == 0; }

bool insideDocument(int32_t line) { return line >= 0 && line < numberOfElements; }

// A line taken by position: read as iniGetItemValue reads it (cursor moved, a header gives
// none); a position outside the description is not read at all.
const char *valueAt(IniDocument *doc, int32_t line)
{
    // Callers ask for line + 1, line + 2 and so on without a check of their own. This test keeps a
    // group cut short at the end of the description from being read past its last line.
    if (line <= 0 || !insideDocument(line))
        return nullptr;
    return iniGetItemValue(doc, line);
}

int32_t numberAt(IniDocument *doc, int32_t line) { return myAtoi(valueAt(doc, line)); }

// Found items are never at line 0 (the first line of a description is its first header).
bool found(int32_t line) { return line > 0; }

// Table sizes in bytes; 0 (which MyAllocVec refuses) when the size does not fit.
uint32_t tableSize(int32_t count, size_t recordSize)
{
    if (count < 1)
        return 0;
    // The sum and product are formed in 64 bits, so a huge count from the description can't wrap
    // to a small table. Three pointers of 4 bytes ask for 16 bytes, the spare entry included.
    uint64_t size = (static_cast<uint64_t>(count) + 1) * recordSize;
    return size > 0xFFFFFFFFull ? 0 : static_cast<uint32_t>(size);
}

int32_t addWrapping(int32_t a, int32_t b)
{
    // The numbers come from the description and may be anything. Signed overflow is undefined in
    // C++, so the sum goes through unsigned: INT32_MAX + 1 ends negative, and allocMultStrings()
    // refuses a total below 1.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Points at the globals of one kind of choice gadget, so that counting, allocating, reading and
// writing share their code across the three kinds.
struct ChoiceKind {
    const char ***block;
    int32_t  *slots;
    int32_t  *gadgets;
    int32_t  *total;
};

// Returns false, with out untouched, for a kind that has no choices; callers must test the result
// before they use out.
bool choiceKind(int kind, ChoiceKind &out)
{
    switch (kind) {
    case LISTVIEW_KIND: out = {&listStrings, &listSlots, &listviewGCount, &numListStrings}; return true;
    case MX_KIND:       out = {&mxStrings, &mxSlots, &mxGCount, &numMxStrings}; return true;
    case CYCLE_KIND:    out = {&cycleStrings, &cycleSlots, &cycleGCount, &numCycleStrings}; return true;
    default:            return false;
    }
}

// Counts the groups named `name` from the first one to the end of the description.
int32_t countNamedGroups(IniDocument *doc, const char *name)
{
    iniFirstGroup(doc);
    int32_t line = iniFindGroup(doc, name);
    if (line <= 1)
        return 0;
    int32_t count = 1;
    // Groups of other names are stepped over, not taken as the end. The filling loops do stop at
    // the first other group, so this count is the upper limit of what they fill, and records
    // beyond that stay zero.
    while ((line = iniNextGroup(doc)) != 0 && insideDocument(line)) {
        if (inGroup(name))
            ++count;
    }
    return count;
}

void *allocTable(int32_t count, size_t recordSize, const char *what)
{
    return MyAllocVec(tableSize(count, recordSize), MODEL_MEMF, what);
}

void freeText(char *text, const char *what)
{
    // NM_BARLABEL is a marker value in the place of a label and was never allocated, so it must
    // not reach MyFreeVec().
    if (text && text != NM_BARLABEL)
        MyFreeVec(text, what);
}

} // namespace

// ---- Counting -------------------------------------------------------------------------------

int32_t countBevelBoxes(IniDocument *doc) { return countNamedGroups(doc, bevelBoxGroup()); }

int32_t countITexts(IniDocument *doc) { return countNamedGroups(doc, iTextGroup()); }

// Adds one gadget and its choices to the tallies of its kind. Other kinds change nothing, and line
// comes back as it was given.
int32_t countChoiceStrings(IniDocument *doc, int kind, int32_t line)
{
    ChoiceKind k;
    if (!choiceKind(kind, k))
        return line;
    switch (kind) {
    case LISTVIEW_KIND: Trace("countChoiceStrings() found a ListView Gadget!\n"); break;
    case MX_KIND:       Trace("countChoiceStrings() found a Mx Gadget!\n"); break;
    default:            Trace("countChoiceStrings() found a Cycler Gadget!\n"); break;
    }
    *k.gadgets = addWrapping(*k.gadgets, 1);
    if (found(iniFindItem(doc, "GA_NumberOfChoices")))
        *k.total = addWrapping(*k.total, myAtoi(currentItemValue));
    switch (kind) {
    case LISTVIEW_KIND: Trace("numListStrings = %d!\n", numListStrings); break;
    case MX_KIND:       Trace("numMxStrings = %d!\n", numMxStrings); break;
    default:            Trace("numCycleStrings = %d!\n", numCycleStrings); break;
    }
    return line;
}

int32_t countGadgetsAndChoices(IniDocument *doc)
{
    const char *name = gadgetGroup();
    int32_t count = 0;
    // The tallies are added to gadget by gadget, so they have to start from zero on each count.
    listviewGCount = mxGCount = cycleGCount = 0;
    numListStrings = numMxStrings = numCycleStrings = 0;

    iniFirstGroup(doc);
    iniFindGroup(doc, name);
    int32_t line = inGroup(name) ? iniFindItem(doc, "GA_Type") : 0;
    if (line > 1) {
        countChoiceStrings(doc, myAtoi(currentItemValue), line);
        count = 1;
        while ((line = iniNextGroup(doc)) != 0 && insideDocument(line)) {
            if (!inGroup(name))
                continue;
            ++count;
            line = iniFindItem(doc, "GA_Type");
            // A gadget without GA_Type is still counted but ends the counting: of three groups
            // whose second lacks it, two are counted. When the first one lacks it, the count is 0.
            if (!found(line))
                break;
            countChoiceStrings(doc, myAtoi(currentItemValue), line);
        }
    }
    Trace("   Number of Gadgets = %d\n", count);
    return count;
}

int32_t countMenus(IniDocument *doc)
{
    const char *name = menuGroup();
    iniFirstGroup(doc);
    iniFindGroup(doc, name);
    if (!inGroup(name))
        return 0;
    int32_t count = 1;
    int32_t line;
    // Titles, items and sub-items share one table, so every group behind the first title counts,
    // whatever its name. The result is an upper limit, as setupMenus() stops at the first group
    // that is none of the three.
    while ((line = iniNextGroup(doc)) != 0 && insideDocument(line))
        ++count;
    return count;
}

// ---- Allocation -----------------------------------------------------------------------------

int32_t checkForBevelBoxes(IniDocument *doc)
{
    bboxCount = countBevelBoxes(doc);
    if (bboxCount > 0) {
        bbox = static_cast<BevelBoxRecord *>(
            allocTable(bboxCount, sizeof(BevelBoxRecord), "checkForBevelBoxes( bbox )"));
        // The count stays set although there is no table, which is why setupBBoxes() tests the
        // pointer as well as the count.
        if (!bbox) {
            fprintf(stderr, "NO Memory for BevelBoxes!\n");
            return exitcode::NO_MEMORY;
        }
    }
    return 0;
}

int32_t checkForIntuiTexts(IniDocument *doc)
{
    itextCount = countITexts(doc);
    if (itextCount > 0) {
        itxt = static_cast<ITextRecord *>(
            allocTable(itextCount, sizeof(ITextRecord), "checkForIntuiTexts( itxt )"));
        if (!itxt) {
            fprintf(stderr, "NO Memory for IntuiTexts!\n");
            return exitcode::NO_MEMORY;
        }
    }
    return 0;
}

// Needs the totals that countGadgetsAndChoices() leaves behind. The caller stores the block, while
// the slot limit is set here, and only when there is a block, since getChoiceString() and
// setChoiceString() trust that limit for their range check.
const char **allocMultStrings(int kind)
{
    ChoiceKind k;
    if (!choiceKind(kind, k))
        return nullptr;
    int32_t total = *k.total;
    if (total < 1)
        return nullptr;
    const char *what = kind == CYCLE_KIND ? "allocMultStrings( CYCLE_KIND )"
                     : kind == MX_KIND    ? "allocMultStrings( MX_KIND )"
                                          : "allocMultStrings( LISTVIEW_KIND )";
    // The slots' texts are kept at their own length; a count of choices that would not fit
    // in slots of CHOICE_SLOT_SIZE is still refused, as memory that cannot be had.
    if (tableSize(total, CHOICE_SLOT_SIZE) == 0)
        return nullptr;
    auto **block = static_cast<const char **>(MyAllocVec(tableSize(total, sizeof(char *)), MODEL_MEMF, what));
    if (block)
        *k.slots = total;
    return block;
}

int32_t allocCycleChoices()
{
    // Tests for "not zero" rather than "above zero": a negative total goes on to
    // allocMultStrings(), which refuses it, so the run ends with an error instead of going on
    // without a block.
    if (numCycleStrings != 0) {
        cycleStrings = allocMultStrings(CYCLE_KIND);
        if (!cycleStrings) {
            fprintf(stderr, "NO Memory for Cycle Gadget Strings!\n");
            return exitcode::NO_MEMORY;
        }
    }
    return 0;
}

int32_t allocListViewChoices()
{
    if (numListStrings != 0) {
        listStrings = allocMultStrings(LISTVIEW_KIND);
        if (!listStrings) {
            fprintf(stderr, "NO Memory for ListView Gadget Strings!\n");
            return exitcode::NO_MEMORY;
        }
    }
    return 0;
}

int32_t allocMxChoices()
{
    if (numMxStrings != 0) {
        mxStrings = allocMultStrings(MX_KIND);
        if (!mxStrings) {
            fprintf(stderr, "NO Memory for Mx Gadget Strings!\n");
            return exitcode::NO_MEMORY;
        }
    }
    return 0;
}

// Counting comes first because it sets every size used below. A failure returns at once and leaves
// the earlier tables in their globals, where freeMemorySpace() and freeMultChoiceStrings() pick
// them up.
int32_t checkForGadgets(IniDocument *doc)
{
    gadgetCount = countGadgetsAndChoices(doc);
    if (gadgetCount <= 0)
        return 0;

    gtags = static_cast<char **>(allocTable(gadgetCount, sizeof(char *), "checkForGadgets( gtags )"));
    if (!gtags) {
        fprintf(stderr, "NO Memory for Gadgets!\n");
        return exitcode::NO_MEMORY;
    }
    // Every gadget has a tag text, empty until its tags are read.
    static char noTags[1] = "";
    // All entries share this one static text, so a tag text is changed by replacing the pointer,
    // never by writing through it.
    for (int32_t i = 0; i < gadgetCount; ++i)
        gtags[i] = noTags;

    ngads = static_cast<GadgetRecord *>(
        allocTable(gadgetCount, sizeof(GadgetRecord), "checkForGadgets( ngads )"));
    if (!ngads) {
        fprintf(stderr, "NO Memory for NewGadgets!\n");
        return exitcode::NO_MEMORY;
    }
    int32_t rc;
    if ((rc = allocCycleChoices()) != 0 || (rc = allocListViewChoices()) != 0 ||
        (rc = allocMxChoices()) != 0)
        return rc;
    return 0;
}

int32_t checkForMenus(IniDocument *doc)
{
    menuCount = countMenus(doc);
    if (menuCount > 0) {
        nmenus = static_cast<MenuRecord *>(
            allocTable(menuCount, sizeof(MenuRecord), "checkForMenus( nmenus )"));
        if (!nmenus) {
            fprintf(stderr, "NO Memory for NewMenus!\n");
            return exitcode::NO_MEMORY;
        }
    }
    return 0;
}

// The block is one byte longer than the text and zero-filled, so the copy needs no NUL of its own:
// "Open" takes 5 bytes. A null text copies nothing and leaves an empty string. The result is null
// only when memory ran out, and the caller's record owns it.
char *allocGField(const char *text)
{
    uint32_t length = static_cast<uint32_t>(StringLength(text));
    char *copy = static_cast<char *>(MyAllocVec(length + 1, MODEL_MEMF, "allocGField()"));
    if (copy && text)
        std::memcpy(copy, text, length);
    return copy;
}

// Never returns null: a wrong kind, a missing block, a slot out of range and an unfilled slot all
// read as "". The text still belongs to the model and must not be freed.
const char *getChoiceString(int kind, int32_t slot)
{
    ChoiceKind k;
    if (!choiceKind(kind, k) || !*k.block || slot < 0 || slot >= *k.slots)
        return "";
    const char *text = (*k.block)[slot];
    return text ? text : "";
}

// Ignores a slot outside the block, so a description whose strings outnumber its counts can't
// write past the end. A text is cut to CHOICE_SLOT_SIZE - 1 characters, and when the arena has no
// memory the slot keeps what it had.
void setChoiceString(int kind, int32_t slot, const char *text)
{
    ChoiceKind k;
    if (!choiceKind(kind, k) || !*k.block || slot < 0 || slot >= *k.slots || !text)
        return;
    if (const char *kept = modelTexts.copy(text, strnlen(text, CHOICE_SLOT_SIZE - 1)))
        (*k.block)[slot] = kept;
    else
        fprintf(stderr, "NO Memory for Gadget Strings!\n");
}

// ---- Window ---------------------------------------------------------------------------------

int32_t getWindowTags(IniDocument *doc)
{
    const char *windowGroup = CMsg(62, "[WindowDataTags]");
    iniFirstGroup(doc);
    iniFindGroup(doc, windowGroup);
    // Only WA_Left is found by name. Top, width and height are the next three lines by position,
    // so their order in the description is part of its format.
    int32_t line = iniFindItem(doc, "WA_Left");
    if (!found(line)) {
        fprintf(stderr, "Did NOT find \"WA_Left\" item!\n");
        return exitcode::MISSING_ITEM;
    }
    // currentItemValue has to be used before the first numberAt(), which moves the cursor. The
    // casts keep the low 16 bits, so -1 is stored as 65535.
    winLeft = static_cast<uint16_t>(myAtoi(currentItemValue));
    winTop = static_cast<uint16_t>(numberAt(doc, line + 1));
    winWidth = static_cast<uint16_t>(numberAt(doc, line + 2));
    winHeight = static_cast<uint16_t>(numberAt(doc, line + 3));

    // Reading by position has moved the cursor, so the group is sought again before the next item
    // is looked up by name.
    iniFirstGroup(doc);
    iniFindGroup(doc, windowGroup);
    if (!found(iniFindItem(doc, "WA_IDCMP"))) {
        fprintf(stderr, "Did NOT find \"WA_IDCMP\" item!\n");
        return exitcode::MISSING_ITEM;
    }
    windowIDCMP = hexToI(currentItemValue);
    if (!found(iniFindItem(doc, "WA_Flags"))) {
        fprintf(stderr, "Did NOT find \"WA_Flags\" item!\n");
        return exitcode::MISSING_ITEM;
    }
    windowFlags = hexToI(currentItemValue);
    return 0;
}

// ---- Gadgets --------------------------------------------------------------------------------

namespace {

// Size of one entry with its NUL, which leaves 79 characters for the entry itself.
constexpr int TAG_ENTRY_SIZE = 80;
constexpr int TAG_ENTRY_MAX = TAG_ENTRY_SIZE - 1;
constexpr char TAG_DONE_TEXT[] = "TAG_DONE,\n";
// What entries may use of a tag text, so that "TAG_DONE,\n" and the NUL always fit behind them.
constexpr size_t TAG_ENTRIES_MAX = GADGET_TAG_SPACE - 1 - (sizeof TAG_DONE_TEXT - 1);

using namespace gadtools;

// The escaped text, cut after the last whole escape sequence that fits in `room` characters.
// The whole text is escaped first: a trigraph is only seen with the characters around it.
std::string escapedWithin(const char *text, size_t room)
{
    std::string escaped = EscapeCString(text);
    size_t keep = 0;
    // Walks in whole units: 1 for a plain character, 4 for a backslash with an octal digit, 2 for
    // other escapes. With a room of 3, ab\"c is cut to ab, since the escape would need a fourth
    // character. Half an escape would leave a backslash that swallows the closing quote.
    while (keep < escaped.size()) {
        size_t unit = 1;
        if (escaped[keep] == '\\')
            unit = keep + 1 < escaped.size() && escaped[keep + 1] >= '0' && escaped[keep + 1] <= '7' ? 4 : 2;
        if (keep + unit > room)
            break;
        keep += unit;
    }
    escaped.resize(keep);
    return escaped;
}

// "%s, (ULONG) \"%s\", " with the text shortened inside its quotes to keep the entry whole.
void quotedEntry(char *entry, const char *tagName, const char *text)
{
    // A dry run that writes nothing and returns the length of the entry without its text. For
    // GTST_String that is 25 characters, which leaves 54 of the 79 for the escaped text.
    int frame = std::snprintf(nullptr, 0, "%s, (ULONG) \"%s\", ", tagName, "");
    size_t room = frame < TAG_ENTRY_MAX ? static_cast<size_t>(TAG_ENTRY_MAX - frame) : 0;
    std::string body = escapedWithin(text, room);
    std::snprintf(entry, TAG_ENTRY_SIZE, "%s, (ULONG) \"%s\", ", tagName, body.c_str());
}

void appendToTagText(char *tagText, const char *entry)
{
    size_t used = strnlen(tagText, GADGET_TAG_SPACE - 1);
    size_t add = std::strlen(entry);
    // An entry goes in whole or not at all, because a cut one would not be valid C. A shorter
    // entry that follows may still fit.
    if (used + add <= TAG_ENTRIES_MAX) {
        std::memcpy(tagText + used, entry, add);
        tagText[used + add] = '\0';
    }
}

void appendTagDone(char *tagText)
{
    size_t used = strnlen(tagText, GADGET_TAG_SPACE - 1);
    if (used > TAG_ENTRIES_MAX)
        used = TAG_ENTRIES_MAX;
    // sizeof counts the NUL, so this ends the text as well. With the entries at their limit, these
    // 11 bytes fill the buffer exactly to its end.
    std::memcpy(tagText + used, TAG_DONE_TEXT, sizeof TAG_DONE_TEXT);
}

} // namespace

// Turns the run of lines whose names begin with "0x" into the gadget's tag list and returns the
// first line behind it, where setupNewGadgets() looks for the number of choices. The gadget's kind
// and ID must already be set, as label tags are checked against the one and named by the other.
// Bad arguments give firstLine back.
int32_t setupNGadTags(IniDocument *doc, int32_t firstLine, int gadget)
{
    if (!ngads || !gtags || gadget < 0 || gadget >= gadgetCount || !gtags[gadget])
        return firstLine;
    GadgetRecord *g = &ngads[gadget];
    // Built at its largest size here, then kept in the arena at its own length.
    char tagText[GADGET_TAG_SPACE];
    StringNCopy(tagText, gtags[gadget], GADGET_TAG_SPACE - 1);
    bool defaultSought = false, defaultFound = false;
    std::string defaultString;

    int32_t line = firstLine;
    for (; insideDocument(line); ++line) {
        const char *name = iniGetItemName(doc, line);
        if (!name || StringNComp(name, "0x", 2) != 0)
            break;
        uint32_t tag = hexToI(name);
        const char *valueText = iniGetItemValue(doc, line);
        std::string value = valueText ? valueText : "";
        // Numbers are read as hexadecimal and written as signed decimal: 0x1F becomes 31 and
        // 0xFFFFFFFF becomes -1. GTSL_LevelFormat uses the value as text instead.
        uint32_t data = hexToI(value.c_str());
        const char *tagName = getGadgetTag(tag);

        char entry[TAG_ENTRY_SIZE];
        std::memset(entry, 0, sizeof entry);
        switch (tag) {
        case STRINGA_Justification:
            std::snprintf(entry, sizeof entry, "%s, %s, ", tagName,
                          getTextJustifyType(static_cast<int32_t>(data)));
            break;
        case GA_Underscore:
        case GT_Underscore: {
            // Only the low byte is the character: 0x5F gives '_'. One that can't stand as it is
            // between single quotes comes back from EscapeCChar() as a longer sequence and is
            // written in that form.
            unsigned char c = static_cast<unsigned char>(data & 0xFF);
            std::string escaped = EscapeCChar(c);
            if (escaped.size() == 1)
                std::snprintf(entry, sizeof entry, "%s, '%c', ", tagName, c);
            else
                std::snprintf(entry, sizeof entry, "%s, '%s', ", tagName, escaped.c_str());
            break;
        }
        case GTTX_Text:
        case GTST_String:
            // Every tag line of a gadget precedes its "GA_DefaultString", so one search serves all.
            if (!defaultSought) {
                defaultSought = true;
                // This search moves the cursor, which the loop doesn't mind because it reads its
                // lines by number. The text is copied, as currentItemValue changes with later
                // searches.
                if (found(iniFindItem(doc, "GA_DefaultString"))) {
                    defaultFound = true;
                    defaultString = currentItemValue;
                }
            }
            if (defaultFound)
                quotedEntry(entry, tagName, defaultString.c_str());
            break;
        case GTSL_LevelFormat:
            quotedEntry(entry, tagName, value.c_str());
            break;
        case GTCY_Labels:
        case GTMX_Labels: {
            // Only a gadget of the tag's own kind has a label array to point at; on any other
            // (a hand-edited tag or GA_Type) the reference would not compile.
            const int kind = tag == GTCY_Labels ? CYCLE_KIND : MX_KIND;
            if (g->kind != kind) {
                std::fprintf(stderr, "Gadget %d (%s) is no %s gadget: its tag %s is left out\n", gadget,
                             EscapeCString(g->ng_UserData ? g->ng_UserData : "no source label").c_str(),
                             kind == CYCLE_KIND ? "cycle" : "radio button", tagName);
                continue;
            }
            // A cycle gadget with ID 7 gets "GTCY_Labels, (ULONG) &CY_7Lbls, ". The array is
            // defined elsewhere in the generated program, so both places must form this name
            // alike.
            std::snprintf(entry, sizeof entry, "%s, (ULONG) &%s_%dLbls, ", tagName,
                          kind == CYCLE_KIND ? "CY" : "MX", g->ng_GadgetID);
            break;
        }
        case GTLV_Labels:
            break;
        default:
            // No name for it in any header: the program would not compile with it.
            if (std::strcmp(tagName, "GT_UNKNOWN_TAG_ERROR") == 0) {
                std::fprintf(stderr, "Gadget %d (%s) has the unknown tag 0x%08X: it is left out\n", gadget,
                             EscapeCString(g->ng_UserData ? g->ng_UserData : "no source label").c_str(), tag);
                continue;
            }
            std::snprintf(entry, sizeof entry, "%s, %d, ", tagName, static_cast<int32_t>(data));
            break;
        }
        appendToTagText(tagText, entry);
        // An empty entry (GTLV_Labels, or a text tag without a default string) adds no text but is
        // counted here. Tags left out with a message skip this line through "continue".
        ++g->tagCount;
    }
    appendTagDone(tagText);
    // Without memory the gadget keeps its earlier text, so gtags[gadget] is never null afterwards.
    if (char *kept = modelTexts.copy(tagText))
        gtags[gadget] = kept;
    else
        fprintf(stderr, "NO Memory for Gadget Tags!\n");
    return line;
}

void findMultStrings(IniDocument *doc, int32_t headerLine)
{
    const char *name = gadgetGroup();
    // Each kind numbers its slots on its own. List views with 3 and 2 choices take slots 0 to 2
    // and 3 to 4, even with a cycle gadget between them. The sums are 64 bits wide because the
    // counts come unchecked from the description.
    int64_t listIndex = 0, mxIndex = 0, cycleIndex = 0;
    int32_t header = headerLine;

    while (insideDocument(header) && inGroup(name)) {
        if (found(iniFindItem(doc, "GA_Type"))) {
            int kind = myAtoi(currentItemValue);
            ChoiceKind k;
            if (choiceKind(kind, k) && found(iniFindItem(doc, "GA_NumberOfChoices"))) {
                int32_t n = myAtoi(currentItemValue);
                int64_t &index = kind == LISTVIEW_KIND ? listIndex : kind == MX_KIND ? mxIndex : cycleIndex;
                if (n > 0) {
                    int32_t first = iniFindItem(doc, "GA_ChoiceString");
                    for (int64_t taken = 0; found(first) && taken < n; ++taken) {
                        int64_t line = static_cast<int64_t>(first) + taken;
                        if (line >= numberOfElements)
                            break;
                        const char *value = iniGetItemValue(doc, static_cast<int32_t>(line));
                        int64_t slot = index + taken;
                        // Tests only that the slot fits the cast; setChoiceString() holds the
                        // check against the real size of the block.
                        if (value && *value && slot < INT32_MAX)
                            setChoiceString(kind, static_cast<int32_t>(slot), value);
                    }
                    // The gadget owns its n slots whether or not its strings were there (none
                    // found, or the description ending first): the emitters give every gadget
                    // of the kind n slots, so the next one's strings start after all of them.
                    index += n;
                }
            }
        }
        if (header >= numberOfElements - 1)
            break;
        // The search starts from the remembered header, not from the cursor, which the item
        // searches and string reads above have moved.
        header = FindGroup(doc, name, header + 1);
        if (header < 0)
            break;
    }
}

void setupNewGadgets(IniDocument *doc)
{
    const char *name = gadgetGroup();
    if (!ngads || !gtags)
        return;

    iniFirstGroup(doc);
    int32_t header = iniFindGroup(doc, name);
    // Collects the choice strings of all gadgets in a pass of its own. It leaves the cursor far
    // down the description, so the walk that fills the records has to go back to the first group.
    findMultStrings(doc, header);

    iniFirstGroup(doc);
    iniFindGroup(doc, name);
    // Ends at the end of the description, at the first group of another name or when the table is
    // full, whichever comes first.
    for (int32_t i = 0; insideDocument(currentLineNumber) && inGroup(name) && i < gadgetCount; ++i) {
        GadgetRecord *g = &ngads[i];
        // Only GA_Left is sought by name; top, width, height, ID and flags follow by position.
        // Without it they all stay 0.
        int32_t line = iniFindItem(doc, "GA_Left");
        if (found(line)) {
            g->ng_LeftEdge = static_cast<uint16_t>(myAtoi(currentItemValue));
            g->ng_TopEdge = static_cast<uint16_t>(numberAt(doc, line + 1));
            g->ng_Width = static_cast<uint16_t>(numberAt(doc, line + 2));
            g->ng_Height = static_cast<uint16_t>(numberAt(doc, line + 3));
            g->ng_GadgetID = static_cast<uint16_t>(numberAt(doc, line + 4));
            g->ng_Flags = hexToI(valueAt(doc, line + 5));
        }

        // An unlabelled gadget has no text at all: a stand-in word would show on the user's
        // screen beside it. A one-character label ("+") is a label like any other.
        line = iniFindItem(doc, "GA_Label");
        g->ng_GadgetText = found(line) && StringLength(currentItemValue) > 0
                               ? allocGField(currentItemValue) : nullptr;

        line = iniFindItem(doc, "GA_SrcLabel");
        if (found(line)) {
            // A source label of fewer than two characters counts as none and leaves ng_UserData
            // null, so users of the field have to test for that.
            if (StringLength(currentItemValue) >= 2)
                g->ng_UserData = allocGField(currentItemValue);
            // Has to come before setupNGadTags(), which compares the kind with that of the label
            // tags.
            g->kind = static_cast<uint16_t>(numberAt(doc, line + 1));
            int32_t tagLine = line + 2;
            // A header right here means the gadget has neither tags nor choices, and its tag text
            // stays empty. With no tag line but a count of choices, setupNGadTags() writes just
            // the end tag and returns this same line, so the count is still found.
            if (insideDocument(tagLine) && !iniIsGroup(doc, tagLine)) {
                int32_t after = setupNGadTags(doc, tagLine, i);
                if (insideDocument(after)) {
                    const char *itemName = iniGetItemName(doc, after);
                    if (itemName && StringNComp(itemName, "GA_NumberOfChoices", 18) == 0)
                        g->numChoices = static_cast<uint16_t>(myAtoi(iniGetItemValue(doc, after)));
                }
            }
        }
        iniNextGroup(doc);
    }
}

// ---- Bevel boxes, texts, menus --------------------------------------------------------------

void setupBBoxes(IniDocument *doc)
{
    const char *name = bevelBoxGroup();
    if (bboxCount <= 0 || !bbox)
        return;
    iniFirstGroup(doc);
    iniFindGroup(doc, name);
    for (int32_t i = 0; insideDocument(currentLineNumber) && inGroup(name) && i < bboxCount; ++i) {
        BevelBoxRecord *b = &bbox[i];
        // A box without BBOX_LeftEdge keeps its zeros but still uses up its index, so record i
        // always belongs to the i-th group.
        int32_t line = iniFindItem(doc, "BBOX_LeftEdge");
        if (found(line)) {
            b->bb_LeftEdge = static_cast<uint16_t>(myAtoi(currentItemValue));
            b->bb_TopEdge = static_cast<uint16_t>(numberAt(doc, line + 1));
            b->bb_Width = static_cast<uint16_t>(numberAt(doc, line + 2));
            b->bb_Height = static_cast<uint16_t>(numberAt(doc, line + 3));
            b->bb_Type = static_cast<uint16_t>(numberAt(doc, line + 4));
        }
        iniNextGroup(doc);
    }
}

void setupITexts(IniDocument *doc)
{
    const char *name = iTextGroup();
    if (itextCount <= 0 || !itxt)
        return;
    iniFirstGroup(doc);
    iniFindGroup(doc, name);
    for (int32_t i = 0; insideDocument(currentLineNumber) && inGroup(name) && i < itextCount; ++i) {
        ITextRecord *t = &itxt[i];
        int32_t line = iniFindItem(doc, "IT_FrontPen");
        if (found(line)) {
            t->FrontPen = static_cast<uint8_t>(myAtoi(currentItemValue));
            t->BackPen = static_cast<uint8_t>(numberAt(doc, line + 1));
            // Offsets of a text are signed, so a negative one survives here, unlike the unsigned
            // edges of gadgets and boxes.
            t->LeftEdge = static_cast<int16_t>(numberAt(doc, line + 2));
            t->TopEdge = static_cast<int16_t>(numberAt(doc, line + 3));
            t->DrawMode = static_cast<uint8_t>(numberAt(doc, line + 4));
            t->IText = allocGField(valueAt(doc, line + 5));
        } else {
            // A text group without its items still gets an allocated empty string, so IText is
            // null only when memory ran out.
            t->IText = allocGField(nullptr);
        }
        iniNextGroup(doc);
    }
}

void setupMenus(IniDocument *doc)
{
    const char *title = menuGroup();
    const char *item = menuItemGroup();
    const char *subItem = menuSubItemGroup();
    if (menuCount <= 0 || !nmenus)
        return;
    iniFirstGroup(doc);
    iniFindGroup(doc, title);
    if (!inGroup(title))
        return;
    for (int32_t i = 0; insideDocument(currentLineNumber) && currentLineNumber != 0 && i < menuCount; ++i) {
        MenuRecord *m = &nmenus[i];
        if (inGroup(title)) {
            m->nm_Type = 1;
            int32_t line = iniFindItem(doc, "NM_Title");
            if (found(line)) {
                m->nm_Label = allocGField(currentItemValue);
                m->nm_Flags = static_cast<uint16_t>(hexToI(valueAt(doc, line + 1)));
            } else {
                m->nm_Label = allocGField(nullptr);
            }
        } else if (inGroup(item) || inGroup(subItem)) {
            // The type is 1 for a title, 2 for an item and 3 for a sub-item.
            m->nm_Type = inGroup(item) ? 2 : 3;
            int32_t line = iniFindItem(doc, "NM_Label");
            // The limit of 12 is one more than the 11 characters of the word, so the end of the
            // text is compared too and a longer label that merely begins this way stays an
            // ordinary label.
            if (found(line) && StringNComp(currentItemValue, "NM_BARLABEL", 12) == 0) {
                // A separator bar has no key, flags or source label; those fields stay zero or
                // null, so they need a test before use.
                m->nm_Label = NM_BARLABEL;
            } else if (found(line)) {
                m->nm_Label = allocGField(currentItemValue);
                m->nm_Flags = static_cast<uint16_t>(hexToI(valueAt(doc, line + 1)));
                m->nm_CommKey = allocGField(valueAt(doc, line + 2));
                m->nm_UserData = allocGField(valueAt(doc, line + 3));
            } else {
                m->nm_Label = allocGField(nullptr);
                m->nm_CommKey = allocGField(nullptr);
                m->nm_UserData = allocGField(nullptr);
            }
        } else {
            // A foreign group ends the menus. The records counted for it and for what follows stay
            // zero-filled.
            break;
        }
        iniNextGroup(doc);
    }
}

// Runs after the checkFor... functions, which set the counts and tables used here. Tables that
// were never allocated are skipped.
void setupGUIMemorySpaces(IniDocument *doc)
{
    setupBBoxes(doc);
    setupITexts(doc);
    if (gadgetCount > 0)
        setupNewGadgets(doc);
    if (menuCount > 0)
        setupMenus(doc);
}

// ---- Release --------------------------------------------------------------------------------

void freeMultChoiceStrings()
{
    // Frees only the pointer blocks; the strings themselves belong to modelTexts and go with
    // freeMemorySpace().
    MyFreeVec(cycleStrings, "freeMultChoiceStrings( cycleStrings )");
    MyFreeVec(listStrings, "freeMultChoiceStrings( listStrings )");
    MyFreeVec(mxStrings, "freeMultChoiceStrings( mxStrings )");
    cycleStrings = listStrings = mxStrings = nullptr;
    // With the limits back at 0, the range checks refuse every slot until new blocks are
    // allocated.
    cycleSlots = listSlots = mxSlots = 0;
}

void freeMemorySpace()
{
    if (nmenus) {
        // The loops here need the counts that belong to the tables, so the counts are reset only
        // at the very end.
        for (int32_t i = 0; i < menuCount; ++i) {
            freeText(nmenus[i].nm_CommKey, "freeMemorySpace( nm_CommKey )");
            freeText(nmenus[i].nm_Label, "freeMemorySpace( nm_Label )");
            freeText(nmenus[i].nm_UserData, "freeMemorySpace( nm_UserData )");
        }
        MyFreeVec(nmenus, "freeMemorySpace( nmenus )");
        nmenus = nullptr;
    }
    MyFreeVec(bbox, "freeMemorySpace( bbox )");
    bbox = nullptr;
    if (ngads) {
        for (int32_t i = 0; i < gadgetCount; ++i) {
            freeText(ngads[i].ng_GadgetText, "freeMemorySpace( ng_GadgetText )");
            freeText(ngads[i].ng_UserData, "freeMemorySpace( ng_UserData )");
        }
        MyFreeVec(ngads, "freeMemorySpace( ngads )");
        ngads = nullptr;
    }
    // Ends the life of the choice strings as well as the tag texts, so getChoiceString() must not
    // be used between this and freeMultChoiceStrings().
    modelTexts.clear();
    MyFreeVec(gtags, "freeMemorySpace( gtags )");
    gtags = nullptr;
    if (itxt) {
        for (int32_t i = 0; i < itextCount; ++i)
            freeText(itxt[i].IText, "freeMemorySpace( IText )");
        MyFreeVec(itxt, "freeMemorySpace( itxt )");
        itxt = nullptr;
    }

    gadgetCount = menuCount = bboxCount = itextCount = 0;
    listviewGCount = mxGCount = cycleGCount = 0;
    numListStrings = numMxStrings = numCycleStrings = 0;
}

// ---- Sanitising the model's texts ----------------------------------------------------------

void massageGadgetStrings()
{
    if (!ngads)
        return;
    // The texts are changed in place, so the pointers stay the ones that freeMemorySpace()
    // releases. Labels and source labels go through different filters, as a source label later
    // forms C names.
    for (int32_t i = 0; i < gadgetCount; ++i) {
        if (ngads[i].ng_GadgetText)
            stripOffLabelBadChars(ngads[i].ng_GadgetText);
        if (ngads[i].ng_UserData)
            stripOffBadChars(ngads[i].ng_UserData);
    }
}

void massageMenuStrings()
{
    if (!nmenus)
        return;
    for (int32_t i = 0; i < menuCount; ++i) {
        // The bar marker is not a text, so it must be kept from a function that writes to what it
        // is given.
        if (nmenus[i].nm_Label && nmenus[i].nm_Label != NM_BARLABEL)
            stripOffLabelBadChars(nmenus[i].nm_Label);
        if (nmenus[i].nm_UserData)
            stripOffBadChars(nmenus[i].nm_UserData);
    }
}

void filterBadStrings()
{
    // Works on the filled records, so it belongs after setupGUIMemorySpaces(); before that there
    // are no texts to filter.
    if (menuCount > 0)
        massageMenuStrings();
    if (gadgetCount > 0)
        massageGadgetStrings();
}
