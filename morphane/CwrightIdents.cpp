#include "CwrightIdents.h"

#include "CLiteral.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "CwrightModel.h"
#include "CwrightNames.h"
#include "CwrightRun.h"
#include "GTBGenMiscC.h"
#include "StringFuncs.h"

namespace {

constexpr const char *systemNames[] = {
#include "SystemNames.inc"
};

// Names the default template and the fixed text of the emitters declare, in strcmp order.
constexpr const char *ownNames[] = {
    "AskForFileName", "Attr", "BBoxRender", "CATCOMP_NUMBERS", "CATCOMP_STRINGS", "CFont",
    "CMsg", "ELEMENT_SIZE", "ERROR_ON_OPENING_SCREEN", "ERROR_ON_OPENING_WINDOW", "FileName",
    "FileTags", "Font", "HELP", "IMPORT", "IntuiTextRender", "MSG_ASL_CANCEL_BT",
    "MSG_ASL_CANCEL_BT_STR", "MSG_ASL_OKAY_BT", "MSG_ASL_OKAY_BT_STR", "MSG_ASL_RTITLE",
    "MSG_ASL_RTITLE_STR", "MSG_FILE_WRITE_ERR", "MSG_FILE_WRITE_ERR_STR", "MSG_FMT_LIB_UNOPENED",
    "MSG_FMT_LIB_UNOPENED_STR", "MSG_FMT_NOGUI_ERR", "MSG_FMT_NOGUI_ERR_STR",
    "MSG_FMT_NO_FILEOPEN", "MSG_FMT_NO_FILEOPEN_STR", "MSG_SYSTEM_PROBLEM",
    "MSG_SYSTEM_PROBLEM_STR", "MSG_USER_ERROR", "MSG_USER_ERROR_STR", "PRIVATE", "PUBLIC",
    "PubScreenName", "ReadToolTypes", "SUBFUNC", "SavePath", "ScrTitle", "SetupGadget",
    "SetupLocale", "ShutdownProgram", "UNROLL_GADGET_LOOP", "USE_ACTIVE_SCREEN",
    "USE_ASL_REQ", "USE_BOOPSI_IMAGE", "USE_PRAGMA_HEADERS", "USE_TOOLTYPES", "UnlockFlag",
    "VisualInfo", "catalog", "getClass", "getImage", "initGet", "main", "tagcount",
};

// The keywords of C (C11, and GCC's asm and typeof): a menu action named "int" is no name.
constexpr const char *languageKeywords[] = {
    "_Alignas", "_Alignof", "_Atomic", "_Bool", "_Complex", "_Generic", "_Imaginary", "_Noreturn",
    "_Static_assert", "_Thread_local", "asm", "auto", "break", "case", "char", "const",
    "continue", "default", "do", "double", "else", "enum", "extern", "float", "for", "goto", "if",
    "inline", "int", "long", "register", "restrict", "return", "short", "signed", "sizeof",
    "static", "struct", "switch", "typedef", "typeof", "union", "unsigned", "void", "volatile",
    "while",
};

// The names formed from the project name P: prefix + P + suffix.
struct ProjectForm {
    const char *prefix;
    const char *suffix;
};
constexpr ProjectForm projectForms[] = {
    { "", "Scr" }, { "", "Font" }, { "", "Wnd" }, { "", "Menus" }, { "", "GList" },
    { "", "Gadgets" }, { "", "_CNT" }, { "", "Msg" }, { "", "Left" }, { "", "Top" },
    { "", "Width" }, { "", "Height" }, { "", "Wdt" }, { "", "IT" }, { "", "_TNUM" },
    { "", "NMenu" }, { "", "GTypes" }, { "", "NGad" }, { "", "GTags" }, { "", "WindowAttrs" },
    { "Open", "Screen" }, { "Close", "Screen" }, { "Open", "Window" }, { "Close", "Window" },
    { "Handle", "IDCMP" }, { "Handle", "Verify" }, { "", "MenuVerify" }, { "", "ReqVerify" },
    { "", "SizeVerify" }, { "", "CloseWindow" }, { "", "VanillaKey" }, { "", "RawKey" },
    { "", "NewSize" }, { "", "MouseButtons" }, { "", "MouseMove" }, { "", "ReqSet" },
    { "", "ReqClear" }, { "", "NewPrefs" }, { "", "DiskInserted" }, { "", "DiskRemoved" },
    { "", "ActiveWindow" }, { "", "InActiveWindow" }, { "", "DeltaMove" }, { "", "IntuiTicks" },
    { "", "IDCMPUpdate" }, { "", "MenuHelp" }, { "", "ChangeWindow" }, { "", "GadgetHelp" },
    { "MSG_", "_STITLE" }, { "MSG_", "_WTITLE" }, { "MSG_", "_TT_SAVEPATH" },
    { "MSG_", "_STITLE_STR" }, { "MSG_", "_WTITLE_STR" }, { "MSG_", "_TT_SAVEPATH_STR" },
};

constexpr bool strictlyOrdered(const char *const *first, const char *const *last)
{
    for (; first + 1 < last; ++first)
        if (std::string_view(first[0]) >= std::string_view(first[1]))
            return false;
    return true;
}
static_assert(strictlyOrdered(std::begin(ownNames), std::end(ownNames)), "ownNames must stay sorted");
static_assert(strictlyOrdered(std::begin(languageKeywords), std::end(languageKeywords)),
              "languageKeywords must stay sorted");

// A set of names whose texts lie end to end in one buffer, found through an open-addressing
// table of their offsets: the names of a model of 250,000 gadgets number in the millions, and
// a node and a string allocation for each made building them most of the generator's time.
// The offsets are 32 bits: the store's line limit keeps a model's names far below 4 GB.
class NameSet {
public:
    // Inserts name; true when it was not there yet.
    bool insert(std::string_view name)
    {
        if ((count_ + 1) * 4 > table.size() * 3)
            grow();
        size_t at = slotOf(name);
        if (table[at] != 0)
            return false;
        // A name never straddles two blocks; the blocks never move, so no copy of all the
        // names is ever made while they grow.
        if (blocks.empty() || used + name.size() + 1 > BLOCK_SIZE) {
            blocks.emplace_back(new char[std::max(BLOCK_SIZE, name.size() + 1)]);
            used = 0;
        }
        const size_t offset = (blocks.size() - 1) * BLOCK_SIZE + used;
        std::memcpy(blocks.back().get() + used, name.data(), name.size());
        blocks.back()[used + name.size()] = '\0';
        used += name.size() + 1;
        table[at] = static_cast<uint32_t>(offset) + 1;
        ++count_;
        return true;
    }

