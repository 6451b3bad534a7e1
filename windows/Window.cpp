/*
 * Emulates a library, window, gadget and requester interface for programs, in memory for tests or
 * on a terminal. Most calls reach one static screen and root window, set up on first use, while
 * open windows, drawing and input pass through to wincore. Tests queue answers, loop events and
 * faults beforehand, and the emulated calls consume them before turning to live input. What the
 * program shows and draws is recorded for tests to read back. ResetHeadless returns the screen
 * state, queues and records to their starting point, and choosing the terminal switches the shared
 * geometry from pixels to character cells.
 */
#include "Window.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <new>

#include "FileRequester.h"
#include "WindowCore.h"

namespace {

// ---- libraries
// Made on first use: a program's libraries are opened from a constructor that may run before
// this file's globals are constructed (the order of objects in an archive decides that).
std::map<std::string, LibraryFault> &libraryFaults()
{
    static std::map<std::string, LibraryFault> faults;
    return faults;
}
std::map<std::string, long> &libraryOpens()
{
    static std::map<std::string, long> opens;
    return opens;
}
// Libraries and interfaces share this balance: OpenLibrary and GetInterface raise it, CloseLibrary
// and DropInterface lower it. One library with one interface counts as 2, so zero means both kinds
// were given back.
int openNow = 0;

// ---- headless screen, window, fonts
char defaultFontName[80];
// Its name points into defaultFontName, so rewriting that buffer renames the font without touching
// this record.
TextFont defaultFont;
TextAttr screenFont;
Screen headlessScreen;
Window headlessWindow;
// May be null, because SetActiveWindow stores whatever it is given; ActiveScreenNow allows for
// that.
Window *activeWindow = nullptr;
bool headlessReady = false;

struct FileAnswer { std::string drawer, file; };
struct FontAnswer { std::string name; uint16_t ySize; uint8_t style, flags; };
// The answer queues are first in, first out, and each requester call takes at most one entry from
// the queue of its kind.
std::deque<int32_t> easyAnswers;
std::deque<FileAnswer> fileAnswers;
std::deque<FontAnswer> fontAnswers;
std::deque<uint32_t> screenModeAnswers;
std::vector<ShownRequester> shownRequesters;
std::vector<DrawOp> drawnOps;
// The settings each file requester was made with (by its record).
std::map<void *, FileRequestSettings> fileSettings;
bool cellGeometry = false;                 // the screen is laid out in terminal cells

constexpr uint16_t HEADLESS_FONT_WIDTH = 8;

// Puts the static screen, font and root window back to pixel geometry. It runs once through
// ensureHeadless and again at each ResetHeadless, so anything set on these objects earlier is
// overwritten.
void setUpHeadless()
{
    std::snprintf(defaultFontName, sizeof defaultFontName, "%s", "headless.font");
    defaultFont = TextFont{ defaultFontName, 8, 8, 0, 0 };
    screenFont = TextAttr{ "headless.font", 8, 0, 0 };
    cellGeometry = false;
    headlessScreen = Screen{ 0, 0, 640, 480, 2, 4, 4, 2, &screenFont, "Formloom headless screen" };
    headlessWindow = Window{};
    headlessWindow.Width = 640;
    headlessWindow.Height = 480;
    headlessWindow.Title = "";
    headlessWindow.ScreenTitle = headlessScreen.Title;
    headlessWindow.WScreen = &headlessScreen;
    activeWindow = &headlessWindow;
    headlessReady = true;
}

void ensureHeadless()
{
    if (!headlessReady)
        setUpHeadless();
}

// Requester records are allocated with their answer space, so freeing is one call.
struct AslRecord {
    // Tells which union member is in use; AslRequest chooses its branch by it.
    uint32_t type;
    // Callers hold the address of this union, not of the record, and recordOf steps back from it
    // to reach the buffers below.
    union {
        FileRequester file;
        FontRequester font;
        ScreenModeRequester mode;
    } r;
    // The file requester's fr_Drawer and fr_File point at these two buffers, so an answer is
    // written in place and lasts until FreeAslRequest or the next answer.
    char drawer[512];
    char file[512];
    char fontName[80];
};

template <typename T>
void appendFormatted(std::string &out, const char *format, T value)
{
    // The first call only measures. With "%5ld" and 42 it returns 5, so piece gets 6 bytes to
    // leave room for the terminator and is cut back to 5 before it is appended.
    int size = std::snprintf(nullptr, 0, format, value);
    if (size <= 0)
        return;
    std::string piece(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(&piece[0], piece.size(), format, value);
    piece.resize(static_cast<size_t>(size));
    out += piece;
}

void copyBounded(char *dest, size_t size, const std::string &src)
{
    // Longer strings are cut so that the terminator fits: a drawer of 600 characters leaves 511 in
    // a 512-byte buffer.
    std::snprintf(dest, size, "%s", src.c_str());
}

// Test hooks of programs' own loops, defined at the end.
void clearLoopHooks();
bool deliverQueuedMessage();

} // namespace

// ---- Libraries ---------------------------------------------------------------------------------

Library *OpenLibrary(const char *name, uint32_t version)
{
    if (!name)
        return nullptr;
    auto fault = libraryFaults().find(name);
    // Only LIBRARY_FAILS stops the open here. A library marked INTERFACE_FAILS opens normally and
    // is refused later, in GetInterface.
    if (fault != libraryFaults().end() && fault->second == LIBRARY_FAILS)
        return nullptr;
    // Counts successful opens by name and is not lowered on close, unlike openNow, which is a
    // balance.
    libraryOpens()[name]++;
    openNow++;
    return new Library{ name, static_cast<uint16_t>(version) };
}

void CloseLibrary(Library *library)
{
    if (!library)
        return;
    openNow--;
    delete library;
}

Interface *GetInterface(Library *library, const char *name, uint32_t version, TagItem *)
{
    if (!library)
        return nullptr;
    auto fault = libraryFaults().find(library->lib_Name);
    if (fault != libraryFaults().end() && fault->second == INTERFACE_FAILS)
        return nullptr;
    openNow++;
    return new Interface{ library, name, version };
}

void DropInterface(Interface *iface)
{
    if (!iface)
        return;
    openNow--;
    delete iface;
}

void SetLibraryFault(const char *name, LibraryFault fault)
{
    // A name without an entry already opens normally, so LIBRARY_OPENS is stored by removing the
    // entry.
    if (fault == LIBRARY_OPENS)
        libraryFaults().erase(name);
    else
        libraryFaults()[name] = fault;
}

void ClearLibraryFaults() { libraryFaults().clear(); }

int OpenLibrariesNow() { return openNow; }

long LibraryOpenCount(const char *name)
{
    // Uses find because indexing the map would add an entry for a name that was merely asked
    // about.
    auto it = libraryOpens().find(name);
    return it == libraryOpens().end() ? 0 : it->second;
}

// ---- Fonts, screens, windows -------------------------------------------------------------------

const TextFont *DefaultTextFont()
{
    ensureHeadless();
    return &defaultFont;
}

// There is no lock to take: the result is a constant, and UnlockIBase ignores what it is given.
uint32_t LockIBase(uint32_t) { return 1; }
void UnlockIBase(uint32_t) {}

Window *ActiveWindowNow()
{
    ensureHeadless();
    return activeWindow;
}

Screen *ActiveScreenNow()
{
    ensureHeadless();
    return activeWindow ? activeWindow->WScreen : nullptr;
}

void ModifyIDCMP(Window *window, uint32_t flags)
{
    if (window)
        window->IDCMPFlags = flags;
}

void SetWindowTitles(Window *window, const char *title, const char *screenTitle)
{
    if (!window)
        return;
    // The marker is compared as a pointer, so a null title is stored as null and does not mean
    // "leave it". The window keeps the pointer without copying, so the string must outlive its use
    // there.
    if (title != TITLE_UNCHANGED)
        window->Title = title;
    if (screenTitle != TITLE_UNCHANGED)
        window->ScreenTitle = screenTitle;
}

void SetKindAttrs(Gadget *gadget, const TagItem *tags);

void GT_SetGadgetAttrsA(Gadget *gadget, Window *, void *, const TagItem *tags)
{
    if (!gadget || !tags)
        return;
    // Must come before the loop, which advances tags itself; afterwards the pointer would stand at
    // TAG_DONE and SetKindAttrs would see an empty list.
    SetKindAttrs(gadget, tags);
    for (; tags->ti_Tag != TAG_DONE; tags++) {
        switch (tags->ti_Tag) {
        case GTLV_Labels:
            // The list is kept by pointer, as is the text below, so the caller's data has to stay
            // alive while the gadget refers to it.
            gadget->Labels = reinterpret_cast<List *>(tags->ti_Data);
            break;
        case GTTX_Text:         gadget->Text = reinterpret_cast<const char *>(tags->ti_Data); break;
        case GTLV_ShowSelected: gadget->ShowSelected = tags->ti_Data; break;
        case GTLV_Selected:     gadget->Selected = static_cast<int32_t>(tags->ti_Data); break;
        case GTCB_Checked:      gadget->Checked = tags->ti_Data != 0; break;
        default: break;
        }
    }
}

int IntuiTextLength(const IntuiText *itext)
{
    ensureHeadless();
    if (!itext || !itext->IText)
        return 0;
    // In cell geometry the width follows the number of cells SafeCells yields, not the number of
    // bytes, and the requested font plays no part.
    if (cellGeometry)
        return CELL_WIDTH * static_cast<int>(wincore::SafeCells(itext->IText, std::strlen(itext->IText)).size());
    int width = HEADLESS_FONT_WIDTH;
    const TextAttr *font = itext->ITextFont;
    // Name and height must both match for the default font's own width to count. After
    // SetDefaultTextFont("x", 10, 12), "abcd" measures 40 in font x of height 12, but 32 in any
    // other font, at 8 per byte.
    if (font && font->ta_Name && std::strcmp(font->ta_Name, defaultFont.tf_Name) == 0 &&
        font->ta_YSize == defaultFont.tf_YSize)
        width = defaultFont.tf_XSize;
    return width * static_cast<int>(std::strlen(itext->IText));
}

// ---- Drawing -----------------------------------------------------------------------------------

// Drawing is recorded for tests, and kept with an open window so that the screen can be drawn
// again after a resize or a requester.
void Move(Window *window, int x, int y)
{
    drawnOps.push_back(DrawOp{ DRAW_MOVE, window, x, y, 0, 0, 0, {} });
    wincore::RetainOp(window, DRAW_MOVE, x, y, 0, 0, 0, nullptr);
}

void Draw(Window *window, int x, int y)
{
    drawnOps.push_back(DrawOp{ DRAW_LINE, window, x, y, 0, 0, 0, {} });
    wincore::RetainOp(window, DRAW_LINE, x, y, 0, 0, 1, nullptr);
}

void DrawEllipse(Window *window, int cx, int cy, int rx, int ry)
{
    drawnOps.push_back(DrawOp{ DRAW_ELLIPSE, window, cx, cy, rx, ry, 0, {} });
    wincore::RetainOp(window, DRAW_ELLIPSE, cx, cy, rx, ry, 1, nullptr);
}

void DrawBevelBox(Window *window, int left, int top, int width, int height, const TagItem *tags)
{
    drawnOps.push_back(DrawOp{ DRAW_BEVELBOX, window, left, top, width, height, 0, {} });
    int recessed = 0;
    // The last GTBB_Recessed tag wins. The flag travels to RetainOp in the position where
    // PrintText passes its pen, while the test record keeps 0 there.
    for (const TagItem *t = tags; t && t->ti_Tag != TAG_DONE; t++)
        if (t->ti_Tag == GTBB_Recessed)
            recessed = t->ti_Data != 0;
    wincore::RetainOp(window, DRAW_BEVELBOX, left, top, width, height, recessed, nullptr);
}

void PrintText(Window *window, int x, int y, int pen, const char *text)
{
    // A null text is recorded as an empty string, while RetainOp receives the pointer as it came.
    drawnOps.push_back(DrawOp{ DRAW_TEXT, window, x, y, 0, 0, pen, text ? text : "" });
    wincore::RetainOp(window, DRAW_TEXT, x, y, 0, 0, pen, text);
}

// ---- Requesters --------------------------------------------------------------------------------

std::string FormatRequesterText(const char *format, long argument)
{
    std::string out;
    if (!format)
        return out;
    // There is a single argument, and the first valid conversion takes it. "%ld of %ld" with 7
    // gives "7 of %ld": the second directive is copied as written.
    bool used = false;
    // The limit is tested between steps, so one last directive can carry the result past 65536
    // characters.
    for (const char *p = format; *p && out.size() < 65536; p++) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            p++;
            continue;
        }
        // %[-][0][width][.precision][l]conversion
        const char *start = p++;
        // The directive is rebuilt from checked pieces, so the caller's format never reaches
        // snprintf directly.
        std::string directive = "%";
        while (*p == '-' || *p == '0')
            directive += *p++;
        int digits = 0;
        // At most three digits are kept, which bounds the padding. "%12345ld" is formatted as
        // "%123ld", and the loop further down skips the 4 and 5.
        while (*p >= '0' && *p <= '9' && digits++ < 3)
            directive += *p++;
        if (*p == '.') {
            directive += *p++;
            digits = 0;
            while (*p >= '0' && *p <= '9' && digits++ < 3)
                directive += *p++;
        }
        while (*p >= '0' && *p <= '9')
            p++;                                   // widths past three digits are dropped
        // The l is dropped here and added again for each integer conversion, because the argument
        // is a long either way: "%d" and "%ld" both become "%ld".
        if (*p == 'l')
            p++;
        char conversion = *p;
        // The explicit test for the terminator is needed because strchr also finds the zero that
        // ends its own string, so a format ending in "%" would otherwise pass as a known
        // conversion.
        if (!conversion || !std::strchr("dxXusc", conversion) || used) {
            // unknown, or a second argument that the requester does not have: shown as written
            out.append(start, conversion ? p + 1 - start : p - start);
            // Leaves the loop here because its p++ would step past the end of the format.
            if (!conversion)
                break;
            continue;
        }
        used = true;
        switch (conversion) {
        case 'd':
            appendFormatted(out, (directive + "ld").c_str(), argument);
            break;
        case 'u':
        case 'x':
        case 'X':
            appendFormatted(out, (directive + 'l' + conversion).c_str(), static_cast<unsigned long>(argument));
            break;
        case 'c':
            // Only the low byte is used, passed as an int because that is what "%c" takes: 0x141
            // prints as 'A'.
            appendFormatted(out, (directive + 'c').c_str(), static_cast<int>(argument & 0xFF));
            break;
        default: {
            // For "%s" the long carries a pointer to the text; null prints as nothing.
            const char *text = reinterpret_cast<const char *>(argument);
            appendFormatted(out, (directive + 's').c_str(), text ? text : "");
            break;
        }
        }
    }
    return out;
}

