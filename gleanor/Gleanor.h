// Gleanor: the scanner that reads a GadToolsBox .gui file (IFF) and writes one GUI description
// (.ini) per window: the driver, the chunk registration and dispatch, and the record writers.
// Program-wide state lives here under the names the rest of the project knows it by.
#pragma once

#include <cstdint>
#include <cstdio>

#include "Iff.h"
#include "OutputFile.h"
#include "Window.h"

struct Catalog;

namespace gleanor {

constexpr int FILENAME_CAPACITY = 512;    // characters of a file name text
constexpr int LINE_CAPACITY = 511;        // characters of a description line, its newline included

// ---- Program-wide state ------------------------------------------------------------------------
extern char        inFileName[FILENAME_CAPACITY + 1];
extern char        outFileName[FILENAME_CAPACITY + 1];
extern const char *tempName;                         // "RAM:TempScan.ini", the prefix of
extern output::TempFile screenFile;                  // this run's own screen-group file
extern IFFHandle  *iff;
extern FILE       *outFile;
extern Catalog    *scanCatalog;
extern char        errIFF[13][81];
extern char        ErrMsg[512];

extern Library   *IFFParseBase;
extern Interface *IIFFParse;
extern Library   *LocaleBase;
extern Interface *ILocale;

// Writer state of the screen and window records.
extern int  printedCSI;
extern int  printedCWI;
extern char prevCPrj[64];
extern int  pCount;
extern char longFName[FILENAME_CAPACITY + 1];
extern char FontName[FILENAME_CAPACITY + 1];
// The name outFile was opened under, and the system's error code of the first write to a
// description or the temporary file that failed (0 while none did).
extern char outFileOpened[FILENAME_CAPACITY + 1];
extern int  writeError;
// The system's error code of the first line write that failed, 0 while none did.
extern int  lineWriteErrno;

// ---- Driver ------------------------------------------------------------------------------------
// The command line: options, then the two file names; the exit status.
int  GleanorMain(int argc, char **argv);
// One scan of inputName into outputName after the arguments were accepted: start-up, the
// scanning loop, the closing requester, shut-down. State of an earlier scan is reset first.
int  ScanGuiFile(const char *inputName, const char *outputName);
// The scanner's catalog lookup: the catalog's text when catalog and locale are open, else def.
const char *CMsg(long id, const char *defaultText);
int  SetupProgram(const char *fileName);
void ShutdownProgram();
void SetupScanCatalog();
void SetupChunks();
void PrintFileInfo();
// Puts the program-wide state back to how a fresh process starts.
void ResetScannerState();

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
void WriteLine(FILE *file, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Closes a written file; a write that failed on the way (a full disk, a size limit) is reported
// on standard error and kept in writeError, so that the scan does not end as a success.
// Returns 0 or the system's error code.
int  CloseWritten(FILE *file, const char *name);
// Whether the file open for reading and writing holds more than limit lines (a last line
// without its newline counts); false when it cannot be read. Only a file of more bytes than
// limit is read at all.
bool MoreLinesThan(FILE *file, long limit);

// ---- Screen and window records -----------------------------------------------------------------
void  PrintScreenInfo(const uint8_t *data, int32_t size);
void  PrintAuthorInfo(const uint8_t *data, int32_t size);
void  PrintCGenInfo(const uint8_t *data, int32_t size);
void  PrintAssyGenInfo(const uint8_t *data, int32_t size);
// newWindow: the record is another window's, though its name may be the same as the last one's
// (which otherwise means the same window again, seen at a later stop).
void  PrintWindowInfo(const uint8_t *data, int32_t size, bool newWindow = false);
char *fontName(const char *text);
char *MakeUniqueFileName(const char *baseName, const char *windowName);
void  appendScreenInfo(FILE *file, const char *tempPath);
void  WindFile(FILE *file);
// Whether two Dos paths name one existing file.
bool  SameFile(const char *a, const char *b);

// ---- Gadget, menu, bevel box and text records --------------------------------------------------
// A gadget record: the common fields, CMsg(65) and the tag slots at 168 (their number at 150),
// then the kind's data right after the slots: choice kinds a 16-bit count and that many counted
// texts, string and text gadgets their default as one counted text, sliders their level format.
constexpr int CHOICE_CAPACITY = 79;       // characters of a choice string
void PrintGadgetInfo(const uint8_t *data, int32_t size);
long KindDataOffset(const ChunkData &chunk);
// A counted text at offset: a 16-bit length L that counts the NUL, then L bytes; the text ends
// at its NUL, after the L bytes, at the chunk's end or at a line end, and is cut to capacity
// characters (buffer holds capacity + 1). Returns where the next item starts, or -1 (and an
// empty text) when the length itself does not lie within the chunk.
long CountedText(const ChunkData &chunk, long offset, char *buffer, int capacity);
// How many of count counted texts from offset on the chunk holds.
int  CountedTextsWithin(const ChunkData &chunk, long offset, int count);
// Writes a "GA_ChoiceString" line for each of count counted texts from offset on.
void PrintMultipleBStrs(int count, const ChunkData &chunk, long offset);
void PrintDefaultString(const char *text);
// The slider's level-format tag line, its text the counted text at offset.
void makeSliderFormat(char *buffer, const ChunkData &chunk, long offset);
void PrintMenuInfo(const uint8_t *data, int32_t size);
void PrintBevelBoxInfo(const uint8_t *data, int32_t size);
void PrintIntuiTextInfo(const uint8_t *data, int32_t size);

} // namespace gleanor
