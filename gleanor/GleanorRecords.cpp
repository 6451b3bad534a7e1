// The record writers: screen and window groups (and the per-window output files), gadget,
// menu, bevel-box and text groups, and the dumps of the settings chunks.
#include "Gleanor.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Corvane.h"
#include "Dos.h"
#include "GTBProject.h"
#include "IniFuncs.h"
#include "StringFuncs.h"
#include "Trace.h"

namespace gleanor {

namespace {

// The one tag whose slot value is not written for a slider: PrintGadgetInfo gives its line the
// format text stored after the slots instead.
constexpr uint32_t GTSL_LevelFormat = 0x8008002A;

// The numbers are compared with the kind word at offset 148 of a gadget record, so the order must
// stay. The count jumps from 9 to 11: value 10 has no name here, and STRING_KIND and TEXT_KIND
// come out as 12 and 13.
enum {
    GENERIC_KIND = 0, BUTTON_KIND, CHECKBOX_KIND, INTEGER_KIND, LISTVIEW_KIND, MX_KIND,
    NUMBER_KIND, CYCLE_KIND, PALETTE_KIND, SCROLLER_KIND, SLIDER_KIND = 11, STRING_KIND,
    TEXT_KIND
};

// These three values are compared with the first word of a menu record; a record with another
// value there writes nothing.
constexpr uint32_t MENU_TITLE = 256;
constexpr uint32_t MENU_ITEM = 512;
constexpr uint32_t MENU_SUBITEM = 768;

// Window bits that say which optional items the record holds.
constexpr uint32_t HAS_INNERWIDTH = 0x01;
constexpr uint32_t HAS_INNERHEIGHT = 0x02;
constexpr uint32_t HAS_MOUSEQUEUE = 0x08;
constexpr uint32_t HAS_RPTQUEUE = 0x10;
constexpr uint32_t HAS_AUTOADJUST = 0x20;
constexpr uint32_t HAS_FALLBACK = 0x80;

// CR counts as well as LF, so a text with either line ending is cut at the same place by ChunkText
// and CountedText.
bool isLineEnd(uint32_t c) { return c == '\n' || c == '\r'; }

} // namespace

// ---- Chunk data --------------------------------------------------------------------------------

uint32_t ChunkByte(const ChunkData &chunk, long offset)
{
    // The word, long and text readers get their bytes through this check, which is what keeps them
    // inside the chunk. A missing chunk, a negative offset and an offset at or past the end give
    // 0.
    if (!chunk.data || offset < 0 || offset >= chunk.size)
        return 0;
    return chunk.data[offset];
}

uint32_t ChunkWord(const ChunkData &chunk, long offset)
{
    // The high byte comes first: 01 40 gives 0x0140, which is 320. A word that starts on the
    // chunk's last byte keeps that byte as its high half and gets 0 as its low half.
    return (ChunkByte(chunk, offset) << 8) | ChunkByte(chunk, offset + 1);
}

uint32_t ChunkLong(const ChunkData &chunk, long offset)
{
    // The result is unsigned; callers that need a signed number cast it to int32_t, so FF FF FF FF
    // becomes -1 there.
    return (ChunkWord(chunk, offset) << 16) | ChunkWord(chunk, offset + 2);
}

int ChunkText(const ChunkData &chunk, long offset, char *buffer, int capacity)
{
    int length = 0;
    // No size test is needed here, since ChunkByte gives 0 past the end and 0 stops the copy. The
    // loop can fill all capacity characters, so buffer must hold one more for the NUL.
    while (length < capacity) {
        const uint32_t c = ChunkByte(chunk, offset + length);
        if (c == 0 || isLineEnd(c))
            break;
        buffer[length++] = static_cast<char>(c);
    }
    buffer[length] = '\0';
    return length;
}

void WriteLine(ScanState &st, FILE *file, const char *format, ...)
{
    // This test lets PrintBevelBoxInfo and PrintIntuiTextInfo call without checking whether a
    // description is open.
    if (!file)
        return;
    char line[LINE_CAPACITY + 1];
    va_list args;
    va_start(args, format);
    // The value returned is the length the whole line would have had, not what fitted, and so it
    // shows whether the line was cut.
    const int length = vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (length < 0)
        return;
    // A line of exactly 511 characters fits with its NUL and is left alone. One of 600 keeps its
    // first 510 characters, then gets the newline at index 510 and the NUL at 511, so a cut line
    // still ends as a line.
    if (length > LINE_CAPACITY) {
        line[LINE_CAPACITY - 1] = '\n';
        line[LINE_CAPACITY] = '\0';
    }
    // The stream keeps that a write failed, but not why: keep the reason for CloseWritten.
    if (fputs(line, file) == EOF && !st.lineWriteErrno)
        st.lineWriteErrno = errno;
}

bool MoreLinesThan(FILE *file, long limit)
{
    const int fd = fileno(file);
    struct stat st;
    // A line takes at least one byte, so a file of no more than limit bytes cannot hold more than
    // limit lines. The size and the bytes come from the descriptor, not the stream, so the caller
    // must flush first, as CloseWritten does.
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_size <= limit)
        return false;
    std::vector<char> buffer(size_t(1) << 16);
    char *const block = buffer.data();
    long lines = 0;
    bool open = false;          // the last byte read was not a newline
    off_t at = 0;
    // pread takes its own offset and leaves the descriptor's position alone, so the stream is not
    // disturbed by the count.
    for (ssize_t got; (got = pread(fd, block, buffer.size(), at)) > 0; at += got) {
        for (ssize_t i = 0; i < got; i++)
            if (block[i] == '\n')
                ++lines;
        // Set anew for each block, so after the loop it tells about the file's last byte. For the
        // text "a", newline, "b" one newline is counted and open is true, which makes two lines.
        open = block[got - 1] != '\n';
        if (lines > limit)
            return true;
    }
    return lines + (open ? 1 : 0) > limit;
}