int32_t EasyRequestArgs(Window *window, const EasyStruct *easy, uint32_t *, long argument)
{
    if (!easy)
        return 0;
    ShownRequester shown;
    shown.title = easy->es_Title ? easy->es_Title : "";
    shown.text = FormatRequesterText(easy->es_TextFormat, argument);
    shown.buttons = easy->es_GadgetFormat ? easy->es_GadgetFormat : "";
    // Captures the flags at the moment of showing, so a test can tell whether the program changed
    // them with ModifyIDCMP before it asked.
    shown.idcmpWhileShown = window ? window->IDCMPFlags : 0;
    // Recorded before an answer is sought, so tests also find requesters that nobody answered.
    shownRequesters.push_back(shown);

    int32_t answer = 0;
    // A queued answer comes first, then a live requester if modal input is possible; with neither,
    // the answer stays 0.
    if (!easyAnswers.empty()) {
        answer = easyAnswers.front();
        easyAnswers.pop_front();
    } else if (wincore::ModalInput()) {
        answer = wincore::RunEasyRequester(shown.title, shown.text, shown.buttons);
    }
    // Without a terminal the requester is a message on the error stream.
    if (!wincore::CurrentBackend().interactive())
        std::fprintf(stderr, "%s\n%s\n", shown.title.c_str(), shown.text.c_str());
    return answer;
}

