// GTBProject: the project information of the scanner: asks for the project's author, e-mail,
// version and six generation switches for each window and writes them as the [ProjectDataTags]
// group that opens every description. A batch run confirms the dialog at once with its presets.
#pragma once
#include "ExitCodes.h"

struct Catalog;

namespace GTBProject {

constexpr int AUTHOR_CAPACITY = 512;
constexpr int VERSION_CAPACITY = 32;

// Dialog state.
extern char        ProjectFile[513];
extern const char *ProjectName;
extern char        authorName[AUTHOR_CAPACITY + 1];
extern char        authorEMail[AUTHOR_CAPACITY + 1];
extern char        versionString[VERSION_CAPACITY + 1];
extern int         iconSupport, aslSupport, activeSupport, unrollSupport, imageSupport, pragmaSupport;
extern int         setupErrorNum;
extern Catalog    *catalog;
// The system's error code of the last project file that could not be written, 0 when none.
extern int         writeError;

// What the dialog's gadgets start with: the texts of the three string fields and the states of
// the six check boxes (ASL, icon, active screen, unroll, image, pragmas).
extern char DefAuthorName[AUTHOR_CAPACITY + 1];
extern char DefAuthorEMail[AUTHOR_CAPACITY + 1];
extern char DefVersionString[VERSION_CAPACITY + 1];
extern int  DefASLChk, DefIconChk, DefActiveScrChk, DefUnrollChk, DefImageChk, DefPragmaChk;

// Fills the presets from the settings: the author from FORMLOOM_AUTHOR, else the account's
// full name (GECOS), else its login name; the e-mail from FORMLOOM_EMAIL, else empty; version
// "1.0"; the active-screen box set and the other five clear.
void LoadDefaultSettings();
// Forgets the confirmed texts: a new run starts with none.
void ResetProjectInfo();

// When set, getProjectInfo shows the dialog as a window and waits for the person; when clear
// (a batch run) it confirms the dialog at once with its presets.
extern bool interactive;

// Results of getProjectInfo when the person ended the run from the window: Ctrl-C, SIGINT or
// SIGTERM (PROJECT_INTERRUPTED), or the terminal went away (PROJECT_HANGUP). The scan stops.
constexpr int PROJECT_INTERRUPTED = exitcode::INTERRUPTED;
constexpr int PROJECT_HANGUP = exitcode::HANGUP;
// The reason the last dialog ended the run, or 0.
int ProjectInfoBreak();

// Shows the dialog for the window named at the start of windowData with fileName, writes the
// project file on confirmation; 0 once the dialog closed, else the error number of its set-up
// (or 116 when a batch run cannot confirm without an author).
int  getProjectInfo(const char *windowData, const char *fileName);
// Forces the extension ".ini" on a file name (buffer of at least 512 bytes), in place: the
// first "." of its file-name part (after the last "/" or ":") starts the extension.
void MassageFileName(char *fileName);
// Creates ProjectFile with the [ProjectDataTags] group as a new output of the run (it replaces
// the file when the run succeeds); 0, or the system's last error code.
int  writeOutProjectInfo();

} // namespace GTBProject