int CloseWritten(ScanState &st, FILE *file, const char *name)
{
    if (!file)
        return 0;
    // Cleared so that a code found after the flush comes from the flush and not from some earlier
    // call.
    errno = 0;
    // The flush brings out errors of data still buffered, and ferror those of earlier writes,
    // which the flush itself may not report.
    const bool failed = fflush(file) != 0 || ferror(file);
    // The reason is looked for in three places: the flush just made, the first failed line write,
    // and EIO when neither left a code. A failure thus never ends up as 0, which would read as
    // success.
    int error = failed ? (errno ? errno : st.lineWriteErrno ? st.lineWriteErrno : EIO) : 0;
    // The generator reads no description longer than its INI store holds: such a one is not
    // written, with the store's own message.
    if (!error && MoreLinesThan(file, INI_MAX_LINES)) {
        fprintf(stderr, "%s: too many lines (limit %ld)\n", name, static_cast<long>(INI_MAX_LINES));
        error = EFBIG;
    }
    // The file is closed whatever happened before, and a failure here counts only when no earlier
    // error was found, so the first cause is the one reported.
    if (fclose(file) != 0 && !error)
        error = IoErr();
    if (error) {
        fprintf(stderr, "Could NOT write file %s (Error # = %d)!\n", name, error);
        // The first failure of the scan is kept; later ones are printed but do not replace it.
        if (!st.writeError)
            st.writeError = error;
    }
    return error;
}

// ---- Screen and settings chunks ----------------------------------------------------------------

char *fontName(ScanState &st, const char *text)
{
    int length = 0;
    // For "topaz.font" the loop stops at 5 and the name is "topaz". The result lies in st.FontName
    // and lasts until the next call.
    while (length < FILENAME_CAPACITY && text[length] && text[length] != '.')
        length++;
    StringNCopy(st.FontName, text, length);
    return st.FontName;
}

void PrintScreenInfo(ScanState &st, const uint8_t *data, int32_t size)
{
    // One screen group serves all windows of the scan: it is stored once here, and
    // appendScreenInfo copies it into each description.
    if (st.printedCSI)
        return;
    FILE *temp = st.screenFile.create(st.tempName);
    if (!temp) {
        // Taken before the catalog, formatting and requester calls, which could change the
        // system's error code.
        const int error = IoErr();
        // The catalog text is itself the format, so a translation must keep the same conversions
        // as the default text. The same holds for texts 54 and 57 further down.
        snprintf(st.ErrMsg, sizeof st.ErrMsg, st.CMsg(53, "Could NOT open temporary file (Error # = %d)\n"), error);
        UserInfo(st.ErrMsg, st.CMsg(98, "System PROBLEM:"));
        // Without its screen group every description would be incomplete: the scan ends here
        // and replaces nothing.
        const char *ram = std::getenv("FORMLOOM_RAM");
        fprintf(stderr, "gleanor: RAM:%s%s%s cannot hold the scan's temporary file (%s); the scan "
                        "stops and nothing is written. Set FORMLOOM_RAM to a folder of yours.\n",
                ram && *ram ? " (" : "", ram && *ram ? ram : "", ram && *ram ? ")" : "",
                std::strerror(error ? error : EIO));
        if (!st.writeError)
            st.writeError = error ? error : EIO;
        return;
    }
    const ChunkData screen = { data, size };
    char title[LINE_CAPACITY + 1], font[LINE_CAPACITY + 1];
    ChunkText(screen, 4, title, LINE_CAPACITY);
    ChunkText(screen, 384, font, LINE_CAPACITY);

    // This heading and the six fields after it are the seven lines that appendScreenInfo copies. A
    // line added or removed here needs the count there changed too.
    WriteLine(st, temp, "%s\n", st.CMsg(61, "[ScreenDataTags]"));
    WriteLine(st, temp, "SA_ScreenTitle  = %s\n", title);
    WriteLine(st, temp, "SA_Width        = %d\n", static_cast<int>(ChunkWord(screen, 88)));
    WriteLine(st, temp, "SA_Height       = %d\n", static_cast<int>(ChunkWord(screen, 90)));
    WriteLine(st, temp, "SA_DisplayID    = 0x%08lX\n", static_cast<unsigned long>(ChunkLong(screen, 94)));
    WriteLine(st, temp, "ScreenFontName  = %s\n", fontName(st, font));
    WriteLine(st, temp, "ScreenFontSize  = %d\n", static_cast<int>(ChunkWord(screen, 516)));
    // A screen group that did not reach the file is tried again at the next stop.
    if (CloseWritten(st, temp, st.screenFile.path().c_str()) == 0)
        st.printedCSI = 1;
}

