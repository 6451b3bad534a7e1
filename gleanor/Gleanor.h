// Gleanor: the scanner that reads a GadToolsBox .gui file (IFF) and writes one GUI description
// (.ini) per window: the driver, the chunk registration and dispatch, and the record writers.
// A scan's state is one value (ScanState) that every step is given.
#pragma once

#include <cstdint>
#include <cstdio>

#include "GTBProject.h"
#include "Iff.h"
#include "OutputFile.h"
#include "Window.h"

struct Catalog;

namespace gleanor {

constexpr int FILENAME_CAPACITY = 512;    // characters of a file name text
constexpr int LINE_CAPACITY = 511;        // characters of a description line, its newline included

// ---- The run's state ---------------------------------------------------------------------------
// Everything one scan reads and changes, from its start to its end, in one value that the
// driver makes and hands to every step; the names are the ones the rest of the project knows.
struct ScanState {
    ScanState() = default;
    ScanState(const ScanState &) = delete;
    ScanState &operator=(const ScanState &) = delete;

    char        inFileName[FILENAME_CAPACITY + 1] = "";
    char        outFileName[FILENAME_CAPACITY + 1] = "";
    const char *tempName = "RAM:TempScan.ini";      // the prefix of
    output::TempFile screenFile;                    // this run's own screen-group file
    IFFHandle  *iff = nullptr;
    FILE       *outFile = nullptr;
    Catalog    *scanCatalog = nullptr;
    // The texts of the IFF reader's error codes -1 to -12, from the catalog at set-up, and an
    // empty one for every other code.
    char        errIFF[13][81] = {};
    char        ErrMsg[512] = "";

    Library   *IFFParseBase = nullptr;
    Interface *IIFFParse = nullptr;
    Library   *LocaleBase = nullptr;
    Interface *ILocale = nullptr;
    bool       openedLocale = false;

    // Writer state of the screen and window records.
    int      printedCSI = 0;
    int      printedCWI = 0;
    char     prevCPrj[64] = "";
    int      pCount = 0;
    char     longFName[FILENAME_CAPACITY + 1] = "";
    char     FontName[FILENAME_CAPACITY + 1] = "";
    uint32_t windowItem = 0;      // the number of the window record printed last; 0 before the first
    // The name outFile was opened under, and the system's error code of the first write to a
    // description or the temporary file that failed (0 while none did).
    char outFileOpened[FILENAME_CAPACITY + 1] = "";
    int  writeError = 0;
    // The system's error code of the first line write that failed, 0 while none did.
    int  lineWriteErrno = 0;

    // The project information that opens every description, and its dialog's presets.
    GTBProject::ProjectInfo project;

