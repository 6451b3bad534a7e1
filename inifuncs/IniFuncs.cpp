#include "IniFuncs.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "Dos.h"
#include "Locale.h"
#include "StringFuncs.h"

// ---- Library-wide state --------------------------------------------------------------------

int32_t  numberOfElements            = 0;
int32_t  currentLineNumber           = 0;
int32_t  currentGroupStartLineNumber = 0;
int32_t  currentGroupEndLineNumber   = 0;
char     currentGroupName[512]       = "[Default Group Name]";
char     currentItemName[512]        = "DefaultItem";
char     currentItemValue[512]       = "NULL";
int32_t  currentErrorNumber          = 0;
int16_t  caseSensitive               = 1;
int16_t  stringType                  = 1;
char     itemDelimiters[32]          = DEFAULT_DELIMITERS;
List    *currentFileList             = nullptr;
int16_t  openedLibraries             = 0;

namespace {

// The longest line text; a longer line of a file is taken as several lines.
constexpr int MAX_LINE_LENGTH = INI_LINE_SIZE - 1;
constexpr int ERROR_TEXT_LENGTH = 80;

// ASL file requester tags (the platform's tag numbering: user tags + 0x80000).
constexpr uint32_t ASLFR_TitleText      = 0x80080001;
constexpr uint32_t ASLFR_Window         = 0x80080002;
constexpr uint32_t ASLFR_InitialLeftEdge = 0x80080003;
constexpr uint32_t ASLFR_InitialTopEdge = 0x80080004;
constexpr uint32_t ASLFR_InitialWidth   = 0x80080005;
constexpr uint32_t ASLFR_InitialHeight  = 0x80080006;
constexpr uint32_t ASLFR_InitialFile    = 0x80080008;
constexpr uint32_t ASLFR_InitialDrawer  = 0x80080009;
constexpr uint32_t ASLFR_InitialPattern = 0x8008000A;
constexpr uint32_t ASLFR_PositiveText   = 0x80080012;
constexpr uint32_t ASLFR_NegativeText   = 0x80080013;
constexpr uint32_t ASLFR_Flags1         = 0x80080014;   // 1: show the pattern field
constexpr uint32_t ASLFR_Flags2         = 0x80080016;   // 4: hide icon files
constexpr uint32_t ASLFR_SleepWindow    = 0x8008002B;

Catalog *iniCatalog = nullptr;

char fileReqTitle[81]    = "Enter a .ini File Name...";
char fileReqOkay[81]     = " OKAY! ";
char fileReqCancel[81]   = " CANCEL! ";
char userErrorTitle[81]  = "User ERROR:";
char systemErrorTitle[81] = "System Problem:";

char errorTexts[12][ERROR_TEXT_LENGTH + 1] = {
    ".ini: NO ERROR!",
    ".ini: File NOT found!",
    ".ini: File is EMPTY!",
    ".ini: File did NOT open!",
    ".ini: No group found!",
    ".ini: Item NOT found!",
    ".ini: Ran out of Memory!",
    ".ini: Item was NOT found and Auto-added!",
    ".ini: User/Programmer forgot/omitted something!",
    ".ini: Unknown ERROR!",
    ".ini: More than one group with the same name!",
    ".ini: Wrong number of items in message!",
};

// The module buffers that iniGetItemName and iniGetItemValue hand out.
char itemNameBuffer[INI_LINE_SIZE];
char itemValueBuffer[INI_LINE_SIZE];

const char *CMsg(long id, const char *defaultText)
{
    return GetCatalogStr(iniCatalog, id, defaultText);
}

// ---- The line store ------------------------------------------------------------------------
// Each line is kept as its bytes, a terminator and one spare byte, in text blocks that never
// move; an index of pages of line pointers finds line i at once. The spare byte lets saving end
// a line with its newline where it stands. Lines that an edit makes longer move to fresh space;
// their old bytes stay unused until the document is released.

} // namespace

struct IniLineStore {
    static constexpr int PAGE_BITS = 14;
    static constexpr int32_t PAGE_LINES = int32_t(1) << PAGE_BITS;
    static constexpr int32_t MAX_PAGES = INI_MAX_LINES / PAGE_LINES + 1;

    char    **pages[MAX_PAGES];
    int32_t   count;
    uint32_t  version;          // changes with every change of a line, for the list view
    void     *blocks;           // newest text block; each begins with a pointer to the one before
    char     *room;             // free bytes of the newest block
    size_t    roomLeft;
    size_t    nextBlockSize;
};

