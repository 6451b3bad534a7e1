// INI queries and navigation: what a line is, item names and values, finding groups and items
// from the cursor, and moving from group to group.
#include "IniFuncs.h"

#include <cstring>

#include "IniStore.h"
#include "StringFuncs.h"

using namespace ini_internal;

namespace {

// The module buffers that iniGetItemName and iniGetItemValue hand out.
char itemNameBuffer[INI_LINE_SIZE];
char itemValueBuffer[INI_LINE_SIZE];

// The delimiters are the characters of itemDelimiters before its first NUL, at most four. Item
// names and values are split at them on every read, so they are looked up in a table that is
// made again only when itemDelimiters has changed.
const bool *delimiterTable()
{
    // key holds the delimiters the table was built from, padded with NULs to four bytes, so one
    // memcmp against now shows whether itemDelimiters has changed.
    static char key[4] = {};
    static bool table[256] = {};
    static bool made = false;
    char now[4] = {};
    for (int i = 0; i < 4 && itemDelimiters[i] != '\0'; ++i)
        now[i] = itemDelimiters[i];
    if (!made || std::memcmp(now, key, sizeof key) != 0) {
        std::memset(table, 0, sizeof table);
        // NUL never gets an entry, and iniGetItemValue relies on that: its loop that skips
        // delimiters then stops at the end of the line. The cast keeps characters above 127 from
        // becoming negative indexes.
        for (char c : now)
            if (c != '\0')
                table[static_cast<unsigned char>(c)] = true;
        std::memcpy(key, now, sizeof key);
        made = true;
    }
    return table;
}

// Makes the group of header a current and moves the cursor onto it (iniNextGroup,
// iniPrevGroup). The end is searched before the cursor moves, from where reading line a + 1
// left it: for an empty group, or a header on the last line, that is still the old cursor.
int32_t enterGroup(IniDocument *doc, int32_t a)
{
    setGroupText(lineAt(doc, a), MAX_LINE_LENGTH);
    // These reads are done for their side effects: they fill the current item name and value and
    // move the cursor to line a + 1, from where iniGetGroupEnd then scans.
    if (a + 1 < lineCount(doc)) {
        iniGetItemName(doc, a + 1);
        iniGetItemValue(doc, a + 1);
    }
    currentGroupStartLineNumber = a + 1;
    currentGroupEndLineNumber = iniGetGroupEnd(doc);
    currentErrorNumber = INI_NO_ERROR;
    // Set last, because iniGetGroupEnd scans from the cursor and the reads above move it.
    currentLineNumber = a;
    return a;
}

} // namespace

const char *iniLineText(IniDocument *doc, int32_t index)
{
    return inStore(doc, index) ? lineAt(doc, index) : nullptr;
}

int iniSetLineText(IniDocument *doc, int32_t index, const char *text)
{
    // A null text is stored as an empty line.
    return putLine(doc, index, text ? text : "") ? 1 : 0;
}

int32_t iniLineCount(const IniDocument *doc) { return storeCount(doc); }

// Besides testing the line, this clears the current error and, for a header, makes its text the
// current group name. Code that must not disturb that state calls isHeader instead.
int iniIsGroup(IniDocument *doc, int32_t index)
{
    currentErrorNumber = INI_NO_ERROR;
    if (!isHeader(doc, index))
        return 0;
    setGroupText(lineAt(doc, index), 509);
    return 1;
}

// Outside the store there is no line, neither a header nor an item.
int iniIsItem(IniDocument *doc, int32_t index)
{
    if (iniIsGroup(doc, index))
        return 0;
    return inStore(doc, index) ? 1 : 0;
}

