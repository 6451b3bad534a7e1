// Cwright: the C generator's driver. One cwright() call is one run: it opens a GUI description
// through the INI store, reads the project data into the run state (CwrightRun.h), loads the GUI
// model (CwrightModel.h), streams the template through the template processor and writes the
// make file and catalog description on request.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "CwrightRun.h"

struct IniDocument;

// ---- Generator driver ---------------------------------------------------------------------
// With outputDir the caller chooses where the outputs go: only the file-name part of
// ProjectFileName is used, in that folder, and an output that would land outside it (through a
// link) is refused. Without it ProjectFileName's own folder part says where they go.
int32_t cwright(char *iniFile, const char *templateFile, int16_t makeFlag, int16_t localeFlag,
                const char *outputDir = nullptr);
// Loads the run from the description, with the program's options in *options, and opens the
// generated source for writing in *output (the caller closes it, also after a failure that
// left it open).
int32_t SetupProgram(char *iniFile, FILE **output, ProgramOptions *options,
                     const char *outputDir = nullptr);
// What the emitters share: options, and what is worked out from the model SetupProgram loaded
// (it cuts source labels to their identifier characters in place, as the set-up already has).
Run     buildRun(const ProgramOptions &options = {});
// Cuts projectFileName and pFName to their file-name parts (an output folder was chosen).
void    keepFileNameParts();
// Where the output name goes: name itself without outputDir, else its file-name part in
// outputDir. Empty, with a message and *error set, when that resolves outside outputDir.
std::string outputPathFor(const char *outputDir, const char *name, int32_t *error);
void    ShutdownProgram();
int32_t setupProjectStuff(IniDocument *doc, ProgramOptions *options);
// EINVAL, after a message naming what, when the file-name part of path (after the last "/" or
// ":") holds a control character, a double quote or a backslash; else 0. Such a name would
// reach #include "<name>Locale.h" and the outputs' names.
int32_t refuseFileName(const char *path, const char *what);
int32_t setupProgramFlags(IniDocument *doc, ProgramOptions *options);
int32_t openLibraries();
void    closeLibraries();
char   *makeSourceName(const char *path);            // in tSFN, overwritten by the next call
void    makeCatalogName(const char *name);
char   *massageSrcFileName(char *text);
// Test hook: a non-zero value makes openLibraries() fail as if GadTools could not be opened.
void    SimulateMissingGadTools(int missing);