void PrintAuthorInfo(const uint8_t *data, int32_t size)
{
    const ChunkData chunk = { data, size };
    char author[LINE_CAPACITY + 1], iconPath[LINE_CAPACITY + 1];
    ChunkText(chunk, 12, author, LINE_CAPACITY);
    ChunkText(chunk, 76, iconPath, LINE_CAPACITY);
    Trace("Author (GTCO) Chunk contains:\n");
    // The precision matters when the author field has no NUL: ChunkText then reads on into the
    // next field. Cutting at 64 ends the author at 12 + 64 = 76, just where the icon path starts.
    Trace("  Author  : %-64.64s\n", author);
    Trace("  IconPath: %-128.128s\n\n", iconPath);
}

void PrintCGenInfo(const uint8_t *data, int32_t size)
{
    const ChunkData chunk = { data, size };
    char author[LINE_CAPACITY + 1], iconPath[LINE_CAPACITY + 1];
    ChunkText(chunk, 12, author, LINE_CAPACITY);
    ChunkText(chunk, 76, iconPath, LINE_CAPACITY);
    Trace("Generate C (GENC) Chunk contains:\n");
    Trace("  Author    : %-64.64s\n", author);
    Trace("  IconPath  : %-128.128s\n\n", iconPath);
    Trace("  CheckBoxes: 0x%04lX\n\n", static_cast<unsigned long>(ChunkWord(chunk, 222)));
}

void PrintAssyGenInfo(const uint8_t *data, int32_t size)
{
    const ChunkData chunk = { data, size };
    char author[LINE_CAPACITY + 1], iconPath[LINE_CAPACITY + 1];
    ChunkText(chunk, 12, author, LINE_CAPACITY);
    ChunkText(chunk, 76, iconPath, LINE_CAPACITY);
    Trace("Generate Assy (GENA) Chunk contains:\n");
    Trace("  Author    : %-64.64s\n", author);
    Trace("  IconPath  : %-128.128s\n\n", iconPath);
    Trace("  CheckBoxes: 0x%04lX\n\n", static_cast<unsigned long>(ChunkLong(chunk, 212)));
}

// ---- Window chunk and the output files ---------------------------------------------------------

bool SameFile(const char *a, const char *b)
{
    const std::string hostA = HostPath(a), hostB = HostPath(b);
    struct stat stA, stB;
    // A path that has no host form or names nothing that exists counts as different, so a
    // description not yet created passes this test.
    if (hostA.empty() || hostB.empty() || stat(hostA.c_str(), &stA) != 0 || stat(hostB.c_str(), &stB) != 0)
        return false;
    // Device and inode together identify the file, so two spellings of a path, or a link and its
    // target, are found to be the same.
    return stA.st_dev == stB.st_dev && stA.st_ino == stB.st_ino;
}

namespace {

// Where the file-name part of a path starts: after its last "/" or ":".
int fileNamePartStart(const char *path)
{
    // "Work:gui/main.ini" gives 9, the index of "main.ini". A path without a separator gives 0,
    // and one that ends in a separator gives its length, an empty name part.
    int start = 0;
    for (int i = 0; path[i]; i++)
        if (path[i] == '/' || path[i] == ':')
            start = i + 1;
    return start;
}

constexpr int NAME_MAX_BYTES = 255;       // the longest file name a Linux file system takes

} // namespace

