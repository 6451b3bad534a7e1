// The INI document: the library-wide cursor, the line store, reading a file into it, opening
// and releasing documents, and the library's set-up and texts.
#include "IniFuncs.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "Dos.h"
#include "IniStore.h"
#include "Locale.h"
#include "StringFuncs.h"

// ---- Library-wide state --------------------------------------------------------------------

int32_t  numberOfElements            = 0;
// These globals describe one current position shared by the whole library rather than kept per
// document; SetupGlobals points them at the start of the document just opened, and iniExit resets
// this one to 0.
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
// Points at the list header inside the document opened last, not at a list of its own, so
// releaseDocument clears it before that document's memory goes.
List    *currentFileList             = nullptr;
int16_t  openedLibraries             = 0;

using namespace ini_internal;

namespace {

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

// Indexed by error number, 0 to 11. The English texts stand until SetupCatalog copies the
// catalog's versions over them, so a number can be translated before any set-up.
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

// Room for the longest line (511 characters), its terminator and the spare byte.
constexpr size_t LINE_ROOM = INI_LINE_SIZE + 1;
constexpr size_t FIRST_BLOCK = size_t(16) << 10;
// From this size on a block is mapped whole rather than taken from the heap.
constexpr size_t LAST_BLOCK = size_t(2) << 20;

// Numbers a new block; false when the table of blocks cannot grow.
bool addBlock(IniLineStore *store, char *block)
{
    // The table starts at 64 entries and doubles when full. The old table is freed only after its
    // entries are copied, so a failed allocation leaves the store as it was.
    if (store->blockCount == store->blockCapacity) {
        if (store->blockCapacity >= IniLineStore::MAX_BLOCKS)
            return false;
        const uint64_t capacity = store->blockCapacity ? store->blockCapacity * 2 : 64;
        auto **table = static_cast<char **>(AllocVecClear(capacity * sizeof(char *)));
        if (!table)
            return false;
        if (store->blockCount)
            memcpy(table, store->blockTable, store->blockCount * sizeof(char *));
        FreeVecMem(store->blockTable);
        store->blockTable = table;
        store->blockCapacity = capacity;
    }
    // A block's number is its index in this table and becomes part of every line's place, so
    // entries must keep their order while the store lives.
    store->blockTable[store->blockCount++] = block;
    return true;
}

// Space for a line of at most 511 characters, or none without memory.
char *lineRoom(IniLineStore *store)
{
    // This only offers space and reserves nothing: until takeRoom is called, another call returns
    // the same address. A caller that gives up halfway therefore has nothing to undo.
    if (store->roomLeft >= LINE_ROOM)
        return store->room;
    const size_t size = store->nextBlockSize;
    void *block = AllocVecClear(size);
    if (!block)
        return nullptr;
    // The block is numbered before it is linked in, so on failure it can simply be freed and the
    // store's fields still describe the previous block.
    if (!addBlock(store, static_cast<char *>(block))) {
        FreeVecMem(block);
        return nullptr;
    }
    *static_cast<void **>(block) = store->blocks;
    // The first bytes of each block hold the address of the block before it, the chain freeStore
    // walks. Text starts after that pointer, and any tail left in the old block stays unused.
    store->blocks = block;
    store->room = static_cast<char *>(block) + sizeof(void *);
    store->roomLeft = size - sizeof(void *);
    // Sizes run 16 KiB, 32 KiB, 64 KiB and so on to 2 MiB, then stay there, so small files cost
    // little and large ones need few blocks.
    if (store->nextBlockSize < LAST_BLOCK)
        store->nextBlockSize *= 2;
    return store->room;
}

// Ends the line of length bytes written at lineRoom, takes its space and gives its place.
uint64_t takeRoom(IniLineStore *store, size_t length)
{
    // Two NUL bytes follow the text: the terminator, and the spare byte that lets saving append a
    // newline without moving the line. "abc" therefore uses five bytes.
    char *line = store->room;
    line[length] = '\0';
    line[length + 1] = '\0';
    store->room += length + 2;
    store->roomLeft -= length + 2;
    // Room is handed out from the newest block only, so the last table entry is the right one.
    // With 8-byte pointers the first line of block 0 has offset 8, and if it is "abc" the next has
    // offset 13.
    const uint64_t block = store->blockCount - 1;
    return (block << IniLineStore::OFFSET_BITS) | static_cast<uint64_t>(line - store->blockTable[block]);
}

// Makes sure the page holding this index exists, creating it zeroed on first use; false means no
// memory. Nothing here checks the index, so callers must keep it within INI_MAX_LINES.
bool pageFor(IniLinePage **pages, int32_t index)
{
    IniLinePage **page = &pages[index >> IniLineStore::PAGE_BITS];
    if (!*page)
        *page = static_cast<IniLinePage *>(AllocVecClear(sizeof(IniLinePage)));
    return *page != nullptr;
}

// Appends the line of length bytes written at lineRoom.
bool commitLine(IniLineStore *store, size_t length)
{
    // Both checks come before takeRoom, so a refused line changes neither the count nor the free
    // space.
    if (store->count >= INI_MAX_LINES || !pageFor(store->pages, store->count))
        return false;
    setPlace(store->pages, store->count++, takeRoom(store, length));
    ++store->version;
    return true;
}

// The bytes a line surely has where it stands: its characters, the terminator and the spare
// byte, which a newline added by saving may already have taken.
size_t lineBytes(const char *line)
{
    // "ab" owns 2 + 2 = 4 bytes, and "ab\n" owns 3 + 1 = 4, because the newline sits in what was
    // the spare byte. Counting it as a character with a further spare would overrun into the next
    // line.
    const size_t length = strlen(line);
    return length > 0 && line[length - 1] == '\n' ? length + 1 : length + 2;
}

} // namespace