// Copies the text before the first delimiter, so with '=' as delimiter "Width=640" gives "Width";
// a line without a delimiter is returned whole. A header gives nullptr and an index outside the
// store gives an empty string, both with INI_OMITTED and the cursor unmoved. The result lies in a
// shared buffer that the next call overwrites.
char *iniGetItemName(IniDocument *doc, int32_t index)
{
    currentErrorNumber = INI_NO_ERROR;
    if (iniIsGroup(doc, index)) {
        // Must follow the call to iniIsGroup, which resets the error.
        currentErrorNumber = INI_OMITTED;
        return nullptr;
    }
    if (!inStore(doc, index)) {
        currentErrorNumber = INI_OMITTED;
        itemNameBuffer[0] = '\0';
        return itemNameBuffer;
    }
    const char *line = lineAt(doc, index);
    const bool *delimiter = delimiterTable();
    int length = 0;
    while (line[length] != '\0' && !delimiter[static_cast<unsigned char>(line[length])])
        ++length;
    memcpy(itemNameBuffer, line, static_cast<size_t>(length));
    itemNameBuffer[length] = '\0';
    StringNCopy(currentItemName, itemNameBuffer, MAX_LINE_LENGTH);
    currentLineNumber = index < 2 ? 2 : index;
    return itemNameBuffer;
}

// The value starts after the whole first run of delimiters, and later ones stay in it: with '=' as
// delimiter "a==b=c" gives "b=c". A line without a delimiter has an empty value. Headers and
// indexes outside the store are handled as in iniGetItemName.
char *iniGetItemValue(IniDocument *doc, int32_t index)
{
    currentErrorNumber = INI_NO_ERROR;
    if (iniIsGroup(doc, index)) {
        currentErrorNumber = INI_OMITTED;
        return nullptr;
    }
    if (!inStore(doc, index)) {
        currentErrorNumber = INI_OMITTED;
        itemValueBuffer[0] = '\0';
        return itemValueBuffer;
    }
    const char *at = lineAt(doc, index);
    const bool *delimiter = delimiterTable();
    while (*at != '\0' && !delimiter[static_cast<unsigned char>(*at)])
        ++at;
    while (delimiter[static_cast<unsigned char>(*at)])
        ++at;
    const size_t length = strnlen(at, MAX_LINE_LENGTH);
    memcpy(itemValueBuffer, at, length);
    itemValueBuffer[length] = '\0';
    memcpy(currentItemValue, itemValueBuffer, length + 1);
    // Every value counts as a string at first; iniFirstGroup and iniLastGroup work out the real
    // type after the read.
    stringType = 1;
    currentLineNumber = index < 2 ? 2 : index;
    return itemValueBuffer;
}

// Returns 0 for plain digits, for null or empty text, and for anything that starts with "0x",
// whose remaining characters are not checked. One other character makes it a string, so "-5" and
// "1.5" both return 1.
int iniItemTypeIsString(const char *text)
{
    currentErrorNumber = INI_NO_ERROR;
    if (!text)
        return 0;
    if (text[0] == '0' && text[1] == 'x')
        return 0;
    for (const char *at = text; *at != '\0'; ++at)
        if (*at < '0' || *at > '9')
            return 1;
    return 0;
}