char *MakeUniqueFileName(ScanState &st, const char *baseName, const char *windowName)
{
    StringNCopy(st.longFName, baseName, FILENAME_CAPACITY);
    // The dot is looked for in the name part alone, so that one in a folder's name, as in
    // "RAM:v1.2/main", does not cut the path short.
    const int nameStart = fileNamePartStart(st.longFName);
    const int dot = FindChar(&st.longFName[nameStart], '.');
    if (dot >= 0)
        st.longFName[nameStart + dot] = '\0';
    char number[16];
    // The running number keeps names apart when two windows have the same name or names that
    // become equal once characters are replaced. With "Work:main.ini", the window "Prefs Win" and
    // a count of 0 the result is "Work:mainPrefs_Win0.ini".
    itoa(st.pCount++, number);
    // A window name is a label, never a path: only letters, digits, "_" and "-" of it reach the
    // file name, and it is cut so that the whole name stays one the file system takes.
    const int baseLength = StringLength(st.longFName) - nameStart;
    // The 4 is the length of ".ini". A base name of 4 characters and a one-digit number leave 255
    // - 4 - 1 - 4 = 246 characters for the window's name.
    int room = NAME_MAX_BYTES - baseLength - StringLength(number) - 4;
    // The second limit is the whole path's length in longFName, where the folders count too. If
    // room comes out zero or negative, the loop below adds nothing and the number alone marks the
    // file.
    room = std::min(room, FILENAME_CAPACITY - StringLength(st.longFName) - StringLength(number) - 4);
    int at = StringLength(st.longFName);
    for (int i = 0; windowName[i] && i < room; i++) {
        const unsigned char c = static_cast<unsigned char>(windowName[i]);
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '_' || c == '-';
        st.longFName[at++] = keep ? static_cast<char>(c) : '_';
    }
    st.longFName[at] = '\0';
    StringNCat(st.longFName, number, FILENAME_CAPACITY);
    StringNCat(st.longFName, ".ini", FILENAME_CAPACITY);
    return st.longFName;
}

void WindFile(FILE *file)
{
    fseek(file, 0, SEEK_END);
}

void appendScreenInfo(ScanState &st, FILE *file, const char *tempPath)
{
    FILE *temp = DosOpen(tempPath, "r");
    if (!temp) {
        snprintf(st.ErrMsg, sizeof st.ErrMsg, st.CMsg(54, "Temporary file %s was deleted!\n"), tempPath);
        UserInfo(st.ErrMsg, st.CMsg(98, "System PROBLEM:"));
        return;
    }
    char line[LINE_CAPACITY + 1];
    // Seven lines are the heading and six fields that PrintScreenInfo writes. WriteLine keeps a
    // line within 511 characters, newline included, so each fits this buffer and one fgets takes
    // exactly one line.
    for (int i = 0; i < 7 && fgets(line, sizeof line, temp); i++)
        if (fputs(line, file) == EOF && !st.lineWriteErrno)
            st.lineWriteErrno = errno;
    fclose(temp);
}