void *AllocAslRequest(uint32_t type, const TagItem *tags)
{
    // Higher types are refused here, since AslRequest handles whatever is neither a file nor a
    // font request as a screen mode request.
    if (type > ASL_ScreenModeRequest)
        return nullptr;
    auto *record = static_cast<AslRecord *>(AllocVecClear(sizeof(AslRecord)));
    if (!record)
        return nullptr;
    record->type = type;
    if (type == ASL_FileRequest) {
        // Keeps only the tags of the latest file request, without the closing TAG_DONE, for
        // LastFileRequestTags.
        LastFileRequestTags().clear();
        for (const TagItem *t = tags; t && t->ti_Tag != TAG_DONE; t++)
            LastFileRequestTags().push_back(*t);
        record->r.file.fr_Drawer = record->drawer;
        record->r.file.fr_File = record->file;
        // The key is the same address the caller receives, so AslRequest and FreeAslRequest can
        // look the settings up by their argument.
        FileRequestSettings &settings = fileSettings[&record->r];
        settings = FileRequestSettings{};
        ReadFileRequestTags(settings, tags);
    } else if (type == ASL_FontRequest) {
        record->r.font.fo_Attr.ta_Name = record->fontName;
    }
    return &record->r;
}

static AslRecord *recordOf(void *requester)
{
    // Valid only for pointers that AllocAslRequest returned. If r lies 8 bytes into the record, a
    // requester at 0x1008 belongs to a record at 0x1000.
    return reinterpret_cast<AslRecord *>(static_cast<char *>(requester) - offsetof(AslRecord, r));
}

