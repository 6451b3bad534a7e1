// The generator core's emitters: choice-label arrays, the locale-string block, and the IDCMP,
// flag and tag lines of the generated window-opening call.
#include "CwrightEmit.h"
#include "CwrightModel.h"
#include "CwrightNames.h"
#include "CwrightRun.h"

#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "CLiteral.h"
#include "CwrightIdents.h"
#include "GTBGenMiscC.h"
#include "IniFuncs.h"
#include "OutputSink.h"
#include "WindowTags.h"

namespace {

using namespace intuition;

// A slot holds at most 79 characters; the bound keeps a damaged slot from running on.
std::string choiceSlot(int kind, int32_t slot)
{
    const char *text = getChoiceString(kind, slot);
    return std::string(text, strnlen(text, CHOICE_SLOT_SIZE - 1));
}

bool hasText(const char *text)
{
    return text && *text;
}

// An MX or cycle gadget whose tag list points at its label array (GTMX_Labels, GTCY_Labels)
// needs the array, also without choices: it then holds only the closing NULL.
bool tagsReferToLabels(int32_t gadget)
{
    const GadgetRecord &g = ngads[gadget];
    // The null tests come before the search because strstr needs a string. A gadget that is
    // neither MX nor cycle ends here, so a listview gets its array only through its choices.
    if ((g.kind != MX_KIND && g.kind != CYCLE_KIND) || !gtags || !gtags[gadget])
        return false;
    char reference[32];
    // The search text must match the tag list to the character, closing comma and space included.
    // Cycle gadget 7 is looked up as "&CY_7Lbls, ", and since "Lbls" follows the number directly,
    // ID 1 does not match a reference to ID 11.
    snprintf(reference, sizeof reference, "&%s_%dLbls, ", g.kind == MX_KIND ? "MX" : "CY",
             g.ng_GadgetID);
    return strstr(gtags[gadget], reference) != nullptr;
}

bool hasLabelArray(int32_t gadget)
{
    return ngads[gadget].numChoices != 0 || tagsReferToLabels(gadget);
}

// Answers from the owner list that buildRun() stored in the run, so the run has to be built after
// the gadgets are loaded. An index beyond that list counts as not defining an array.
bool definesLabelArray(const Run &run, int32_t gadget)
{
    const std::vector<bool> &owners = run.labelArrayOwner;
    return gadget >= 0 && static_cast<size_t>(gadget) < owners.size() && owners[static_cast<size_t>(gadget)];
}

const char *orEmpty(const char *text)
{
    return text ? text : "";
}

// Writes one catalog look-up for each choice of the gadget. It indexes ngads unchecked, so callers
// must pass a gadget number that exists.
void choiceLocaleStrings(Sink &out, const Run &run, int gadget)
{
    const GadgetRecord &g = ngads[gadget];
    int n  = g.numChoices;
    int id = g.ng_GadgetID;

    // Only the gadget that defines the array fills it. A later one with the same kind and ID would
    // write the same elements again with its own count as the limit.
    if (n == 0 || !definesLabelArray(run, gadget))
        return;

    switch (g.kind) {
    case MX_KIND:
        for (int j = 0; j < n; j++)
            out.print("   MX_%dLbls[%d] = CMsg( MSG_GAD_%d%d_MXLBL, MSG_GAD_%d%d_MXLBL_STR );\n",
                    id, j, id, j, id, j);
        // The closing NULL goes out as a C comment: genMultStrings() already placed it in the
        // array's initialiser, at index n.
        out.print("   // MX_%dLbls[%d] = NULL;\n\n", id, n);
        break;

    case LISTVIEW_KIND:
        for (int j = 0; j < n; j++)
            out.print("   LV_%dLbls[%d] = CMsg( MSG_GAD_%d%d_LVLBL, MSG_GAD_%d%d_LVLBL_STR );\n",
                    id, j, id, j, id, j);
        out.print("   // LV_%dLbls[%d] = NULL;\n\n", id, n);
        break;

    case CYCLE_KIND:
        for (int j = 0; j < n; j++)
            out.print("   CY_%dLbls[%d] = CMsg( MSG_GAD_%d%d_CYLBL, MSG_GAD_%d%d_CYLBL_STR );\n",
                    id, j, id, j, id, j);
        out.print("   // CY_%dLbls[%d] = NULL;\n\n", id, n);
        break;

    default:
        break;
    }
}

// Ties a gadget kind to the IDCMP macro the generated program names for it. Here covered holds the
// window classes that need not be listed again once the macro is written.
struct GadgetIDCMP {
    uint16_t    kind;
    const char *macro;
    uint32_t    covered;
};

// The order of the rows does not affect the output, which follows the gadgets. A kind without a
// row, such as 10, adds no macro, and a covered value of 0 leaves the window's classes as they
// are. The listview value 0x00400078 takes out bits 3 to 6 and bit 22.
constexpr GadgetIDCMP gadgetIDCMPs[] = {
    {  1, "BUTTONIDCMP | ",                  0x00000040 },
    {  2, "CHECKBOXIDCMP | ",                0x00000040 },
    {  3, "INTEGERIDCMP | ",                 0x00000040 },
    {  4, "LISTVIEWIDCMP |\n           ",    0x00400078 },
    {  5, "MXIDCMP | ",                      0x00000020 },
    {  6, "NUMBERIDCMP | ",                  0x00000000 },
    {  7, "CYCLEIDCMP | ",                   0x00000040 },
    {  8, "PALETTEIDCMP | ",                 0x00000040 },
    {  9, "SCROLLERIDCMP | ",                0x00000070 },
    { 11, "SLIDERIDCMP | ",                  0x00000070 },
    { 12, "STRINGIDCMP | ",                  0x00000040 },
    { 13, "TEXTIDCMP | ",                    0x00000000 },
};

// The window's own classes in the order the IDCMP list names them (names from the IDCMP table).
constexpr uint32_t windowIDCMPOrder[] = {
    IDCMP_CLOSEWINDOW, IDCMP_GADGETDOWN, IDCMP_GADGETUP, IDCMP_MENUPICK,
    IDCMP_VANILLAKEY, IDCMP_RAWKEY, IDCMP_NEWSIZE, IDCMP_REFRESHWINDOW,
    IDCMP_MOUSEBUTTONS, IDCMP_MOUSEMOVE, IDCMP_REQSET, IDCMP_REQCLEAR,
    IDCMP_NEWPREFS, IDCMP_DISKINSERTED, IDCMP_DISKREMOVED, IDCMP_ACTIVEWINDOW,
    IDCMP_INACTIVEWINDOW, IDCMP_DELTAMOVE, IDCMP_INTUITICKS, IDCMP_IDCMPUPDATE,
    IDCMP_MENUHELP, IDCMP_CHANGEWINDOW, IDCMP_GADGETHELP, IDCMP_MENUVERIFY,
    IDCMP_SIZEVERIFY, IDCMP_REQVERIFY,
};

// The line break applies only to a flag that follows another one; as the first flag written it
// gets neither separator nor break.
struct WindowFlagName {
    uint32_t mask;              // every bit of it must be set; its name from the flag table
    bool     lineBreak;         // after the " | " form
};

// The rows are in output order, so moving one changes the generated text but not the value of the
// flags.
constexpr WindowFlagName windowFlagNames[] = {
    { WFLG_ACTIVATE,       false },
    { WFLG_SIZEGADGET,     false },
    { WFLG_DRAGBAR,        false },
    { WFLG_DEPTHGADGET,    true  },
    { WFLG_CLOSEGADGET,    false },
    { WFLG_SIZEBRIGHT,     false },
    { WFLG_SIZEBBOTTOM,    false },
    { WFLG_SIMPLE_REFRESH, true  },
    { WFLG_SUPER_BITMAP,   true  },
    { WFLG_OTHER_REFRESH,  true  },
    { WFLG_BACKDROP,       false },
    { WFLG_REPORTMOUSE,    false },
    { WFLG_GIMMEZEROZERO,  true  },
    { WFLG_BORDERLESS,     false },
    { WFLG_RMBTRAP,        false },
    { WFLG_NOCAREREFRESH,  true  },
    { WFLG_NW_EXTENDED,    false },
    { WFLG_NEWLOOKMENUS,   false },
};

} // namespace