    size_t count(std::string_view name) const
    {
        return table.empty() || table[slotOf(name)] == 0 ? 0 : 1;
    }

private:
    std::string_view textAt(uint32_t entry) const
    {
        const size_t offset = entry - 1;
        return std::string_view(blocks[offset / BLOCK_SIZE].get() + offset % BLOCK_SIZE);
    }

    // The slot that holds name, or the empty one where it would go.
    size_t slotOf(std::string_view name) const
    {
        const size_t mask = table.size() - 1;
        size_t at = std::hash<std::string_view>()(name) & mask;
        while (table[at] != 0 && textAt(table[at]) != name)
            at = (at + 1) & mask;
        return at;
    }

    void grow()
    {
        std::vector<uint32_t> old = std::move(table);
        table.assign(old.empty() ? 64 : old.size() * 2, 0);
        for (uint32_t entry : old)
            if (entry != 0)
                table[slotOf(textAt(entry))] = entry;
    }

    static constexpr size_t BLOCK_SIZE = size_t(1) << 20;
    std::vector<std::unique_ptr<char[]>> blocks;   // the names, each with a NUL after it
    size_t used = 0;                               // bytes taken in the last block
    std::vector<uint32_t> table;     // block * BLOCK_SIZE + place + 1 of a name, or 0 for a free slot
    size_t count_ = 0;
};

bool inTable(const char *const *first, const char *const *last, const std::string &name)
{
    return std::binary_search(first, last, name.c_str(),
                              [](const char *a, const char *b) { return std::strcmp(a, b) < 0; });
}

bool isIdentChar(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool startsWithDigit(const std::string &text)
{
    return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

bool projectFormReserved(const std::string &p)
{
    for (const ProjectForm &f : projectForms)
        if (isReservedName(f.prefix + p + f.suffix))
            return true;
    return false;
}

// A catalog name of the model, or its _STR twin.
bool isMessageName(const NameSet &messages, std::string_view name)
{
    constexpr std::string_view twin = "_STR";
    if (messages.count(name))
        return true;
    return name.size() > twin.size() && name.substr(name.size() - twin.size()) == twin
           && messages.count(name.substr(0, name.size() - twin.size()));
}

NameSet projectFormSet()
{
    NameSet forms;
    for (const ProjectForm &f : projectForms)
        forms.insert(f.prefix + std::string(projectName) + f.suffix);
    return forms;
}

// The catalog names the program's locale header defines for the model; each has its _STR
// twin, which isMessageName finds without a copy of its own.
void addMessageNames(NameSet &names)
{
    auto add = [&names](const std::string &name) {
        names.insert(name);
    };
    const std::string p = projectName;
    for (int32_t i = 0; ngads && i < gadgetCount; i++) {
        const GadgetRecord &g = ngads[i];
        // Only a gadget with text has a message of its own.
        if (g.ng_GadgetText && *g.ng_GadgetText && g.ng_UserData && *g.ng_UserData)
            add(std::string("MSG_GAD_") + g.ng_UserData);
        const char *kind = g.kind == MX_KIND ? "_MXLBL" : g.kind == CYCLE_KIND ? "_CYLBL"
                           : g.kind == LISTVIEW_KIND ? "_LVLBL" : nullptr;
        for (int j = 0; kind && j < g.numChoices; j++)
            add("MSG_GAD_" + std::to_string(g.ng_GadgetID) + std::to_string(j) + kind);
    }
    for (int32_t i = 0; nmenus && i < menuCount; i++) {
        const MenuRecord &m = nmenus[i];
        // Only titles, items and sub-items hold their label as text.
        bool textLabel = m.nm_Type >= 1 && m.nm_Type <= 3;
        if (textLabel && m.nm_Label && m.nm_Label != NM_BARLABEL && *m.nm_Label)
            add(std::string("MSG_MENU_") + filterMenuLabel(m.nm_Label));
        if (m.nm_CommKey && *m.nm_CommKey)
            add(std::string("MSG_MENUKEY_") + menuKeyMsgName(m.nm_CommKey));
    }
    for (int32_t i = 0; i < itextCount; i++)
        add("MSG_ITXT_" + p + std::to_string(i));
}

} // namespace

bool isReservedName(const std::string &name)
{
    return inTable(std::begin(systemNames), std::end(systemNames), name)
           || inTable(std::begin(ownNames), std::end(ownNames), name)
           || inTable(std::begin(languageKeywords), std::end(languageKeywords), name);
}

std::string cIdentifier(const std::string &text)
{
    return startsWithDigit(text) ? "_" + text : text;
}

void normaliseProjectName(char *name)
{
    std::string p;
    for (const char *c = name; *c; c++)
        if (isIdentChar(static_cast<unsigned char>(*c)))
            p += *c;
    if (p.empty() || startsWithDigit(p))
        p.insert(p.begin(), '_');
    while (projectFormReserved(p) && p.size() < 79)
        p += '_';
    StringNCopy(name, p.c_str(), 79);
}

std::string fontIdentifier()
{
    std::string f;
    for (const char *c = screenFontName; *c; c++) {
        if (*c == ' ')
            f += '_';
        else if (isIdentChar(static_cast<unsigned char>(*c)))
            f += *c;
    }
    if (f.empty() || startsWithDigit(f))
        f.insert(f.begin(), '_');
    while (isReservedName(f + std::to_string(screenFontSize)) && f.size() < 200)
        f += '_';
    return f;
}

std::string commentText(const char *text)
{
    return EscapeCComment(text);
}

ProgramNames buildProgramNames()
{
    ProgramNames names;
    const size_t gadgets = ngads && gadgetCount > 0 ? static_cast<size_t>(gadgetCount) : 0;
    const size_t menus   = nmenus && menuCount > 0 ? static_cast<size_t>(menuCount) : 0;

    names.idSuffix.resize(gadgets);
    names.idDefined.resize(gadgets);
    names.gadgetHandler.resize(gadgets);
    names.gadgetDefines.resize(gadgets);
    names.listName.resize(gadgets);
    names.listDefined.resize(gadgets);
    names.listMemName.resize(gadgets);
    names.listMemOwner.resize(gadgets);
    names.menuHandler.resize(menus);
    names.menuDefines.resize(menus);

    // Names a handler or list name must not take: project forms, ID macros, catalog names.
    NameSet taken = projectFormSet();
    NameSet ids;
    for (size_t i = 0; i < gadgets; i++) {
        GadgetRecord &g = ngads[i];
        names.idSuffix[i] = g.ng_UserData ? stripOffBadChars(g.ng_UserData)
                                          : std::to_string(g.ng_GadgetID);
        // ID_BODY and the like are the headers' own macros.
        while (isReservedName("ID_" + names.idSuffix[i]))
            names.idSuffix[i] += "Item";
        const std::string macro = "ID_" + names.idSuffix[i];
        names.idDefined[i] = ids.insert(macro);
        taken.insert(macro);
    }
    NameSet messages;
    addMessageNames(messages);
    // The choice-label arrays and their counts (MX_<ID>Lbls, LV<ID>_NUM_ELEMENTS ...), which a
    // menu action could spell out.
    for (size_t i = 0; i < gadgets; i++) {
        const int id = ngads[i].ng_GadgetID;
        const char *kind = ngads[i].kind == MX_KIND ? "MX" : ngads[i].kind == CYCLE_KIND ? "CY"
                         : ngads[i].kind == LISTVIEW_KIND ? "LV" : nullptr;
        if (!kind)
            continue;
        const std::string k = kind, n = std::to_string(id);
        taken.insert(k + "_" + n + "Lbls");
        taken.insert(k + "_" + n + "_CNT");
        if (ngads[i].kind == LISTVIEW_KIND)
            taken.insert("LV" + n + "_NUM_ELEMENTS");
    }

    auto resolve = [&taken, &messages](std::string name) {
        while (isReservedName(name) || taken.count(name) || isMessageName(messages, name))
            name += "Item";
        return name;
    };

    NameSet lists, memories;
    for (size_t i = 0; i < gadgets; i++) {
        const GadgetRecord &g = ngads[i];
        if (g.kind != LISTVIEW_KIND)
            continue;
        const std::string label = g.ng_UserData ? g.ng_UserData : "";
        names.listName[i] = resolve(cIdentifier(label + "List"));
        // A list view without choices declares no list, so it cannot be the one that does.
        names.listDefined[i] = g.numChoices != 0 && lists.insert(names.listName[i]);
        names.listMemName[i] = resolve(cIdentifier(label + std::to_string(g.ng_GadgetID) + "_lvm"));
        // A second allocation into the same memory would lose the first, and a second free
        // would free it twice.
        names.listMemOwner[i] = g.numChoices != 0 && memories.insert(names.listMemName[i]);
    }
    // Only list views have list names; the others' are empty, and no name is.
    for (size_t i = 0; i < gadgets; i++) {
        if (!names.listName[i].empty())
            taken.insert(names.listName[i]);
        if (!names.listMemName[i].empty())
            taken.insert(names.listMemName[i]);
    }

    NameSet handlers;
    for (size_t i = 0; i < gadgets; i++) {
        const char *action = ngads[i].ng_UserData;
        if (!action || !*action)
            continue;
        names.gadgetHandler[i] = resolve(cIdentifier(std::string(action) + "Clicked"));
        names.gadgetDefines[i] = handlers.insert(names.gadgetHandler[i]);
    }
    for (size_t i = 0; i < menus; i++) {
        char *action = nmenus[i].nm_UserData;
        if (!action || !*stripOffBadChars(action))
            continue;
        names.menuHandler[i] = resolve(cIdentifier(action));
        names.menuDefines[i] = handlers.insert(names.menuHandler[i]);
    }
    return names;
}