bool AslRequest(void *requester, const TagItem *tags)
{
    if (!requester)
        return false;
    AslRecord *record = recordOf(requester);
    switch (record->type) {
    case ASL_FileRequest:
        if (fileAnswers.empty()) {
            // With no queued answer and no modal input there is nobody to ask, so the call returns
            // false and the record keeps its strings.
            if (!wincore::ModalInput())
                return false;
            FileRequestSettings &settings = fileSettings[requester];
            // These tags are applied on top of the settings stored at allocation and remain in
            // force for later calls with the same requester.
            ReadFileRequestTags(settings, tags);
            // The requester always reads its own input, so nothing reaches the window behind
            // it; asked to, the window also shows that it sleeps.
            struct Sleep {
                Window *window;
                // The destructor wakes the window on both ways out, whether the requester was
                // answered or not. When sleep was not asked for, window is null, and that null is
                // passed to SetWindowAsleep as well.
                ~Sleep() { wincore::SetWindowAsleep(window, false); }
            } sleep{ settings.sleepWindow ? (settings.window ? settings.window : wincore::TopWindow()) : nullptr };
            wincore::SetWindowAsleep(sleep.window, true);
            std::string drawer, file;
            if (!RunFileRequester(settings, drawer, file))
                return false;
            // The next requester starts where this one ended.
            settings.drawer = drawer;
            settings.file = file;
            copyBounded(record->drawer, sizeof record->drawer, drawer);
            copyBounded(record->file, sizeof record->file, file);
            return true;
        }
        // A queued answer fills only the record; unlike a live one, it does not move the stored
        // starting drawer and file.
        copyBounded(record->drawer, sizeof record->drawer, fileAnswers.front().drawer);
        copyBounded(record->file, sizeof record->file, fileAnswers.front().file);
        fileAnswers.pop_front();
        return true;
    case ASL_FontRequest:
        // Font requests have no live form here: without a queued answer they return false. Screen
        // mode requests below work the same way.
        if (fontAnswers.empty())
            return false;
        copyBounded(record->fontName, sizeof record->fontName, fontAnswers.front().name);
        record->r.font.fo_Attr.ta_YSize = fontAnswers.front().ySize;
        record->r.font.fo_Attr.ta_Style = fontAnswers.front().style;
        record->r.font.fo_Attr.ta_Flags = fontAnswers.front().flags;
        fontAnswers.pop_front();
        return true;
    default:
        if (screenModeAnswers.empty())
            return false;
        record->r.mode.sm_DisplayID = screenModeAnswers.front();
        screenModeAnswers.pop_front();
        return true;
    }
}

