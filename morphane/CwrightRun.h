// CwrightRun: the state of one generation run (the project data read from the description, the
// description itself and the run's catalog; the options and what the emitters share in a Run
// value) and the stream, memory and catalog helpers every module of the generator shares. Valid
// for one run at a time; the driver (Cwright.h) sets it up and releases it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "CwrightIdents.h"

struct IniDocument;
struct Catalog;

// ---- Run state ----------------------------------------------------------------------------
extern char     projectName[80];
extern char     projectFileName[80];     // "ProjectFileName" cut at its last dot
extern char     pFName[82];              // ... with ".c" appended: the output source file
extern char     projectAuthorName[80];
extern char     projectAuthorEMail[80];
extern char     projectVersion[80];
extern char     screenFontName[80];
extern int32_t  screenFontSize;
extern char     catalogName[80];
extern char     sourceFileName[512];
extern uint16_t winLeft, winTop, winWidth, winHeight;
extern uint32_t windowIDCMP, windowFlags;
extern IniDocument *aicopy;
extern Catalog *scanCatalog;

// The generated program's options, from the description's project group (an option is on
// exactly when its value reads as the number 1).
struct ProgramOptions {
    int16_t useToolTypes = 0, useASLReq = 0, useActiveScreen = 1, unrollGadgetLoop = 0,
            usePragmas = 0, useBoopsiImage = 0;
};

// What the emitters share: the program's options, and what is worked out from the loaded model
// once for the whole template (the names the program's gadgets and menu entries form, and which
// gadgets define their kind's label array). Built after the model is loaded (buildRun,
// Cwright.h) and handed with the output sink to every emitter that needs it.
struct Run {
    ProgramOptions    options;
    ProgramNames      names;
    std::vector<bool> labelArrayOwner;
};

// ---- The run's catalog, streams and memory ---------------------------------------------------
FILE   *myFOpen(const char *path, const char *mode, const char *caller);
// Closes a stream opened by myFOpen; 0, or the system's error code when its output did not
// reach the file whole.
int     myFClose(FILE *stream, const char *caller);
void   *MyAllocVec(uint32_t size, uint32_t flags, const char *what);
void    MyFreeVec(void *block, const char *what);
// The generator's catalog lookup ("gtbproject.catalog"), shared by its modules.
const char *CMsg(int id, const char *defaultText);
