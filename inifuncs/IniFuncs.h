// IniFuncs: the INI store. Loads a text file of groups and items (read once, so a pipe works) into
// lines of at most 511 characters, keeps ONE cursor shared by all open documents, finds and reads
// groups and items forward from it, edits lines and saves them back. Not reentrant: the cursor
// and texts are library-wide.
#pragma once

#include <cstdint>
#include <cstdio>

#include "Corvane.h"
#include "Exec.h"

// The lines of a document, each kept in as many bytes as it holds (IniStore.h).
struct IniLineStore;

struct IniDocument {
    char               *fileName;   // the caller's buffer (not a copy); must outlive the document
    FILE               *file;       // read-write while the document lives; read-only for a pipe,
                                    // a device or a file the user may not write
    List                displayList;  // filled by iniGetList with the lines as they stand then
    IniLineStore       *lineStore;  // numberOfElements lines (100 for an empty file)
    ListViewMem        *listView;   // the lines as list-view entries, made on request
    uint32_t            listViewVersion;
};

constexpr int INI_LINE_SIZE = 512;

// The most lines a document holds (2^25): more than four times the 7.1 million lines the scanner
// writes for a window of 500,000 gadgets, so that the generator reads every description of a
// real or generated GUI. Each line costs its text plus 10 bytes (its index entry and
// terminators), so an endless input (a device without line ends) stops under about 340 MB plus
// its text. A longer file is refused with "too many lines (limit 33554432)" and error 6, as a
// store that could not be filled.
constexpr int32_t INI_MAX_LINES = 33554432;
#define DEFAULT_DELIMITERS "= &|"

// Error numbers of currentErrorNumber (a failed open leaves the system's code instead).
enum IniError {
    INI_NO_ERROR = 0, INI_FILE_NOT_FOUND = 1, INI_FILE_EMPTY = 2, INI_FILE_NOT_OPENED = 3,
    INI_NO_GROUP = 4, INI_ITEM_NOT_FOUND = 5, INI_NO_MEMORY = 6, INI_ITEM_AUTO_ADDED = 7,
    INI_OMITTED = 8, INI_UNKNOWN = 9, INI_DUPLICATE_GROUP = 10, INI_WRONG_ITEM_COUNT = 11,
};

// ---- The cursor: library-wide state describing the document opened or navigated last -----
extern int32_t  numberOfElements;
extern int32_t  currentLineNumber;
extern int32_t  currentGroupStartLineNumber;
extern int32_t  currentGroupEndLineNumber;
extern char     currentGroupName[512];
extern char     currentItemName[512];
extern char     currentItemValue[512];
extern int32_t  currentErrorNumber;
extern int16_t  caseSensitive;
extern int16_t  stringType;
extern char     itemDelimiters[32];
extern List    *currentFileList;
extern int16_t  openedLibraries;

// ---- Documents ----------------------------------------------------------------------------
// fileName: a writable buffer of at least 512 bytes (a file chosen in the requester lands there).
IniDocument *iniOpenFile(char *fileName, int16_t caseFlag, const char *delimiters);
void         iniExit(IniDocument *doc);
// The lines as list-view entries of 512 bytes and the display list naming them: made when asked
// for (after a change, made anew), so a document that is only read costs no list memory. The
// entries are a copy: edit through the operations below.
ListViewMem *iniGetListViewMem(IniDocument *doc);
List        *iniGetList(IniDocument *doc);
const char  *iniTranslateErrorNumber(int32_t number);
int32_t      getCurrentLineNumber();

// Steps of opening, shared with the editing half.
// Reads numberOfElements lines from the file's position into the document, as myFGets with a
// 512-byte buffer would; lines past the file's end are empty. The number of lines read (fewer:
// error 9); without memory for them 0 and error 6, the lines unchanged.
int32_t iniReadInFile(IniDocument *doc);
void    RewindFile(FILE *file);
int     myFGets(FILE *file, char *buffer, int size);
// mode "r+": read-write, creating the file empty when it does not exist, and read-only for what
// is no regular file (a pipe keeps no end while we hold its writing side) or may not be written;
// "w+": created anew.
FILE   *OpenINIFile(const char *name, const char *mode);
int     iniAskForFileName(char *buffer);
void    SetupGlobals(IniDocument *doc, char *name);
void    SetupDefaultGrouping(IniDocument *doc, int32_t count);
int     setupLibraries(const char *catalogName);
void    shutLibraries();
void    SetupCatalog();

// ---- Queries and navigation ---------------------------------------------------------------
// A line index outside the line store is no line: neither group nor item; iniGetItemName and
// iniGetItemValue give an empty text for it with error 8, the cursor and texts unchanged.
// The text of line index as the store holds it, or none outside the line store; iniSetLineText
// replaces it (0 outside the store or without memory); iniLineCount is the number of lines
// stored.
const char *iniLineText(IniDocument *doc, int32_t index);
int         iniSetLineText(IniDocument *doc, int32_t index, const char *text);
int32_t     iniLineCount(const IniDocument *doc);
int     iniIsGroup(IniDocument *doc, int32_t index);
int     iniIsItem(IniDocument *doc, int32_t index);
char   *iniGetItemName(IniDocument *doc, int32_t index);
char   *iniGetItemValue(IniDocument *doc, int32_t index);
int     iniItemTypeIsString(const char *text);
int32_t iniStringToNumber(const char *text);
int32_t iniGetGroupStart(IniDocument *doc, const char *name);
int32_t iniGetGroupEnd(IniDocument *doc);
int32_t iniGroupLength(IniDocument *doc);
int32_t iniNamedGroupLen(IniDocument *doc, const char *name);
char   *iniCurrentGroup();
int32_t FindGroup(IniDocument *doc, const char *name, int32_t startLine);
int32_t iniFindGroup(IniDocument *doc, const char *name);
int32_t iniSearchForGroup(IniDocument *doc, const char *name);
int32_t iniFirstGroup(IniDocument *doc);
int32_t iniNextGroup(IniDocument *doc);
int32_t iniPrevGroup(IniDocument *doc);
// 0 with error 4, nothing changed, for a document without any group header.
int32_t iniLastGroup(IniDocument *doc);
int32_t iniFindItem(IniDocument *doc, const char *name);
int32_t iniFindItemInGroup(IniDocument *doc, const char *group, const char *name);

// ---- Editing and saving -------------------------------------------------------------------
// A line that grows may need memory: without it an edit returns 6 (error 6), nothing changed.
int32_t      iniSetItemName(IniDocument *doc, int32_t index, const char *name);
int32_t      iniSetItemValue(IniDocument *doc, int32_t index, const char *value);
int32_t      iniSetGroupName(IniDocument *doc, int32_t index, const char *name);
// Saves first; without memory for the grown store the document stays as saved (result 6).
int32_t      iniAddGroup(IniDocument *doc, const char *name, int32_t itemCount);
// 4 (error 4) and nothing changed when no line begins with groupName.
int32_t      iniAddItem(IniDocument *doc, const char *groupName, const char *itemName,
                        const char *value);
int32_t      iniRemoveItem(IniDocument *doc, const char *group, const char *itemName);
int32_t      iniRemoveGroup(IniDocument *doc, const char *groupName);
int32_t      iniWrite(IniDocument *doc);
int32_t      iniWriteToFile(IniDocument *doc, char *fileName);
IniDocument *iniCreateNewFile(char *fileName, int32_t lineCount, int16_t caseFlag,
                              const char *delimiters);
