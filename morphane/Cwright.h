// Cwright: the C generator's core. One cwright() call is one run: it opens a GUI description
// through the INI store, reads the project data into the run state below, loads the window,
// gadgets, menus, bevel boxes and texts into the GUI model, streams the template through the
// template processor and writes the make file and catalog description on request.
// All state is module-level and valid for one run at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct IniDocument;
struct Catalog;
class Sink;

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
extern int16_t  useToolTypes, useASLReq, useActiveScreen, unrollGadgetLoop, usePragmas,
                useBoopsiImage;
extern uint16_t winLeft, winTop, winWidth, winHeight;
extern uint32_t windowIDCMP, windowFlags;
extern int16_t  generateMakeFileFlg, generateLocaleFileFlg;
extern IniDocument *aicopy;
extern FILE    *outFile;
extern FILE    *InputFP;
extern Catalog *scanCatalog;

// ---- GUI model ----------------------------------------------------------------------------
// One gadget: the fields of a GadTools NewGadget, then what the generator adds.
struct GadgetRecord {
    uint16_t  ng_LeftEdge, ng_TopEdge, ng_Width, ng_Height;
    char     *ng_GadgetText;
    void     *ng_TextAttr;
    uint16_t  ng_GadgetID;
    uint32_t  ng_Flags;
    void     *ng_VisualInfo;
    char     *ng_UserData;      // the source label, or none
    uint16_t  kind;             // GadTools kind number
    uint16_t  tagCount;
    uint16_t  numChoices;
};

// One menu entry, as a GadTools NewMenu.
struct MenuRecord {
    uint8_t   nm_Type;          // 1 title, 2 item, 3 sub-item, 0 ends the table
    char     *nm_Label;         // text, or NM_BARLABEL
    char     *nm_CommKey;
    uint16_t  nm_Flags;
    int32_t   nm_MutualExclude;
    char     *nm_UserData;      // the source label, or none
};
#define NM_BARLABEL (reinterpret_cast<char *>(~static_cast<uintptr_t>(0)))

struct BevelBoxRecord {
    uint16_t  bb_LeftEdge, bb_TopEdge, bb_Width, bb_Height, bb_Type;
};

// One window text, as an Intuition IntuiText.
struct ITextRecord {
    uint8_t   FrontPen, BackPen, DrawMode;
    int16_t   LeftEdge, TopEdge;
    void     *ITextFont;
    char     *IText;
    void     *NextText;
};

constexpr int GADGET_TAG_SPACE = 960;    // a gadget's tag text is cut to fit this many bytes
constexpr int CHOICE_SLOT_SIZE = 80;     // characters of one choice-string slot

#include "GadgetKindIds.h"             // LISTVIEW_KIND, MX_KIND, CYCLE_KIND
#include "TextArena.h"

extern GadgetRecord   *ngads;
extern char          **gtags;            // entry i: gadget i's tag text, in modelTexts
extern TextArena       modelTexts;       // the tag and choice texts, each as long as it is
extern MenuRecord     *nmenus;
extern BevelBoxRecord *bbox;
extern ITextRecord    *itxt;
// A choice kind's slots: slot i holds the text of the i-th choice of the kind's gadgets (cut to
// CHOICE_SLOT_SIZE - 1 characters, in modelTexts), or none for an empty one.
extern const char    **listStrings, **mxStrings, **cycleStrings;
extern int32_t gadgetCount, menuCount, bboxCount, itextCount;
extern int32_t listviewGCount, mxGCount, cycleGCount;
extern int32_t numListStrings, numMxStrings, numCycleStrings;

// ---- Generator driver ---------------------------------------------------------------------
// With outputDir the caller chooses where the outputs go: only the file-name part of
// ProjectFileName is used, in that folder, and an output that would land outside it (through a
// link) is refused. Without it ProjectFileName's own folder part says where they go.
int32_t cwright(char *iniFile, const char *templateFile, int16_t makeFlag, int16_t localeFlag,
                const char *outputDir = nullptr);