namespace {

// Room for the longest line (511 characters), its terminator and the spare byte.
constexpr size_t LINE_ROOM = INI_LINE_SIZE + 1;
constexpr size_t FIRST_BLOCK = size_t(16) << 10;
// From this size on a block is mapped whole rather than taken from the heap.
constexpr size_t LAST_BLOCK = size_t(2) << 20;

IniLineStore *newStore()
{
    auto *store = static_cast<IniLineStore *>(AllocVecClear(sizeof(IniLineStore)));
    if (store)
        store->nextBlockSize = FIRST_BLOCK;
    return store;
}

void freePages(char **const *pages, int32_t count)
{
    for (int32_t p = 0; p < IniLineStore::MAX_PAGES && p * IniLineStore::PAGE_LINES < count; ++p)
        FreeVecMem(pages[p]);
}

void freeStore(IniLineStore *store)
{
    if (!store)
        return;
    freePages(store->pages, store->count);
    for (void *block = store->blocks; block;) {
        void *previous = *static_cast<void **>(block);
        FreeVecMem(block);
        block = previous;
    }
    FreeVecMem(store);
}

// Space for a line of at most 511 characters, or none without memory.
char *lineRoom(IniLineStore *store)
{
    if (store->roomLeft >= LINE_ROOM)
        return store->room;
    const size_t size = store->nextBlockSize;
    void *block = AllocVecClear(size);
    if (!block)
        return nullptr;
    *static_cast<void **>(block) = store->blocks;
    store->blocks = block;
    store->room = static_cast<char *>(block) + sizeof(void *);
    store->roomLeft = size - sizeof(void *);
    if (store->nextBlockSize < LAST_BLOCK)
        store->nextBlockSize *= 2;
    return store->room;
}

// Ends the line of length bytes written at lineRoom and takes its space.
char *takeRoom(IniLineStore *store, size_t length)
{
    char *line = store->room;
    line[length] = '\0';
    line[length + 1] = '\0';
    store->room += length + 2;
    store->roomLeft -= length + 2;
    return line;
}

char *&entry(char **const *pages, int32_t index)
{
    return pages[index >> IniLineStore::PAGE_BITS][index & (IniLineStore::PAGE_LINES - 1)];
}

bool pageFor(char ***pages, int32_t index)
{
    char ***page = &pages[index >> IniLineStore::PAGE_BITS];
    if (!*page)
        *page = static_cast<char **>(AllocVecClear(IniLineStore::PAGE_LINES * sizeof(char *)));
    return *page != nullptr;
}

// Appends the line of length bytes written at lineRoom.
bool commitLine(IniLineStore *store, size_t length)
{
    if (store->count >= INI_MAX_LINES || !pageFor(store->pages, store->count))
        return false;
    entry(store->pages, store->count++) = takeRoom(store, length);
    ++store->version;
    return true;
}

// Appends a line: the text cut to 511 characters.
bool pushLine(IniLineStore *store, const char *text)
{
    char *room = lineRoom(store);
    if (!room)
        return false;
    const size_t length = text ? strnlen(text, MAX_LINE_LENGTH) : 0;
    memcpy(room, text ? text : "", length);
    return commitLine(store, length);
}

// The bytes a line surely has where it stands: its characters, the terminator and the spare
// byte, which a newline added by saving may already have taken.
size_t lineBytes(const char *line)
{
    const size_t length = strlen(line);
    return length > 0 && line[length - 1] == '\n' ? length + 1 : length + 2;
}

// Replaces line index by the text (cut to 511 characters); false without memory.
bool setLine(IniLineStore *store, int32_t index, const char *text)
{
    char *&line = entry(store->pages, index);
    const size_t length = text ? strnlen(text, MAX_LINE_LENGTH) : 0;
    // In place only when the new text leaves room for its own spare byte.
    if (length + 2 <= lineBytes(line)) {
        memmove(line, text ? text : "", length);
        line[length] = '\0';
    } else {
        char *room = lineRoom(store);
        if (!room)
            return false;
        memcpy(room, text, length);
        line = takeRoom(store, length);
    }
    ++store->version;
    return true;
}

// Puts a new line of the text before line index, on a new index, so that without memory the
// store stays as it was.
bool insertLine(IniLineStore *store, int32_t index, const char *text)
{
    const int32_t count = store->count;
    if (count >= INI_MAX_LINES)
        return false;
    char **fresh[IniLineStore::MAX_PAGES] = {};
    for (int32_t p = 0; p * IniLineStore::PAGE_LINES <= count; ++p) {
        if (!pageFor(fresh, p * IniLineStore::PAGE_LINES)) {
            freePages(fresh, count + 1);
            return false;
        }
    }
    char *room = lineRoom(store);
    if (!room) {
        freePages(fresh, count + 1);
        return false;
    }
    const size_t length = strnlen(text, MAX_LINE_LENGTH);
    memcpy(room, text, length);
    for (int32_t i = 0; i < index; ++i)
        entry(fresh, i) = entry(store->pages, i);
    entry(fresh, index) = takeRoom(store, length);
    for (int32_t i = index; i < count; ++i)
        entry(fresh, i + 1) = entry(store->pages, i);
    freePages(store->pages, count);
    memcpy(store->pages, fresh, sizeof fresh);
    store->count = count + 1;
    ++store->version;
    return true;
}

// ---- Line store access ----------------------------------------------------------------------
// Every read goes through these: an index outside the line store reads as no line at all.

int32_t storeCount(const IniDocument *doc)
{
    return doc && doc->lineStore ? doc->lineStore->count : 0;
}

bool inStore(const IniDocument *doc, int32_t index)
{
    return index >= 0 && index < storeCount(doc);
}

const char *lineAt(IniDocument *doc, int32_t index)
{
    return inStore(doc, index) ? entry(doc->lineStore->pages, index) : "";
}

// Replaces a line of the document; error 6 without memory.
bool putLine(IniDocument *doc, int32_t index, const char *text)
{
    if (!inStore(doc, index))
        return false;
    if (setLine(doc->lineStore, index, text))
        return true;
    currentErrorNumber = INI_NO_MEMORY;
    return false;
}

// The lines that searches and saving see: numberOfElements, never more than the store holds
// (with two documents open it counts the one opened last).
int32_t lineCount(const IniDocument *doc)
{
    const int32_t stored = storeCount(doc);
    return numberOfElements < stored ? numberOfElements : stored;
}

bool isHeader(IniDocument *doc, int32_t index)
{
    return lineAt(doc, index)[0] == '[';
}

// The delimiters are the characters of itemDelimiters before its first NUL, at most four. Item
// names and values are split at them on every read, so they are looked up in a table that is
// made again only when itemDelimiters has changed.
const bool *delimiterTable()
{
    static char key[4] = {};
    static bool table[256] = {};
    static bool made = false;
    char now[4] = {};
    for (int i = 0; i < 4 && itemDelimiters[i] != '\0'; ++i)
        now[i] = itemDelimiters[i];
    if (!made || std::memcmp(now, key, sizeof key) != 0) {
        std::memset(table, 0, sizeof table);
        for (char c : now)
            if (c != '\0')
                table[static_cast<unsigned char>(c)] = true;
        std::memcpy(key, now, sizeof key);
        made = true;
    }
    return table;
}

// Names are compared with the start of a line: over the name's length when case counts,
// else without regard to case over the shorter of the two. A search measures its name once.
bool lineBeginsWith(const char *line, const char *name, int nameLength)
{
    if (!name)
        return false;
    if (caseSensitive == 1)
        return StringNComp(line, name, nameLength) == 0;
    return StringIComp(line, name) == 0;
}

int32_t clampStart(int32_t index) { return index < 0 ? 0 : index; }

// An item line: name, the first delimiter, value; at most 511 characters.
void buildItemLine(char *line, const char *name, const char *value)
{
    char delimiter[2] = { itemDelimiters[0], '\0' };
    StringNCopy(line, name, MAX_LINE_LENGTH);
    StringNCat(line, delimiter, INI_LINE_SIZE);
    StringNCat(line, value, INI_LINE_SIZE);
}

void setGroupText(const char *text, int length)
{
    StringNCopy(currentGroupName, text ? text : "", length);
}

// Makes the group of header a current and moves the cursor onto it (iniNextGroup,
// iniPrevGroup). The end is searched before the cursor moves, from where reading line a + 1
// left it: for an empty group, or a header on the last line, that is still the old cursor.
int32_t enterGroup(IniDocument *doc, int32_t a)
{
    setGroupText(lineAt(doc, a), MAX_LINE_LENGTH);
    if (a + 1 < lineCount(doc)) {
        iniGetItemName(doc, a + 1);
        iniGetItemValue(doc, a + 1);
    }
    currentGroupStartLineNumber = a + 1;
    currentGroupEndLineNumber = iniGetGroupEnd(doc);
    currentErrorNumber = INI_NO_ERROR;
    currentLineNumber = a;
    return a;
}

// ---- Files ----------------------------------------------------------------------------------

// Opens name, or a file the user picks when that fails; the pick lands in the caller's buffer.
// On failure the result is none and *errorCode the system's code of the last failed open.
FILE *openWithRequester(char *fileName, const char *mode, int *errorCode, bool *firstTry)
{
    *firstTry = false;
    if (!fileName) {
        *errorCode = EINVAL;
        return nullptr;
    }
    errno = 0;
    FILE *file = OpenINIFile(fileName, mode);
    if (file) {
        *firstTry = true;
        return file;
    }
    *errorCode = IoErr();
    char chosen[INI_LINE_SIZE] = "";
    if (iniAskForFileName(chosen) > 0) {
        StringNCopy(fileName, chosen, MAX_LINE_LENGTH);
        errno = 0;
        file = OpenINIFile(fileName, mode);
        if (!file)
            *errorCode = IoErr();
    }
    return file;
}

// Puts a newline at the end of the line (of the given length) in the store itself, as saving
// needs it.
void AddNewline(char *line, int length)
{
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
    if (count > 0)
        ++doc->lineStore->version;
    for (int32_t i = 0; i < count; ++i) {
        char *line = entry(doc->lineStore->pages, i);
        const int length = StringLength(line);
        if (length <= 1)
            continue;
        AddNewline(line, length);
        errno = 0;
        if (fputs(line, file) == EOF)
            failed();
    }
    errno = 0;
    if (fflush(file) != 0)
        failed();
    const long end = ftell(file);
    errno = 0;
    if (end < 0 || ftruncate(fileno(file), end) != 0)
        failed();
    if (result != 0)
        currentErrorNumber = INI_UNKNOWN;
    return result;
}

// The message for a file of more lines than a document holds, in place of the allocation report.
void reportTooManyLines()
{
    char text[64];
    snprintf(text, sizeof text, "too many lines (limit %ld)", static_cast<long>(INI_MAX_LINES));
    UserInfo(text, userErrorTitle);
}

void reportNoMemory()
{
    LVMError = 2;
    ReportAllocLVError();
}

void linkDisplayList(IniDocument *doc)
{
    NewList(&doc->displayList);
    currentFileList = &doc->displayList;
}

void releaseDocument(IniDocument *doc)
{
    if (doc->file)
        fclose(doc->file);
    freeStore(doc->lineStore);
    Guarded_FreeLV(doc->listView);
    if (currentFileList == &doc->displayList)
        currentFileList = nullptr;
    FreeVecMem(doc);
}

} // namespace