void FreeAslRequest(void *requester)
{
    if (!requester)
        return;
    // Must go with the record, because the map is keyed by an address that a later allocation may
    // receive again.
    fileSettings.erase(requester);
    FreeVecMem(recordOf(requester));
}

// ---- Headless back end -------------------------------------------------------------------------

Screen *HeadlessScreen()
{
    ensureHeadless();
    return &headlessScreen;
}

Window *HeadlessWindow()
{
    ensureHeadless();
    return &headlessWindow;
}

void ResetHeadless()
{
    // Library faults, open counts and the chosen back end are left alone; faults have their own
    // ClearLibraryFaults.
    setUpHeadless();
    wincore::HeadlessClear();
    easyAnswers.clear();
    fileAnswers.clear();
    fontAnswers.clear();
    screenModeAnswers.clear();
    shownRequesters.clear();
    drawnOps.clear();
    clearLoopHooks();
}

void SetActiveWindow(Window *window)
{
    // Setup has to happen first. Otherwise the next call that triggers it would run setUpHeadless
    // and put the root window back over the one chosen here.
    ensureHeadless();
    activeWindow = window;
}

void SetDefaultTextFont(const char *name, uint16_t xSize, uint16_t ySize)
{
    ensureHeadless();
    // Writes into the buffer that defaultFont already points at, so the new name shows at once; it
    // is cut to 79 characters.
    std::snprintf(defaultFontName, sizeof defaultFontName, "%s", name ? name : "");
    defaultFont.tf_XSize = xSize;
    defaultFont.tf_YSize = ySize;
}

void QueueEasyAnswer(int32_t answer) { easyAnswers.push_back(answer); }

void QueueFileAnswer(const char *drawer, const char *file)
{
    fileAnswers.push_back(FileAnswer{ drawer ? drawer : "", file ? file : "" });
}

void QueueFontAnswer(const char *name, uint16_t ySize, uint8_t style, uint8_t flags)
{
    fontAnswers.push_back(FontAnswer{ name ? name : "", ySize, style, flags });
}

void QueueScreenModeAnswer(uint32_t displayID) { screenModeAnswers.push_back(displayID); }

std::vector<ShownRequester> &ShownRequesters() { return shownRequesters; }

std::vector<DrawOp> &DrawnOps() { return drawnOps; }

// ---- Cell geometry -----------------------------------------------------------------------------

