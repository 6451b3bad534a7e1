// The declaration emitters: the GUI variables, option defines, gadget IDs, the static arrays of
// texts, menus, gadget kinds, gadgets and gadget tags, and the handler declarations and stubs.
#include "GTBDeclarations.h"
#include "CwrightEmit.h"
#include "CwrightModel.h"
#include "CwrightNames.h"
#include "CwrightRun.h"

#include <array>
#include <cstring>
#include <string>

#include "CLiteral.h"
#include "CwrightIdents.h"
#include "WindowTags.h"
#include "GadgetTags.h"
#include "OutputSink.h"
#include "StringFuncs.h"

namespace {

// One buffer serves each decodeCommKey call, so a returned pointer shows the newest key; print or
// copy it before decoding another.
std::array<char, 8>   commKeyText;      // '"', up to four characters of escape, '"', NUL
// Reused in the same way by decodeGadgetFlags; snprintf cuts a longer flag text at 511 characters.
std::array<char, 512> gadgetFlagsText;

// IM_ITEM and IM_SUB are NM_ITEM and NM_SUB with bit 0x80 added. outputMenuArray prints their
// label as a number instead of a string. A type that is not in this list falls to its default row.
constexpr uint8_t NM_END = 0, NM_TITLE = 1, NM_ITEM = 2, NM_SUB = 3, NM_IGNORE = 0x40,
                  IM_ITEM = 0x82, IM_SUB = 0x83;

using namespace intuition;

bool hasText(const char *text)
{
    return text && *text;
}

// The event loop's menu-pick case looks up items in <P>Menus whenever the window wants menu
// picks, so the variable must exist then, even for a description without menu entries.
bool menusWanted()
{
    return (windowIDCMP & IDCMP_MENUPICK) != 0;
}

// The text of a menu row's string label: a missing label, or a bar marker in a row that
// does not test for it, has no text to print.
std::string menuLabelLiteral(char *label, bool strip)
{
    // NM_BARLABEL is a marker compared by address, not a string, so this test has to come before
    // the string functions below read the label.
    if (!label || label == NM_BARLABEL)
        return "GARBAGE";

    // Stripping comes before escaping, so the cut works on the raw characters. The title
    // "Project\tX" comes out as "Project", while item labels are escaped whole.
    return EscapeCString(strip ? stripOffLabelBadChars(label) : label);
}

} // namespace

// The result is a string literal, so unlike the two decoders below it stays valid across calls.
// Values 0 to 5 are bit sums, for example 3 = 1 + 2 gives JAM2 | COMPLEMENT. From 6 upward the
// answer is JAM1.
const char *drawModeToStr(uint32_t mode)
{
    switch (mode) {
    case 0:  return "JAM1";
    case 1:  return "JAM2";
    case 2:  return "COMPLEMENT";
    case 3:  return "JAM2 | COMPLEMENT";
    case 4:  return "INVERSVID";
    case 5:  return "JAM2 | INVERSVID";
    default: return "JAM1";
    }
}

// Turns a shortcut into the C expression for the menu row's key field: a bare 0 for no shortcut,
// otherwise a quoted string holding just the first character, so "Ctrl" becomes "C" with its
// quotes.
const char *decodeCommKey(const char *key)
{
    // Only the exact texts NULL and 0 mean no shortcut. "null" gives a quoted n and "00" gives a
    // quoted 0.
    if (!key || !*key || strcmp(key, "NULL") == 0 || strcmp(key, "0") == 0) {
        snprintf(commKeyText.data(), commKeyText.size(), "0");
        return commKeyText.data();
    }

    // Cutting to one character before escaping is what keeps the result within the buffer: quote,
    // four characters such as \001, quote and NUL make 7 of its 8 bytes.
    const char first[2] = { key[0], '\0' };

    snprintf(commKeyText.data(), commKeyText.size(), "\"%s\"", EscapeCString(first).c_str());
    return commKeyText.data();
}