// Skips leading spaces, then reads digits up to the first character that is not one: "12abc" gives
// 12 and "0x1F" gives 31. Signs are not read, so "-5" gives 0.
int32_t iniStringToNumber(const char *text)
{
    if (!text)
        return 0;
    while (*text == ' ')
        ++text;
    // 64 bits wide so that one more digit can be added to a value up to INT32_MAX without overflow
    // before the limit is tested.
    int64_t value = 0;
    auto digit = [](char c, int base) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (base == 16 && c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (base == 16 && c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    int base = 10;
    if (text[0] == '0' && text[1] == 'x') {
        base = 16;
        text += 2;
    } else if (digit(*text, 10) < 0) {
        return 0;
    }
    for (int d; (d = digit(*text, base)) >= 0; ++text) {
        value = value * base + d;
        if (value > INT32_MAX)
            return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

int32_t iniGetGroupStart(IniDocument *doc, const char *name)
{
    const int32_t count = lineCount(doc);
    const int nameLength = StringLength(name);
    for (int32_t i = clampStart(currentLineNumber); i < count; ++i)
        if (lineBeginsWith(lineAt(doc, i), name, nameLength))
            return i + 1;
    // Second pass from the top, for groups that lie before the cursor.
    for (int32_t i = 0; i < count; ++i)
        if (lineBeginsWith(lineAt(doc, i), name, nameLength))
            return i + 1;
    currentErrorNumber = INI_NO_GROUP;
    currentLineNumber = 0;
    setGroupText(lineAt(doc, 0), MAX_LINE_LENGTH);
    return 1;
}

// The scan does not touch currentGroupName: a group found by name keeps the searched name.
int32_t iniGetGroupEnd(IniDocument *doc)
{
    currentErrorNumber = INI_NO_ERROR;
    const int32_t count = lineCount(doc);
    int32_t i = clampStart(currentLineNumber);
    // Without this step a cursor on a header would find that same header as the end of its group.
    if (isHeader(doc, i))
        ++i;
    for (; i < count; ++i) {
        if (isHeader(doc, i)) {
            // The end is exclusive: it is the line of the next header. If no header follows, the
            // global is left alone and only the return value tells the end, which is why callers
            // store the result themselves.
            currentGroupEndLineNumber = i;
            return i;
        }
    }
    return numberOfElements;
}

int32_t iniGroupLength(IniDocument *doc)
{
    currentErrorNumber = INI_NO_ERROR;
    char name[INI_LINE_SIZE];
    StringNCopy(name, currentGroupName, MAX_LINE_LENGTH);
    const int32_t start = iniGetGroupStart(doc, name);
    return iniGetGroupEnd(doc) - start;
}

int32_t iniNamedGroupLen(IniDocument *doc, const char *name)
{
    currentErrorNumber = INI_NO_ERROR;
    const int32_t start = iniGetGroupStart(doc, name);
    return iniGetGroupEnd(doc) - start;
}

char *iniCurrentGroup() { return currentGroupName; }

// Returns the header's line, or -1 with an error set. The cursor moves to startLine even when the
// search fails.
int32_t FindGroup(IniDocument *doc, const char *name, int32_t startLine)
{
    currentLineNumber = startLine;
    currentErrorNumber = INI_NO_ERROR;
    if (!name || name[0] != '[') {
        currentErrorNumber = INI_OMITTED;
        return -1;
    }
    const int32_t count = lineCount(doc);
    const int nameLength = StringLength(name);
    for (int32_t a = clampStart(startLine); a < count; ++a) {
        if (lineBeginsWith(lineAt(doc, a), name, nameLength)) {
            setGroupText(name, MAX_LINE_LENGTH);
            currentErrorNumber = INI_NO_ERROR;
            // The cursor must be on the header before iniGetGroupEnd is called, since the scan
            // starts there.
            currentLineNumber = a;
            currentGroupStartLineNumber = a + 1;
            currentGroupEndLineNumber = iniGetGroupEnd(doc);
            return a;
        }
    }
    currentErrorNumber = INI_UNKNOWN;
    setGroupText("[GROUP_NOT_FOUND]", MAX_LINE_LENGTH);
    return -1;
}

int32_t iniFindGroup(IniDocument *doc, const char *name)
{
    const int32_t a = FindGroup(doc, name, currentLineNumber);
    // Failure is read from the error number, and callers must do the same: 0 is returned on
    // failure but is also a valid header line.
    if (currentErrorNumber != INI_NO_ERROR) {
        currentErrorNumber = INI_NO_GROUP;
        return 0;
    }
    return a;
}

// Like iniFindGroup, but starts from the top whatever the cursor was.
int32_t iniSearchForGroup(IniDocument *doc, const char *name)
{
    const int32_t a = FindGroup(doc, name, 0);
    if (currentErrorNumber != INI_NO_ERROR) {
        currentErrorNumber = INI_NO_GROUP;
        return 0;
    }
    return a;
}

int32_t iniFirstGroup(IniDocument *doc)
{
    currentLineNumber = 0;
    setGroupText(lineAt(doc, 0), MAX_LINE_LENGTH);
    currentGroupStartLineNumber = 1;
    currentGroupEndLineNumber = iniGetGroupEnd(doc);
    iniGetItemName(doc, 1);
    iniGetItemValue(doc, 1);
    stringType = static_cast<int16_t>(iniItemTypeIsString(currentItemValue));
    currentLineNumber = 0;
    return 0;
}

// Wraps to the first group when no header follows. A cursor at or past the end is returned
// unchanged.
int32_t iniNextGroup(IniDocument *doc)
{
    const int32_t count = lineCount(doc);
    if (currentLineNumber >= count)
        return currentLineNumber;
    int32_t a = clampStart(currentLineNumber);
    if (iniIsGroup(doc, a))
        ++a;
    for (; a < count; ++a)
        if (isHeader(doc, a))
            return enterGroup(doc, a);
    iniFirstGroup(doc);
    currentErrorNumber = INI_NO_ERROR;
    return 0;
}

int32_t iniPrevGroup(IniDocument *doc)
{
    const int32_t count = lineCount(doc);
    int32_t a = currentLineNumber;
    if (a >= count)
        a = count - 1;
    else if (a == 0 && iniIsGroup(doc, 0))
        a = count - 1;
    else if (a > 0 && iniIsGroup(doc, a))
        --a;
    for (; a >= 1; --a)
        if (isHeader(doc, a))
            return enterGroup(doc, a);
    iniFirstGroup(doc);
    currentErrorNumber = INI_NO_ERROR;
    return 0;
}

int32_t iniLastGroup(IniDocument *doc)
{
    int32_t a = lineCount(doc) - 1;
    while (a >= 0 && !isHeader(doc, a))
        --a;
    if (a < 0) {
        currentErrorNumber = INI_NO_GROUP;
        return 0;
    }
    setGroupText(lineAt(doc, a), MAX_LINE_LENGTH);
    currentGroupEndLineNumber = numberOfElements;
    if (a + 1 < lineCount(doc) && iniIsItem(doc, a + 1)) {
        iniGetItemName(doc, a + 1);
        iniGetItemValue(doc, a + 1);
    }
    if (a == 0)
        a = 1;
    currentGroupStartLineNumber = a + 1;
    currentLineNumber = a;
    // Must come after iniGetItemValue, which sets stringType to 1.
    stringType = static_cast<int16_t>(iniItemTypeIsString(currentItemValue));
    return a;
}

// Searches from the cursor to the next header only, so the cursor has to be in the wanted group or
// on its header.
int32_t iniFindItem(IniDocument *doc, const char *name)
{
    currentErrorNumber = INI_ITEM_NOT_FOUND;
    const int32_t count = lineCount(doc);
    const int nameLength = StringLength(name);
    int32_t i = clampStart(currentLineNumber);
    if (iniIsGroup(doc, i))
        ++i;
    for (; i < count; ++i) {
        if (iniIsGroup(doc, i)) {
            // iniIsGroup has just cleared the error, so it is set again.
            currentErrorNumber = INI_ITEM_NOT_FOUND;
            return 0;
        }
        if (lineBeginsWith(lineAt(doc, i), name, nameLength)) {
            StringNCopy(currentItemName, name, MAX_LINE_LENGTH);
            currentErrorNumber = INI_NO_ERROR;
            iniGetItemValue(doc, i);
            currentLineNumber = i;
            return i;
        }
    }
    currentLineNumber = numberOfElements;
    currentErrorNumber = INI_ITEM_NOT_FOUND;
    return 0;
}

int32_t iniFindItemInGroup(IniDocument *doc, const char *group, const char *name)
{
    currentErrorNumber = INI_NO_ERROR;
    // iniFindGroup searches forward from the cursor, so it is put at the top to cover the whole
    // document.
    currentLineNumber = 0;
    const int32_t header = iniFindGroup(doc, group);
    const int32_t count = lineCount(doc);
    const int nameLength = StringLength(name);
    for (int32_t i = header + 1; i < count; ++i) {
        if (lineBeginsWith(lineAt(doc, i), name, nameLength)) {
            StringNCopy(currentItemName, name, MAX_LINE_LENGTH);
            currentErrorNumber = INI_NO_ERROR;
            iniGetItemValue(doc, i);
            currentLineNumber = i;
            return i;
        }
    }
    return 0;
}