namespace wincore {

// One cell row is the title bar: a top border of 0 and a font as high as a cell make the
// content start on the row below it, the way OffY (border + font height + 1) counts.
void ApplyCellGeometry(int cols, int rows)
{
    // Forces the one-time setup now, since a later first use would switch back to pixel geometry
    // and undo everything below.
    ensureHeadless();
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    cellGeometry = true;
    std::snprintf(defaultFontName, sizeof defaultFontName, "%s", "terminal.font");
    defaultFont = TextFont{ defaultFontName, CELL_HEIGHT, CELL_WIDTH, 0, 0 };
    screenFont = TextAttr{ "terminal.font", CELL_HEIGHT, 0, 0 };
    // The cap keeps the product within int16_t, whose largest value is 32767, so a huge terminal
    // cannot turn into a negative width.
    headlessScreen.Width = static_cast<int16_t>(std::min(cols * CELL_WIDTH, 32000));
    headlessScreen.Height = static_cast<int16_t>(std::min(rows * CELL_HEIGHT, 32000));
    headlessScreen.WBorTop = 0;
    headlessScreen.WBorLeft = CELL_WIDTH;
    headlessScreen.WBorRight = CELL_WIDTH;
    headlessScreen.WBorBottom = 4;
    headlessScreen.Title = "Formloom Workbench";
    headlessWindow.Width = headlessScreen.Width;
    headlessWindow.Height = headlessScreen.Height;
}

} // namespace wincore

void SetHeadlessScreenSize(int columns, int rows)
{
    wincore::ApplyCellGeometry(columns, rows);
    wincore::HeadlessSize(columns, rows);
}

std::string ScreenText() { return wincore::HeadlessText(); }
std::string LastScreenText() { return wincore::HeadlessLastText(); }

// ---- Screens, fonts, visual information --------------------------------------------------------

Screen *LockPubScreen(const char *name)
{
    ensureHeadless();
    // Null and "Workbench" both give the one screen. No lock count is kept, so UnlockPubScreen has
    // nothing to do.
    if (name && std::strcmp(name, "Workbench") != 0)
        return nullptr;
    return &headlessScreen;
}

void UnlockPubScreen(const char *, Screen *) {}

TextFont *OpenFont(const TextAttr *textAttr)
{
    ensureHeadless();
    if (!textAttr)
        return nullptr;
    // Each call allocates a separate font that the caller must hand to CloseFont, which deletes
    // it.
    auto *font = new (std::nothrow) TextFont{};
    if (!font)
        return nullptr;
    // Every font is the one the screen shows its text in.
    font->tf_Name = textAttr->ta_Name;
    // In cell geometry the requested height is ignored too: asking for 11 gives 11 in pixel
    // geometry but CELL_HEIGHT on a terminal layout.
    font->tf_XSize = cellGeometry ? CELL_WIDTH : HEADLESS_FONT_WIDTH;
    font->tf_YSize = cellGeometry ? CELL_HEIGHT : textAttr->ta_YSize;
    font->tf_Style = textAttr->ta_Style;
    font->tf_Flags = textAttr->ta_Flags;
    return font;
}

void CloseFont(TextFont *font) { delete font; }

namespace {
struct VisualInfo {
    Screen *screen;
};
} // namespace

void *GetVisualInfoA(Screen *screen, const TagItem *)
{
    if (!screen)
        return nullptr;
    return new (std::nothrow) VisualInfo{ screen };
}

void FreeVisualInfo(void *visualInfo) { delete static_cast<VisualInfo *>(visualInfo); }

// ---- Windows and messages ----------------------------------------------------------------------

Window *OpenWindowTagList(const void *, const TagItem *tags)
{
    ensureHeadless();
    auto *window = new (std::nothrow) Window{};
    if (!window)
        return nullptr;
    // Defaults are set before the tags are read, so a window opened without tags still has a
    // screen and a title.
    window->WScreen = &headlessScreen;
    window->Title = "";
    window->ScreenTitle = nullptr;
    for (const TagItem *t = tags; t && t->ti_Tag != TAG_DONE; t++) {
        const uintptr_t d = t->ti_Data;
        switch (t->ti_Tag) {
        case WA_Left: window->LeftEdge = static_cast<int16_t>(d); break;
        case WA_Top: window->TopEdge = static_cast<int16_t>(d); break;
        case WA_Width: window->Width = static_cast<int16_t>(d); break;
        case WA_Height: window->Height = static_cast<int16_t>(d); break;
        case WA_IDCMP: window->IDCMPFlags = static_cast<uint32_t>(d); break;
        // Flags are added, not assigned, so WA_Flags combines with the single-flag tags in either
        // order. A single-flag tag of zero clears nothing.
        case WA_Flags: window->Flags |= static_cast<uint32_t>(d); break;
        case WA_Gadgets: window->FirstGadget = reinterpret_cast<Gadget *>(d); break;
        case WA_Title: window->Title = reinterpret_cast<const char *>(d); break;
        case WA_ScreenTitle: window->ScreenTitle = reinterpret_cast<const char *>(d); break;
        case WA_CustomScreen: case WA_PubScreen:
            if (d)
                window->WScreen = reinterpret_cast<Screen *>(d);
            break;
        case WA_DragBar: if (d) window->Flags |= WFLG_DRAGBAR; break;
        case WA_DepthGadget: if (d) window->Flags |= WFLG_DEPTHGADGET; break;
        case WA_CloseGadget: if (d) window->Flags |= WFLG_CLOSEGADGET; break;
        case WA_Activate: if (d) window->Flags |= WFLG_ACTIVATE; break;
        case WA_RMBTrap: if (d) window->Flags |= WFLG_RMBTRAP; break;
        default: break;
        }
    }
    if (!window->Title)
        window->Title = "";
    // Waits until all tags are read, because the screen that supplies the default may be named
    // after other tags in the list.
    if (!window->ScreenTitle)
        window->ScreenTitle = window->WScreen->Title;
    Screen *s = window->WScreen;
    window->BorderLeft = s->WBorLeft;
    // Content starts below the title bar: a top border of 2 and a font height of 8 give 11. A
    // screen without a font counts as 8 high.
    window->BorderTop = static_cast<int8_t>(s->WBorTop + (s->Font ? s->Font->ta_YSize : 8) + 1);
    window->BorderRight = s->WBorRight;
    window->BorderBottom = s->WBorBottom;
    // The record is opened once size, borders and titles are final. The window then becomes the
    // active one, whether or not WA_Activate was given.
    wincore::OpenWindowRecord(window);
    activeWindow = window;
    return window;
}

