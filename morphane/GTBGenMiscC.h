// GTBGenMiscC: the side outputs of a generation run: the .smake make file and the .cd catalog
// description of the generated program, and the file-name helpers they share.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct IniDocument;
class Sink;
struct Run;

// Set when a make file is written for a run with a catalog name; never cleared.
extern int16_t needLocale;

// Writes the make file; cuts sourceFileName's extension in place (the .cd comments show it),
// but leaves projectFileName alone. Returns 0.
int   generateSMakeFile(Sink &out, const Run &run, const char *projectFileName);
// Writes the catalog description, reading the two window titles from document (which it
// navigates). Returns 0.
int   generateLocaleFile(IniDocument *document, Sink &out, const Run &run,
                         const char *projectFileName);
char *filterMenuLabel(const char *label);           // in a module buffer
// The key part of a MSG_MENUKEY_ name: a character other than a letter, digit or underscore
// becomes its two upper-case hex digits ("?" gives "3F"). In a module buffer.
const char *menuKeyMsgName(const char *key);
// The text after the last '/' or ':' of path (a pointer into it); the first character never
// separates. An absent path gives the empty text.
const char *FileNamePart(const char *path);
char       *FileNamePart(char *path);
// Cuts text in place at its last dot (not its first character) and gives back the result, cut
// to 511 characters (the program's base name).
std::string clipOffExtension(char *text);