namespace ini_internal {

char userErrorTitle[81]  = "User ERROR:";
char systemErrorTitle[81] = "System Problem:";

const char *CMsg(long id, const char *defaultText)
{
    return GetCatalogStr(iniCatalog, id, defaultText);
}

// ---- The line store ------------------------------------------------------------------------

IniLineStore *newStore()
{
    // The cleared store has no free room, so the first lineRoom call allocates the first block; an
    // unused store costs only its own structure.
    auto *store = static_cast<IniLineStore *>(AllocVecClear(sizeof(IniLineStore)));
    if (store)
        store->nextBlockSize = FIRST_BLOCK;
    return store;
}

// Frees the pages needed for count lines, none when count is 0. The text lives in the blocks and
// is not touched, which lets insertLine swap pages while keeping every line's bytes.
void freePages(IniLinePage *const *pages, int32_t count)
{
    for (int32_t p = 0; p < IniLineStore::MAX_PAGES && p * IniLineStore::PAGE_LINES < count; ++p)
        FreeVecMem(pages[p]);
}

// Accepts null, so a document whose store could not be created can still be released. Blocks are
// freed through their chain; the table only numbers them.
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
    FreeVecMem(store->blockTable);
    FreeVecMem(store);
}

// Null text is stored as an empty line, and longer text is cut at MAX_LINE_LENGTH.
bool pushLine(IniLineStore *store, const char *text)
{
    char *room = lineRoom(store);
    if (!room)
        return false;
    const size_t length = text ? strnlen(text, MAX_LINE_LENGTH) : 0;
    memcpy(room, text ? text : "", length);
    return commitLine(store, length);
}

// The index must name an existing line; putLine is the variant that checks it. Pointers from
// lineData may go stale here, since a longer text moves the line to new room.
bool setLine(IniLineStore *store, int32_t index, const char *text)
{
    char *line = lineData(store, index);
    // A line "abcdef" owns 8 bytes: "abcd" needs 6 and is written in place, while "abcdefg" needs
    // 9 and moves. After shrinking to "abcd" the line counts as owning only 6.
    const size_t length = text ? strnlen(text, MAX_LINE_LENGTH) : 0;
    // In place only when the new text leaves room for its own spare byte.
    if (length + 2 <= lineBytes(line)) {
        // The new text may be part of the line being replaced, so the copy has to allow for
        // overlap.
        memmove(line, text ? text : "", length);
        line[length] = '\0';
    } else {
        char *room = lineRoom(store);
        if (!room)
            return false;
        // Null text cannot get here: its length is 0, needing 2 bytes, and even an empty line owns
        // that many. The old bytes stay in their block until the store is freed.
        memcpy(room, text, length);
        setPlace(store->pages, index, takeRoom(store, length));
    }
    ++store->version;
    return true;
}

// Puts text before the line at index, or at the end when index equals the count. Only places
// shift: with three lines, inserting at 1 keeps place 0 and moves places 1 and 2 to 2 and 3. Text
// must not be null.
bool insertLine(IniLineStore *store, int32_t index, const char *text)
{
    const int32_t count = store->count;
    if (count >= INI_MAX_LINES)
        return false;
    IniLinePage *fresh[IniLineStore::MAX_PAGES] = {};
    // A complete second set of pages is built first, so running out of memory leaves the store
    // unchanged. The test is <= because there will be count + 1 lines: a count that exactly fills
    // the pages needs one more.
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
        setPlace(fresh, i, placeOf(store->pages, i));
    setPlace(fresh, index, takeRoom(store, length));
    for (int32_t i = index; i < count; ++i)
        setPlace(fresh, i + 1, placeOf(store->pages, i));
    // Every place has been copied by now, so the old pages can go; the store then takes over the
    // new ones, which must not be freed here.
    freePages(store->pages, count);
    memcpy(store->pages, fresh, sizeof fresh);
    store->count = count + 1;
    ++store->version;
    return true;
}