// Label arrays and their counts are named by kind and gadget ID (CY_<ID>Lbls, CY_<ID>_CNT):
// the first gadget of a kind and ID with an array defines them and fills them from the
// catalog, and a later gadget of that kind with the same ID uses that array, as it uses the
// first one's catalog messages. A second definition would not compile, and a second fill
// could run past the first one's array.
std::vector<bool> labelArrayOwners()
{
    std::vector<bool> owners(ngads && gadgetCount > 0 ? static_cast<size_t>(gadgetCount) : 0);
    std::unordered_set<uint64_t> named;      // kind and ID of each array defined so far
    for (size_t i = 0; i < owners.size(); i++) {
        const GadgetRecord &g = ngads[i];
        // The kind fills the upper 32 bits and the ID, cut to 16 bits, the lower ones, so an MX
        // and a cycle gadget with the same ID get different keys and each defines its own array.
        const uint64_t key = (uint64_t{ static_cast<uint32_t>(g.kind) } << 32) | static_cast<uint16_t>(g.ng_GadgetID);
        // The test for an array comes first, so a gadget without one does not claim the name. If
        // two cycle gadgets share ID 4 and only the second has choices, the second becomes the
        // owner.
        owners[i] = hasLabelArray(static_cast<int32_t>(i)) && named.insert(key).second;
    }
    return owners;
}

