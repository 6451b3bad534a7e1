// INI editing and saving: renaming and revaluing items and groups, adding and removing them,
// writing a document back to its file or to another, and creating a new file.
#include "IniFuncs.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "Dos.h"
#include "IniStore.h"
#include "StringFuncs.h"

using namespace ini_internal;

namespace {

// An item line: name, the first delimiter, value; at most 511 characters.
void buildItemLine(char *line, const char *name, const char *value)
{
    // Only the first character of itemDelimiters is written, without blanks around it: with "=
    // &|", the name x and the value 1 give "x=1".
    char delimiter[2] = { itemDelimiters[0], '\0' };
    StringNCopy(line, name, MAX_LINE_LENGTH);
    StringNCat(line, delimiter, INI_LINE_SIZE);
    StringNCat(line, value, INI_LINE_SIZE);
}

// Puts a newline at the end of the line (of the given length) in the store itself, as saving
// needs it.
void AddNewline(char *line, int length)
{
    // A line of full length has no room for one more character, so its last one gives way to the
    // newline. A shorter line grows by one, so the store must hold a spare byte behind the
    // terminator of each line.
    if (length >= MAX_LINE_LENGTH)
        line[MAX_LINE_LENGTH - 1] = '\n';
    else if (length == 0 || line[length - 1] != '\n') {
        line[length] = '\n';
        line[length + 1] = '\0';
    }
}

// Writes the document's lines to file; every failed write records the system's code.
// The file is cut after the last line written.
int32_t writeLines(IniDocument *doc, FILE *file, bool showRequester)
{
    int32_t result = 0;
    // The code is read before the requester is shown, as later calls may change it. After several
    // failures the last code is returned. clearerr lets the remaining lines be tried.
    auto failed = [&]() {
        const int code = IoErr();
        if (showRequester) {
            char text[160];
            snprintf(text, sizeof text, CMsg(36, "System says file write error #%d!"), code);
            UserInfo(text, systemErrorTitle);
        }
        result = code;
        clearerr(file);
    };
    const int32_t count = lineCount(doc);
    // AddNewline changes the stored text itself, so the store gets a new version even though
    // saving looks like plain reading.
    if (count > 0)
        ++doc->lineStore->version;
    for (int32_t i = 0; i < count; ++i) {
        char *line = lineData(doc->lineStore, i);
        const int length = StringLength(line);
        // Empty lines and the lone "\n" that a removal leaves are not written. This is how removed
        // items and groups disappear from the file, while their slots stay in memory and the other
        // line numbers do not move.
        if (length <= 1)
            continue;
        AddNewline(line, length);
        // Cleared first, so that a code left by an earlier call is not reported as this write's.
        errno = 0;
        if (fputs(line, file) == EOF)
            failed();
    }
    errno = 0;
    if (fflush(file) != 0)
        failed();
    // The position is taken after the flush and marks the end of the new text. If the file held
    // 100 bytes and 60 were written, the old last 40 are cut off; otherwise they would follow the
    // new text as stray lines.
    const long end = ftell(file);
    errno = 0;
    if (end < 0 || ftruncate(fileno(file), end) != 0)
        failed();
    // Callers get two answers: the system's code as the return value and INI_UNKNOWN in
    // currentErrorNumber.
    if (result != 0)
        currentErrorNumber = INI_UNKNOWN;
    return result;
}

} // namespace

// ---- Editing --------------------------------------------------------------------------------

int32_t iniSetItemName(IniDocument *doc, int32_t index, const char *name)
{
    // Headers are refused here; iniSetGroupName changes those. The line is rebuilt rather than
    // patched, so "x = 1" renamed to z becomes "z=1" when "=" is the first delimiter.
    currentErrorNumber = INI_NO_ERROR;
    if (!name || iniIsGroup(doc, index) || !inStore(doc, index)) {
        currentErrorNumber = INI_OMITTED;
        return INI_OMITTED;
    }
    char value[INI_LINE_SIZE];
    // Copied out before putLine replaces the line that the value comes from.
    StringNCopy(value, iniGetItemValue(doc, index), MAX_LINE_LENGTH);
    char line[INI_LINE_SIZE];
    buildItemLine(line, name, value);
    if (!putLine(doc, index, line))
        return INI_NO_MEMORY;
    // The cursor takes the new name only once the line is stored.
    StringNCopy(currentItemName, name, MAX_LINE_LENGTH);
    currentErrorNumber = INI_NO_ERROR;
    return 0;
}