void PrintWindowInfo(ScanState &st, const uint8_t *data, int32_t size, bool newWindow)
{
    const ChunkData window = { data, size };
    char windowName[LINE_CAPACITY + 1];
    ChunkText(window, 0, windowName, LINE_CAPACITY);

    // The first window goes to st.outFileName; every further window gets a file of its own, also
    // one named like the window before it: its title, size and gadgets stay its own.
    const bool sameName = st.printedCWI && StringNComp(st.prevCPrj, windowName, 33) == 0;
    // The comparison covers 33 characters, the same count that is stored in prevCPrj at the end.
    // Before the first window is written, printedCWI is 0 and no name counts as the same.
    if (sameName && !newWindow)
        return;
    // This points into st and is no copy: the later MassageFileName call changes st.outFileName or
    // st.longFName itself.
    char *fileName = st.outFileName;
    if (st.printedCWI)
        fileName = MakeUniqueFileName(st, st.outFileName, windowName);
    if (sameName) {
        char shown[FILENAME_CAPACITY + 1];
        StringNCopy(shown, fileName, FILENAME_CAPACITY);
        GTBProject::MassageFileName(shown);
        fprintf(stderr, "gleanor: two windows one after the other have the same name; the second "
                        "is kept apart, in %s\n", shown);
    }

    // A window never overwrites the input or a description this scan has written.
    char target[FILENAME_CAPACITY + 1];
    // The checks need the massaged form of the name, while getProjectInfo below is still given the
    // unmassaged one, so the work is done on a copy.
    StringNCopy(target, fileName, FILENAME_CAPACITY);
    GTBProject::MassageFileName(target);
    // This must come before getProjectInfo, which may already write to the file; a check after it
    // would be too late to protect the input or an earlier description.
    if (output::IsPending(target) || SameFile(target, st.inFileName)) {
        fprintf(stderr, "Could NOT write window %s to %s: that file is %s!\n", windowName, target,
                output::IsPending(target) ? "already written by this scan" : "the input");
        st.writeError = EEXIST;
        return;
    }

    // The project information may rewrite the very file that is open now (a one-character
    // window name sends the next window back to st.outFileName): nothing of it may stay buffered.
    if (st.outFile && fflush(st.outFile) != 0 && !st.lineWriteErrno)
        st.lineWriteErrno = errno;
    const int projectResult = GTBProject::getProjectInfo(st.project, windowName, fileName);
    if (projectResult != 0) {
        if (!st.writeError)
            st.writeError = projectResult;
        return;
    }

    GTBProject::MassageFileName(fileName);

    if (st.outFile) {
        // The previous window's file is closed under the name it was opened with, because
        // st.longFName may by now hold the new window's name.
        CloseWritten(st, st.outFile, st.outFileOpened);
        st.outFile = nullptr;
    }
    // When the file cannot be opened, st.outFile becomes null, and the gadget, menu, box and text
    // writers then write nothing.
    if (!(st.outFile = output::Reopen(fileName))) {
        if (!st.writeError)
            st.writeError = st.project.writeError ? st.project.writeError : IoErr();
        snprintf(st.ErrMsg, sizeof st.ErrMsg, st.CMsg(57, "Could NOT open file %s!\n"), fileName);
        UserInfo(st.ErrMsg, st.CMsg(98, "System PROBLEM:"));
        return;
    }
    StringNCopy(st.outFileOpened, fileName, FILENAME_CAPACITY);
    // The description already holds the project information, so writing must start behind it; the
    // screen group comes next and the window group after that.
    WindFile(st.outFile);
    appendScreenInfo(st, st.outFile, st.screenFile.path().empty() ? st.tempName : st.screenFile.path().c_str());

    char title[LINE_CAPACITY + 1], screenTitle[LINE_CAPACITY + 1];
    ChunkText(window, 34, title, LINE_CAPACITY);
    ChunkText(window, 114, screenTitle, LINE_CAPACITY);
    // Each bit is tested by itself, and an item whose bit is clear gets no line at all instead of
    // a zero. A value of 0x0B, for instance, is 1 + 2 + 8 and gives the inner width, inner height
    // and mouse queue lines.
    const uint32_t present = ChunkWord(window, 208);

    WriteLine(st, st.outFile, "%s\n", st.CMsg(62, "[WindowDataTags]"));
    // A long name is cut, not the line: the value keeps its "Scr".
    char screenName[LINE_CAPACITY + 1];
    // The fixed part of the line, newline included, is 22 characters long, so 511 - 22 = 489
    // characters of the name are kept.
    StringNCopy(screenName, windowName, LINE_CAPACITY - StringLength("WA_CustomScreen = Scr\n"));
    WriteLine(st, st.outFile, "WA_CustomScreen = %sScr\n", screenName);
    WriteLine(st, st.outFile, "WA_Title        = %s\n", title);
    WriteLine(st, st.outFile, "WA_ScreenTitle  = %s\n", screenTitle);
    WriteLine(st, st.outFile, "WA_IDCMP        = 0x%08lX\n", static_cast<unsigned long>(ChunkLong(window, 198)));
    WriteLine(st, st.outFile, "WA_Flags        = 0x%08lX\n", static_cast<unsigned long>(ChunkLong(window, 202)));
    if (present & HAS_MOUSEQUEUE)
        WriteLine(st, st.outFile, "WA_MouseQueue   = %d\n", static_cast<int>(ChunkWord(window, 216)));
    if (present & HAS_RPTQUEUE)
        WriteLine(st, st.outFile, "WA_RptQueue     = %d\n", static_cast<int>(ChunkWord(window, 218)));
    if (present & HAS_INNERWIDTH)
        WriteLine(st, st.outFile, "WA_InnerWidth   = %d\n", static_cast<int>(ChunkWord(window, 210)));
    if (present & HAS_INNERHEIGHT)
        WriteLine(st, st.outFile, "WA_InnerHeight  = %d\n", static_cast<int>(ChunkWord(window, 212)));
    if (present & HAS_FALLBACK)
        WriteLine(st, st.outFile, "WA_PubScreenFallBack = 1\n");
    if (present & HAS_AUTOADJUST)
        WriteLine(st, st.outFile, "WA_AutoAdjust   = 1\n");
    // These are signed 32-bit values, so a stored 0xFFFFFFFF is written as -1. They lie eight
    // bytes apart, though four bytes are read of each.
    WriteLine(st, st.outFile, "WA_Left         = %d\n", static_cast<int32_t>(ChunkLong(window, 240)));
    WriteLine(st, st.outFile, "WA_Top          = %d\n", static_cast<int32_t>(ChunkLong(window, 248)));
    WriteLine(st, st.outFile, "WA_Width        = %d\n", static_cast<int32_t>(ChunkLong(window, 256)));
    WriteLine(st, st.outFile, "WA_Height       = %d\n", static_cast<int32_t>(ChunkLong(window, 264)));
    WriteLine(st, st.outFile, "WA_MinWidth     = %d\n", static_cast<int32_t>(ChunkLong(window, 304)));
    WriteLine(st, st.outFile, "WA_MinHeight    = %d\n", static_cast<int32_t>(ChunkLong(window, 312)));
    WriteLine(st, st.outFile, "WA_MaxWidth     = %d\n", static_cast<int32_t>(ChunkLong(window, 320)));
    WriteLine(st, st.outFile, "WA_MaxHeight    = %d\n", static_cast<int32_t>(ChunkLong(window, 328)));
    WriteLine(st, st.outFile, "WA_NewLookMenus = %d\n", static_cast<int32_t>(ChunkLong(window, 344)));

    // Set last, so that a window given up on one of the early returns leaves no trace here: the
    // next call still compares with the last window written, or still counts as the first.
    st.printedCWI = 1;
    StringNCopy(st.prevCPrj, windowName, 33);
}

