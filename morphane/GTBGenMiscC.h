// GTBGenMiscC: the side outputs of a generation run: the .smake make file and the .cd catalog
// description of the generated program, and the file-name helpers they share.
#pragma once

#include <cstdio>

struct IniDocument;

int   generateSMakeFile(FILE *file, const char *projectFileName);
int   generateLocaleFile(IniDocument *document, FILE *file, const char *projectFileName);
char *filterMenuLabel(const char *label);           // in a module buffer
void  printOutLocaleHeader(FILE *stream, const char *name);
// The text after the last '/' or ':' of path (a pointer into it).
const char *FileNamePart(const char *path);
// Cuts text in place at its last dot; returns it.
char *clipOffExtension(char *text);
