// The front end's start: the program's settings from its icon's tool types (on this host a
// morphane.info file of NAME=VALUE lines), the list view that shows them, and the window's run.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "CorvaneLibs.h"
#include "Dos.h"
#include "Morphane.h"
#include "StringFuncs.h"
#include "ExitCodes.h"

namespace Morphane {

// Starts the front end, feeds it its settings and runs it to its end. MorphaneMain sets up the
// window first, then finds the settings file, lets processToolTypes point the TT variables at the
// values found or at their defaults, shows the raw lines in the list view and enters the event
// loop. The toolTypes table joins each setting's name, default and variable, and both reading and
// resetting go through it. The window and the catalog must be open before the settings are read,
// since the names can be localised.
constexpr int TOOL_NAME_CHARS = 32;
constexpr int DEFAULT_VALUE_CHARS = 127;

namespace {

char DefCTemplateFile[DEFAULT_VALUE_CHARS + 1] = "Dravik:Formloom/GenC.template";
char DefDTemplateFile[DEFAULT_VALUE_CHARS + 1] = "Dravik:Formloom/GenDravik.template";
char DefSavePath[DEFAULT_VALUE_CHARS + 1] = "Dravik:User";
char DefCEncoder[DEFAULT_VALUE_CHARS + 1] = "Dravik:C/Cwright";
char DefDEncoder[DEFAULT_VALUE_CHARS + 1] = "Dravik:C/Dwright";
char DefProgram[DEFAULT_VALUE_CHARS + 1] = "Dravik:C/Gleanor";
char DefFilePath[DEFAULT_VALUE_CHARS + 1] = "Dravik:User";
char DefTextEditor[DEFAULT_VALUE_CHARS + 1] = "C:Ed";
char DefTextViewer[DEFAULT_VALUE_CHARS + 1] = "MultiView";

// Joins one setting's name to the variable that holds its value. The name starts empty and is
// filled in by takeToolTypeNames; current points at the TT variable, which is set either to a
// value that was found or to defaultValue.
struct ToolTypeSlot {
    char        name[TOOL_NAME_CHARS + 1];
    const char *builtInName;
    long        catalogId;                  // 0: the name is not localised
    char      **current;
    char       *defaultValue;
};

// In the order processToolTypes reads them.
ToolTypeSlot toolTypes[] = {
    { "", "SAVEPATH", 2, &TTSavePath, DefSavePath },
    { "", "GENERATORPROGRAM", 5, &TTProgram, DefProgram },
    { "", "CENCODER", 3, &TTCEncoder, DefCEncoder },
    { "", "DRAVIKENCODER", 4, &TTDEncoder, DefDEncoder },
    { "", "FILEPATH", 8, &TTFilePath, DefFilePath },
    { "", "TEXTEDITOR", 9, &TTTextEditor, DefTextEditor },
    { "", "TEXTVIEWER", 10, &TTTextViewer, DefTextViewer },
    { "", "CTEMPLATEFILE", 0, &TTCTemplateFile, DefCTemplateFile },
    { "", "DTEMPLATEFILE", 0, &TTDTemplateFile, DefDTemplateFile },
};

// True for anything that stat can reach, a directory included; any failure of stat counts as not
// there.
bool fileExists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

} // namespace

// These point at the defaults from the start, so they are usable even if no settings are ever
// read.
char *TTCTemplateFile = DefCTemplateFile;
char *TTDTemplateFile = DefDTemplateFile;
char *TTSavePath = DefSavePath;
char *TTCEncoder = DefCEncoder;
char *TTDEncoder = DefDEncoder;
char *TTProgram = DefProgram;
char *TTFilePath = DefFilePath;
char *TTTextEditor = DefTextEditor;
char *TTTextViewer = DefTextViewer;
char  programName[NAME_CAPACITY + 1];
char **diskobj = nullptr;
int   ToolCount = 0;
ListViewMem *lvm = nullptr;
List  ToolsList;

// The names may come from the catalog, so they are taken once it is open.
void takeToolTypeNames()
{
    for (ToolTypeSlot &slot : toolTypes)
        StringNCopy(slot.name, slot.catalogId ? CMsg(slot.catalogId, slot.builtInName) : slot.builtInName,
                    TOOL_NAME_CHARS);
}

// Handed to FindIcon as a callback that receives the tool type array. A null array changes
// nothing, so the TT variables keep the values they had.
long processToolTypes(char **toolArray)
{
    if (!toolArray)
        return 0;
    takeToolTypeNames();
    for (ToolTypeSlot &slot : toolTypes) {
        char *value = GetToolStr(toolArray, slot.name, slot.defaultValue);
        // Without the icon library there is no value to read: the default stays.
        *slot.current = value ? value : slot.defaultValue;
    }
    return 0;
}

// Counts up to the first null or empty entry: "A=1", "B=2", "" gives 2. The fallback of 20 is no
// real count, so a caller must not index diskobj with it.
int CountTools()
{
    if (!diskobj) {
        fprintf(stderr, "diskobj was NULL, returning default tool count value of 20!\n");
        return 20;
    }
    if (!diskobj[0]) {
        fprintf(stderr, "toolArray[0] was NULL, returning default tool count value of 20!\n");
        return 20;
    }
    int count = 0;
    while (diskobj[count] && diskobj[count][0] != '\0')
        count++;
    return count;
}

int SetupToolsListView(const char *)
{
    // Tested before CountTools is called, so that its fallback of 20 cannot lead the copy loop
    // past the end of the array. No settings is no error: the list view just stays empty.
    if (!diskobj || !diskobj[0])
        return 0;
    ToolCount = CountTools();
    if (ToolCount <= 0)
        return 0;
    // One more byte than the characters shown, so that every slot keeps its terminator.
    if (!(lvm = Guarded_AllocLV(ToolCount, TOOL_LINE_CHARS + 1))) {
        UserInfo(CMsg(37, "Ran out of Memory, bailing out!"), CMsg(98, "System PROBLEM:"));
        return exitcode::NO_MEMORY;
    }
    SetupList(&ToolsList, lvm);
    // Each text is copied to its own slot; the step between slots is the list's own element size,
    // and longer lines are cut at 80 characters.
    for (int i = 0; i < ToolCount; i++)
        StringNCopy(reinterpret_cast<char *>(lvm->lvm_NodeStrs) + i * lvm->lvm_ElementSize, diskobj[i],
                    TOOL_LINE_CHARS);
    // Done last, when all the texts are in place. The gadget exists by now only because
    // SetupProgram ran first.
    ModifyListView(PSGadgets[ToolsLV], PSWnd, &ToolsList, nullptr);
    return 0;
}

// Takes the last part of the path, so "/opt/bin/morphane" gives "morphane"; an empty name, or one
// that ends in "/", falls back to "morphane" as well.
std::string SettingsIconName(const char *argv0)
{
    std::string name = argv0 && *argv0 ? argv0 : "morphane";
    if (const auto slash = name.rfind('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    if (name.empty())
        name = "morphane";
    std::string configHome;
    // The XDG rules accept only an absolute path here, so a relative value is ignored and HOME is
    // tried next.
    if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        configHome = xdg;
    else if (const char *home = std::getenv("HOME"); home && *home)
        configHome = std::string(home) + "/.config";
    if (!configHome.empty()) {
        const std::string personal = configHome + "/formloom/" + name;
        if (fileExists(personal + ".info"))
            return personal;
    }
    return ProgramDir() + "/" + name;
}

// Forgets the icon's array without freeing it and does not touch the window or the list memory,
// which ShutdownProgram handles.
void ResetFrontEnd()
{
    for (ToolTypeSlot &slot : toolTypes)
        *slot.current = slot.defaultValue;
    genSMakeFlag = genLocaleFlag = 1;
    mkFileName[0] = lcFileName[0] = savedPath[0] = extCommand[0] = programName[0] = '\0';
    savedPathSet = 0;
    diskobj = nullptr;
    ToolCount = 0;
}

int MorphaneMain(int argc, char **argv)
{
    const char *self = argc > 0 && argv && argv[0] && argv[0][0] ? argv[0] : "morphane";
    StringNCopy(programName, self, 255);

    // A failed set-up has already released its parts, so there is no ShutdownProgram call on this
    // path, unlike the later ones.
    if (int error = SetupProgram(); error != 0) {
        fprintf(stderr, CMsg(38, "Could NOT setup program: %s\n"), programName);
        return error;
    }

    const std::string iconName = SettingsIconName(self);
    // Kept in the global because CountTools and SetupToolsListView read the lines from there.
    diskobj = FindTools(nullptr, iconName.c_str(), ProgramDir().c_str());
    if (!diskobj) {
        fprintf(stderr, "did NOT find the icon for %s!\n", iconName.c_str());
        fprintf(stderr, "(%s.info holds the settings, one NAME=VALUE line each)\n", iconName.c_str());
        ShutdownProgram();
        return exitcode::FAIL;
    }
    // Must come before TTFilePath is used for the requester's drawer below.
    FindIcon(processToolTypes, nullptr, iconName.c_str());

    int returnCode = 0;
    if (SetupToolsListView(programName) != 0) {
        char message[NAME_CAPACITY + 64];
        snprintf(message, sizeof message, CMsg(39, "%s ran out memory!"), programName);
        UserInfo(message, CMsg(98, "System PROBLEM:"));
        returnCode = exitcode::FAIL;
    } else {
        // Starting values only: the ASL buttons set the pattern and the drawer again before each
        // request.
        SetTagItem(FileTags, 0x8008000A /* ASLFR_InitialPattern */, reinterpret_cast<uintptr_t>("#?.gui"));
        SetTagItem(FileTags, 0x80080009 /* ASLFR_InitialDrawer */, reinterpret_cast<uintptr_t>(TTFilePath));
        SetNotifyWindow(PSWnd);
        HandlePSIDCMP();
    }
    // Reached both after a normal run and after a failed list set-up, so the window is released
    // either way.
    ShutdownProgram();
    SetNotifyWindow(nullptr);
    return returnCode;
}

} // namespace Morphane