// ---- Gadget chunk ------------------------------------------------------------------------------

// Where a gadget record's kind data starts: right after its tag slots, however many it has.
long KindDataOffset(const ChunkData &chunk)
{
    // A slot takes eight bytes, a tag and its value, so three slots put the kind's data at 168 +
    // 24 = 192. The number comes from the record and may point past the chunk's end; callers have
    // to check the result against the size.
    return 168 + 8 * long(ChunkWord(chunk, 150));
}

long CountedText(const ChunkData &chunk, long offset, char *buffer, int capacity)
{
    // Emptied before the range test, so that the caller has a valid text even when -1 is returned.
    buffer[0] = '\0';
    if (offset < 0 || offset + 2 > chunk.size)
        return -1;
    const long length = long(ChunkWord(chunk, offset));
    const long start = offset + 2;
    // The stated length may reach past the chunk; the copy then stops at the chunk's end.
    const long end = std::min(start + length, long(chunk.size));
    int copied = 0;
    for (long p = start; p < end && copied < capacity; p++) {
        const uint32_t c = ChunkByte(chunk, p);
        if (c == 0 || isLineEnd(c))
            break;
        buffer[copied++] = static_cast<char>(c);
    }
    buffer[copied] = '\0';
    // The next position follows from the stated length, not from what was copied, so a text cut by
    // capacity or a line end does not shift its neighbours. A length of 6 at offset 200 has its
    // bytes at 202 to 207 and returns 208. If that lies past the chunk, the next call returns -1.
    return start + length;
}

int CountedTextsWithin(const ChunkData &chunk, long offset, int count)
{
    int found = 0;
    char text[CHOICE_CAPACITY + 1];
    // The texts are decoded just to move from one to the next. A last text whose length is there
    // but whose bytes are cut short still counts, as CountedText returns -1 for a missing length
    // only.
    for (long p = offset; found < count && (p = CountedText(chunk, p, text, CHOICE_CAPACITY)) >= 0;)
        found++;
    return found;
}

void PrintMultipleBStrs(ScanState &st, int count, const ChunkData &chunk, long offset)
{
    long position = offset;
    for (int i = 0; i < count; i++) {
        char choice[CHOICE_CAPACITY + 1];
        position = CountedText(chunk, position, choice, CHOICE_CAPACITY);
        // PrintGadgetInfo passes a count already limited by CountedTextsWithin; this stop covers a
        // caller that passes a larger one.
        if (position < 0)
            return;
        WriteLine(st, st.outFile, "GA_ChoiceString = %s\n", choice);
    }
}

void PrintDefaultString(ScanState &st, const char *text)
{
    WriteLine(st, st.outFile, "GA_DefaultString = %s\n", text);
}

void makeSliderFormat(char *buffer, const ChunkData &chunk, long offset)
{
    // The prefix is 14 characters, which leaves 511 - 1 - 14 = 496 for the text. With the newline
    // that makes 511 at most, and buffer must hold 512 for the NUL.
    int length = snprintf(buffer, LINE_CAPACITY + 1, "0x%08lX  = ", static_cast<unsigned long>(GTSL_LevelFormat));
    // The format is the tag's value: the whole line, its newline included, stays within bounds.
    CountedText(chunk, offset, buffer + length, LINE_CAPACITY - 1 - length);
    // Measured here because CountedText returns a position in the chunk, not a text length. A
    // missing text measures 0, and the line then ends after its equals sign.
    length += static_cast<int>(strlen(buffer + length));
    buffer[length++] = '\n';
    buffer[length] = '\0';
}