const char *iniLineText(IniDocument *doc, int32_t index)
{
    return inStore(doc, index) ? lineAt(doc, index) : nullptr;
}

int iniSetLineText(IniDocument *doc, int32_t index, const char *text)
{
    return putLine(doc, index, text ? text : "") ? 1 : 0;
}

int32_t iniLineCount(const IniDocument *doc) { return storeCount(doc); }

// ---- Library set-up -------------------------------------------------------------------------

void SetupCatalog()
{
    StringNCopy(fileReqTitle, CMsg(23, "Enter a .ini File Name..."), 80);
    StringNCopy(fileReqOkay, CMsg(24, " OKAY! "), 80);
    StringNCopy(fileReqCancel, CMsg(25, " CANCEL! "), 80);
    StringNCopy(currentGroupName, CMsg(18, "[Default Group Name]"), MAX_LINE_LENGTH);
    StringNCopy(currentItemName, CMsg(19, "DefaultItem"), MAX_LINE_LENGTH);
    StringNCopy(currentItemValue, CMsg(20, "NULL"), MAX_LINE_LENGTH);
    StringNCopy(userErrorTitle, CMsg(21, "User ERROR:"), 80);
    StringNCopy(systemErrorTitle, CMsg(22, "System Problem:"), 80);

    static const char *const defaults[12] = {
        ".ini: NO ERROR!",
        ".ini: File NOT found!",
        ".ini: File is EMPTY!",
        ".ini: File did NOT open!",
        ".ini: No group found!",
        ".ini: Item NOT found!",
        ".ini: Ran out of Memory!",
        ".ini: Item was NOT found and Auto-added!",
        ".ini: User/Programmer forgot/omitted something!",
        ".ini: Unknown ERROR!",
        ".ini: More than one group with the same name!",
        ".ini: Wrong number of items in message!",
    };
    for (int i = 0; i < 12; ++i)
        StringNCopy(errorTexts[i], CMsg(37 + i, defaults[i]), ERROR_TEXT_LENGTH);

    StringNCopy(itemDelimiters, DEFAULT_DELIMITERS, sizeof itemDelimiters - 1);
}