    // The scanner's catalog lookup: the catalog's text when catalog and locale are open, else
    // the default text.
    const char *CMsg(long id, const char *defaultText) const;
};

// ---- Driver ------------------------------------------------------------------------------------
// The command line: options, then the two file names; the exit status.
int  GleanorMain(int argc, char **argv);
// One scan of inputName into outputName after the arguments were accepted: start-up, the
// scanning loop, the closing requester, shut-down. st is a new state whose project presets
// (and whether the project dialog is shown) the caller has set.
int  ScanGuiFile(ScanState &st, const char *inputName, const char *outputName);
int  SetupProgram(ScanState &st, const char *fileName);
void ShutdownProgram(ScanState &st);
void SetupScanCatalog(ScanState &st);
void SetupChunks(ScanState &st);
void PrintFileInfo(ScanState &st);

// ---- Chunk data --------------------------------------------------------------------------------
// Fields are read at fixed offsets but never past the chunk: a field there reads as zero bytes,
// and a text ends at its NUL, at the chunk's end, or at a CR or LF (a line end would split the
// description line it is written into).
struct ChunkData {
    const uint8_t *data;
    int32_t        size;
};
uint32_t ChunkByte(const ChunkData &chunk, long offset);
uint32_t ChunkWord(const ChunkData &chunk, long offset);
uint32_t ChunkLong(const ChunkData &chunk, long offset);
// Copies the text at offset into buffer (capacity characters and a NUL); returns its length.
int      ChunkText(const ChunkData &chunk, long offset, char *buffer, int capacity);

// Formats one description line into a 512-byte buffer, cut so that the line with its newline
// is at most 511 characters, and writes it to file (nothing when file is none).
// A failed write is kept in st.lineWriteErrno.
void WriteLine(ScanState &st, FILE *file, const char *format, ...) __attribute__((format(printf, 3, 4)));
// Closes a written file; a write that failed on the way (a full disk, a size limit) is reported
// on standard error and kept in st.writeError, so that the scan does not end as a success.
// Returns 0 or the system's error code.
int  CloseWritten(ScanState &st, FILE *file, const char *name);
// Whether the file open for reading and writing holds more than limit lines (a last line
// without its newline counts); false when it cannot be read. Only a file of more bytes than
// limit is read at all.
bool MoreLinesThan(FILE *file, long limit);

// ---- Screen and window records -----------------------------------------------------------------
void  PrintScreenInfo(ScanState &st, const uint8_t *data, int32_t size);
void  PrintAuthorInfo(const uint8_t *data, int32_t size);
void  PrintCGenInfo(const uint8_t *data, int32_t size);
void  PrintAssyGenInfo(const uint8_t *data, int32_t size);
// newWindow: the record is another window's, though its name may be the same as the last one's
// (which otherwise means the same window again, seen at a later stop).
void  PrintWindowInfo(ScanState &st, const uint8_t *data, int32_t size, bool newWindow = false);
// The font's name up to its first dot, in st.FontName.
char *fontName(ScanState &st, const char *text);
// The name of a further window's description, in st.longFName; counts st.pCount up.
char *MakeUniqueFileName(ScanState &st, const char *baseName, const char *windowName);
void  appendScreenInfo(ScanState &st, FILE *file, const char *tempPath);
void  WindFile(FILE *file);
// Whether two Dos paths name one existing file.
bool  SameFile(const char *a, const char *b);

// ---- Gadget, menu, bevel box and text records --------------------------------------------------
// A gadget record: the common fields, CMsg(65) and the tag slots at 168 (their number at 150),
// then the kind's data right after the slots: choice kinds a 16-bit count and that many counted
// texts, string and text gadgets their default as one counted text, sliders their level format.
constexpr int CHOICE_CAPACITY = 79;       // characters of a choice string
void PrintGadgetInfo(ScanState &st, const uint8_t *data, int32_t size);
long KindDataOffset(const ChunkData &chunk);
// A counted text at offset: a 16-bit length L that counts the NUL, then L bytes; the text ends
// at its NUL, after the L bytes, at the chunk's end or at a line end, and is cut to capacity
// characters (buffer holds capacity + 1). Returns where the next item starts, or -1 (and an
// empty text) when the length itself does not lie within the chunk.
long CountedText(const ChunkData &chunk, long offset, char *buffer, int capacity);
// How many of count counted texts from offset on the chunk holds.
int  CountedTextsWithin(const ChunkData &chunk, long offset, int count);
// Writes a "GA_ChoiceString" line for each of count counted texts from offset on.
void PrintMultipleBStrs(ScanState &st, int count, const ChunkData &chunk, long offset);
void PrintDefaultString(ScanState &st, const char *text);
// The slider's level-format tag line, its text the counted text at offset.
void makeSliderFormat(char *buffer, const ChunkData &chunk, long offset);
void PrintMenuInfo(ScanState &st, const uint8_t *data, int32_t size);
void PrintBevelBoxInfo(ScanState &st, const uint8_t *data, int32_t size);
void PrintIntuiTextInfo(ScanState &st, const uint8_t *data, int32_t size);

} // namespace gleanor
