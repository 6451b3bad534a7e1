// fuzz-libs: inifuncs corvane stringfuncs platform windows
// The INI store on arbitrary file contents: loaded as the generator loads a description, walked
// with every query and navigation step (each walk linear in the lines), then edited (lines that
// grow, shrink and are edited again after saving put their newline in place), saved and walked
// again, the display list included.
#include "IniFuncs.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "Dos.h"

namespace {

const char *const itemNames[] = { "GA_Type", "GA_SrcLabel", "x", "", "[", "Name" };
const char *const groupNames[] = { "[GadgetDataTags]", "[A]", "[", "NoBracket", "" };

char path[INI_LINE_SIZE];

// Every returned text must be a terminated string inside its 512-byte buffer.
void Touch(const char *text)
{
    if (text && strnlen(text, INI_LINE_SIZE) >= static_cast<size_t>(INI_LINE_SIZE))
        std::abort();
}

void CheckCursorTexts()
{
    Touch(currentGroupName);
    Touch(currentItemName);
    Touch(currentItemValue);
    Touch(iniTranslateErrorNumber(currentErrorNumber));
}

void Walk(IniDocument *doc)
{
    const int32_t lines = numberOfElements;

    // Forward through every group, reading each group's items in order.
    iniFirstGroup(doc);
    for (int32_t step = 0; step <= lines + 1; ++step) {
        for (const char *name : itemNames)
            iniFindItem(doc, name);
        CheckCursorTexts();
        const int32_t previous = currentLineNumber;
        const int32_t at = iniNextGroup(doc);
        if (at == 0 || at == previous)
            break;
    }
    // Backward from the last group.
    iniLastGroup(doc);
    for (int32_t step = 0; step <= lines + 1; ++step) {
        if (iniPrevGroup(doc) == 0)
            break;
        CheckCursorTexts();
    }

    iniFirstGroup(doc);
    iniGroupLength(doc);
    for (const char *group : groupNames) {
        iniFindGroup(doc, group);
        iniFindItem(doc, "GA_Type");
        iniSearchForGroup(doc, group);
        iniFindItemInGroup(doc, group, "GA_Type");
        iniNamedGroupLen(doc, group);
        iniGetGroupStart(doc, group);
        iniGetGroupEnd(doc);
        CheckCursorTexts();
    }

    const int32_t indexes[] = { -1, 0, 1, 2, lines / 2, lines - 1, lines, lines + 1, 99, 100,
                                INT32_MAX, INT32_MIN };
    for (int32_t index : indexes) {
        iniIsGroup(doc, index);
        iniIsItem(doc, index);
        Touch(iniGetItemName(doc, index));
        const char *value = iniGetItemValue(doc, index);
        Touch(value);
        iniItemTypeIsString(value);
        iniStringToNumber(value);
        CheckCursorTexts();
    }
    for (int32_t cursor : { -5, lines, lines + 3 }) {
        currentLineNumber = cursor;
        iniNextGroup(doc);
        currentLineNumber = cursor;
        iniPrevGroup(doc);
        currentLineNumber = cursor;
        iniFindItem(doc, "x");
        currentLineNumber = cursor;
        iniGetGroupEnd(doc);
        FindGroup(doc, "[A]", cursor);
    }
    Touch(iniCurrentGroup());
}

// The display list names every line of the store, each a terminated text of its entry.
void WalkDisplayList(IniDocument *doc)
{
    ListViewMem *view = iniGetListViewMem(doc);
    int32_t nodes = 0;
    for (Node *node = iniGetList(doc)->lh_Head; node; node = node->ln_Succ, ++nodes)
        Touch(node->ln_Name);
    if (view && nodes != view->lvm_Count)
        std::abort();
}

void Edit(IniDocument *doc)
{
    const int32_t lines = numberOfElements;
    static const std::string longValue(600, 'v');
    iniFirstGroup(doc);
    iniSetItemValue(doc, 1, "fuzzed value");
    iniSetItemName(doc, lines - 1, "Renamed");
    iniSetItemValue(doc, lines / 2, longValue.c_str());
    iniSetGroupName(doc, 0, "Renamed");
    iniAddItem(doc, currentGroupName, "Added", "1");
    iniFirstGroup(doc);
    iniRemoveItem(doc, nullptr, "x");
    iniRemoveGroup(doc, "[A]");
    WalkDisplayList(doc);
    iniWrite(doc);
    for (int32_t index : { 1, 2, lines / 2, lines - 1 })
        iniSetItemValue(doc, index, index % 2 ? "" : "ab");
    iniWrite(doc);
    iniAddGroup(doc, "[Grown]", 2);
    WalkDisplayList(doc);
    Walk(doc);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (path[0] == '\0') {
        std::snprintf(path, sizeof path, "RAM:ini_fuzz_%ld.ini", static_cast<long>(getpid()));
        std::atexit([] { unlink(HostPath(path).c_str()); });
    }
    FILE *out = DosOpen(path, "w");
    if (!out)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    for (int16_t caseFlag : { 0, 1 }) {
        IniDocument *doc = iniOpenFile(path, caseFlag, "= &|");
        if (!doc)
            continue;
        Walk(doc);
        if (caseFlag == 1)
            Edit(doc);
        iniExit(doc);
        CheckCursorTexts();
    }
    return 0;
}