// An index outside the store returns false without touching currentErrorNumber; only a failed
// allocation sets INI_NO_MEMORY.
bool putLine(IniDocument *doc, int32_t index, const char *text)
{
    if (!inStore(doc, index))
        return false;
    if (setLine(doc->lineStore, index, text))
        return true;
    currentErrorNumber = INI_NO_MEMORY;
    return false;
}

void setGroupText(const char *text, int length)
{
    StringNCopy(currentGroupName, text ? text : "", length);
}

// ---- Files ----------------------------------------------------------------------------------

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
    // If the requester gives no name, the error from the first attempt stays in errorCode; a
    // second failed open replaces it.
    char chosen[INI_LINE_SIZE] = "";
    if (iniAskForFileName(chosen) > 0) {
        // The chosen name overwrites the caller's buffer, which must therefore be writable and
        // have room for MAX_LINE_LENGTH characters and the terminator.
        StringNCopy(fileName, chosen, MAX_LINE_LENGTH);
        errno = 0;
        file = OpenINIFile(fileName, mode);
        if (!file)
            *errorCode = IoErr();
    }
    return file;
}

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

// Frees everything the document owns and then the document itself. It copes with a missing file or
// store, so iniOpenFile can use it for half-built documents, but doc must not be null.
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

} // namespace ini_internal

// ---- Library set-up -------------------------------------------------------------------------