int32_t SetupProgram(char *iniFile, const char *outputDir = nullptr);
// Cuts projectFileName and pFName to their file-name parts (an output folder was chosen).
void    keepFileNameParts();
// Where the output name goes: name itself without outputDir, else its file-name part in
// outputDir. Empty, with a message and *error set, when that resolves outside outputDir.
std::string outputPathFor(const char *outputDir, const char *name, int32_t *error);
void    ShutdownProgram();
int32_t setupProjectStuff(IniDocument *doc);
// EINVAL, after a message naming what, when the file-name part of path (after the last "/" or
// ":") holds a control character, a double quote or a backslash; else 0. Such a name would
// reach #include "<name>Locale.h" and the outputs' names.
int32_t refuseFileName(const char *path, const char *what);
int32_t setupProgramFlags(IniDocument *doc);
int32_t openLibraries();
void    closeLibraries();
char   *makeSourceName(const char *path);            // in tSFN, overwritten by the next call
void    makeCatalogName(const char *name);
char   *massageSrcFileName(char *text);
FILE   *myFOpen(const char *path, const char *mode, const char *caller);
// Closes a stream opened by myFOpen; 0, or the system's error code when its output did not
// reach the file whole.
int     myFClose(FILE *stream, const char *caller);
void   *MyAllocVec(uint32_t size, uint32_t flags, const char *what);
void    MyFreeVec(void *block, const char *what);
// The generator's catalog lookup ("gtbproject.catalog"), shared by its modules.
const char *CMsg(int id, const char *defaultText);
// Test hook: a non-zero value makes openLibraries() fail as if GadTools could not be opened.
void    SimulateMissingGadTools(int missing);

// ---- Model storage ------------------------------------------------------------------------
int32_t checkForBevelBoxes(IniDocument *doc);
int32_t checkForIntuiTexts(IniDocument *doc);
int32_t checkForGadgets(IniDocument *doc);
int32_t checkForMenus(IniDocument *doc);
int32_t countBevelBoxes(IniDocument *doc);
int32_t countITexts(IniDocument *doc);
int32_t countGadgetsAndChoices(IniDocument *doc);
int32_t countMenus(IniDocument *doc);
int32_t countChoiceStrings(IniDocument *doc, int kind, int32_t line);
const char **allocMultStrings(int kind);
int32_t allocCycleChoices();
int32_t allocListViewChoices();
int32_t allocMxChoices();
void    setupGUIMemorySpaces(IniDocument *doc);
char   *allocGField(const char *text);
void    freeMultChoiceStrings();
void    freeMemorySpace();
// Slot `slot` of a choice kind's block; the empty text for a slot that was not allocated, so
// readers stay inside the block whatever the gadgets' numbers of choices say.
const char *getChoiceString(int kind, int32_t slot);
// Puts text, cut to CHOICE_SLOT_SIZE - 1 characters, into slot `slot` of a choice kind's block;
// nothing for a slot that was not allocated.
void        setChoiceString(int kind, int32_t slot, const char *text);

// ---- Gadget, menu, bevel box and text loading ---------------------------------------------
int32_t getWindowTags(IniDocument *doc);
void    setupNewGadgets(IniDocument *doc);
int32_t setupNGadTags(IniDocument *doc, int32_t firstLine, int gadget);
void    findMultStrings(IniDocument *doc, int32_t headerLine);
void    setupBBoxes(IniDocument *doc);
void    setupITexts(IniDocument *doc);
void    setupMenus(IniDocument *doc);

// ---- Name sanitising and number reading ---------------------------------------------------
char    *stripOffBadChars(char *text);
char    *stripOffLabelBadChars(char *text);
void     massageGadgetStrings();
void     massageMenuStrings();
void     filterBadStrings();
uint32_t hexToI(const char *text);
uint32_t hxtoi(const char *text);
int      Iconv_digit(int ch);
uint32_t IRaised(uint32_t base, int exponent);
int32_t  myAtoi(const char *text);

// ---- Flag, tag and choice-string emitters -------------------------------------------------
void     genMultStrings(Sink &out, int kind);
void     LocaleStrings(Sink &out);
void     outputChoiceLocaleStrings(Sink &out, int gadget);
void     outputITextLocaleStrings(Sink &out);
void     genWIDCMPFlags(Sink &out);
uint32_t genGadgetIDCMPs(Sink &out, uint32_t idcmp);
void     genWindowFlags(Sink &out);
void     genWindowTags(Sink &out);