// Handles one kind per call and writes, for each of its gadgets in model order, the count macro
// and the label array. The choices of a kind lie one after another in its slots, and index follows
// them from gadget to gadget.
void genMultStrings(Sink &out, const Run &run, int kind)
{
    int32_t index = 0;

    if (kind != MX_KIND && kind != CYCLE_KIND && kind != LISTVIEW_KIND)
        return;

    const ProgramNames &names = run.names;

    for (int32_t i = 0; ngads && i < gadgetCount; i++) {
        const GadgetRecord &g = ngads[i];
        int n  = g.numChoices;
        int id = g.ng_GadgetID;

        // An MX or cycle gadget without choices still passes when its tags name the array; it then
        // gets a count of 1 and an array that holds just NULL.
        if (g.kind != kind || (n == 0 && !tagsReferToLabels(i)))
            continue;
        if (!definesLabelArray(run, i)) {
            // Its list and list memory are its own all the same (when its name is).
            if (kind == LISTVIEW_KIND) {
                if (names.listDefined[i])
                    out.print("PRIVATE struct List         %s   = { 0, };\n", names.listName[i].c_str());
                if (names.listMemOwner[i])
                    out.print("PRIVATE struct ListViewMem *%s = NULL;\n\n", names.listMemName[i].c_str());
            }
            // The choices occupy slots even when no array is written for them. With gadgets of 3,
            // 2 and 4 choices, the second sharing the first one's ID, the third must start at slot
            // 5; without this step it would show the second one's labels.
            index += n;
            continue;
        }

        if (kind == MX_KIND) {
            // The count includes the closing NULL, so 3 choices give 4.
            out.print("#define MX_%d_CNT   %d\n\n", id, n + 1);
            out.print("PRIVATE UBYTE *MX_%dLbls[ MX_%d_CNT ] = {\n\n", id, id);
        } else if (kind == CYCLE_KIND) {
            out.print("#define CY_%d_CNT   %d\n\n", id, n + 1);
            out.print("PRIVATE UBYTE *CY_%dLbls[ CY_%d_CNT ] = {\n\n", id, id);
        } else {
            // <label>List and <label><ID>_lvm, each defined once (CwrightIdents.h).
            out.print("#define LV%d_NUM_ELEMENTS  %d\n#define ELEMENT_SIZE       %d\n\n",
                    id, n + 1, CHOICE_SLOT_SIZE);
            if (names.listDefined[i])
                out.print("PRIVATE struct List         %s   = { 0, };\n", names.listName[i].c_str());
            if (names.listMemOwner[i])
                out.print("PRIVATE struct ListViewMem *%s = NULL;\n\n", names.listMemName[i].c_str());
            out.print("#define LV_%d_CNT %d\n\n", id, n + 1);
            out.print("PRIVATE UBYTE *LV_%dLbls[ LV_%d_CNT ] = {\n\n", id, id);
        }

        // The labels are user text inside a C string literal, so they are escaped; a bare double
        // quote would end the literal early.
        for (int j = 0; j < n; j++)
            out.print("   \"%s\",\n", EscapeCString(choiceSlot(kind, index + j).c_str()).c_str());

        out.print("   NULL\n");
        index += n;
        out.print("};\n");
    }

}

// The entry for a single gadget from outside; it adds the range check that choiceLocaleStrings()
// leaves to its callers.
void outputChoiceLocaleStrings(Sink &out, const Run &run, int gadget)
{
    if (!ngads || gadget < 0 || gadget >= gadgetCount)
        return;

    choiceLocaleStrings(out, run, gadget);
}

void outputITextLocaleStrings(Sink &out)
{
    if (itextCount <= 0)
        return;

    // A single text is addressed as a plain structure and several as array elements, so the
    // generated declaration has to make the same distinction. The message is numbered 0 in both
    // forms.
    if (itextCount == 1) {
        out.print("   %sIT.IText = (UBYTE *) CMsg( MSG_ITXT_%s0, MSG_ITXT_%s0_STR );\n\n",
                projectName, projectName, projectName);
    } else {
        for (int32_t i = 0; i < itextCount; i++)
            out.print("   %sIT[%d].IText = (UBYTE *) CMsg( MSG_ITXT_%s%d, MSG_ITXT_%s%d_STR );\n",
                    projectName, i, projectName, i, projectName, i);

        out.print("\n");
    }
}