void CloseWindow(Window *window)
{
    // The root window is a static object, so it must not reach the delete below.
    if (!window || window == &headlessWindow)
        return;
    wincore::CloseWindowRecord(window);
    if (activeWindow == window) {
        // Asked only after the window's own record is closed, so that the window about to be
        // deleted is not chosen. With no other window open, the root window takes over.
        Window *top = wincore::TopWindow();
        activeWindow = top ? top : &headlessWindow;
    }
    delete window;
}

void GT_RefreshWindow(Window *, void *) {}
void FocusFirstGadget(Window *window) { wincore::FocusFirst(window); }
void GT_BeginRefresh(Window *window) { wincore::BeginRefresh(window); }
void GT_EndRefresh(Window *, int32_t) {}

MsgPort *WaitPort(MsgPort *port)
{
    // Queued loop events go ahead of real input, and each wait posts at most one, so the program
    // handles them one by one in order.
    if (port && deliverQueuedMessage())
        return port;
    return wincore::WaitFor(port);
}
IntuiMessage *GT_GetIMsg(MsgPort *port) { return wincore::TakeMessage(port); }
// Deletes the message, so a program must copy what it needs from it before replying, and reply
// only once.
void GT_ReplyIMsg(IntuiMessage *message) { delete message; }

InputEnd InputEnded() { return wincore::CurrentInputEnd(); }

// ---- Headless input ----------------------------------------------------------------------------

void QueueKey(int key)
{
    wincore::InputEvent event;
    event.type = wincore::InputEvent::KEY;
    event.key = key;
    wincore::HeadlessQueue(event);
}

void QueueText(const char *text)
{
    // Sends one key per byte. The unsigned cast keeps bytes above 127 positive: 0xE9 becomes key
    // 233, not -23.
    for (const char *p = text; p && *p; p++)
        QueueKey(static_cast<unsigned char>(*p));
}

void QueueClick(int column, int row)
{
    wincore::InputEvent event;
    event.type = wincore::InputEvent::CLICK;
    event.col = column;
    event.row = row;
    wincore::HeadlessQueue(event);
}

void QueueResize(int columns, int rows)
{
    wincore::InputEvent event;
    event.type = wincore::InputEvent::RESIZE;
    // A resize reuses the click's position fields to carry the new size.
    event.col = columns;
    event.row = rows;
    wincore::HeadlessQueue(event);
}

void QueueHangup()
{
    wincore::InputEvent event;
    event.type = wincore::InputEvent::END;
    event.end = INPUT_HANGUP;
    wincore::HeadlessQueue(event);
}

// ---- Choosing the back end ---------------------------------------------------------------------

namespace {
WindowBackendKind backendKind = BACKEND_HEADLESS;
} // namespace

WindowBackendKind ChooseWindowBackend(std::string *note)
{
    // Once the terminal is in use, further calls change nothing. After a failure the kind stays
    // headless, so a later call tries again.
    if (backendKind == BACKEND_TERMINAL)
        return backendKind;
    wincore::Backend *terminal = wincore::MakeTerminalBackend(note);
    if (!terminal)
        return BACKEND_HEADLESS;
    wincore::SetTerminalBackend(terminal);
    backendKind = BACKEND_TERMINAL;
    int cols, rows;
    terminal->size(cols, rows);
    wincore::ApplyCellGeometry(cols, rows);
    return backendKind;
}