// Counterpart of iniSetItemName: the name is read back from the line and kept, and the line is
// rebuilt around the new value.
int32_t iniSetItemValue(IniDocument *doc, int32_t index, const char *value)
{
    currentErrorNumber = INI_NO_ERROR;
    if (!value || iniIsGroup(doc, index) || !inStore(doc, index)) {
        currentErrorNumber = INI_OMITTED;
        return INI_OMITTED;
    }
    char name[INI_LINE_SIZE];
    StringNCopy(name, iniGetItemName(doc, index), MAX_LINE_LENGTH);
    char line[INI_LINE_SIZE];
    buildItemLine(line, name, value);
    if (!putLine(doc, index, line))
        return INI_NO_MEMORY;
    StringNCopy(currentItemValue, value, MAX_LINE_LENGTH);
    currentErrorNumber = INI_NO_ERROR;
    return 0;
}

int32_t iniSetGroupName(IniDocument *doc, int32_t index, const char *name)
{
    currentErrorNumber = INI_NO_ERROR;
    if (!name || !iniIsGroup(doc, index)) {
        currentErrorNumber = INI_OMITTED;
        return INI_OMITTED;
    }
    // A bare name gets its brackets here, so A is stored as "[A]". The name is cut to 509
    // characters, which with the two brackets makes 511, the longest line.
    if (name[0] != '[') {
        char header[INI_LINE_SIZE] = "[";
        StringNCat(header, name, 1 + 509 + 1);
        StringNCat(header, "]", INI_LINE_SIZE);
        if (!putLine(doc, index, header))
            return INI_NO_MEMORY;
        StringNCopy(currentGroupName, header, MAX_LINE_LENGTH);
        // The header is already stored at this point. INI_NO_GROUP tells the caller that the
        // brackets were missing, so a result other than 0 does not mean that nothing changed.
        currentErrorNumber = INI_NO_GROUP;
        return INI_NO_GROUP;
    }
    const int length = StringLength(name);
    if (length <= 509) {
        if (!putLine(doc, index, name))
            return INI_NO_MEMORY;
        StringNCopy(currentGroupName, name, MAX_LINE_LENGTH);
        return 0;
    }
    char text[INI_LINE_SIZE * 3];
    snprintf(text, sizeof text, CMsg(34, "Group Name:\n\n%s\n  was TRUNCATED!"), name);
    UserInfo(text, userErrorTitle);
    currentErrorNumber = INI_OMITTED;
    if (name[509] == ']') {
        char header[INI_LINE_SIZE];
        StringNCopy(header, name, 509);
        if (!putLine(doc, index, header))
            return INI_NO_MEMORY;
        StringNCopy(currentGroupName, name, 509);
        return 0;
    }
    StringNCopy(currentGroupName, name, 510);
    StringNCat(currentGroupName, "]", sizeof currentGroupName);
    return INI_OMITTED;
}

int32_t iniAddGroup(IniDocument *doc, const char *name, int32_t itemCount)
{
    currentErrorNumber = INI_NO_ERROR;
    if (!doc || !name) {
        currentErrorNumber = INI_OMITTED;
        return INI_OMITTED;
    }
    // The file is the source for the new store, so edits not yet saved would be lost without this.
    // A failed save ends the call with the system's code. The save also stands when the group is
    // refused further down.
    const int32_t saved = iniWrite(doc);
    if (saved != 0)
        return saved;

    if (itemCount < 0)
        itemCount = 0;
    const int32_t oldCount = lineCount(doc);
    // Added in 64 bits, because an itemCount near INT32_MAX would overflow 32 bits before the
    // limit is checked.
    const int64_t total = static_cast<int64_t>(oldCount) + itemCount + 1;
    if (total > INI_MAX_LINES) {
        currentErrorNumber = INI_NO_MEMORY;
        reportTooManyLines();
        return INI_NO_MEMORY;
    }
    // The saved lines are read back into a new store, which replaces the old one only when it is
    // whole, so a failure leaves the document as saved.
    IniLineStore *store = newStore();
    // From here whole carries the first failure through to the end: each later step is skipped
    // once it is false, and one place below cleans up. store may be null there, when newStore
    // itself failed.
    bool whole = store != nullptr;
    int32_t read = 0;
    if (whole) {
        // Saving left the stream at its end, and C requires repositioning between writing and
        // reading on the same stream.
        RewindFile(doc->file);
        whole = readLines(doc->file, store, oldCount, &read) != ReadEnd::NoMemory;
    }
    // Saving skips blank lines, so fewer lines may come back than the document had. Empty ones
    // make up the difference, which puts the new header exactly at oldCount.
    for (int32_t i = read; whole && i < oldCount; ++i)
        whole = pushLine(store, "");
    whole = whole && pushLine(store, name);
    for (int32_t i = 1; whole && i <= itemCount; ++i)
        whole = pushLine(store, CMsg(28, "DefaultItem = NULL"));
    if (!whole) {
        freeStore(store);
        currentErrorNumber = INI_NO_MEMORY;
        reportNoMemory();
        return INI_NO_MEMORY;
    }
    // Counting on from the old store keeps the version rising across the exchange.
    store->version = doc->lineStore->version + 1;
    freeStore(doc->lineStore);
    doc->lineStore = store;
    // The display list was built from the store just freed, so it must be linked again before it
    // is walked.
    linkDisplayList(doc);
    if (read < oldCount)
        SetNotifyWindow(GetActiveWindow());

    currentLineNumber = oldCount;
    numberOfElements = static_cast<int32_t>(total);

    setGroupText(name, MAX_LINE_LENGTH);
    currentGroupStartLineNumber = iniGetGroupStart(doc, name);
    currentGroupEndLineNumber = iniGetGroupEnd(doc);
    // Called for their effect on currentItemName and currentItemValue; the type below is worked
    // out from the latter, so this order matters.
    iniGetItemName(doc, oldCount + 1);
    iniGetItemValue(doc, oldCount + 1);
    stringType = static_cast<int16_t>(iniItemTypeIsString(currentItemValue));
    currentErrorNumber = INI_NO_ERROR;
    return 0;
}