void SetupCatalog()
{
    StringNCopy(fileReqTitle, CMsg(23, "Enter a .ini File Name..."), 80);
    StringNCopy(fileReqOkay, CMsg(24, " OKAY! "), 80);
    StringNCopy(fileReqCancel, CMsg(25, " CANCEL! "), 80);
    // Set-up overwrites the current group, item and value, so it has to run before SetupGlobals
    // fills them from a document.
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
    // Catalog numbers follow the error numbers: error 0 is text 37 and error 11 is text 48. The
    // three lists must keep the same order.
    for (int i = 0; i < 12; ++i)
        StringNCopy(errorTexts[i], CMsg(37 + i, defaults[i]), ERROR_TEXT_LENGTH);

    // This puts the default delimiters back, so a caller's own set has to be stored after set-up,
    // as iniOpenFile does.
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

// The texts were copied out of the catalog, so they stay usable after it closes. Clearing
// openedLibraries makes the next iniOpenFile set things up again.
void shutLibraries()
{
    if (iniCatalog) {
        CloseCatalog(iniCatalog);
        iniCatalog = nullptr;
    }
    openedLibraries = 0;
}

// Numbers outside 0 to 11 get the text for INI_UNKNOWN, so the index stays inside the table.
const char *iniTranslateErrorNumber(int32_t number)
{
    if (number < 0 || number > 11)
        number = INI_UNKNOWN;
    return errorTexts[number];
}

int32_t getCurrentLineNumber() { return currentLineNumber; }

// Gives the lines as a list view block that the document owns and reuses until the store's version
// changes. A later call after a change frees it, so callers should not hold the pointer across
// edits.
ListViewMem *iniGetListViewMem(IniDocument *doc)
{
    if (!doc || !doc->lineStore)
        return nullptr;
    const IniLineStore *store = doc->lineStore;
    if (doc->listView && doc->listViewVersion == store->version)
        return doc->listView;
    Guarded_FreeLV(doc->listView);
    // The list is emptied along with the old block, so if the next allocation fails no entry
    // refers to freed memory.
    NewList(&doc->displayList);
    doc->listView = Guarded_AllocLV(store->count, INI_LINE_SIZE);
    if (!doc->listView)
        return nullptr;
    // Lines are copied into slots of INI_LINE_SIZE bytes, line i starting at i * INI_LINE_SIZE;
    // editing the block does not change the store.
    for (int32_t i = 0; i < store->count; ++i)
        StringNCopy(reinterpret_cast<char *>(doc->listView->lvm_NodeStrs) + static_cast<size_t>(i) * INI_LINE_SIZE,
                    lineData(store, i), MAX_LINE_LENGTH);
    SetupList(&doc->displayList, doc->listView);
    doc->listViewVersion = store->version;
    return doc->listView;
}

// For a non-null document the list header is returned even when the view could not be built.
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
    // Goes back by the distance already read; a stream that cannot tell its position falls through
    // to rewind.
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
    // A longer line comes back in pieces over several calls. With size 4, "abc\n" gives "abc" and
    // then an empty line, because the newline did not fit the first time.
    while (length < size - 1) {
        const int c = getc_unlocked(file);
        if (c == EOF)
            break;
        buffer[length++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buffer[length] = '\0';
    // Only the end of the file, or a read error before any byte, returns 0 here. A blank line has
    // read its newline, so it returns 1 with empty text.
    if (length == 0)
        return 0;
    if (buffer[length - 1] == '\n')
        buffer[length - 1] = '\0';
    return 1;
}

namespace ini_internal {

ReadEnd readLines(FILE *file, IniLineStore *store, int32_t maxLines, int32_t *linesRead)
{
    // One static buffer serves all calls, so two reads must not run at the same time.
    static char block[1 << 16];
    size_t have = 0;
    size_t used = 0;
    int32_t lines = 0;
    ReadEnd end = ReadEnd::FileEnd;
    for (;;) {
        // The buffer is refilled before a line is begun, so a file ending in a newline gains no
        // extra empty line. A null file reads as empty.
        if (used == have) {
            used = 0;
            have = file ? fread(block, 1, sizeof block, file) : 0;
            if (have == 0)
                break;
        }
        // Tested only once more bytes are known to exist, so a file of exactly maxLines lines
        // still ends as FileEnd.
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
        // A line may span two buffers, hence the refill inside the loop, and a last line without
        // newline is still kept. Text of exactly MAX_LINE_LENGTH characters stops before its
        // newline, which then reads as an empty line, as in myFGets.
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
    // When reading stops early, the stream goes back over the buffered bytes not used, so its
    // position matches the last line consumed.
    if (have > used)
        fseek(file, -static_cast<long>(have - used), SEEK_CUR);
    *linesRead = lines;
    return end;
}

bool fillDefaultGrouping(IniLineStore *store, int32_t count)
{
    char header[INI_LINE_SIZE];
    StringNCopy(header, CMsg(18, "[Default Group Name]"), 509);
    // Replaces the lines that exist and appends the rest. A count of 100 on an empty store gives
    // one header and 99 default items; on failure the lines written so far remain.
    for (int32_t i = 0; i < count; ++i) {
        const char *text = i == 0 ? header : CMsg(28, "DefaultItem = NULL");
        const bool stored = i < store->count ? setLine(store, i, text) : pushLine(store, text);
        if (!stored)
            return false;
    }
    return true;
}

} // namespace ini_internal

// Reads again from the stream's present position, which it does not rewind, and keeps the number
// of lines the same. The new store is built beside the old one, so without memory the document
// keeps its lines.
int32_t iniReadInFile(IniDocument *doc)
{
    const int32_t count = lineCount(doc);
    if (count <= 0)
        return 0;
    IniLineStore *store = newStore();
    int32_t read = 0;
    bool whole = store && readLines(doc->file, store, count, &read) != ReadEnd::NoMemory;
    // Missing lines are filled with empty ones. If 10 were held and 7 are read, the last 3 become
    // blank, the result is 7 and the error number is INI_UNKNOWN.
    for (int32_t i = read; whole && i < count; ++i)
        whole = pushLine(store, "");
    if (!whole) {
        freeStore(store);
        currentErrorNumber = INI_NO_MEMORY;
        return 0;
    }
    // A fresh store counts versions from zero and could land on the number the cached view was
    // built with; continuing from the old version makes iniGetListViewMem rebuild.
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
    // Only a missing file is created; "w+" would truncate, so it must not be tried after other
    // failures.
    if (!file && update && errno == ENOENT) {
        errno = 0;
        file = DosOpen(name, "w+");
    } else if (!file && update && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // When writing is refused, the file is opened for reading only. If that fails too, the
        // caller sees the first reason rather than that of the second attempt.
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
    // Without an active window nothing is asked and 0 is returned, which openWithRequester treats
    // like a cancelled choice.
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
    // The document keeps this pointer, not a copy, so the caller's name buffer must outlive the
    // document.
    if (doc)
        doc->fileName = name;
}

// ---- Documents ------------------------------------------------------------------------------

IniDocument *iniOpenFile(char *fileName, int16_t caseFlag, const char *delimiters)
{
    Window *noted = GetActiveWindow();
    currentErrorNumber = INI_NO_ERROR;
    // Set-up happens on the first open and must come before the delimiters are stored below,
    // because SetupCatalog resets them.
    if (openedLibraries == 0)
        setupLibraries("inifuncs.catalog");

    auto *doc = static_cast<IniDocument *>(AllocVecClear(sizeof(IniDocument)));
    if (!doc) {
        currentErrorNumber = INI_NO_MEMORY;
        return nullptr;
    }
    // Case handling and delimiters are library-wide, so opening a second document changes them for
    // the first as well.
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
    // An empty file is not a failure: the document is filled with 100 default lines and returned.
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
        // Too many lines and lack of memory both set INI_NO_MEMORY; only the message shown
        // differs. The document is released before the report.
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

// A null document clears only the error number and leaves the catalog open. Otherwise doc and any
// list taken from it are invalid afterwards.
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