// Writes the statements that replace the program's built-in texts with catalog ones: titles,
// IntuiTexts, gadget choices and labels, menu labels, menu keys and last the file requester's
// texts. The index in each statement is the model's own, so the generated gadget and menu arrays
// must keep the model's order.
void LocaleStrings(Sink &out, const Run &run)
{
    out.print("   ScrTitle = CMsg( MSG_%s_STITLE, MSG_%s_STITLE_STR ); // WA_ScreenTitle\n",
            projectName, projectName);
    out.print("   %sWdt  = CMsg( MSG_%s_WTITLE, MSG_%s_WTITLE_STR ); // WA_Title\n\n",
            projectName, projectName, projectName);

    outputITextLocaleStrings(out);

    for (int32_t i = 0; ngads && i < gadgetCount; i++) {
        const GadgetRecord &g = ngads[i];

        choiceLocaleStrings(out, run, i);

        // The catalog description names a gadget's label by its source label; without one
        // there is no message to look up.
        if (hasText(g.ng_GadgetText) && hasText(g.ng_UserData))
            out.print("   %sNGad[ %d ].ng_GadgetText = CMsg( MSG_GAD_%s, MSG_GAD_%s_STR );\n",
                    projectName, i, g.ng_UserData, g.ng_UserData);
        else
            out.print("   // Generic (or Unlabeled) Gadget?? ---------------- \n");
    }

    out.print("\n   // ---- Menu Strings (if any): -------------------------------- \n");

    if (nmenus && menuCount > 0) {
        for (int32_t i = 0; i < menuCount; i++) {
            const char *label = nmenus[i].nm_Label;

            // NM_BARLABEL is a marker value and not the address of a text, so it must be ruled out
            // before hasText() reads through the pointer.
            if (label != NM_BARLABEL && hasText(label)) {
                // A std::string must not be built from a null pointer, so orEmpty() turns a null
                // result into an empty name.
                std::string name = orEmpty(filterMenuLabel(label));

                out.print("   %sNMenu[ %d ].nm_Label = CMsg( MSG_MENU_%s, MSG_MENU_%s_STR );\n",
                        projectName, i, name.c_str(), name.c_str());
            } else {
                out.print("   // BAR_LABEL?? ------------------------------------- \n");
            }
        }

        out.print("\n   // ----- Menu Key strings (if any): ---------------------------- \n");

        for (int32_t i = 0; i < menuCount; i++) {
            const char *key = nmenus[i].nm_CommKey;

            // A command key of "0" counts as no key, and such an entry gets no statement.
            if (hasText(key) && strcmp(key, "0") != 0) {
                std::string name = orEmpty(menuKeyMsgName(key));

                out.print("   %sNMenu[ %d ].nm_CommKey = CMsg( MSG_MENUKEY_%s, MSG_MENUKEY_%s_STR );\n",
                        projectName, i, name.c_str(), name.c_str());
            }
        }
    }

    // This block is written on each call, whatever the run's options say; USE_ASL_REQ decides when
    // the generated program is compiled.
    out.print("\n#  ifdef USE_ASL_REQ\n   SetTagItem( FileTags, ASLFR_TitleText,    (ULONG) CMsg( MSG_ASL_RTITLE,    MSG_ASL_RTITLE_STR    ));\n   SetTagItem( FileTags, ASLFR_PositiveText, (ULONG) CMsg( MSG_ASL_OKAY_BT,   MSG_ASL_OKAY_BT_STR   ));\n   SetTagItem( FileTags, ASLFR_NegativeText, (ULONG) CMsg( MSG_ASL_CANCEL_BT, MSG_ASL_CANCEL_BT_STR ));\n#  endif\n");

}

