// Internals shared by the three halves of the INI store (the document and its files, queries
// and navigation, editing and saving): the line store, line access, the library's texts and the
// steps of reading and writing. Not part of the module's interface (IniFuncs.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "IniFuncs.h"
#include "StringFuncs.h"

// ---- The line store ------------------------------------------------------------------------
// Each line is kept as its bytes, a terminator and one spare byte, in text blocks that never
// move; an index of pages finds line i at once. The spare byte lets saving end a line with its
// newline where it stands. Lines that an edit makes longer move to fresh space; their old bytes
// stay unused until the document is released.
// A line's place is five bytes, its block's number and its offset in the block (blocks are at
// most 2 MB), rather than an eight-byte pointer: the index of a description of millions of
// lines is a third of its memory beside the text.
struct IniLinePage;

struct IniLineStore {
    static constexpr int PAGE_BITS = 14;
    static constexpr int32_t PAGE_LINES = int32_t(1) << PAGE_BITS;
    static constexpr int32_t MAX_PAGES = INI_MAX_LINES / PAGE_LINES + 1;
    static constexpr int OFFSET_BITS = 21;                      // a block holds at most 2 MB
    static constexpr uint64_t MAX_BLOCKS = uint64_t(1) << (40 - OFFSET_BITS);

    IniLinePage *pages[MAX_PAGES];
    int32_t   count;
    uint32_t  version;          // changes with every change of a line, for the list view
    void     *blocks;           // newest text block; each begins with a pointer to the one before
    char     *room;             // free bytes of the newest block
    size_t    roomLeft;
    size_t    nextBlockSize;
    char    **blockTable;       // every block by its number
    uint64_t  blockCount;
    uint64_t  blockCapacity;
};

struct IniLinePage {
    uint32_t low[IniLineStore::PAGE_LINES];     // the low 32 bits of each line's place
    uint8_t  high[IniLineStore::PAGE_LINES];    // and its top 8 bits
};

namespace ini_internal {

// The longest line text; a longer line of a file is taken as several lines.
constexpr int MAX_LINE_LENGTH = INI_LINE_SIZE - 1;

// Requester titles, from the library's catalog at set-up.
extern char userErrorTitle[81];
extern char systemErrorTitle[81];

const char *CMsg(long id, const char *defaultText);

IniLineStore *newStore();
void          freeStore(IniLineStore *store);
void          freePages(IniLinePage *const *pages, int32_t count);
// Appends a line: the text cut to 511 characters.
bool          pushLine(IniLineStore *store, const char *text);
// Replaces line index by the text (cut to 511 characters); false without memory.
bool          setLine(IniLineStore *store, int32_t index, const char *text);
// Puts a new line of the text before line index, on a new index, so that without memory the
// store stays as it was.
bool          insertLine(IniLineStore *store, int32_t index, const char *text);

inline uint64_t placeOf(IniLinePage *const *pages, int32_t index)
{
    const IniLinePage *page = pages[index >> IniLineStore::PAGE_BITS];
    const int32_t at = index & (IniLineStore::PAGE_LINES - 1);
    return page->low[at] | (uint64_t(page->high[at]) << 32);
}

inline void setPlace(IniLinePage *const *pages, int32_t index, uint64_t place)
{
    IniLinePage *page = pages[index >> IniLineStore::PAGE_BITS];
    const int32_t at = index & (IniLineStore::PAGE_LINES - 1);
    page->low[at] = static_cast<uint32_t>(place);
    page->high[at] = static_cast<uint8_t>(place >> 32);
}

inline char *textAt(const IniLineStore *store, uint64_t place)
{
    return store->blockTable[place >> IniLineStore::OFFSET_BITS] +
           (place & ((uint64_t(1) << IniLineStore::OFFSET_BITS) - 1));
}

// The bytes of line index of the store (which must hold it).
inline char *lineData(const IniLineStore *store, int32_t index)
{
    return textAt(store, placeOf(store->pages, index));
}

// ---- Line store access ----------------------------------------------------------------------
// Every read goes through these: an index outside the line store reads as no line at all.

inline int32_t storeCount(const IniDocument *doc)
{
    return doc && doc->lineStore ? doc->lineStore->count : 0;
}

inline bool inStore(const IniDocument *doc, int32_t index)
{
    return index >= 0 && index < storeCount(doc);
}

inline const char *lineAt(IniDocument *doc, int32_t index)
{
    return inStore(doc, index) ? lineData(doc->lineStore, index) : "";
}

// The lines that searches and saving see: numberOfElements, never more than the store holds
// (with two documents open it counts the one opened last).
inline int32_t lineCount(const IniDocument *doc)
{
    const int32_t stored = storeCount(doc);
    return numberOfElements < stored ? numberOfElements : stored;
}

inline bool isHeader(IniDocument *doc, int32_t index)
{
    return lineAt(doc, index)[0] == '[';
}

// Names are compared with the start of a line: over the name's length when case counts,
// else without regard to case over the shorter of the two. A search measures its name once.
inline bool lineBeginsWith(const char *line, const char *name, int nameLength)
{
    if (!name)
        return false;
    // Most lines differ at their first byte; the rest are compared by the C library.
    if (caseSensitive == 1)
        return nameLength <= 0 || (line[0] == name[0] && strncmp(line, name, static_cast<size_t>(nameLength)) == 0);
    return StringIComp(line, name) == 0;
}

inline int32_t clampStart(int32_t index) { return index < 0 ? 0 : index; }

// Replaces a line of the document; error 6 without memory.
bool putLine(IniDocument *doc, int32_t index, const char *text);

void setGroupText(const char *text, int length);

// ---- Files ----------------------------------------------------------------------------------

enum class ReadEnd { FileEnd, LineLimit, NoMemory };

// Reads lines from the file's position into the store as myFGets with a 512-byte buffer would:
// a line ends at its newline (removed) or after 511 bytes; a NUL ends its text but not the line.
// Stops after maxLines lines; LineLimit when the file has more. Read once, a block at a time, so
// a pipe works; what was read past the last line taken is given back to a file that can seek.
ReadEnd readLines(FILE *file, IniLineStore *store, int32_t maxLines, int32_t *linesRead);

// The default document: the default group header, then default items, count lines in all.
bool fillDefaultGrouping(IniLineStore *store, int32_t count);

// Opens name, or a file the user picks when that fails; the pick lands in the caller's buffer.
// On failure the result is none and *errorCode the system's code of the last failed open.
FILE *openWithRequester(char *fileName, const char *mode, int *errorCode, bool *firstTry);

// The message for a file of more lines than a document holds, in place of the allocation report.
void reportTooManyLines();
void reportNoMemory();
void linkDisplayList(IniDocument *doc);
void releaseDocument(IniDocument *doc);

} // namespace ini_internal