// Builds the flags expression of a NewGadget row. Bit 0x20 is named separately; whatever else is
// set goes to getGadgetTextLoc as one value, not bit by bit.
const char *decodeGadgetFlags(uint32_t flags)
{
    if (flags == 0) {
        snprintf(gadgetFlagsText.data(), gadgetFlagsText.size(), "0");
        return gadgetFlagsText.data();
    }

    // With 0x22 this bit is taken off and 0x02 remains, which gives NG_HIGHLABEL |
    // PLACETEXT_RIGHT.
    if (flags & 0x20) {
        flags &= ~0x20u;

        // Nothing is left to name after 0x20 alone, so the "|" and the second lookup must be left
        // out.
        if (flags == 0)
            snprintf(gadgetFlagsText.data(), gadgetFlagsText.size(), "%s",
                     getGadgetTextLoc(0x20));
        else
            snprintf(gadgetFlagsText.data(), gadgetFlagsText.size(), "%s | %s",
                     getGadgetTextLoc(0x20), getGadgetTextLoc(static_cast<int32_t>(flags)));
    } else {
        snprintf(gadgetFlagsText.data(), gadgetFlagsText.size(), "%s",
                 getGadgetTextLoc(static_cast<int32_t>(flags)));
    }

    return gadgetFlagsText.data();
}

// The menu pointer and the gadget pointer array depend on the model; the other variables are
// written unconditionally. The window's position and size become the starting values of the
// generated variables.
void outputGUIVars(Sink &out)
{
    out.print("PRIVATE struct Screen *%sScr        = NULL;\n", projectName);
    out.print("PRIVATE UBYTE         *PubScreenName = \"Workbench\";\n");
    out.print("PRIVATE APTR           VisualInfo    = NULL;\n\n");
    out.print("PRIVATE struct TextFont     *%sFont = NULL;\n", projectName);
    out.print("PRIVATE struct TextAttr     *Font, Attr;\n");
    out.print("PRIVATE struct CompFont      CFont = { 0, };\n\n");
    out.print("PRIVATE struct Window       *%sWnd   = NULL;\n", projectName);

    if (menuCount > 0 || menusWanted())
        out.print("PRIVATE struct Menu         *%sMenus = NULL;\n", projectName);

    // The window code creates its gadget context in GList also when there are no gadgets.
    out.print("PRIVATE struct Gadget       *%sGList = NULL;\n", projectName);

    // The array is sized by the _CNT macro, which outputGadgetIDs writes only when there are
    // gadgets. Without this test the generated code would use an undefined macro. The define also
    // has to stand earlier in the generated program than this declaration.
    if (gadgetCount > 0)
        out.print("PRIVATE struct Gadget       *%sGadgets[ %s_CNT ] = { 0, };\n\n",
                projectName, projectName);

    out.print("PRIVATE struct IntuiMessage  %sMsg = { 0, };\n\n", projectName);
    out.print("PRIVATE UWORD  %sLeft   = %d;\n", projectName, winLeft);
    out.print("PRIVATE UWORD  %sTop    = %d;\n", projectName, winTop);
    out.print("PRIVATE UWORD  %sWidth  = %d;\n", projectName, winWidth);
    out.print("PRIVATE UWORD  %sHeight = %d;\n", projectName, winHeight);
    out.print("PRIVATE UBYTE *%sWdt    = NULL;   // WA_Title\n", projectName);
    out.print("PRIVATE UBYTE *ScrTitle = NULL;   // WA_ScreenTitle\n");
}

// The options are independent of each other, and each is compared with 1 rather than tested for
// truth, so a value of 2 or -1 writes no define.
void outputPgmOptions(Sink &out, const Run &run)
{
    if (run.options.useActiveScreen == 1)
        out.print("#define USE_ACTIVE_SCREEN  1\n");
    if (run.options.useToolTypes == 1)
        out.print("#define USE_TOOLTYPES      1\n");
    if (run.options.useBoopsiImage == 1)
        out.print("#define USE_BOOPSI_IMAGE   1\n");
    if (run.options.useASLReq == 1)
        out.print("#define USE_ASL_REQ        1\n");
    if (run.options.usePragmas == 1)
        out.print("#define USE_PRAGMA_HEADERS 1\n");
    if (run.options.unrollGadgetLoop == 1)
        out.print("#define UNROLL_GADGET_LOOP 1\n");
}