void PrintGadgetInfo(ScanState &st, const uint8_t *data, int32_t size)
{
    if (!st.outFile)
        return;
    const ChunkData gadget = { data, size };
    char label[LINE_CAPACITY + 1], srcLabel[LINE_CAPACITY + 1];
    ChunkText(gadget, 30, label, LINE_CAPACITY);
    ChunkText(gadget, 110, srcLabel, LINE_CAPACITY);
    const uint32_t kind = ChunkWord(gadget, 148);

    WriteLine(st, st.outFile, "%s\n", st.CMsg(65, "[GadgetDataTags]"));
    WriteLine(st, st.outFile, "GA_Left     = %d\n", static_cast<int>(ChunkWord(gadget, 0)));
    WriteLine(st, st.outFile, "GA_Top      = %d\n", static_cast<int>(ChunkWord(gadget, 2)));
    WriteLine(st, st.outFile, "GA_Width    = %d\n", static_cast<int>(ChunkWord(gadget, 4)));
    WriteLine(st, st.outFile, "GA_Height   = %d\n", static_cast<int>(ChunkWord(gadget, 6)));
    WriteLine(st, st.outFile, "GA_ID       = %d\n", static_cast<int>(ChunkWord(gadget, 16)));
    WriteLine(st, st.outFile, "GA_Flags    = 0x%08lX\n", static_cast<unsigned long>(ChunkWord(gadget, 20)));
    WriteLine(st, st.outFile, "GA_Label    = %s\n", label);
    WriteLine(st, st.outFile, "GA_SrcLabel = %s\n", srcLabel);
    WriteLine(st, st.outFile, "GA_Type     = %d\n", static_cast<int>(kind));

    // For these kinds the common fields above are all that is written; their slots and what
    // follows them are not read.
    if (kind == 10 || kind > TEXT_KIND)
        return;

    // Slots past the first unused one (id 0) may hold stale pairs; a pair the chunk cuts short
    // is not a pair.
    const uint32_t slots = ChunkWord(gadget, 150);
    // Computed from the stated number of slots, not from those in use: the loop below may stop at
    // an empty slot, but the kind's data still lies behind all of them.
    const long kindData = KindDataOffset(gadget);
    for (uint32_t i = 0; i < slots; i++) {
        const long pair = 168 + 8 * long(i);
        // A pair at 192 ends at 200, so it is taken from a chunk of 200 bytes and dropped from one
        // of 199.
        if (pair + 8 > gadget.size)
            break;
        const uint32_t tag = ChunkLong(gadget, pair);
        if (tag == 0)
            break;
        if (kind == SLIDER_KIND && tag == GTSL_LevelFormat) {
            char line[LINE_CAPACITY + 1];
            makeSliderFormat(line, gadget, kindData);
            fputs(line, st.outFile);
        } else {
            WriteLine(st, st.outFile, "0x%08lX  = 0x%08lX\n", static_cast<unsigned long>(tag),
                      static_cast<unsigned long>(ChunkLong(gadget, pair + 4)));
        }
    }

    // Without room for the 16-bit count or length there is no kind data to write.
    if (kindData + 2 > gadget.size)
        return;

    if (kind == LISTVIEW_KIND || kind == MX_KIND || kind == CYCLE_KIND) {
        const int stated = static_cast<int>(ChunkWord(gadget, kindData));
        const int present = CountedTextsWithin(gadget, kindData + 2, stated);
        if (present < stated)
            fprintf(stderr, "Gadget \"%s\": its record ends after %d of its %d choice strings; only those are written.\n",
                    srcLabel, present, stated);
        // The number found is written, not the number stated, so that it agrees with the
        // GA_ChoiceString lines that follow.
        WriteLine(st, st.outFile, "GA_NumberOfChoices = %d\n", present);
        PrintMultipleBStrs(st, present, gadget, kindData + 2);
        return;
    }

    if (kind == STRING_KIND || kind == TEXT_KIND) {
        // A length of 0 means no default, and neither line is written. A length of 1 that covers
        // just the NUL does write both, with an empty default.
        if (ChunkWord(gadget, kindData) == 0)
            return;
        char text[LINE_CAPACITY + 1];
        CountedText(gadget, kindData, text, LINE_CAPACITY);
        WriteLine(st, st.outFile, "GA_NumberOfChoices = 1\n");
        PrintDefaultString(st, text);
    }
}

// ---- Menu, bevel-box and text chunks -----------------------------------------------------------