// A group that no line begins with has no place for the item: 4, and nothing changes.
int32_t iniAddItem(IniDocument *doc, const char *groupName, const char *itemName,
                   const char *value)
{
    currentErrorNumber = INI_NO_ERROR;
    if (!doc || !groupName || !itemName || !value) {
        currentErrorNumber = INI_OMITTED;
        return INI_OMITTED;
    }
    char name[INI_LINE_SIZE];
    StringNCopy(name, itemName, MAX_LINE_LENGTH);
    const int valueLength = StringLength(value);
    bool cut = false;
    // The 2 stands for the delimiter and the terminator. Only the name is shortened: with a value
    // of 500 characters and MAX_LINE_LENGTH at 511, 10 remain for the name, and 10 + 1 + 500 =
    // 511. A value that fills the line by itself leaves an empty name.
    if (StringLength(itemName) + valueLength + 2 > INI_LINE_SIZE) {
        const int room = MAX_LINE_LENGTH - 1 - valueLength;
        name[room > 0 ? room : 0] = '\0';
        cut = true;
    }

    const int32_t count = lineCount(doc);
    const int groupNameLength = StringLength(groupName);
    int32_t group = 0;
    // The comparison covers only the length of groupName, so the beginning of a header is enough,
    // and the first line that matches wins.
    while (group < count && !lineBeginsWith(lineAt(doc, group), groupName, groupNameLength))
        ++group;
    if (group == count) {
        currentErrorNumber = INI_NO_GROUP;
        return INI_NO_GROUP;
    }

    char line[INI_LINE_SIZE];
    buildItemLine(line, name, value);
    // The item goes directly below the header, ahead of the group's older items, and every later
    // line moves down by one. Line numbers a caller kept from before are then out of date.
    if (!insertLine(doc->lineStore, group + 1, line)) {
        currentErrorNumber = INI_NO_MEMORY;
        return INI_NO_MEMORY;
    }
    numberOfElements = count + 1;
    currentLineNumber = group + 1;
    currentGroupStartLineNumber = group + 1;
    setGroupText(groupName, MAX_LINE_LENGTH);
    StringNCopy(currentItemName, name, MAX_LINE_LENGTH);
    StringNCopy(currentItemValue, value, MAX_LINE_LENGTH);
    // iniGetGroupEnd is given no group, so the cursor's group and start line must be set before it
    // is called.
    currentGroupEndLineNumber = iniGetGroupEnd(doc);
    // A shortened name still returns 0; only currentErrorNumber tells of the cut.
    currentErrorNumber = cut ? INI_OMITTED : INI_NO_ERROR;
    return 0;
}

// The group argument is not used: the item is searched in the current group.
int32_t iniRemoveItem(IniDocument *doc, const char * /*group*/, const char *itemName)
{
    currentErrorNumber = INI_NO_ERROR;
    const int32_t line = iniFindItem(doc, itemName);
    // iniFindItem also returns 0 when it finds nothing, and 0 is a valid line number, so the error
    // number has to decide.
    if (currentErrorNumber != INI_NO_ERROR || !inStore(doc, line)) {
        currentErrorNumber = INI_ITEM_NOT_FOUND;
        return INI_ITEM_NOT_FOUND;
    }
    // The line is blanked, not taken out, so other line numbers and numberOfElements stay as they
    // are. writeLines leaves it out of the file at the next save.
    if (!putLine(doc, line, "\n"))
        return INI_NO_MEMORY;
    return 0;
}