void outputPragmaHeaders(Sink &out, const Run &run)
{
    // This is the same test that writes USE_PRAGMA_HEADERS in outputPgmOptions; keep the two alike
    // so that the define and the includes appear together.
    if (run.options.usePragmas == 1) {
        out.print("#include <pragmas/exec_pragmas.h>\n");
        out.print("#include <pragmas/intuition_pragmas.h>\n");
        out.print("#include <pragmas/gadtools_pragmas.h>\n");
        out.print("#include <pragmas/graphics_pragmas.h>\n");
        out.print("#include <pragmas/utility_pragmas.h>\n");
    }
}

// Numbers the gadgets by their position in ngads, not by ng_GadgetID, so an ID macro can index the
// other per-gadget arrays, which are written in the same order. A gadget without an action at
// index 3 with ng_GadgetID 7 gives ID_7 the value 3.
void outputGadgetIDs(Sink &out, const Run &run)
{
    if (gadgetCount <= 0 || !ngads) {
        return;
    }

    // The name tables are indexed in step with ngads, so the Run must be built after the gadget
    // model is filled and before it changes.
    const ProgramNames &names = run.names;

    // Gadgets whose ID macros come out equal share the first one's.
    for (int32_t i = 0; i < gadgetCount; i++) {
        GadgetRecord &g = ngads[i];

        if (!names.idDefined[i])
            continue;
        // outputGadgetArray prints idSuffix in both cases, so the number written here for a gadget
        // without an action has to match its suffix.
        if (g.ng_UserData)
            out.print("#define ID_%s \t%d\n", names.idSuffix[i].c_str(), i);
        else
            out.print("#define ID_%d \t%d\n", g.ng_GadgetID, i);
    }

    // This counts every gadget, including those whose macro was skipped above, because the arrays
    // sized by it hold a row for each one.
    out.print("\n#define %s_CNT \t\t%d\n", projectName, gadgetCount);
}

void outputITextArray(Sink &out)
{
    if (itextCount <= 0 || !itxt) {
        return;
    }

    // A single text becomes a plain struct and gets no _TNUM macro; two or more become an array
    // sized by that macro.
    if (itextCount == 1) {
        const ITextRecord &t = itxt[0];

        out.print("PRIVATE struct IntuiText %sIT = {\n\n", projectName);
        out.print("   %d, %d, %s, %3d, %3d, NULL, \"%s\", NULL",
                t.FrontPen, t.BackPen, drawModeToStr(t.DrawMode), t.LeftEdge, t.TopEdge,
                EscapeCString(t.IText).c_str());
    } else {
        out.print("#define %s_TNUM %d\n\n", projectName, itextCount);
        out.print("PRIVATE struct IntuiText %sIT[ %s_TNUM ] = {\n\n", projectName, projectName);

        // Rows carry no braces of their own, so C fills the structs from one flat list. Each row
        // must print exactly the eight IntuiText values, or the rows after it shift.
        for (int32_t i = 0; i < itextCount; i++) {
            const ITextRecord &t = itxt[i];

            out.print("   %d, %d, %s, %3d, %3d, NULL, \"%s\", NULL,\n",
                    t.FrontPen, t.BackPen, drawModeToStr(t.DrawMode), t.LeftEdge, t.TopEdge,
                    EscapeCString(t.IText).c_str());
        }
    }

    out.print("\n};\n");
}

// Writes prototypes for item and sub-item rows, text or image. Rows of other types are passed over
// silently, even when they have an action.
void outputMenuFuncDecls(Sink &out, const Run &run)
{
    const ProgramNames &names = run.names;

    for (int32_t i = 0; nmenus && i < menuCount; i++) {
        MenuRecord &m = nmenus[i];

        if (m.nm_Type != NM_ITEM && m.nm_Type != NM_SUB && m.nm_Type != IM_ITEM
            && m.nm_Type != IM_SUB)
            continue;

        if (!m.nm_UserData)
            out.print("// Menu item %d has NO User-Defined Action (BAR_LABEL?\?)! ------------ \n", i);
        else if (names.menuDefines[i])
            out.print("PRIVATE int %s( void );\n", names.menuHandler[i].c_str());
    }
}