// There is no GadTools library to open on this host; only the catalog is set up.
int setupLibraries(const char *catalogName)
{
    iniCatalog = OpenCatalog(catalogName, "english");
    SetupCatalog();
    openedLibraries = 1;
    return 0;
}

void shutLibraries()
{
    if (iniCatalog) {
        CloseCatalog(iniCatalog);
        iniCatalog = nullptr;
    }
    openedLibraries = 0;
}

const char *iniTranslateErrorNumber(int32_t number)
{
    if (number < 0 || number > 11)
        number = INI_UNKNOWN;
    return errorTexts[number];
}

int32_t getCurrentLineNumber() { return currentLineNumber; }

ListViewMem *iniGetListViewMem(IniDocument *doc)
{
    if (!doc || !doc->lineStore)
        return nullptr;
    const IniLineStore *store = doc->lineStore;
    if (doc->listView && doc->listViewVersion == store->version)
        return doc->listView;
    Guarded_FreeLV(doc->listView);
    NewList(&doc->displayList);
    doc->listView = Guarded_AllocLV(store->count, INI_LINE_SIZE);
    if (!doc->listView)
        return nullptr;
    for (int32_t i = 0; i < store->count; ++i)
        StringNCopy(reinterpret_cast<char *>(doc->listView->lvm_NodeStrs) + static_cast<size_t>(i) * INI_LINE_SIZE,
                    entry(store->pages, i), MAX_LINE_LENGTH);
    SetupList(&doc->displayList, doc->listView);
    doc->listViewVersion = store->version;
    return doc->listView;
}