WindowBackendKind CurrentWindowBackend() { return backendKind; }

void EndWindowBackend()
{
    if (backendKind != BACKEND_TERMINAL)
        return;
    // Only the back end is switched: the cell geometry stays in force until ResetHeadless.
    wincore::SetTerminalBackend(nullptr);
    backendKind = BACKEND_HEADLESS;
}

// ---- Handing the terminal over, and test hooks of programs' own loops --------------------------

namespace {

struct LoopEvent {
    uint32_t    cls;
    uint16_t    code;
    uint16_t    gadgetID;
    // Separates an empty typed text, which replaces the gadget's contents, from none at all, which
    // leaves them as they are.
    bool        typedGiven;
    std::string typed;
};
std::deque<LoopEvent> loopEvents;
std::vector<TagItem> fileRequestTags;
int suspensions = 0;

void clearLoopHooks()
{
    loopEvents.clear();
    fileRequestTags.clear();
    suspensions = 0;
}

// Posts the next queued loop event to the top window; false when there is none.
bool deliverQueuedMessage()
{
    Window *window = wincore::TopWindow();
    // Without a window the event stays queued and can be delivered after one opens.
    if (loopEvents.empty() || !window)
        return false;
    // Copied before the pop, which destroys the queue's own element; the tags below point into the
    // typed string of this copy.
    const LoopEvent event = loopEvents.front();
    loopEvents.pop_front();
    void *address = nullptr;
    if (event.cls == IDCMP_GADGETUP || event.cls == IDCMP_GADGETDOWN) {
        auto kindOf = [](Gadget *g) {
            const auto *rec = static_cast<const wincore::GadgetRec *>(g->Private);
            // Gives -1 for a gadget without a record or class, so the search below passes over it.
            return rec && rec->cls ? static_cast<int>(rec->cls->kind) : -1;
        };
        // The list starts with its context, a generic gadget of id 0.
        Gadget *gadget = window->FirstGadget;
        // Testing the kind as well as the id keeps an event for id 0 from stopping at the context.
        // If nothing matches, the message is still posted, with a null address.
        while (gadget && !(kindOf(gadget) > GENERIC_KIND && gadget->GadgetID == event.gadgetID))
            gadget = gadget->NextGadget;
        address = gadget;
        if (gadget && event.typedGiven) {
            const TagItem tags[] = { { GTST_String, reinterpret_cast<uintptr_t>(event.typed.c_str()) },
                                     { TAG_DONE, 0 } };
            GT_SetGadgetAttrsA(gadget, window, nullptr, tags);
        }
        uintptr_t checked = 0;
        const TagItem get[] = { { GTCB_Checked, reinterpret_cast<uintptr_t>(&checked) }, { TAG_DONE, 0 } };
        // Imitates the user's click: a checkbox is flipped before its GADGETUP is posted, so one
        // that was off already reads as on when the program handles the message.
        if (gadget && event.cls == IDCMP_GADGETUP && kindOf(gadget) == CHECKBOX_KIND &&
            GT_GetGadgetAttrsA(gadget, window, nullptr, get) == 1) {
            const TagItem set[] = { { GTCB_Checked, checked ? 0u : 1u }, { TAG_DONE, 0 } };
            GT_SetGadgetAttrsA(gadget, window, nullptr, set);
        }
    }
    wincore::PostToWindow(window, event.cls, event.code, address);
    return true;
}

} // namespace

void SuspendDisplay()
{
    suspensions++;
    wincore::CurrentBackend().suspend();
}

void ResumeDisplay()
{
    // The back end has to be resumed before the screen is presented on it again.
    wincore::CurrentBackend().resume();
    wincore::Present();
}

int DisplaySuspensions() { return suspensions; }

void QueueIDCMP(uint32_t cls, uint16_t code) { loopEvents.push_back(LoopEvent{ cls, code, 0, false, {} }); }

void QueueGadgetEvent(uint32_t cls, uint16_t gadgetID, const char *typed)
{
    loopEvents.push_back(LoopEvent{ cls, 0, gadgetID, typed != nullptr, typed ? typed : "" });
}

void QueueVanillaKey(char key)
{
    // The cast avoids sign extension: on a signed char, 0xE9 would otherwise arrive as the code
    // 65513 in place of 233.
    loopEvents.push_back(LoopEvent{ IDCMP_VANILLAKEY, static_cast<uint8_t>(key), 0, false, {} });
}

// Counts loop events only; keys, clicks and resizes queued through HeadlessQueue are not included.
size_t QueuedMessages() { return loopEvents.size(); }

std::vector<TagItem> &LastFileRequestTags() { return fileRequestTags; }