// Writes the NewMenu table in model order, with one extra entry in its size for the closing
// NM_END. The rows form a flat list without inner braces, so each case must print the same six
// values.
void outputMenuArray(Sink &out, const Run &run)
{
    if (menuCount <= 0 || !nmenus) {
        return;
    }

    out.print("PRIVATE struct NewMenu %sNMenu[ %d ] = {\n\n", projectName, menuCount + 1);

    const ProgramNames &names = run.names;

    for (int32_t i = 0; i < menuCount; i++) {
        MenuRecord &m = nmenus[i];
        // Compared by address, and checked before the action in the cases that use it, so a
        // separator prints as a bar even if it carries an action.
        bool        separator = m.nm_Label == NM_BARLABEL;
        const char *action = nullptr;

        // The row points at a handler only if at least two characters survive the cleaning.
        // "Do-It" is cut to Do and passes; "q" is too short and "-x" leaves nothing, so both print
        // NULL.
        if (m.nm_UserData && StringLength(stripOffBadChars(m.nm_UserData)) >= 2)
            action = names.menuHandler[i].c_str();

        // The pointer may lead into decodeCommKey's buffer. That holds because each row decodes at
        // most one key and prints it before the next row starts.
        const char *key = (m.nm_Type == NM_END || m.nm_Type == NM_TITLE) ? "" : decodeCommKey(m.nm_CommKey);
        unsigned    flags = m.nm_Flags;

        switch (m.nm_Type) {
        // An end row inside the model prints nothing, since it would stop the menu early; the rows
        // after it still come out. The array then has an unused last entry, which C fills with
        // zeros, and NM_END is 0.
        case NM_END:
            break;

        // Titles print fixed key, flags and action fields, whatever the model holds for them.
        case NM_TITLE:
            out.print("   NM_TITLE, \"%s\", NULL, 0, 0L, NULL,\n\n",
                    menuLabelLiteral(m.nm_Label, true).c_str());
            break;

        case NM_ITEM:
            if (separator) {
                out.print("    NM_ITEM, (STRPTR) NM_BARLABEL, NULL, 0, 0L, NULL,\n");
                out.print("    // ---------------------------------------------\n\n");
            } else if (action) {
                out.print("    NM_ITEM, \"%s\", %s, 0x%04X, 0L, (APTR) %s,\n\n",
                        menuLabelLiteral(m.nm_Label, false).c_str(), key, flags, action);
            } else {
                out.print("    NM_ITEM, \"%s\", %s, 0x%04X, 0L, (APTR) NULL,\n\n",
                        menuLabelLiteral(m.nm_Label, false).c_str(), key, flags);
            }
            break;

        case NM_SUB:
            if (separator) {
                out.print("     NM_SUB, (STRPTR) NM_BARLABEL, NULL, 0, 0L, NULL,\n");
                out.print("     // ---------------------------------------------\n\n");
            } else if (action) {
                out.print("     NM_SUB, \"%s\", %s, 0x%04X, 0L, (APTR) %s,\n\n",
                        menuLabelLiteral(m.nm_Label, false).c_str(), key, flags, action);
            } else {
                out.print("     NM_SUB, \"%s\", %s, 0x%04X, 0L, (APTR) NULL,\n\n",
                        menuLabelLiteral(m.nm_Label, false).c_str(), key, flags);
            }
            break;

        // There is no separator branch here, so a bar marker reaches menuLabelLiteral and prints
        // as GARBAGE.
        case NM_IGNORE:
            if (action)
                out.print("    NM_IGNORE, \"%s\", %s, 0x%04X, 0L, (APTR) %s,\n\n",
                        menuLabelLiteral(m.nm_Label, false).c_str(), key, flags, action);
            else
                out.print("    NM_IGNORE, \"%s\", %s, 0x%04X, 0L, (APTR) NULL,\n\n",
                        menuLabelLiteral(m.nm_Label, false).c_str(), key, flags);
            break;

        // An image row's label is an address, so it must not be read as text. It is printed as
        // eight hex digits, the low 32 bits on a 64-bit host: 0x1234 gives 0x00001234.
        case IM_ITEM:
            if (separator) {
                out.print("    IM_ITEM, (STRPTR) NM_BARLABEL, NULL, 0, 0L, NULL,\n");
                out.print("    // ---------------------------------------------\n\n");
            } else if (action) {
                out.print("    IM_ITEM, 0x%08X, %s, 0x%04X, 0L, (APTR) %s,\n\n",
                        static_cast<unsigned>(reinterpret_cast<uintptr_t>(m.nm_Label)), key, flags,
                        action);
            } else {
                out.print("    IM_ITEM, 0x%08X, %s, 0x%04X, 0L, (APTR) NULL,\n\n",
                        static_cast<unsigned>(reinterpret_cast<uintptr_t>(m.nm_Label)), key, flags);
            }
            break;

        case IM_SUB:
            if (separator) {
                out.print("     IM_SUB, (STRPTR) NM_BARLABEL, NULL, 0, 0L, NULL,\n");
                out.print("     // ---------------------------------------------\n\n");
            } else if (action) {
                out.print("     IM_SUB, 0x%08X, %s, 0x%04X, 0L, (APTR) %s,\n\n",
                        static_cast<unsigned>(reinterpret_cast<uintptr_t>(m.nm_Label)), key, flags,
                        action);
            } else {
                out.print("     IM_SUB, 0x%08X, %s, 0x%04X, 0L, (APTR) NULL,\n\n",
                        static_cast<unsigned>(reinterpret_cast<uintptr_t>(m.nm_Label)), key, flags);
            }
            break;

        // An unknown type still takes a row, but as a bar: its label, key, flags and action are
        // dropped.
        default:
            out.print("    NM_ITEM, (STRPTR) NM_BARLABEL, NULL, 0, 0L, NULL,\n");
            out.print("    // ---------------------------------------------\n\n");
            break;
        }
    }

    // Menu layout reads rows until it meets NM_END, so this row has to come last.
    out.print("   NM_END, NULL, NULL, 0, 0L, NULL\n\n");
    out.print("};\n");
}