List *iniGetList(IniDocument *doc)
{
    if (!doc)
        return nullptr;
    iniGetListViewMem(doc);
    return &doc->displayList;
}

// ---- Reading a file -------------------------------------------------------------------------

void RewindFile(FILE *file)
{
    const long position = ftell(file);
    if (position >= 0)
        fseek(file, -position, SEEK_CUR);
    else
        rewind(file);
}

// One line of at most size - 1 characters, its newline removed. A NUL byte is read like any
// other, so the line still runs to its newline; the text simply ends at the NUL.
int myFGets(FILE *file, char *buffer, int size)
{
    if (!file || !buffer || size < 2)
        return 0;
    int length = 0;
    while (length < size - 1) {
        const int c = getc_unlocked(file);
        if (c == EOF)
            break;
        buffer[length++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buffer[length] = '\0';
    if (length == 0)
        return 0;
    if (buffer[length - 1] == '\n')
        buffer[length - 1] = '\0';
    return 1;
}

namespace {

enum class ReadEnd { FileEnd, LineLimit, NoMemory };

// Reads lines from the file's position into the store as myFGets with a 512-byte buffer would:
// a line ends at its newline (removed) or after 511 bytes; a NUL ends its text but not the line.
// Stops after maxLines lines; LineLimit when the file has more. Read once, a block at a time, so
// a pipe works; what was read past the last line taken is given back to a file that can seek.
ReadEnd readLines(FILE *file, IniLineStore *store, int32_t maxLines, int32_t *linesRead)
{
    static char block[1 << 16];
    size_t have = 0;
    size_t used = 0;
    int32_t lines = 0;
    ReadEnd end = ReadEnd::FileEnd;
    for (;;) {
        if (used == have) {
            used = 0;
            have = file ? fread(block, 1, sizeof block, file) : 0;
            if (have == 0)
                break;
        }
        if (lines == maxLines) {
            end = ReadEnd::LineLimit;
            break;
        }
        char *const line = lineRoom(store);
        if (!line) {
            end = ReadEnd::NoMemory;
            break;
        }
        size_t length = 0;
        while (length < static_cast<size_t>(MAX_LINE_LENGTH)) {
            if (used == have) {
                used = 0;
                have = fread(block, 1, sizeof block, file);
                if (have == 0)
                    break;
            }
            size_t take = have - used;
            if (take > MAX_LINE_LENGTH - length)
                take = MAX_LINE_LENGTH - length;
            const char *const from = block + used;
            const void *newline = memchr(from, '\n', take);
            const size_t text = newline ? static_cast<size_t>(static_cast<const char *>(newline) - from) : take;
            memcpy(line + length, from, text);
            length += text;
            used += text;
            if (newline) {
                ++used;
                break;
            }
        }
        // The text ends at a NUL; what follows it on the line is never seen, so not kept.
        if (!commitLine(store, strnlen(line, length))) {
            end = ReadEnd::NoMemory;
            break;
        }
        ++lines;
    }
    if (have > used)
        fseek(file, -static_cast<long>(have - used), SEEK_CUR);
    *linesRead = lines;
    return end;
}

// The default document: the default group header, then default items, count lines in all.
bool fillDefaultGrouping(IniLineStore *store, int32_t count)
{
    char header[INI_LINE_SIZE];
    StringNCopy(header, CMsg(18, "[Default Group Name]"), 509);
    for (int32_t i = 0; i < count; ++i) {
        const char *text = i == 0 ? header : CMsg(28, "DefaultItem = NULL");
        const bool stored = i < store->count ? setLine(store, i, text) : pushLine(store, text);
        if (!stored)
            return false;
    }
    return true;
}

} // namespace

int32_t iniReadInFile(IniDocument *doc)
{
    const int32_t count = lineCount(doc);
    if (count <= 0)
        return 0;
    IniLineStore *store = newStore();
    int32_t read = 0;
    bool whole = store && readLines(doc->file, store, count, &read) != ReadEnd::NoMemory;
    for (int32_t i = read; whole && i < count; ++i)
        whole = pushLine(store, "");
    if (!whole) {
        freeStore(store);
        currentErrorNumber = INI_NO_MEMORY;
        return 0;
    }
    store->version = doc->lineStore->version + 1;
    freeStore(doc->lineStore);
    doc->lineStore = store;
    if (read < count) {
        currentErrorNumber = INI_UNKNOWN;
        SetNotifyWindow(GetActiveWindow());
    }
    return read;
}

// Read-write, creating the file empty when it does not exist; "w+" creates it anew.
FILE *OpenINIFile(const char *name, const char *mode)
{
    const bool update = mode && mode[0] == 'r' && std::strchr(mode, '+');
    if (update && name) {
        // Holding the writing side of a pipe open would keep its end from ever coming.
        struct stat st;
        const std::string host = HostPath(name);
        if (!host.empty() && stat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            return DosOpen(name, "r");
    }
    FILE *file = DosOpen(name, mode);
    if (!file && update && errno == ENOENT) {
        errno = 0;
        file = DosOpen(name, "w+");
    } else if (!file && update && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        const int refused = errno;
        errno = 0;
        file = DosOpen(name, "r");
        if (!file)
            errno = refused;
    }
    return file;
}

int iniAskForFileName(char *buffer)
{
    if (!buffer)
        return 0;
    const auto text = [](const char *t) { return reinterpret_cast<uintptr_t>(t); };
    TagItem tags[] = {
        { ASLFR_Window,          reinterpret_cast<uintptr_t>(GetActiveWindow()) },
        { ASLFR_TitleText,       text(fileReqTitle) },
        { ASLFR_PositiveText,    text(fileReqOkay) },
        { ASLFR_NegativeText,    text(fileReqCancel) },
        { ASLFR_InitialDrawer,   text("RAM:") },
        { ASLFR_InitialFile,     text("") },
        { ASLFR_InitialPattern,  text("#?.ini") },
        { ASLFR_Flags1,          1 },
        { ASLFR_Flags2,          4 },
        { ASLFR_InitialLeftEdge, 100 },
        { ASLFR_InitialTopEdge,  16 },
        { ASLFR_InitialWidth,    500 },
        { ASLFR_InitialHeight,   400 },
        { ASLFR_SleepWindow,     1 },
        { TAG_DONE,              0 },
    };
    if (!GetActiveWindow())
        return 0;
    char path[FILEREQ_PATH_MAX + 1] = "";
    const int length = FileReq(path, tags);
    if (length <= 0)
        return 0;
    StringNCopy(buffer, path, MAX_LINE_LENGTH);
    return length;
}

void SetupDefaultGrouping(IniDocument *doc, int32_t count)
{
    if (doc && doc->lineStore && !fillDefaultGrouping(doc->lineStore, count))
        currentErrorNumber = INI_NO_MEMORY;
}

void SetupGlobals(IniDocument *doc, char *name)
{
    setGroupText(lineAt(doc, 0), MAX_LINE_LENGTH);
    currentLineNumber = 1;
    currentGroupStartLineNumber = iniGetGroupStart(doc, currentGroupName);
    currentGroupEndLineNumber = iniGetGroupEnd(doc);
    iniGetItemName(doc, 1);
    iniGetItemValue(doc, 1);
    stringType = static_cast<int16_t>(iniItemTypeIsString(currentItemValue));
    if (doc)
        doc->fileName = name;
}

// ---- Documents ------------------------------------------------------------------------------

IniDocument *iniOpenFile(char *fileName, int16_t caseFlag, const char *delimiters)
{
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
    doc->file = openWithRequester(fileName, "r+", &openError, &firstTry);
    if (!doc->file) {
        SetNotifyWindow(noted);
        currentErrorNumber = openError;
        FreeVecMem(doc);
        return nullptr;
    }
    if (firstTry)
        currentLineNumber = 1;

    doc->lineStore = newStore();
    int32_t lines = 0;
    const ReadEnd end = doc->lineStore ? readLines(doc->file, doc->lineStore, INI_MAX_LINES, &lines)
                                       : ReadEnd::NoMemory;
    if (end == ReadEnd::FileEnd && lines == 0) {
        currentErrorNumber = INI_FILE_EMPTY;
        if (!fillDefaultGrouping(doc->lineStore, 100)) {
            currentErrorNumber = INI_NO_MEMORY;
            releaseDocument(doc);
            reportNoMemory();
            return nullptr;
        }
        SetNotifyWindow(noted);
    } else if (end != ReadEnd::FileEnd) {
        currentErrorNumber = INI_NO_MEMORY;
        releaseDocument(doc);
        SetNotifyWindow(noted);
        if (end == ReadEnd::LineLimit)
            reportTooManyLines();
        else
            reportNoMemory();
        return nullptr;
    }
    numberOfElements = lines;
    linkDisplayList(doc);
    SetupGlobals(doc, fileName);
    return doc;
}

void iniExit(IniDocument *doc)
{
    currentErrorNumber = INI_NO_ERROR;
    if (!doc)
        return;
    releaseDocument(doc);
    currentLineNumber = 0;
    numberOfElements = 0;
    StringNCopy(currentGroupName, "[NO_GROUP]", MAX_LINE_LENGTH);
    StringNCopy(currentItemName, "NO_ITEM", MAX_LINE_LENGTH);
    StringNCopy(currentItemValue, "NO_VALUE", MAX_LINE_LENGTH);
    if (openedLibraries == 1)
        shutLibraries();
}

// ---- Queries and navigation -----------------------------------------------------------------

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

char *iniGetItemName(IniDocument *doc, int32_t index)
{
    currentErrorNumber = INI_NO_ERROR;
    if (iniIsGroup(doc, index)) {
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
    StringNCopy(itemValueBuffer, at, MAX_LINE_LENGTH);
    StringNCopy(currentItemValue, itemValueBuffer, MAX_LINE_LENGTH);
    stringType = 1;
    currentLineNumber = index < 2 ? 2 : index;
    return itemValueBuffer;
}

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

int32_t iniStringToNumber(const char *text)
{
    if (!text)
        return 0;
    while (*text == ' ')
        ++text;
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
    if (isHeader(doc, i))
        ++i;
    for (; i < count; ++i) {
        if (isHeader(doc, i)) {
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
    if (currentErrorNumber != INI_NO_ERROR) {
        currentErrorNumber = INI_NO_GROUP;
        return 0;
    }
    return a;
}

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
    stringType = static_cast<int16_t>(iniItemTypeIsString(currentItemValue));
    return a;
}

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

// ---- Editing --------------------------------------------------------------------------------

int32_t iniSetItemName(IniDocument *doc, int32_t index, const char *name)
{
    currentErrorNumber = INI_NO_ERROR;
    if (!name || iniIsGroup(doc, index) || !inStore(doc, index)) {
        currentErrorNumber = INI_OMITTED;
        return INI_OMITTED;
    }
    char value[INI_LINE_SIZE];
    StringNCopy(value, iniGetItemValue(doc, index), MAX_LINE_LENGTH);
    char line[INI_LINE_SIZE];
    buildItemLine(line, name, value);
    if (!putLine(doc, index, line))
        return INI_NO_MEMORY;
    StringNCopy(currentItemName, name, MAX_LINE_LENGTH);
    currentErrorNumber = INI_NO_ERROR;
    return 0;
}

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
    if (name[0] != '[') {
        char header[INI_LINE_SIZE] = "[";
        StringNCat(header, name, 1 + 509 + 1);
        StringNCat(header, "]", INI_LINE_SIZE);
        if (!putLine(doc, index, header))
            return INI_NO_MEMORY;
        StringNCopy(currentGroupName, header, MAX_LINE_LENGTH);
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
    const int32_t saved = iniWrite(doc);
    if (saved != 0)
        return saved;

    if (itemCount < 0)
        itemCount = 0;
    const int32_t oldCount = lineCount(doc);
    const int64_t total = static_cast<int64_t>(oldCount) + itemCount + 1;
    if (total > INI_MAX_LINES) {
        currentErrorNumber = INI_NO_MEMORY;
        reportTooManyLines();
        return INI_NO_MEMORY;
    }
    // The saved lines are read back into a new store, which replaces the old one only when it is
    // whole, so a failure leaves the document as saved.
    IniLineStore *store = newStore();
    bool whole = store != nullptr;
    int32_t read = 0;
    if (whole) {
        RewindFile(doc->file);
        whole = readLines(doc->file, store, oldCount, &read) != ReadEnd::NoMemory;
    }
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
    store->version = doc->lineStore->version + 1;
    freeStore(doc->lineStore);
    doc->lineStore = store;
    linkDisplayList(doc);
    if (read < oldCount)
        SetNotifyWindow(GetActiveWindow());

    currentLineNumber = oldCount;
    numberOfElements = static_cast<int32_t>(total);

    setGroupText(name, MAX_LINE_LENGTH);
    currentGroupStartLineNumber = iniGetGroupStart(doc, name);
    currentGroupEndLineNumber = iniGetGroupEnd(doc);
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
    if (StringLength(itemName) + valueLength + 2 > INI_LINE_SIZE) {
        const int room = MAX_LINE_LENGTH - 1 - valueLength;
        name[room > 0 ? room : 0] = '\0';
        cut = true;
    }

    const int32_t count = lineCount(doc);
    const int groupNameLength = StringLength(groupName);
    int32_t group = 0;
    while (group < count && !lineBeginsWith(lineAt(doc, group), groupName, groupNameLength))
        ++group;
    if (group == count) {
        currentErrorNumber = INI_NO_GROUP;
        return INI_NO_GROUP;
    }

    char line[INI_LINE_SIZE];
    buildItemLine(line, name, value);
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
    currentGroupEndLineNumber = iniGetGroupEnd(doc);
    currentErrorNumber = cut ? INI_OMITTED : INI_NO_ERROR;
    return 0;
}

// The group argument is not used: the item is searched in the current group.
int32_t iniRemoveItem(IniDocument *doc, const char * /*group*/, const char *itemName)
{
    currentErrorNumber = INI_NO_ERROR;
    const int32_t line = iniFindItem(doc, itemName);
    if (currentErrorNumber != INI_NO_ERROR || !inStore(doc, line)) {
        currentErrorNumber = INI_ITEM_NOT_FOUND;
        return INI_ITEM_NOT_FOUND;
    }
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
    FILE *file = openWithRequester(fileName, "w+", &openError, &firstTry);
    if (!file) {
        currentErrorNumber = INI_OMITTED;
        return INI_OMITTED;
    }
    int32_t result = writeLines(doc, file, false);
    errno = 0;
    if (fclose(file) != 0) {
        result = IoErr();
        currentErrorNumber = INI_UNKNOWN;
    }
    return result;
}

IniDocument *iniCreateNewFile(char *fileName, int32_t lineCount, int16_t caseFlag,
                              const char *delimiters)
{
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
        currentErrorNumber = openError;
        FreeVecMem(doc);
        return nullptr;
    }

    if (lineCount < 0)
        lineCount = 0;
    numberOfElements = lineCount;
    const int32_t slots = lineCount > 0 ? lineCount : 100;
    if (lineCount == 0)
        currentErrorNumber = INI_FILE_EMPTY;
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
