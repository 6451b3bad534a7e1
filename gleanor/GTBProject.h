// GTBProject: the project information of the scanner: asks for the project's author, e-mail,
// version and six generation switches for each window and writes them as the [ProjectDataTags]
// group that opens every description. A batch run confirms the dialog at once with its presets.
#pragma once
#include "ExitCodes.h"

struct Catalog;

namespace GTBProject {

constexpr int AUTHOR_CAPACITY = 512;
constexpr int VERSION_CAPACITY = 32;

// What the dialog's gadgets start with: the texts of the three string fields and the states of
// the six check boxes (ASL, icon, active screen, unroll, image, pragmas).
struct Presets {
    char DefAuthorName[AUTHOR_CAPACITY + 1] = "";
    char DefAuthorEMail[AUTHOR_CAPACITY + 1] = "";
    char DefVersionString[VERSION_CAPACITY + 1] = "1.0";
    int  DefASLChk = 0, DefIconChk = 0, DefActiveScrChk = 1, DefUnrollChk = 0, DefImageChk = 0,
         DefPragmaChk = 0;
};

// Results of getProjectInfo when the person ended the run from the window: Ctrl-C, SIGINT or
// SIGTERM (PROJECT_INTERRUPTED), or the terminal went away (PROJECT_HANGUP). The scan stops.
constexpr int PROJECT_INTERRUPTED = exitcode::INTERRUPTED;
constexpr int PROJECT_HANGUP = exitcode::HANGUP;

// The project information of one run: the presets, how the dialog is shown, and what the last
// dialog confirmed. A new run starts from a new value.
struct ProjectInfo {
    Presets presets;
    // When set, getProjectInfo shows the dialog as a window and waits for the person; when
    // clear (a batch run) it confirms the dialog at once with its presets.
    bool interactive = false;

    // The confirmed texts and switches, written as the project group.
    char        ProjectFile[513] = "";
    const char *ProjectName = "";
    char        authorName[AUTHOR_CAPACITY + 1] = "";
    char        authorEMail[AUTHOR_CAPACITY + 1] = "";
    char        versionString[VERSION_CAPACITY + 1] = "";
    int         iconSupport = 0, aslSupport = 0, activeSupport = 0, unrollSupport = 0,
                imageSupport = 0, pragmaSupport = 0;

    // The catalog while a dialog is up; none otherwise (the built-in texts).
    Catalog *catalog = nullptr;
    // The error number of the last dialog's set-up, or 0.
    int setupErrorNum = 0;
    // The system's error code of the last project file that could not be written, 0 when none.
    int writeError = 0;
    // The reason a dialog ended the run (PROJECT_INTERRUPTED or PROJECT_HANGUP), or 0: every
    // later dialog of the run gives it at once.
    int breakReason = 0;
};

// Fills the presets from the settings: the author from FORMLOOM_AUTHOR, else the account's
// full name (GECOS), else its login name; the e-mail from FORMLOOM_EMAIL, else empty; version
// "1.0"; the active-screen box set and the other five clear.
void LoadDefaultSettings(Presets &presets);

// Shows the dialog for the window named at the start of windowData with fileName, writes the
// project file on confirmation; 0 once the dialog closed, else the error number of its set-up
// (or 116 when a batch run cannot confirm without an author).
int  getProjectInfo(ProjectInfo &info, const char *windowData, const char *fileName);
// Forces the extension ".ini" on a file name (buffer of at least 512 bytes), in place: the
// first "." of its file-name part (after the last "/" or ":") starts the extension.
void MassageFileName(char *fileName);
// Creates info.ProjectFile with the [ProjectDataTags] group as a new output of the run (it
// replaces the file when the run succeeds); 0, or the system's last error code.
int  writeOutProjectInfo(ProjectInfo &info);

} // namespace GTBProject