// Entries follow the order of ngads, so the value of a gadget's ID macro finds its kind here.
void outputGadgetTypesArray(Sink &out)
{
    if (gadgetCount <= 0 || !ngads) {
        return;
    }

    out.print("PRIVATE UWORD %sGTypes[ %s_CNT ] = {\n\n", projectName, projectName);

    for (int32_t i = 0; i < gadgetCount; i++) {
        // The format pads on the left to 14 characters and also cuts there, so a longer kind name
        // would lose its end. CHECKBOX_KIND, with 13, fits.
        out.print("   %14.14s,", getGadgetType(ngads[i].kind));

        if ((i + 1) % 3 == 0)
            out.print("\n");
    }

    out.print("\n};\n\n");
}

// A gadget's handler is <action name>Clicked (CwrightIdents.h has the whole rule).
void outputGadgetFuncDecls(Sink &out, const Run &run)
{
    const ProgramNames &names = run.names;

    for (int32_t i = 0; ngads && i < gadgetCount; i++) {
        GadgetRecord &g = ngads[i];

        // A null action gets a remark with the gadget's index, while an action such as "-bad",
        // whose name comes out empty, gets no line at all.
        if (!g.ng_UserData)
            out.print("// Gadget %d has NO User-defined Action! ----------------- \n", i);
        else if (names.gadgetDefines[i])
            out.print("PRIVATE int %s( void );\n", names.gadgetHandler[i].c_str());
    }
}

