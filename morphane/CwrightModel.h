// CwrightModel: the GUI model of a generation run (gadgets, menu entries, bevel boxes, texts and
// the choice strings of the choice kinds), counted, allocated at its exact size and filled from
// the description, and released again.
#pragma once

#include <cstdint>

struct IniDocument;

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

// ---- Sanitising the model's texts ---------------------------------------------------------
// Gadget and menu labels keep their printable leading run, source labels their identifier
// characters (CwrightNames.h).
void    massageGadgetStrings();
void    massageMenuStrings();
void    filterBadStrings();