int32_t iniRemoveGroup(IniDocument *doc, const char *groupName)
{
    currentErrorNumber = INI_NO_ERROR;
    const int32_t header = FindGroup(doc, groupName, currentLineNumber);
    if (header < 0) {
        currentErrorNumber = INI_NO_GROUP;
        return INI_NO_GROUP;
    }
    const int32_t count = lineCount(doc);
    for (int32_t i = header; i < count && (i == header || !isHeader(doc, i)); ++i)
        if (!putLine(doc, i, "\n"))
            return INI_NO_MEMORY;
    currentErrorNumber = INI_NO_ERROR;
    return 0;
}

// ---- Saving ---------------------------------------------------------------------------------

int32_t iniWrite(IniDocument *doc)
{
    currentErrorNumber = INI_NO_ERROR;
    if (!doc || !doc->file) {
        currentErrorNumber = INI_OMITTED;
        return INI_OMITTED;
    }
    // The text is written over the old one from the start, and the stream stays open for later
    // saves.
    RewindFile(doc->file);
    return writeLines(doc, doc->file, true);
}

int32_t iniWriteToFile(IniDocument *doc, char *fileName)
{
    currentErrorNumber = INI_NO_ERROR;
    if (!doc) {
        currentErrorNumber = INI_OMITTED;
        return INI_OMITTED;
    }
    if (!fileName || fileName[0] == '\0') {
        currentErrorNumber = INI_FILE_NOT_FOUND;
        return INI_FILE_NOT_FOUND;
    }
    int openError = 0;
    bool firstTry = false;
    // Mode "w+" empties an existing file as soon as it is opened, before a line is written. The
    // document's own stream is not touched.
    FILE *file = openWithRequester(fileName, "w+", &openError, &firstTry);
    if (!file) {
        currentErrorNumber = INI_OMITTED;
        return INI_OMITTED;
    }
    int32_t result = writeLines(doc, file, false);
    errno = 0;
    // Buffered data may reach the disk only on closing, so a failure here counts as a failed save
    // and replaces the earlier result.
    if (fclose(file) != 0) {
        result = IoErr();
        currentErrorNumber = INI_UNKNOWN;
    }
    return result;
}

IniDocument *iniCreateNewFile(char *fileName, int32_t lineCount, int16_t caseFlag,
                              const char *delimiters)
{
    // Noted before a file requester can appear; the failure paths below hand it to
    // SetNotifyWindow.
    Window *noted = GetActiveWindow();
    currentErrorNumber = INI_NO_ERROR;
    if (openedLibraries == 0)
        setupLibraries("inifuncs.catalog");

    auto *doc = static_cast<IniDocument *>(AllocVecClear(sizeof(IniDocument)));
    if (!doc) {
        currentErrorNumber = INI_NO_MEMORY;
        return nullptr;
    }
    caseSensitive = caseFlag;
    StringNCopy(itemDelimiters, delimiters ? delimiters : DEFAULT_DELIMITERS, 31);

    int openError = 0;
    bool firstTry = false;
    doc->file = openWithRequester(fileName, "w+", &openError, &firstTry);
    if (!doc->file) {
        SetNotifyWindow(noted);
        // This is the system's code for the failed open, not an INI number. The document has no
        // file or store yet and is freed directly; the later failures go through releaseDocument.
        currentErrorNumber = openError;
        FreeVecMem(doc);
        return nullptr;
    }

    if (lineCount < 0)
        lineCount = 0;
    // Keeps the count asked for, not the slots made: a lineCount of 0 gives 100 default slots
    // while numberOfElements stays 0.
    numberOfElements = lineCount;
    const int32_t slots = lineCount > 0 ? lineCount : 100;
    if (lineCount == 0)
        currentErrorNumber = INI_FILE_EMPTY;
    // Checked before the store is made, so a huge count costs no memory. The file has already been
    // opened and emptied by then.
    if (slots > INI_MAX_LINES) {
        currentErrorNumber = INI_NO_MEMORY;
        releaseDocument(doc);
        SetNotifyWindow(noted);
        reportTooManyLines();
        return nullptr;
    }
    doc->lineStore = newStore();
    if (!doc->lineStore || !fillDefaultGrouping(doc->lineStore, slots)) {
        currentErrorNumber = INI_NO_MEMORY;
        releaseDocument(doc);
        SetNotifyWindow(noted);
        reportNoMemory();
        return nullptr;
    }
    linkDisplayList(doc);
    SetupGlobals(doc, fileName);
    return doc;
}