// Writes one NewGadget per gadget as a flat list of ten values, so all four print forms must keep
// the same count and order. They differ only in whether the label and the handler are present or
// NULL.
void outputGadgetArray(Sink &out, const Run &run)
{
    if (gadgetCount <= 0 || !ngads) {
        return;
    }

    out.print("PRIVATE struct NewGadget %sNGad[ %s_CNT ] = {\n\n", projectName, projectName);

    const ProgramNames &names = run.names;

    for (int32_t i = 0; i < gadgetCount; i++) {
        GadgetRecord &g = ngads[i];
        // decodeGadgetFlags answers in one buffer; keep a copy for the call's arguments.
        std::string   flags   = decodeGadgetFlags(g.ng_Flags);
        const char   *id      = names.idSuffix[i].c_str();
        const char   *handler = names.gadgetHandler[i].c_str();

        // A source label whose action name comes out empty has no handler to point at.
        if (hasText(g.ng_GadgetText)) {
            // The cut must come before the escaping, because escaping turns a control character
            // into ordinary text that the cut would no longer see. A label that goes on after byte
            // 0x01 ends just before that byte.
            std::string label = EscapeCString(stripOffLabelBadChars(g.ng_GadgetText));

            if (*handler)
                out.print("   %3d, %3d, %3d, %3d, \"%s\", NULL,\n   ID_%s, %s, NULL, (APTR) %s,\n\n",
                        g.ng_LeftEdge, g.ng_TopEdge, g.ng_Width, g.ng_Height, label.c_str(),
                        id, flags.c_str(), handler);
            else
                out.print("   %3d, %3d, %3d, %3d, \"%s\", NULL,\n   ID_%s, %s, NULL, (APTR) NULL,\n\n",
                        g.ng_LeftEdge, g.ng_TopEdge, g.ng_Width, g.ng_Height, label.c_str(),
                        id, flags.c_str());
        } else if (*handler) {
            out.print("   %3d, %3d, %3d, %3d, NULL, NULL,\n   ID_%s, %s, NULL, (APTR) %s,\n\n",
                    g.ng_LeftEdge, g.ng_TopEdge, g.ng_Width, g.ng_Height, id, flags.c_str(),
                    handler);
        } else {
            out.print("   %3d, %3d, %3d, %3d, NULL, NULL,\n   ID_%s, %s, NULL, (APTR) NULL,\n\n",
                    g.ng_LeftEdge, g.ng_TopEdge, g.ng_Width, g.ng_Height, id, flags.c_str());
        }
    }

    out.print("};\n");
}

// Joins the tag lists of all gadgets into one array without an index. A list is found by counting
// TAG_DONE entries, so each gadget must contribute exactly one list, in gadget order.
void outputGadgetTagsArray(Sink &out)
{
    if (gadgetCount <= 0 || !ngads) {
        return;
    }

    out.print("PRIVATE ULONG %sGTags[] = {\n\n", projectName);

    for (int32_t i = 0; i < gadgetCount; i++) {
        const char *tags = gtags ? gtags[i] : nullptr;

        // The tag text is already C source and is printed unescaped; it has to bring its own
        // TAG_DONE and trailing comma. A gadget without tags gets a bare TAG_DONE, which keeps the
        // later lists in their places.
        if (hasText(tags))
            out.print("   %s\n", tags);
        else
            out.print("   TAG_DONE,\n");
    }

    out.print("\n};\n");
}

void outputLocaleStrs(Sink &out, const Run &run)
{
    LocaleStrings(out, run);
}

// Writes a stub for each handler that outputGadgetFuncDecls declares. Both go by gadgetDefines and
// gadgetHandler, so prototypes and bodies stay matched.
void outputGadgetFuncDefs(Sink &out, const Run &run)
{
    const ProgramNames &names = run.names;

    for (int32_t i = 0; ngads && i < gadgetCount; i++) {
        GadgetRecord &g = ngads[i];

        if (!names.gadgetDefines[i])
            continue;

        out.print("PRIVATE int %s( void )\n", names.gadgetHandler[i].c_str());
        out.print("{\n   // Action for %s:\n\n   return( TRUE );\n}\n\n",
                commentText(g.ng_UserData).c_str());
    }
}

// Unlike outputMenuFuncDecls this does not look at the row type, so a title with an action gets a
// stub although it has no prototype.
void outputMenuFuncDefs(Sink &out, const Run &run)
{
    const ProgramNames &names = run.names;

    for (int32_t i = 0; nmenus && i < menuCount; i++) {
        MenuRecord &m = nmenus[i];

        if (!names.menuDefines[i])
            continue;

        out.print("PRIVATE int %s( void )\n", names.menuHandler[i].c_str());
        out.print("{\n   // Action for %s:\n\n   return( TRUE );\n}\n\n",
                commentText(m.nm_UserData).c_str());
    }
}
