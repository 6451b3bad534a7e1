// Morphane: the front end's window and its actions (pick a .gui source and an .ini output, run
// the scanner, the generator, an editor or a viewer on them), and the program's start with its
// tool-type settings, which the window's read-only list view shows.
#pragma once

#include <cstdint>
#include <string>

#include "Corvane.h"
#include "Window.h"

struct Catalog;
struct DiskObjectStandIn;

namespace Morphane {

// The gadgets, in creation order; the number is the gadget id.
enum PSGadgetNo {
    SrcFileStr, SaveFileStr, ToolsLV, EditBt, ViewBt, outCBt, outDBt, ExitBt, GetSrcFile,
    GetSaveFile, GenMakeChk, GenLocChk, EditMkBt, EditLocBt, MakePrjBt, PS_CNT
};

constexpr int NAME_CAPACITY = 512;
constexpr int COMMAND_CAPACITY = 1024;
constexpr int TOOL_LINE_CHARS = 80;      // a tool type shown in the list view is cut here

// ---- Window state -------------------------------------------------------------------------
extern Window   *PSWnd;
extern Gadget   *PSGList;
extern Gadget   *PSGadgets[PS_CNT];
extern Screen   *Scr;
extern void     *VisualInfo;
extern CompFont  CFont;
extern Catalog  *catalog;
extern int       genSMakeFlag, genLocaleFlag;
extern char      mkFileName[NAME_CAPACITY + 1], lcFileName[NAME_CAPACITY + 1];
extern char      savedPath[NAME_CAPACITY + 1];
extern int       savedPathSet;
extern TagItem   FileTags[];
extern char      extCommand[COMMAND_CAPACITY + 1];

// ---- Tool types ---------------------------------------------------------------------------
extern char *TTCTemplateFile, *TTDTemplateFile, *TTSavePath, *TTCEncoder, *TTDEncoder,
            *TTProgram, *TTFilePath, *TTTextEditor, *TTTextViewer;
extern char  programName[NAME_CAPACITY + 1];
extern char **diskobj;                   // the loaded icon's tool types; none until loaded
extern int   ToolCount;
extern ListViewMem *lvm;
extern List  ToolsList;

const char *CMsg(long id, const char *defaultText);

// Set-up and shut-down of the window (0 or an error code); shut-down is safe after any
// partial set-up and at most once does each release.
int  SetupProgram();
void ShutdownProgram();
void PSRender();
// Runs the window until an action or a close request ends it; returns the last result (0).
int  HandlePSIDCMP();

// The actions: 1 keeps the program running, 0 ends it.
int SrcFileStrClicked();
int SaveFileStrClicked();
int ToolsLVClicked();
int EditBtClicked();
int ViewBtClicked();
int outCBtClicked();
int outDBtClicked();
int ExitBtClicked();
int GetSrcFileClicked();
int GetSaveFileClicked();
int GenMakeChkClicked();
int GenLocChkClicked();
int EditMkBtClicked();
int EditLocBtClicked();
int MakePrjBtClicked();
int ASLClicked(Gadget *gadget, const char *path);

void makeMakeFileName(const char *outputName);
void makeLocaleFileName(const char *outputName);

// ---- Start and tool types -----------------------------------------------------------------
long processToolTypes(char **toolArray);
int  CountTools();
int  SetupToolsListView(const char *name);
// Where the settings of the program named `argv0` are read from: the personal file
// $XDG_CONFIG_HOME/formloom/<name>.info (default ~/.config/formloom/) when it exists, else
// <name>.info beside the program. The result names the icon, without ".info".
std::string SettingsIconName(const char *argv0);
// The whole front end: set-up, tool types, the window's loop, shut-down; the program's
// return code.
int MorphaneMain(int argc, char **argv);
// Puts every tool type, flag and buffer back to its start value (tests run many starts).
void ResetFrontEnd();

} // namespace Morphane
