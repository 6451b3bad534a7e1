/*
 * Stands in, entirely in memory, for the Amiga library, window, gadget, drawing and requester
 * calls, so a program can run without a display. Answers and input messages are queued beforehand,
 * and the program's calls take them from the front; drawing calls and message requesters are
 * recorded in lists that can be examined afterwards. When a queue runs dry, requesters act as
 * cancelled and windows are asked to close, so an event loop that obeys the close message ends.
 * The state is held in file-level variables without locking, and ResetHeadless restores the
 * display part between runs.
 */
#include "Window.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <set>

namespace {

// ---- libraries
std::map<std::string, LibraryFault> libraryFaults;
// Successful opens by library name over the whole process; closing a library does not lower them.
std::map<std::string, long> libraryOpens;
// Libraries and interfaces share this count: one open library with one interface gives 2, and both
// must be released to bring it back to 0.
int openNow = 0;

// ---- headless screen, window, fonts
char defaultFontName[80];
TextFont defaultFont;
TextAttr screenFont;
Screen headlessScreen;
Window headlessWindow;
Window *activeWindow = nullptr;
bool headlessReady = false;

struct FileAnswer { std::string drawer, file; };
struct FontAnswer { std::string name; uint16_t ySize; uint8_t style, flags; };
// The four answer queues are independent, and each is used first in, first out, so answers must be
// queued in the order in which requesters of that kind will appear.
std::deque<int32_t> easyAnswers;
std::deque<FileAnswer> fileAnswers;
std::deque<FontAnswer> fontAnswers;
std::deque<uint32_t> screenModeAnswers;
std::vector<ShownRequester> shownRequesters;
// Drawing calls are appended here in call order and nothing is rendered, so a test checks the
// operations and not pixels.
std::vector<DrawOp> drawnOps;

constexpr uint16_t HEADLESS_FONT_WIDTH = 8;

// Puts the built-in font, screen and window back to fixed starting values, whatever was changed
// since. The screen is filled in before the window because the window takes its screen title from
// it.
void setUpHeadless()
{
    std::snprintf(defaultFontName, sizeof defaultFontName, "%s", "headless.font");
    defaultFont = TextFont{ defaultFontName, 8, 8, 0, 0 };
    screenFont = TextAttr{ "headless.font", 8, 0, 0 };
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

// Sets the display up on first use. The setters call this too: if they did not, the first later
// query would run the setup and overwrite what they had stored.
void ensureHeadless()
{
    if (!headlessReady)
        setUpHeadless();
}

// Requester records are allocated with their answer space, so freeing is one call.
struct AslRecord {
    uint32_t type;
    // Callers receive the address of this union and not of the record, so the type before it and
    // the text buffers after it stay hidden from them. The requester's name pointers lead into
    // those buffers and are valid until the record is freed.
    union {
        FileRequester file;
        FontRequester font;
        ScreenModeRequester mode;
    } r;
    char drawer[512];
    char file[512];
    char fontName[80];
};

template <typename T>
void appendFormatted(std::string &out, const char *format, T value)
{
    // The first call only measures. The buffer gets one byte more for the terminator that snprintf
    // writes, and the resize drops it again: 42 with "%5ld" measures 5, uses 6 bytes and appends
    // 5. An empty or failed result appends nothing.
    int size = std::snprintf(nullptr, 0, format, value);
    if (size <= 0)
        return;
    std::string piece(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(&piece[0], piece.size(), format, value);
    piece.resize(static_cast<size_t>(size));
    out += piece;
}

// Text that does not fit is cut to size - 1 characters and still terminated: a 600-character
// drawer in a 512-byte field keeps its first 511.
void copyBounded(char *dest, size_t size, const std::string &src)
{
    std::snprintf(dest, size, "%s", src.c_str());
}

// Declared early because ResetHeadless calls it, while the message queue it clears is defined with
// the gadget toolkit further down.
void resetToolkit();

} // namespace

// ---- Libraries ---------------------------------------------------------------------------------

Library *OpenLibrary(const char *name, uint32_t version)
{
    if (!name)
        return nullptr;
    // Only LIBRARY_FAILS stops the open. A library marked INTERFACE_FAILS opens and is counted as
    // usual, and then fails in GetInterface. A refused open changes neither count.
    auto fault = libraryFaults.find(name);
    if (fault != libraryFaults.end() && fault->second == LIBRARY_FAILS)
        return nullptr;
    libraryOpens[name]++;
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
    auto fault = libraryFaults.find(library->lib_Name);
    if (fault != libraryFaults.end() && fault->second == INTERFACE_FAILS)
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

// A fault holds for all later calls with that name until it is set to LIBRARY_OPENS, which removes
// the entry, or ClearLibraryFaults is called. ResetHeadless leaves faults in place.
void SetLibraryFault(const char *name, LibraryFault fault)
{
    if (fault == LIBRARY_OPENS)
        libraryFaults.erase(name);
    else
        libraryFaults[name] = fault;
}

void ClearLibraryFaults() { libraryFaults.clear(); }

int OpenLibrariesNow() { return openNow; }

long LibraryOpenCount(const char *name)
{
    // Uses find because operator[] would add an entry for every name asked about.
    auto it = libraryOpens.find(name);
    return it == libraryOpens.end() ? 0 : it->second;
}

// ---- Fonts, screens, windows -------------------------------------------------------------------

const TextFont *DefaultTextFont()
{
    ensureHeadless();
    return &defaultFont;
}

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
    // The active window may have been set to null, and then there is no active screen either.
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
    // The marker is compared as a pointer, so an ordinary title with the same characters would
    // still be set.
    if (title != TITLE_UNCHANGED)
        window->Title = title;
    if (screenTitle != TITLE_UNCHANGED)
        window->ScreenTitle = screenTitle;
}

// Defined with the gadget toolkit below: a string gadget's text, cut to its capacity.
static void setStringText(Gadget *gadget, const char *text);

// Applies the tags in order up to TAG_DONE, so a repeated tag's last value wins, and tags it does
// not know are skipped. CreateGadgetA uses it for the initial values too, which keeps creation and
// later changes alike.
void GT_SetGadgetAttrsA(Gadget *gadget, Window *, void *, const TagItem *tags)
{
    if (!gadget || !tags)
        return;
    for (; tags->ti_Tag != TAG_DONE; tags++) {
        switch (tags->ti_Tag) {
        case GTLV_Labels:
            gadget->Labels = reinterpret_cast<List *>(tags->ti_Data);
            break;
        // Only the pointer is kept, so the text must outlive its use by the gadget; GTST_String
        // below copies into the gadget's own buffer instead.
        case GTTX_Text:         gadget->Text = reinterpret_cast<const char *>(tags->ti_Data); break;
        case GTLV_ShowSelected: gadget->ShowSelected = tags->ti_Data; break;
        case GTLV_Selected:     gadget->Selected = static_cast<int32_t>(tags->ti_Data); break;
        case GTCB_Checked:      gadget->Checked = tags->ti_Data != 0; break;
        case GTST_String:       setStringText(gadget, reinterpret_cast<const char *>(tags->ti_Data)); break;
        default: break;
        }
    }
}

int IntuiTextLength(const IntuiText *itext)
{
    ensureHeadless();
    if (!itext || !itext->IText)
        return 0;
    // Text is measured as characters times a fixed width, 8 unless the text names the current
    // default font by both name and height. If that font was set 10 wide, "Hello" measures 50 in
    // it and 40 in any other.
    int width = HEADLESS_FONT_WIDTH;
    const TextAttr *font = itext->ITextFont;
    if (font && font->ta_Name && std::strcmp(font->ta_Name, defaultFont.tf_Name) == 0 &&
        font->ta_YSize == defaultFont.tf_YSize)
        width = defaultFont.tf_XSize;
    return width * static_cast<int>(std::strlen(itext->IText));
}

// ---- Drawing -----------------------------------------------------------------------------------

void Move(Window *window, int x, int y)
{
    drawnOps.push_back(DrawOp{ DRAW_MOVE, window, x, y, 0, 0, 0, {} });
}

void Draw(Window *window, int x, int y)
{
    drawnOps.push_back(DrawOp{ DRAW_LINE, window, x, y, 0, 0, 0, {} });
}

void DrawEllipse(Window *window, int cx, int cy, int rx, int ry)
{
    drawnOps.push_back(DrawOp{ DRAW_ELLIPSE, window, cx, cy, rx, ry, 0, {} });
}

void DrawBevelBox(Window *window, int left, int top, int width, int height, const TagItem *)
{
    drawnOps.push_back(DrawOp{ DRAW_BEVELBOX, window, left, top, width, height, 0, {} });
}

void PrintText(Window *window, int x, int y, int pen, const char *text)
{
    // Null text is recorded as an empty string, so the operation still appears in the list.
    drawnOps.push_back(DrawOp{ DRAW_TEXT, window, x, y, 0, 0, pen, text ? text : "" });
}

// ---- Requesters --------------------------------------------------------------------------------

std::string FormatRequesterText(const char *format, long argument)
{
    std::string out;
    if (!format)
        return out;
    // There is a single argument, and the first valid directive uses it up. Later directives are
    // copied as they stand: "%ld of %ld" with 3 gives "3 of %ld".
    bool used = false;
    // The length is checked before each step, so text stops growing soon after 65536 characters,
    // though the last directive may carry it past that.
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
        // The directive is rebuilt from the parts accepted here instead of being handed on, so
        // snprintf gets just one conversion that matches the argument's type. "%-5ld" is collected
        // as "%-5", gets "ld" back below, and turns 42 into "42" and three spaces.
        std::string directive = "%";
        while (*p == '-' || *p == '0')
            directive += *p++;
        int digits = 0;
        // At most three digits are kept: "%12345d" is collected as "%123", and the loop further
        // down skips the 45. This bounds the padding a format can ask for.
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
        // The l is dropped here and added again for the integer conversions, so "%d" and "%ld"
        // both print the full long.
        if (*p == 'l')
            p++;
        char conversion = *p;
        if (!conversion || !std::strchr("dxXusc", conversion) || used) {
            // unknown, or a second argument that the requester does not have: shown as written
            out.append(start, conversion ? p + 1 - start : p - start);
            // p already stands on the terminator; going round again would step past it.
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
            appendFormatted(out, (directive + 'c').c_str(), static_cast<int>(argument & 0xFF));
            break;
        default: {
            // For %s the argument carries a pointer to the text, so the caller must pass a valid
            // string address or 0, which prints as empty.
            const char *text = reinterpret_cast<const char *>(argument);
            appendFormatted(out, (directive + 's').c_str(), text ? text : "");
            break;
        }
        }
    }
    return out;
}

// Records the requester as the user would have seen it, echoes it to standard error, and answers
// at once with the next queued value. Without a queued answer the result is 0. A null easy shows
// nothing and uses up no answer.
int32_t EasyRequestArgs(Window *window, const EasyStruct *easy, uint32_t *, long argument)
{
    if (!easy)
        return 0;
    ShownRequester shown;
    shown.title = easy->es_Title ? easy->es_Title : "";
    shown.text = FormatRequesterText(easy->es_TextFormat, argument);
    shown.buttons = easy->es_GadgetFormat ? easy->es_GadgetFormat : "";
    // Copied at this moment, so a test can tell whether the caller had changed the window's
    // message flags with ModifyIDCMP before asking.
    shown.idcmpWhileShown = window ? window->IDCMPFlags : 0;
    std::fprintf(stderr, "%s\n%s\n", shown.title.c_str(), shown.text.c_str());
    shownRequesters.push_back(shown);

    int32_t answer = 0;
    if (!easyAnswers.empty()) {
        answer = easyAnswers.front();
        easyAnswers.pop_front();
    }
    return answer;
}

void *AllocAslRequest(uint32_t type, const TagItem *tags)
{
    if (type == ASL_FileRequest) {
        // Only the latest file request's tags are kept. The items are copied, but data that is a
        // pointer still refers to the caller's memory.
        LastFileRequestTags().clear();
        for (; tags && tags->ti_Tag != TAG_DONE; tags++)
            LastFileRequestTags().push_back(*tags);
    }
    if (type > ASL_ScreenModeRequest)
        return nullptr;
    auto *record = static_cast<AslRecord *>(AllocVecClear(sizeof(AslRecord)));
    if (!record)
        return nullptr;
    record->type = type;
    if (type == ASL_FileRequest) {
        record->r.file.fr_Drawer = record->drawer;
        record->r.file.fr_File = record->file;
    } else if (type == ASL_FontRequest) {
        record->r.font.fo_Attr.ta_Name = record->fontName;
    }
    return &record->r;
}

// Steps back from the union that callers hold to the start of its record. This is valid only for
// pointers that AllocAslRequest returned, as nothing here can check them.
static AslRecord *recordOf(void *requester)
{
    return reinterpret_cast<AslRecord *>(static_cast<char *>(requester) - offsetof(AslRecord, r));
}

bool AslRequest(void *requester, const TagItem *)
{
    if (!requester)
        return false;
    AslRecord *record = recordOf(requester);
    switch (record->type) {
    case ASL_FileRequest:
        // No queued answer means the user cancelled: the result is false and the record keeps its
        // earlier contents.
        if (fileAnswers.empty())
            return false;
        copyBounded(record->drawer, sizeof record->drawer, fileAnswers.front().drawer);
        copyBounded(record->file, sizeof record->file, fileAnswers.front().file);
        fileAnswers.pop_front();
        return true;
    case ASL_FontRequest:
        if (fontAnswers.empty())
            return false;
        copyBounded(record->fontName, sizeof record->fontName, fontAnswers.front().name);
        record->r.font.fo_Attr.ta_YSize = fontAnswers.front().ySize;
        record->r.font.fo_Attr.ta_Style = fontAnswers.front().style;
        record->r.font.fo_Attr.ta_Flags = fontAnswers.front().flags;
        fontAnswers.pop_front();
        return true;
    // AllocAslRequest refuses types above ASL_ScreenModeRequest, so what arrives here is a screen
    // mode request.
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
    // The memory was allocated from the start of the record, so that address, and not the caller's
    // pointer, has to be freed.
    if (requester)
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

// Runs the setup directly, since ensureHeadless would skip it once it has been done. Queued
// answers, messages and recordings are dropped as well; open windows, created gadgets and the
// library counts are not touched.
void ResetHeadless()
{
    setUpHeadless();
    easyAnswers.clear();
    fileAnswers.clear();
    fontAnswers.clear();
    screenModeAnswers.clear();
    shownRequesters.clear();
    drawnOps.clear();
    resetToolkit();
}

void SetActiveWindow(Window *window)
{
    ensureHeadless();
    activeWindow = window;
}

void SetDefaultTextFont(const char *name, uint16_t xSize, uint16_t ySize)
{
    ensureHeadless();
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

// ---- Gadget toolkit, windows and messages (headless) -------------------------------------------

using namespace gt;

namespace {

constexpr uint32_t CONTEXT_KIND = 0xFFFFFFFFu;
constexpr size_t DEFAULT_STRING_CHARS = 128;

// A created gadget carries what it was created with; Gadget comes first so the two convert.
struct GadgetRec {
    Gadget      g{};
    uint32_t    kind = GENERIC_KIND;
    std::string label;
    uint32_t    labelFlags = 0;
    std::vector<char> text;                // a string gadget's buffer, capacity + 1
};
// Holds the gadgets created here and not yet freed. recordOf looks a pointer up in it before
// converting, so a gadget from elsewhere gives null instead of being read as a GadgetRec.
std::set<Gadget *> createdGadgets;

GadgetRec *recordOf(Gadget *gadget)
{
    return gadget && createdGadgets.count(gadget) ? reinterpret_cast<GadgetRec *>(gadget) : nullptr;
}
const GadgetRec *recordOf(const Gadget *gadget) { return recordOf(const_cast<Gadget *>(gadget)); }

const TagItem *findTag(const TagItem *tags, uint32_t tag)
{
    for (; tags && tags->ti_Tag != TAG_DONE; tags++)
        if (tags->ti_Tag == tag)
            return tags;
    return nullptr;
}

struct QueuedMessage {
    uint32_t    cls;
    uint16_t    code;
    uint16_t    gadgetID;
    // Tells "no typing", which leaves the gadget's text alone, from typing an empty string, which
    // clears it.
    bool        typedGiven;
    std::string typed;
};
std::deque<QueuedMessage> messageQueue;
std::set<Window *> openWindows;
std::vector<TagItem> lastFileRequestTags;
int displaySuspensions = 0;
int visualInfos = 0;

Gadget *findGadget(Window *window, uint16_t id)
{
    for (Gadget *g = window ? window->FirstGadget : nullptr; g; g = g->NextGadget) {
        const GadgetRec *rec = recordOf(g);
        // The context gadget that heads a list is not something a user can press, so it is passed
        // over even if its id is the one wanted.
        if (rec && rec->kind != CONTEXT_KIND && g->GadgetID == id)
            return g;
    }
    return nullptr;
}

} // namespace

// Copies into the gadget's own buffer and cuts what does not fit: with GTST_MaxChars 3 the buffer
// has 4 bytes and "hello" becomes "hel". Gadgets of other kinds are left unchanged.
static void setStringText(Gadget *gadget, const char *text)
{
    GadgetRec *rec = recordOf(gadget);
    if (!rec || rec->kind != STRING_KIND || rec->text.empty())
        return;
    std::snprintf(rec->text.data(), rec->text.size(), "%s", text ? text : "");
    gadget->Text = rec->text.data();
}

// Starts a gadget list. The context is both stored in glist and returned, so the first
// CreateGadgetA call can take it as its previous gadget; freeing from glist then frees the whole
// chain.
Gadget *CreateContext(Gadget **glist)
{
    if (!glist)
        return nullptr;
    auto *rec = new GadgetRec;
    rec->kind = CONTEXT_KIND;
    createdGadgets.insert(&rec->g);
    *glist = &rec->g;
    return &rec->g;
}

Gadget *CreateGadgetA(uint32_t kind, Gadget *previous, const NewGadget *ng, const TagItem *tags)
{
    // A null previous gives null, so a series of calls that each pass on the last result needs
    // just one check at the end.
    if (!previous || !ng)
        return nullptr;
    auto *rec = new GadgetRec;
    rec->kind = kind;
    rec->label = ng->ng_GadgetText ? ng->ng_GadgetText : "";
    rec->labelFlags = ng->ng_Flags;
    Gadget *g = &rec->g;
    g->LeftEdge = ng->ng_LeftEdge;
    g->TopEdge = ng->ng_TopEdge;
    g->Width = ng->ng_Width;
    g->Height = ng->ng_Height;
    g->GadgetID = ng->ng_GadgetID;
    g->UserData = ng->ng_UserData;
    if (kind == STRING_KIND) {
        const TagItem *max = findTag(tags, GTST_MaxChars);
        size_t chars = max ? static_cast<size_t>(max->ti_Data) : DEFAULT_STRING_CHARS;
        rec->text.assign(chars + 1, '\0');
        g->Text = rec->text.data();
    }
    // The gadget must be registered, and its string buffer allocated, before the tags are applied:
    // setStringText ignores gadgets that recordOf does not find, and the initial text would be
    // lost.
    createdGadgets.insert(g);
    GT_SetGadgetAttrsA(g, nullptr, nullptr, tags);
    // GT_GetGadgetAttrsA reads the checkbox state from the flag, so the initial Checked value is
    // carried over to it.
    if (kind == CHECKBOX_KIND && g->Checked)
        g->Flags |= GFLG_SELECTED;
    // Links the gadget directly after previous and keeps what followed, so inserting in the middle
    // of a list loses nothing.
    g->NextGadget = previous->NextGadget;
    previous->NextGadget = g;
    return g;
}

void FreeGadgets(Gadget *glist)
{
    while (glist) {
        // The link is read before the delete, since it lies inside the record being freed. Gadgets
        // not created here are stepped over and not deleted.
        Gadget *next = glist->NextGadget;
        if (GadgetRec *rec = recordOf(glist)) {
            createdGadgets.erase(glist);
            delete rec;
        }
        glist = next;
    }
}

uint32_t GadgetKind(const Gadget *gadget)
{
    const GadgetRec *rec = recordOf(gadget);
    return rec ? rec->kind : GENERIC_KIND;
}

const char *GadgetLabel(const Gadget *gadget)
{
    const GadgetRec *rec = recordOf(gadget);
    return rec ? rec->label.c_str() : "";
}

uint32_t GadgetLabelFlags(const Gadget *gadget)
{
    const GadgetRec *rec = recordOf(gadget);
    return rec ? rec->labelFlags : 0;
}

// Each tag's data is the address to write the value to, and the result counts the values written.
// A string is returned as a pointer into the gadget's buffer, so it changes with later typing and
// ends with the gadget.
int32_t GT_GetGadgetAttrsA(Gadget *gadget, Window *, void *, const TagItem *tags)
{
    if (!gadget)
        return 0;
    int32_t found = 0;
    for (; tags && tags->ti_Tag != TAG_DONE; tags++) {
        switch (tags->ti_Tag) {
        case GTST_String:
            if (GadgetKind(gadget) == STRING_KIND) {
                *reinterpret_cast<const char **>(tags->ti_Data) = gadget->Text;
                found++;
            }
            break;
        case GTCB_Checked:
            *reinterpret_cast<uint32_t *>(tags->ti_Data) = (gadget->Flags & GFLG_SELECTED) ? 1 : 0;
            found++;
            break;
        default:
            break;
        }
    }
    return found;
}

Screen *LockPubScreen(const char *name)
{
    // Only Workbench exists, and null asks for the default public screen, which here is the same
    // one.
    if (name && std::strcmp(name, "Workbench") != 0)
        return nullptr;
    return HeadlessScreen();
}

void UnlockPubScreen(const char *, Screen *) {}

// Any named font opens, at the height asked for and 8 wide. The name is kept as a pointer, so it
// must outlive the font, which the caller releases with CloseFont.
TextFont *OpenDiskFont(const TextAttr *attr)
{
    if (!attr || !attr->ta_Name)
        return nullptr;
    auto *font = new TextFont{};
    font->tf_Name = attr->ta_Name;
    font->tf_YSize = attr->ta_YSize;
    font->tf_XSize = HEADLESS_FONT_WIDTH;
    return font;
}

void CloseFont(TextFont *font) { delete font; }

void *GetVisualInfoA(Screen *screen, const TagItem *)
{
    if (!screen)
        return nullptr;
    visualInfos++;
    // The screen itself serves as the handle, so there is nothing to allocate or delete.
    return screen;
}

void FreeVisualInfo(void *visualInfo)
{
    if (visualInfo)
        visualInfos--;
}

Window *OpenWindowTagList(const void *, const TagItem *tags)
{
    auto *window = new Window{};
    window->WScreen = HeadlessScreen();
    window->Title = "";
    window->ScreenTitle = window->WScreen->Title;
    for (; tags && tags->ti_Tag != TAG_DONE; tags++) {
        const uintptr_t d = tags->ti_Data;
        switch (tags->ti_Tag) {
        // The casts bring back negative positions from the unsigned tag data: -5 is stored as a
        // very large number and becomes -5 again in 16 bits.
        case WA_Left:   window->LeftEdge = static_cast<int16_t>(d); break;
        case WA_Top:    window->TopEdge = static_cast<int16_t>(d); break;
        case WA_Width:  window->Width = static_cast<int16_t>(d); break;
        case WA_Height: window->Height = static_cast<int16_t>(d); break;
        case WA_IDCMP:  window->IDCMPFlags = static_cast<uint32_t>(d); break;
        case WA_Flags:  window->Flags = static_cast<uint32_t>(d); break;
        case WA_Gadgets: window->FirstGadget = reinterpret_cast<Gadget *>(d); break;
        case WA_Title:  window->Title = reinterpret_cast<const char *>(d); break;
        case WA_ScreenTitle: window->ScreenTitle = reinterpret_cast<const char *>(d); break;
        case WA_CustomScreen:
        case WA_PubScreen:
            // A null screen tag keeps the headless screen chosen above, so a window opened here
            // has a screen either way.
            if (d)
                window->WScreen = reinterpret_cast<Screen *>(d);
            break;
        default: break;
        }
    }
    openWindows.insert(window);
    // As on a real display, a newly opened window becomes the active one.
    SetActiveWindow(window);
    return window;
}

void CloseWindow(Window *window)
{
    // erase returns 0 for a window that is not open, so a second close does nothing, and the
    // built-in headless window, which was not allocated with new, is never deleted.
    if (!window || !openWindows.erase(window))
        return;
    // The active pointer is moved away before the delete so that it does not refer to freed
    // memory. The window's gadgets are not freed here; that is left to FreeGadgets.
    if (ActiveWindowNow() == window)
        SetActiveWindow(HeadlessWindow());
    delete window;
}

void GT_RefreshWindow(Window *, void *) {}
void GT_BeginRefresh(Window *) {}
void GT_EndRefresh(Window *, int32_t) {}

void WaitWindowPort(Window *) {}

// Takes the next queued message for whichever window asks, as all windows share one queue. The
// message is newly allocated and must be handed to GT_ReplyIMsg, which deletes it. With a valid
// window the result is never null, so a loop that waits for null would not end.
IntuiMessage *GT_GetIMsg(Window *window)
{
    if (!window)
        return nullptr;
    auto *message = new IntuiMessage{};
    message->IDCMPWindow = window;
    if (messageQueue.empty()) {
        // Nobody is left to press anything: the window is asked to close.
        message->Class = IDCMP_CLOSEWINDOW;
        return message;
    }
    QueuedMessage queued = messageQueue.front();
    messageQueue.pop_front();
    message->Class = queued.cls;
    message->Code = queued.code;
    if (queued.cls == IDCMP_GADGETUP || queued.cls == IDCMP_GADGETDOWN) {
        // The id is looked up when the message is taken, not when it is queued, so events can be
        // queued before the window exists. An unknown id gives a message with a null IAddress.
        Gadget *gadget = findGadget(window, queued.gadgetID);
        message->IAddress = gadget;
        if (gadget && queued.typedGiven)
            setStringText(gadget, queued.typed.c_str());
        // The box changes on release only, so a down and up pair toggles it once. Flag and Checked
        // are updated together to stay equal.
        if (gadget && GadgetKind(gadget) == CHECKBOX_KIND && queued.cls == IDCMP_GADGETUP) {
            gadget->Flags ^= GFLG_SELECTED;
            gadget->Checked = (gadget->Flags & GFLG_SELECTED) ? 1 : 0;
        }
    }
    return message;
}

void GT_ReplyIMsg(IntuiMessage *message) { delete message; }

// Counts suspensions since the last reset; resuming does not lower it.
void SuspendDisplay() { displaySuspensions++; }
void ResumeDisplay() {}

void QueueIDCMP(uint32_t cls, uint16_t code)
{
    messageQueue.push_back(QueuedMessage{ cls, code, 0, false, {} });
}

void QueueGadgetEvent(uint32_t cls, uint16_t gadgetID, const char *typed)
{
    messageQueue.push_back(QueuedMessage{ cls, 0, gadgetID, typed != nullptr, typed ? typed : "" });
}

void QueueKey(char key)
{
    // Going through uint8_t keeps a signed char from being sign-extended: byte 0xE4 arrives as
    // code 0x00E4 and not 0xFFE4.
    messageQueue.push_back(QueuedMessage{ IDCMP_VANILLAKEY, static_cast<uint8_t>(key), 0, false, {} });
}

size_t QueuedMessages() { return messageQueue.size(); }

std::vector<TagItem> &LastFileRequestTags() { return lastFileRequestTags; }

int DisplaySuspensions() { return displaySuspensions; }

int OpenWindowsNow() { return static_cast<int>(openWindows.size()); }

namespace {
void resetToolkit()
{
    messageQueue.clear();
    lastFileRequestTags.clear();
    displaySuspensions = 0;
}
} // namespace
