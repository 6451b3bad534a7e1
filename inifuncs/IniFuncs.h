// IniFuncs: the INI store. Loads a text file of groups and items into fixed 512-byte line slots,
// keeps ONE cursor shared by all open documents, finds and reads groups and items forward from
// it, edits lines and saves them back. Not reentrant: the cursor and texts are library-wide.
#pragma once

#include <cstdint>
#include <cstdio>

#include "Corvane.h"
#include "Exec.h"

struct IniDocument {
    char               *fileName;   // the caller's buffer (not a copy); must outlive the document
    FILE               *file;       // open for reading and writing while the document lives
    List                displayList;
    ListViewMem        *lineStore;  // numberOfElements slots of 512 bytes (100 for an empty file)
};

constexpr int INI_LINE_SIZE = 512;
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
ListViewMem *iniGetListViewMem(IniDocument *doc);
List        *iniGetList(IniDocument *doc);
const char  *iniTranslateErrorNumber(int32_t number);
int32_t      getCurrentLineNumber();

// Steps of opening, shared with the editing half. A file of more lines than a store of 2 GiB
// holds is refused like a store that does not fit in memory (error 6).
int32_t iniCountLines(FILE *file);
// Reads the file's lines into the slots; the number of lines read (fewer: error 9).
int32_t iniReadInFile(IniDocument *doc);
void    RewindFile(FILE *file);
int     myFGets(FILE *file, char *buffer, int size);
// mode "r+": read-write, creating the file empty when it does not exist; "w+": created anew.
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
// The text of line index as the store holds it (writable in place, never longer), or none
// outside the line store; iniLineCount is the number of lines stored.
char   *iniLineText(IniDocument *doc, int32_t index);
int32_t iniLineCount(const IniDocument *doc);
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