// Writes the macros for the gadget kinds in use and returns the classes still to be named by the
// caller. Without gadgets it writes nothing and returns the mask unchanged.
uint32_t genGadgetIDCMPs(Sink &out, uint32_t idcmp)
{
    // One mark for each table row, so ten buttons still give a single BUTTONIDCMP.
    bool seen[sizeof gadgetIDCMPs / sizeof gadgetIDCMPs[0]] = {};

    if (!ngads || gadgetCount <= 0)
        return idcmp;

    for (int32_t i = 0; i < gadgetCount; i++) {
        for (size_t k = 0; k < sizeof gadgetIDCMPs / sizeof gadgetIDCMPs[0]; k++) {
            if (gadgetIDCMPs[k].kind != ngads[i].kind || seen[k])
                continue;

            seen[k] = true;
            // Each macro text ends in an open " | ", so the caller has to write one more term
            // after this function returns.
            out.print("%s", gadgetIDCMPs[k].macro);
            // With a button in the window, a mask of 0x60 shrinks to 0x20, because the macro
            // already stands for 0x40.
            idcmp &= ~gadgetIDCMPs[k].covered;
        }
    }

    out.print("\n           ");
    return idcmp;
}

void genWIDCMPFlags(Sink &out)
{
    out.print("         WA_IDCMP,        ");

    // IDCMP_WBENCHMESSAGE and the bits above 26 are not the window's to ask for.
    uint32_t idcmp = windowIDCMP & 0x07FDFFFF;

    // A window that asks for no classes ends here, before the gadget macros are reached.
    if (!idcmp) {
        out.print("0L,\n\n");
        return;
    }

    idcmp = genGadgetIDCMPs(out, idcmp);

    // The macros may have covered everything, as with a mask of 0x40 and one button. The 0L then
    // completes the expression that their last " | " left open.
    if (!idcmp) {
        out.print("0L");
    } else {
        bool first = true;

        // The classes come out in the table's order, not by bit value.
        for (uint32_t bit : windowIDCMPOrder) {
            if (!(idcmp & bit))
                continue;

            if (first)
                out.print("%s", getIDCMPFlag(bit));
            else
                out.print(" | %s", getIDCMPFlag(bit));
            first = false;
        }
    }

    out.print(",\n\n");
}

void genWindowFlags(Sink &out)
{
    out.print("         WA_Flags,         ");

    uint32_t flags = windowFlags & 0x00271FFF;

    if (!flags) {
        out.print("0L,\n\n");
        return;
    }

    bool first = true;

    for (const WindowFlagName &f : windowFlagNames) {
        // WFLG_OTHER_REFRESH consists of the simple-refresh and super-bitmap bits together, so
        // testing for just one set bit would report it for either. When both are set, all three
        // names are written, which combine to the same value.
        if ((flags & f.mask) != f.mask)
            continue;

        const char *name = getWindowFlag(f.mask);
        if (first)
            out.print("%s", name);
        else if (f.lineBreak)
            out.print(" | %s\n          ", name);
        else
            out.print(" | %s", name);
        first = false;
    }

    out.print(",\n\n");
}

// Takes these tags straight from the description instead of the loaded model, and writes a line
// only for an item that is present. It needs aicopy, so it must run before ShutdownProgram()
// releases the document.
void genWindowTags(Sink &out)
{
    if (!aicopy) {
        return;
    }

    // The document has one shared cursor, left wherever the last reader stopped, so the search for
    // the window group starts again from the first group.
    iniFirstGroup(aicopy);
    (void) iniFindGroup(aicopy, CMsg(62, "[WindowDataTags]"));

    // Each search goes on from where the one before stopped, so items that stand before an
    // earlier one in the group are not found.
    if (iniFindItem(aicopy, "WA_AutoAdjust") > 0)
        out.print("         WA_AutoAdjust,    %s,\n",
                currentItemValue[0] == '0' ? "FALSE" : "TRUE");

    // Only the first character decides: "0" and also "01" give FALSE, any other value TRUE.
    if (iniFindItem(aicopy, "WA_NewLookMenus") > 0)
        out.print("         WA_NewLookMenus,  %s,\n",
                currentItemValue[0] == '0' ? "FALSE" : "TRUE");

    // The value is used right after its search, since currentItemValue is shared and the next item
    // found replaces it. A limit that is absent gets no tag, which leaves the choice to the
    // system's default.
    if (iniFindItem(aicopy, "WA_MinWidth") > 0)
        out.print("         WA_MinWidth,      %d,\n", myAtoi(currentItemValue));

    if (iniFindItem(aicopy, "WA_MinHeight") > 0)
        out.print("         WA_MinHeight,     %d,\n", myAtoi(currentItemValue));

    if (iniFindItem(aicopy, "WA_MaxWidth") > 0)
        out.print("         WA_MaxWidth,      %d,\n", myAtoi(currentItemValue));

    if (iniFindItem(aicopy, "WA_MaxHeight") > 0)
        out.print("         WA_MaxHeight,     %d,\n", myAtoi(currentItemValue));

}