void PrintMenuInfo(ScanState &st, const uint8_t *data, int32_t size)
{
    if (!st.outFile)
        return;
    const ChunkData menu = { data, size };
    const uint32_t type = ChunkWord(menu, 0);
    char text[LINE_CAPACITY + 1], srcLabel[LINE_CAPACITY + 1], commKey[LINE_CAPACITY + 1];
    ChunkText(menu, 20, text, LINE_CAPACITY);
    ChunkText(menu, 100, srcLabel, LINE_CAPACITY);
    ChunkText(menu, 134, commKey, LINE_CAPACITY);
    const unsigned long flags = ChunkWord(menu, 10);

    // A title gets its text and flags only; the command key and source label lines belong to items
    // and sub-items.
    if (type == MENU_TITLE) {
        WriteLine(st, st.outFile, "%s\n", st.CMsg(66, "[MenuDataTags]"));
        WriteLine(st, st.outFile, "NM_Title    = %s\n", text);
        WriteLine(st, st.outFile, "NM_Flags    = 0x%04lX\n", flags);
        return;
    }
    if (type != MENU_ITEM && type != MENU_SUBITEM)
        return;

    if (type == MENU_ITEM)
        WriteLine(st, st.outFile, "%s\n", st.CMsg(67, "[MenuItemDataTags]"));
    else
        WriteLine(st, st.outFile, "%s\n", st.CMsg(68, "[MenuSubItemDataTags]"));
    // A label field of all one bits marks a separator bar. It gets the same four keys as an
    // ordinary item, with fixed values, so both kinds of group have the same shape.
    if (static_cast<int32_t>(ChunkLong(menu, 2)) == -1) {
        WriteLine(st, st.outFile, "NM_Label    = NM_BARLABEL\n");
        WriteLine(st, st.outFile, "NM_Flags    = 0\n");
        WriteLine(st, st.outFile, "NM_CommKey  = 0\n");
        WriteLine(st, st.outFile, "NM_SrcLabel = 0\n");
        return;
    }
    WriteLine(st, st.outFile, "NM_Label    = %s\n", text);
    WriteLine(st, st.outFile, "NM_Flags    = 0x%04lX\n", flags);
    // An item without a command key gets "0", the same value a separator bar has, and not an empty
    // value.
    WriteLine(st, st.outFile, "NM_CommKey  = %s\n", commKey[0] ? commKey : "0");
    WriteLine(st, st.outFile, "NM_SrcLabel = %s\n", srcLabel);
}

void PrintBevelBoxInfo(ScanState &st, const uint8_t *data, int32_t size)
{
    const ChunkData box = { data, size };
    WriteLine(st, st.outFile, "%s\n", st.CMsg(63, "[BevelBoxDataTags]"));
    WriteLine(st, st.outFile, "BBOX_LeftEdge = %d\n", static_cast<int>(ChunkWord(box, 0)));
    WriteLine(st, st.outFile, "BBOX_TopEdge  = %d\n", static_cast<int>(ChunkWord(box, 2)));
    WriteLine(st, st.outFile, "BBOX_Width    = %d\n", static_cast<int>(ChunkWord(box, 4)));
    WriteLine(st, st.outFile, "BBOX_Height   = %d\n", static_cast<int>(ChunkWord(box, 6)));
    WriteLine(st, st.outFile, "BBOX_Type     = %d\n", static_cast<int>(ChunkWord(box, 8)));
}

void PrintIntuiTextInfo(ScanState &st, const uint8_t *data, int32_t size)
{
    const ChunkData itext = { data, size };
    char text[LINE_CAPACITY + 1];
    ChunkText(itext, 20, text, LINE_CAPACITY);
    WriteLine(st, st.outFile, "%s\n", st.CMsg(64, "[IntuiTextDataTags]"));
    // The pens and the draw mode are single bytes at 0, 1 and 2, while the two positions are words
    // at 4 and 6; the byte at 3 is not read.
    WriteLine(st, st.outFile, "IT_FrontPen = %d\n", static_cast<int>(ChunkByte(itext, 0)));
    WriteLine(st, st.outFile, "IT_BackPen  = %d\n", static_cast<int>(ChunkByte(itext, 1)));
    WriteLine(st, st.outFile, "IT_LeftEdge = %d\n", static_cast<int>(ChunkWord(itext, 4)));
    WriteLine(st, st.outFile, "IT_TopEdge  = %d\n", static_cast<int>(ChunkWord(itext, 6)));
    WriteLine(st, st.outFile, "IT_DrawMode = %d\n", static_cast<int>(ChunkByte(itext, 2)));
    WriteLine(st, st.outFile, "IT_Text     = %s\n", text);
}

} // namespace gleanor
