// The AmigaOS calls that generated programs make, on Linux: screens, windows, GadTools gadgets
// and menus, drawing, messages and catalogs. Input comes from a script, from the terminal or
// from nothing (the window is shown once and closed); see Events.cpp.
#include "RuntimeState.h"
#include "TerminalView.h"
#include "Kinds.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>


// The helper library reads these records through its own declarations: both must agree.
static_assert(offsetof(amiga::Screen, Width) == offsetof(::Screen, Width), "Screen layout");
static_assert(offsetof(amiga::Screen, WBorBottom) == offsetof(::Screen, WBorBottom), "Screen layout");
static_assert(offsetof(amiga::Screen, Font) == offsetof(::Screen, Font), "Screen layout");
static_assert(offsetof(amiga::Screen, Title) == offsetof(::Screen, Title), "Screen layout");
static_assert(offsetof(amiga::Window, Flags) == offsetof(::Window, Flags), "Window layout");
static_assert(offsetof(amiga::Window, IDCMPFlags) == offsetof(::Window, IDCMPFlags), "Window layout");
static_assert(offsetof(amiga::Window, WScreen) == offsetof(::Window, WScreen), "Window layout");
static_assert(offsetof(amiga::Window, FirstGadget) == offsetof(::Window, FirstGadget), "Window layout");
static_assert(offsetof(amiga::Gadget, GadgetID) == offsetof(::Gadget, GadgetID), "Gadget layout");
static_assert(offsetof(amiga::Gadget, UserData) == offsetof(::Gadget, UserData), "Gadget layout");
static_assert(sizeof(amiga::TextAttr) == sizeof(::TextAttr), "TextAttr layout");
static_assert(offsetof(amiga::Node, ln_Name) == offsetof(::Node, ln_Name), "Node layout");
// A GadgetState pointer and a pointer to its gadget are cast into each other all over this file,
// in CreateGadgetA and FreeGadgets for instance. That holds only while g stays the first member.
static_assert(offsetof(rt::GadgetState, g) == 0, "the platform gadget comes first");
// Both views look at the same memory, so the platform's record has to end before Activation
// starts; otherwise its last fields would overlap that one.
static_assert(sizeof(::Gadget) <= offsetof(amiga::Gadget, Activation), "Gadget reserve too small");
// Tag arrays of ULONG are read as the platform's TagItem (32-bit tag, pointer-wide data).
static_assert(sizeof(amiga::ULONG) == sizeof(void *), "tag data must hold a pointer");
static_assert(sizeof(amiga::TagItem) == sizeof(::TagItem), "TagItem layout");
// The low 32 bits of a 64-bit tag lie in its first four bytes only on a little-endian host, and
// that is where a 32-bit tag field reads them.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "tags are read as their low 32 bits");

namespace rt {

namespace {
// Set when a window opens and cleared when that same window closes. Closing the newest window does
// not bring back an older one that is still open: CurrentWindow() is then null until the next
// open.
WindowState *lastWindow = nullptr;
}

// The data type a tag's value has in a varargs call of the generated text; a value read with
// the wrong type is garbage on this host, where ULONG and int differ in width.
enum ArgType { ARG_LONG, ARG_INT, ARG_PTR };

// A tag missing from this table is read as a ULONG. A tag that callers pass as a plain int or as a
// pointer needs its own case here before a varargs call may use it.
ArgType tagArgType(ULONG tag)
{
    switch (tag) {
    case WA_Left: case WA_Top: case WA_Width: case WA_Height:
    case WA_MinWidth: case WA_MinHeight: case WA_MaxWidth: case WA_MaxHeight:
    case WA_AutoAdjust: case WA_NewLookMenus:
    case GTBB_Recessed: case GTBB_FrameType: case GTMN_NewLookMenus:
        return ARG_INT;
    case WA_Gadgets: case WA_Title: case WA_ScreenTitle: case WA_CustomScreen:
    case GT_VisualInfo: case OC_BuiltInLanguage: case GTMN_TextAttr:
        return ARG_PTR;
    default:
        return ARG_LONG;
    }
}

// Collects "tag1, ..." into a tag list ended by TAG_DONE.
std::vector<TagItem> collectTags(ULONG tag1, va_list args)
{
    // The first tag comes as a named parameter and the rest from args, in turns of value and tag.
    // A call whose first tag is TAG_DONE reads nothing from args and yields a list with just the
    // end mark.
    std::vector<TagItem> tags;
    ULONG tag = tag1;
    while (tag != TAG_DONE) {
        TagItem item{ tag, 0 };
        switch (tagArgType(tag)) {
        // The step through LONG extends the sign, so an int of -1 becomes a ULONG with all bits
        // set, and tagLong gets -1 back from its low half.
        case ARG_INT: item.ti_Data = static_cast<ULONG>(static_cast<LONG>(va_arg(args, int))); break;
        case ARG_PTR: item.ti_Data = reinterpret_cast<ULONG>(va_arg(args, void *)); break;
        case ARG_LONG: item.ti_Data = va_arg(args, ULONG); break;
        }
        tags.push_back(item);
        if (tags.size() > 4096)
            break;                  // a list without its TAG_DONE
        // Each further tag is fetched as a full ULONG, so the closing TAG_DONE must be passed that
        // wide too.
        tag = va_arg(args, ULONG);
    }
    tags.push_back(TagItem{ TAG_DONE, 0 });
    return tags;
}

// The first entry with the tag wins when a list repeats it. A null list counts as empty. On false,
// data keeps whatever it held, so callers may read it only after true. Only the low 32 bits of the
// stored tag are compared.
bool findTag(const TagItem *tags, ULONG tag, ULONG &data)
{
    for (int n = 0; tags && tags->ti_Tag != TAG_DONE && n < 4096; tags++, n++) {
        if (static_cast<uint32_t>(tags->ti_Tag) == tag) {
            data = tags->ti_Data;
            return true;
        }
    }
    return false;
}

LONG tagLong(const TagItem *tags, ULONG tag, LONG fallback)
{
    ULONG data;
    // Cutting to 32 bits first makes the sign independent of how the upper half was filled:
    // 0xFFFFFFFF gives -1 whether the bits above it are zeros or ones.
    return findTag(tags, tag, data) ? static_cast<LONG>(static_cast<int32_t>(data)) : fallback;
}

// The result is the pointer from the tag list, not a copy. A missing tag and a tag with a null
// value both give null.
const char *tagText(const TagItem *tags, ULONG tag)
{
    ULONG data;
    return findTag(tags, tag, data) ? reinterpret_cast<const char *>(data) : nullptr;
}

// Copies a null-terminated array of C strings, at most 1000 of them, so the result no longer
// depends on the program's array. A missing tag or a null array gives an empty list.
std::vector<std::string> labelArray(const TagItem *tags, ULONG tag)
{
    std::vector<std::string> out;
    ULONG data;
    if (!findTag(tags, tag, data) || !data)
        return out;
    auto *labels = reinterpret_cast<const char *const *>(data);
    for (int i = 0; labels[i] && i < 1000; i++)
        out.push_back(labels[i]);
    return out;
}

WindowState *CurrentWindow() { return lastWindow; }

// The Workbench screen with the size and borders the emulated Amiga's reports (a PAL screen of
// 640 x 256, the title bar's top border 6 pixels, the bottom one 4), so that a program lays out
// its window here as it does there; the platform's own screen stays as its windows need it.
::Screen *Workbench()
{
    // Built once, at the first call, from the platform's screen as it is at that moment; later
    // changes there do not show here. Every call returns the same address, so windows can keep the
    // pointer.
    static ::Screen workbench = [] {
        ::Screen s = *HeadlessScreen();
        s.Width = 640;
        s.Height = 256;
        s.WBorTop = 6;
        s.WBorLeft = 4;
        s.WBorRight = 4;
        s.WBorBottom = 4;
        return s;
    }();
    return &workbench;
}

// What is active when no window of the program is: the Workbench, on its screen.
::Window *WorkbenchWindow()
{
    // A copy in the same way as the screen above, tied to the Workbench's size. CloseWindow makes
    // it the active window.
    static ::Window backdrop = [] {
        ::Window w = *HeadlessWindow();
        w.WScreen = Workbench();
        w.Width = Workbench()->Width;
        w.Height = Workbench()->Height;
        return w;
    }();
    return &backdrop;
}

WindowState *stateOf(Window *window)
{
    // Valid only for windows made by OpenWindowTagList, since others have no WindowState around
    // them. Null stays null, so callers check before they use the result.
    return reinterpret_cast<WindowState *>(window);   // w is the first member
}

void setLastWindow(WindowState *window) { lastWindow = window; }

// Serves both creation and later changes. The shortcut marker is handled only at creation,
// GA_Disabled in both cases, and the remaining tags go to the gadget's kind, which is told through
// creating which case it is.
void applyGadgetTags(GadgetState &gs, const TagItem *tags, bool creating)
{
    ULONG data;
    bool underscore = findTag(tags, GT_Underscore, data);
    if (creating && underscore) {
        std::string plain;
        for (size_t i = 0; i < gs.label.size(); i++) {
            // With '_' as the marker, "_Open" becomes the label "Open" with the shortcut 'O'. A
            // marker that ends the label has no character after it and stays as text. With several
            // markers the last one sets the shortcut: "_A_B" gives "AB" and 'B'.
            if (gs.label[i] == static_cast<char>(data) && i + 1 < gs.label.size()) {
                gs.shortcut = gs.label[i + 1];
                continue;
            }
            plain += gs.label[i];
        }
        gs.label = plain;
    }
    if (findTag(tags, GA_Disabled, data))
        gs.disabled = data != 0;
    KindOf(gs).applyTags(gs, tags, creating);
}

} // namespace rt

namespace rt {
namespace {

// Records that only need to exist: a visual-info handle, an image class and its object.
struct VisualInfoRecord { amiga::Screen *screen; };
// Only the address of this variable counts: initGet hands it out as the class and NewObject
// recognises it.
int imageClassTag;
struct ImageObject { int kind; };

// Programs see only the item, and the runtime casts its address back to the whole block, so item
// must stay first. The item's text points into label, so a block must not be copied or moved once
// CreateMenus has filled it.
struct MenuBlock {
    amiga::MenuItem item;
    APTR userData;                 // right behind the item, where GTMENUITEM_USERDATA reads it
    amiga::IntuiText text;
    std::string label;
    char commKey;
    bool bar;
};
static_assert(offsetof(MenuBlock, userData) == sizeof(amiga::MenuItem), "menu user data place");

// The same arrangement for a title: menu first for the cast back, and label owning the characters
// that MenuName points to.
struct MenuTitle {
    amiga::Menu menu;
    std::string label;
};

// Menu strips are freed by FreeMenus; keep what it must free with the strip's first title.
struct MenuStrip {
    // The first title's address identifies the strip, so the order of this list matters to
    // stripOf. The items list holds bars and sub-items as well, flat, for freeing.
    std::vector<MenuTitle *> titles;
    std::vector<MenuBlock *> items;
};
// Never destroyed: when the runtime itself ends a program (a window without a close gadget),
// the strips the program still owns stay reachable instead of turning into leaks at exit.
std::vector<MenuStrip *> &strips = *new std::vector<MenuStrip *>;

MenuStrip *stripOf(const amiga::Menu *menu)
{
    // Only the pointer CreateMenus returned finds its strip. Null, or a later title of the same
    // strip, gives null.
    for (MenuStrip *s : strips)
        if (!s->titles.empty() && &s->titles.front()->menu == menu)
            return s;
    return nullptr;
}

struct CatalogRecord { int unused; };

} // namespace

// Lists the entries a user could pick: items without sub-items, and the sub-items of the others.
// Disabled entries are included, so a caller that cares must test them itself.
std::vector<UWORD> MenuEntryNumbers(WindowState &window)
{
    std::vector<UWORD> numbers;
    int mn = 0;
    for (amiga::Menu *m = window.w.MenuStrip; m; m = m->NextMenu, mn++) {
        int in = 0;
        for (amiga::MenuItem *i = m->FirstItem; i; i = i->NextItem, in++) {
            // A bar is left out but still takes up a position, because the loop's step counts it.
            // With Open, a bar and Quit the item numbers are 0 and 2, which is how ItemAddress
            // counts as well.
            if (reinterpret_cast<MenuBlock *>(i)->bar)
                continue;
            if (!i->SubItem) {
                numbers.push_back(static_cast<UWORD>(FULLMENUNUM(mn, in, NOSUB)));
                continue;
            }
            int sn = 0;
            for (amiga::MenuItem *s = i->SubItem; s; s = s->NextItem, sn++)
                if (!reinterpret_cast<MenuBlock *>(s)->bar)
                    numbers.push_back(static_cast<UWORD>(FULLMENUNUM(mn, in, sn)));
        }
    }
    return numbers;
}

// Finds the menu number of a label path; MENUNULL when there is none.
UWORD menuNumber(WindowState &window, const std::vector<std::string> &labels, amiga::MenuItem **found)
{
    // A path is title and item, or title, item and sub-item; other lengths find nothing. The first
    // match in menu order wins, and found is written only on a match, so callers check for
    // MENUNULL first.
    int mn = 0;
    for (amiga::Menu *m = window.w.MenuStrip; m; m = m->NextMenu, mn++) {
        if (labels.empty() || reinterpret_cast<MenuTitle *>(m)->label != labels[0])
            continue;
        int in = 0;
        for (amiga::MenuItem *i = m->FirstItem; i; i = i->NextItem, in++) {
            auto *item = reinterpret_cast<MenuBlock *>(i);
            if (labels.size() < 2 || item->bar || item->label != labels[1])
                continue;
            // Two labels reach only an item that has no sub-items, since an item that opens a
            // submenu cannot be picked itself. Three labels go on to the loop below, which does
            // nothing for an item without sub-items.
            if (labels.size() == 2 && !i->SubItem) {
                *found = i;
                return static_cast<UWORD>(FULLMENUNUM(mn, in, NOSUB));
            }
            int sn = 0;
            for (amiga::MenuItem *s = i->SubItem; s && labels.size() == 3; s = s->NextItem, sn++) {
                auto *sub = reinterpret_cast<MenuBlock *>(s);
                if (!sub->bar && sub->label == labels[2]) {
                    *found = s;
                    return static_cast<UWORD>(FULLMENUNUM(mn, in, sn));
                }
            }
        }
    }
    return MENUNULL;
}

// Menu numbers of the entry whose command key is key (either case); MENUNULL when none.
UWORD commandKeyNumber(WindowState &window, char key, amiga::MenuItem **found)
{
    int mn = 0;
    // The test of a keeps entries without a command key, whose commKey is 0, from matching a key
    // of 0.
    auto same = [](char a, char b) { return a && std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); };
    for (amiga::Menu *m = window.w.MenuStrip; m; m = m->NextMenu, mn++) {
        int in = 0;
        for (amiga::MenuItem *i = m->FirstItem; i; i = i->NextItem, in++) {
            // An item with sub-items is passed over even if it carries the key itself; only its
            // sub-items are compared. Where two entries share a key, the first in menu order is
            // taken.
            if (!i->SubItem && same(reinterpret_cast<MenuBlock *>(i)->commKey, key)) {
                *found = i;
                return static_cast<UWORD>(FULLMENUNUM(mn, in, NOSUB));
            }
            int sn = 0;
            for (amiga::MenuItem *s = i->SubItem; s; s = s->NextItem, sn++) {
                if (same(reinterpret_cast<MenuBlock *>(s)->commKey, key)) {
                    *found = s;
                    return static_cast<UWORD>(FULLMENUNUM(mn, in, sn));
                }
            }
        }
    }
    return MENUNULL;
}

// A picked item with a check mark: toggles or sets it, and clears those it excludes.
void checkPicked(amiga::MenuItem *item, amiga::MenuItem *siblings)
{
    if (!(item->Flags & CHECKIT))
        return;
    // Without MENUTOGGLE a picked item stays checked when it is picked again, as one choice out of
    // a group should; it loses its mark only through another item's MutualExclude.
    if (item->Flags & MENUTOGGLE)
        item->Flags ^= CHECKED;
    else
        item->Flags |= CHECKED;
    // Taking a mark away excludes nothing, so only an item that is now checked goes on to clear
    // others.
    if (!(item->Flags & CHECKED) || !item->MutualExclude)
        return;
    // Bit n of MutualExclude stands for the nth entry of the same list, so siblings must be the
    // head of the list that holds item. Picking entry 0 with a mask of 6 (bits 1 and 2) clears
    // entries 1 and 2. The item's own bit is ignored, and entries from the 33rd on cannot be
    // excluded.
    int n = 0;
    for (amiga::MenuItem *i = siblings; i && n < 32; i = i->NextItem, n++)
        if (i != item && (item->MutualExclude & (1L << n)))
            i->Flags &= static_cast<UWORD>(~CHECKED);
}

// Gives the list head that checkPicked counts from: the menu's first item for a plain item, the
// parent's first sub-item for a sub-item. Null when the number leads past the end of the strip.
amiga::MenuItem *siblingsOf(WindowState &window, UWORD code)
{
    int mn = MENUNUM(code), in = ITEMNUM(code);
    amiga::Menu *m = window.w.MenuStrip;
    for (int k = 0; m && k < mn; k++) m = m->NextMenu;
    if (!m) return nullptr;
    if (SUBNUM(code) == NOSUB) return m->FirstItem;
    amiga::MenuItem *i = m->FirstItem;
    for (int k = 0; i && k < in; k++) i = i->NextItem;
    return i ? i->SubItem : nullptr;
}

// Gives a text such as "Project > Print > Draft". A number without an item, MENUNULL among them,
// gives an empty string; where an item or sub-item position does not exist, the path ends at the
// last part that was found.
std::string MenuPathOf(WindowState &window, UWORD code)
{
    amiga::Menu *m = window.w.MenuStrip;
    for (unsigned k = 0; m && k < MENUNUM(code); k++) m = m->NextMenu;
    if (!m || ITEMNUM(code) == NOITEM)
        return "";
    std::string path = reinterpret_cast<MenuTitle *>(m)->label;
    amiga::MenuItem *i = m->FirstItem;
    for (unsigned k = 0; i && k < ITEMNUM(code); k++) i = i->NextItem;
    if (!i)
        return path;
    path += " > " + reinterpret_cast<MenuBlock *>(i)->label;
    if (SUBNUM(code) == NOSUB)
        return path;
    amiga::MenuItem *sub = i->SubItem;
    for (unsigned k = 0; sub && k < SUBNUM(code); k++) sub = sub->NextItem;
    return sub ? path + " > " + reinterpret_cast<MenuBlock *>(sub)->label : path;
}

bool itemDisabled(amiga::MenuItem *item) { return (item->Flags & ITEMENABLED) == 0; }

// This and the two functions below cast to the runtime's own records, so they accept only menus
// and items that CreateMenus made, or null.
std::string MenuTitleText(const amiga::Menu *menu)
{
    return menu ? reinterpret_cast<const MenuTitle *>(menu)->label : "";
}

std::string MenuItemText(const amiga::MenuItem *item)
{
    return item ? reinterpret_cast<const MenuBlock *>(item)->label : "";
}

bool MenuItemIsBar(const amiga::MenuItem *item)
{
    return item && reinterpret_cast<const MenuBlock *>(item)->bar;
}

} // namespace rt

namespace amiga {
using namespace rt;
extern "C" {

// ---- exec ---------------------------------------------------------------------------------------
void CopyMem(CONST_APTR source, APTR dest, ULONG size)
{
    // memmove rather than memcpy, so that overlapping source and destination still copy correctly.
    if (source && dest && size)
        std::memmove(dest, source, size);
}

// ---- screens, fonts, visual information ------------------------------------------------------
amiga::Screen *LockPubScreen(CONST_STRPTR name)
{
    // The one public screen is the Workbench; another name is not there, as on the platform.
    if (name && std::strcmp(name, "Workbench") != 0)
        return nullptr;
    return reinterpret_cast<amiga::Screen *>(rt::Workbench());
}

// Locking counts nothing and the screen is a static record, so there is nothing to give back.
void UnlockPubScreen(UBYTE *, amiga::Screen *) {}

struct TextFont *OpenDiskFont(amiga::TextAttr *textAttr)
{
    // No font file is looked for: any name succeeds, and the record carries the name and height
    // that were asked for. CloseFont must cast back to the platform's type, which is the one
    // allocated here.
    if (!textAttr || !textAttr->ta_Name)
        return nullptr;
    auto *font = new (std::nothrow) ::TextFont{ textAttr->ta_Name, textAttr->ta_YSize, 8, 0, 0 };
    return reinterpret_cast<struct TextFont *>(font);
}

void CloseFont(struct TextFont *font) { delete reinterpret_cast<::TextFont *>(font); }

APTR GetVisualInfo(amiga::Screen *screen, ULONG, ...)
{
    // A failed LockPubScreen thus carries on: no screen gives no visual info, and LayoutMenus then
    // answers FALSE.
    if (!screen)
        return nullptr;
    return new (std::nothrow) VisualInfoRecord{ screen };
}

void FreeVisualInfo(APTR visualInfo) { delete static_cast<VisualInfoRecord *>(visualInfo); }

// The image class of image buttons (the program's boopsi.o on the platform).
Class *initGet(void) { return reinterpret_cast<Class *>(&imageClassTag); }

APTR NewObject(Class *classPtr, UBYTE *, Tag, ...)
{
    // Only the class from initGet can be made into an object. The attribute tags are not read.
    if (classPtr != reinterpret_cast<Class *>(&imageClassTag))
        return nullptr;
    return new (std::nothrow) ImageObject{ 1 };
}

void DisposeObject(APTR object) { delete static_cast<ImageObject *>(object); }
// The class is a static variable, so nothing is released.
BOOL FreeClass(Class *) { return TRUE; }

// ---- gadgets ------------------------------------------------------------------------------------
amiga::Gadget *CreateContext(amiga::Gadget **gListPtr)
{
    // The context is the head of the gadget list that CreateGadgetA extends and FreeGadgets
    // releases. If it cannot be allocated, the caller's list pointer stays as it was.
    if (!gListPtr)
        return nullptr;
    auto *context = new (std::nothrow) GadgetState;
    if (!context)
        return nullptr;
    // Marks the record as the list's head and not a gadget to show; OpenWindowTagList leaves out
    // records of this kind.
    context->kind = ~0u;
    *gListPtr = reinterpret_cast<amiga::Gadget *>(context);
    return *gListPtr;
}

amiga::Gadget *CreateGadgetA(ULONG kind, amiga::Gadget *previous, struct NewGadget *ng,
                             struct TagItem *tagList)
{
    // Refusing a null previous lets a program chain its calls and test only the last result: once
    // one gadget fails, its null is passed on and all that follow fail too.
    if (!previous || !ng || !rt::MakesKind(kind))
        return nullptr;
    auto *gs = new (std::nothrow) GadgetState;
    if (!gs)
        return nullptr;
    gs->kind = static_cast<uint32_t>(kind);
    gs->g.LeftEdge = ng->ng_LeftEdge;
    gs->g.TopEdge = ng->ng_TopEdge;
    gs->g.Width = ng->ng_Width;
    gs->g.Height = ng->ng_Height;
    gs->g.GadgetID = ng->ng_GadgetID;
    gs->g.UserData = ng->ng_UserData;
    gs->g.Selected = -1;
    gs->label = ng->ng_GadgetText ? ng->ng_GadgetText : "";
    gs->placement = static_cast<uint32_t>(ng->ng_Flags);
    // Kind and label must be set before this call, which strips the shortcut marker from the label
    // and asks the gadget's kind to take the other tags.
    rt::applyGadgetTags(*gs, tagList, true);
    // Linked in only once it is complete, so a failure further up leaves the list unchanged.
    previous->NextGadget = reinterpret_cast<amiga::Gadget *>(gs);
    return reinterpret_cast<amiga::Gadget *>(gs);
}

// Frees the whole chain, the context included when given the list's head. An open window still
// holds pointers to these records in its gadgets list, so the window has to be closed first.
void FreeGadgets(amiga::Gadget *gList)
{
    while (gList) {
        // Read before the delete, as the link is part of the record being freed.
        amiga::Gadget *next = gList->NextGadget;
        delete reinterpret_cast<GadgetState *>(gList);
        gList = next;
    }
}

void GT_SetGadgetAttrsA(amiga::Gadget *gadget, amiga::Window *, struct Requester *,
                        struct TagItem *tagList)
{
    // With false the label and shortcut stay as they were made. Only the gadget's state is changed
    // here; nothing is drawn.
    if (gadget)
        rt::applyGadgetTags(*reinterpret_cast<GadgetState *>(gadget), tagList, false);
}

void GT_SetGadgetAttrs(amiga::Gadget *gadget, amiga::Window *window, struct Requester *requester,
                       Tag tag1, ...)
{
    va_list args;
    va_start(args, tag1);
    std::vector<TagItem> tags = rt::collectTags(tag1, args);
    va_end(args);
    // The tag list lives only until this function returns, so nothing called from here may keep a
    // pointer into it.
    GT_SetGadgetAttrsA(gadget, window, requester, tags.data());
}

// ---- windows ------------------------------------------------------------------------------------
amiga::Window *OpenWindowTagList(struct NewWindow *, struct TagItem *tags)
{
    ULONG data;
    // A WA_CustomScreen tag with a null value does not fall back to the Workbench: the open fails
    // below. Only a missing tag does.
    auto *screen = rt::findTag(tags, WA_CustomScreen, data) ? reinterpret_cast<amiga::Screen *>(data)
                                                         : LockPubScreen(nullptr);
    if (!screen)
        return nullptr;
    auto *ws = new (std::nothrow) WindowState;
    if (!ws)
        return nullptr;
    amiga::Window &w = ws->w;
    w.LeftEdge = static_cast<WORD>(rt::tagLong(tags, WA_Left, 0));
    w.TopEdge = static_cast<WORD>(rt::tagLong(tags, WA_Top, 0));
    w.Width = static_cast<WORD>(rt::tagLong(tags, WA_Width, 200));
    w.Height = static_cast<WORD>(rt::tagLong(tags, WA_Height, 100));
    // Checked after the cut to 16 bits, so a width of 40000 arrives as -25536 and is refused as
    // less than 1. Sizes from 1 to 16000 pass.
    if (w.Width < 1 || w.Height < 1 || w.Width > 16000 || w.Height > 16000) {
        delete ws;
        return nullptr;                 // no such window can open
    }
    w.Flags = static_cast<unsigned int>(rt::tagLong(tags, WA_Flags, 0));
    w.IDCMPFlags = static_cast<unsigned int>(rt::tagLong(tags, WA_IDCMP, 0));
    const char *title = rt::tagText(tags, WA_Title);
    // The title is copied and w.Title points into that copy, so the program may reuse its own
    // buffer. Anything that changes ws->title later must set w.Title again. The screen title below
    // is not copied and has to outlive the window.
    ws->title = title ? title : "";
    w.Title = reinterpret_cast<UBYTE *>(const_cast<char *>(ws->title.c_str()));
    if (const char *caption = std::getenv("FORMLOOM_PREVIEW_CAPTION"))
        ws->caption = caption;
    w.ScreenTitle = reinterpret_cast<UBYTE *>(const_cast<char *>(rt::tagText(tags, WA_ScreenTitle)));
    w.WScreen = screen;
    w.FirstGadget = rt::findTag(tags, WA_Gadgets, data) ? reinterpret_cast<amiga::Gadget *>(data) : nullptr;
    // The rastport and the message port are parts of ws, so these pointers end with the window.
    // The link back in rp.window is how DrawBevelBox and PrintIText find the state to draw into.
    w.RPort = &ws->rp;
    ws->rp.window = &w;
    w.UserPort = &ws->port;
    ws->port.mp_SigBit = 31;
    w.BorderLeft = screen->WBorLeft;
    w.BorderRight = screen->WBorRight;
    // The sizing gadget takes the right border, which grows to its width.
    if (w.Flags & WFLG_SIZEGADGET)
        w.BorderRight = std::max<BYTE>(w.BorderRight, 14);
    w.BorderBottom = screen->WBorBottom;
    // The title bar's height: the screen's own border, one line of its font and one pixel more. On
    // the Workbench with an 8-pixel font this is 6 + 8 + 1 = 15.
    w.BorderTop = static_cast<BYTE>(screen->WBorTop + (screen->Font ? screen->Font->ta_YSize : 8) + 1);
    // The gadgets are collected once, in list order. One linked into the list after the window has
    // opened does not appear in ws->gadgets.
    for (amiga::Gadget *g = w.FirstGadget; g; g = g->NextGadget) {
        auto *gs = reinterpret_cast<GadgetState *>(g);
        if (gs->kind != ~0u)
            ws->gadgets.push_back(gs);
    }
    rt::setLastWindow(ws);
    SetActiveWindow(reinterpret_cast<::Window *>(&w));
    rt::Trace("open window \"%s\" %d x %d, %zu gadgets", rt::Printable(ws->title).c_str(), w.Width, w.Height, ws->gadgets.size());
    return &w;
}

amiga::Window *OpenWindowTags(struct NewWindow *newWindow, Tag tag1, ...)
{
    va_list args;
    va_start(args, tag1);
    std::vector<TagItem> tags = rt::collectTags(tag1, args);
    va_end(args);
    return OpenWindowTagList(newWindow, tags.data());
}

void CloseWindow(amiga::Window *window)
{
    if (!window)
        return;
    WindowState *ws = rt::stateOf(window);
    rt::Trace("close window \"%s\"", rt::Printable(ws->title).c_str());
    // Messages still in the queue belong to the window and go with it. Gadgets and the menu strip
    // do not: the program frees those itself.
    for (amiga::IntuiMessage *m : ws->queue)
        delete m;
    // All that may still refer to the window is dealt with before the delete: the last-window
    // pointer here, then the terminal view, which is given the still living state, then the
    // platform's active window.
    if (rt::CurrentWindow() == ws)
        rt::setLastWindow(nullptr);
    rt::TerminalWindowClosed(*ws);
    SetActiveWindow(rt::WorkbenchWindow());
    delete ws;
}

void GT_RefreshWindow(amiga::Window *, struct Requester *) {}

// DrawBevelBox and PrintIText append to the drawn list, so without the clearing each refresh would
// add the same boxes and texts once more.
void GT_BeginRefresh(amiga::Window *window)
{
    if (!window)
        return;
    WindowState *ws = rt::stateOf(window);
    ws->drawn.clear();                   // the program draws its boxes and texts again
    ws->refreshing = true;
}

void GT_EndRefresh(amiga::Window *window, BOOL)
{
    if (window)
        rt::stateOf(window)->refreshing = false;
}

// ---- drawing ------------------------------------------------------------------------------------
void DrawBevelBox(struct RastPort *rp, WORD left, WORD top, WORD width, WORD height, Tag tag1, ...)
{
    va_list args;
    va_start(args, tag1);
    std::vector<TagItem> tags = rt::collectTags(tag1, args);
    va_end(args);
    if (!rp || !rp->window)
        return;
    WindowState *ws = rt::stateOf(rp->window);
    // The box is recorded for later display, not painted here. The value after the recessed flag
    // holds the frame type for a box, while PrintIText puts the front pen of a text there.
    // GTBB_Recessed with a value of 0 counts as not recessed.
    rt::Drawn d{ rt::Drawn::BOX, static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                 static_cast<int>(height), rt::tagLong(tags.data(), GTBB_Recessed, 0) != 0,
                 static_cast<int>(rt::tagLong(tags.data(), GTBB_FrameType, 0)), "" };
    ws->drawn.push_back(d);
}

void PrintIText(struct RastPort *rp, struct IntuiText *iText, LONG left, LONG top)
{
    if (!rp || !rp->window)
        return;
    WindowState *ws = rt::stateOf(rp->window);
    // Follows the chain of texts, each placed relative to left and top and not to the one before:
    // with left 10 and a LeftEdge of 4 the text starts at 14. The count ends a chain that runs in
    // a circle.
    for (int n = 0; iText && n < 1000; iText = iText->NextText, n++) {
        if (!iText->IText)
            continue;
        rt::Drawn d{ rt::Drawn::TEXT, static_cast<int>(left + iText->LeftEdge), static_cast<int>(top + iText->TopEdge),
                     0, 0, false, iText->FrontPen, reinterpret_cast<const char *>(iText->IText) };
        // Only JAM2 paints the background, so d.back keeps its default otherwise. The mask leaves
        // pens 0 to 3; pen 5 becomes 1.
        if (iText->DrawMode & JAM2)
            d.back = iText->BackPen & 3;
        ws->drawn.push_back(d);
    }
}

// ---- menus --------------------------------------------------------------------------------------
amiga::Menu *CreateMenus(struct NewMenu *newMenu, Tag, ...)
{
    // Turns the flat array into linked titles, items and sub-items. The four pointers below
    // remember where the next entry hooks in: title and item are the current parents, lastItem and
    // lastSub the ends of their lists.
    if (!newMenu)
        return nullptr;
    auto *strip = new MenuStrip;
    MenuTitle *title = nullptr;
    MenuBlock *item = nullptr, *lastItem = nullptr, *lastSub = nullptr;
    bool fault = false;
    int n = 0;
    for (const struct NewMenu *nm = newMenu; nm->nm_Type != NM_END && n < 100000; nm++, n++) {
        UBYTE type = nm->nm_Type & ~NM_IGNORE;
        // An ignored entry creates no record and so takes no position in the menu numbers.
        if (nm->nm_Type & NM_IGNORE)
            continue;
        // NM_BARLABEL is a marker value in place of a pointer, so it must be recognised before the
        // label is read as text.
        bool bar = nm->nm_Label == reinterpret_cast<CONST_STRPTR>(NM_BARLABEL);
        const char *label = bar ? "" : (nm->nm_Label ? nm->nm_Label : "");
        if (type == NM_TITLE) {
            auto *t = new MenuTitle{};
            t->label = label;
            t->menu.MenuName = reinterpret_cast<BYTE *>(const_cast<char *>(t->label.c_str()));
            t->menu.Flags = (nm->nm_Flags & NM_MENUDISABLED) ? 0 : MENUENABLED;
            if (title)
                title->menu.NextMenu = &t->menu;
            title = t;
            strip->titles.push_back(t);
            // A new title starts with an empty item list. Clearing item also makes a sub-item that
            // directly follows a title a fault, instead of hanging it under the previous menu.
            lastItem = nullptr;
            item = nullptr;
            continue;
        }
        if ((type != NM_ITEM && type != NM_SUB) || !title || (type == NM_SUB && !item)) {
            fault = true;                       // an item without a title, a sub-item without an item
            break;
        }
        auto *b = new MenuBlock{};
        b->label = label;
        b->bar = bar;
        // Only the first character of the key's text is kept. The marker value is excluded here
        // too, as it cannot be read as a string.
        b->commKey = (!bar && nm->nm_CommKey && nm->nm_CommKey != reinterpret_cast<CONST_STRPTR>(NM_BARLABEL))
                         ? nm->nm_CommKey[0] : 0;
        b->userData = nm->nm_UserData;
        // Just the three check flags are taken over as they are. The disabled flag is turned round
        // into ITEMENABLED, which itemDisabled tests, and COMMSEQ is set only where there is a
        // key.
        b->item.Flags = static_cast<UWORD>((nm->nm_Flags & (CHECKIT | MENUTOGGLE | CHECKED)) | ITEMTEXT |
                                           ((nm->nm_Flags & NM_ITEMDISABLED) ? 0 : ITEMENABLED) |
                                           (b->commKey ? COMMSEQ : 0));
        b->item.MutualExclude = nm->nm_MutualExclude;
        b->item.Command = b->commKey;
        b->text.IText = reinterpret_cast<UBYTE *>(const_cast<char *>(b->label.c_str()));
        b->item.ItemFill = &b->text;
        // Owned by the strip before it is linked, so the clean-up after a fault further on frees
        // it too.
        strip->items.push_back(b);
        // For item A, subs A1 and A2, then item B: A becomes the title's first item, A1 its
        // SubItem, A2 follows A1, and B follows A. Clearing lastSub makes B's own sub-items start
        // a new list.
        if (type == NM_ITEM) {
            if (lastItem) lastItem->item.NextItem = &b->item;
            else title->menu.FirstItem = &b->item;
            lastItem = item = b;
            lastSub = nullptr;
        } else {
            if (lastSub) lastSub->item.NextItem = &b->item;
            else item->item.SubItem = &b->item;
            lastSub = b;
        }
    }
    // An array without any title counts as a failure as well. The strip is not yet registered at
    // this point, so freeing its parts is all that is needed.
    if (fault || strip->titles.empty()) {
        for (auto *t : strip->titles) delete t;
        for (auto *b : strip->items) delete b;
        delete strip;
        return nullptr;
    }
    strips.push_back(strip);
    return &strip->titles.front()->menu;
}

BOOL LayoutMenus(amiga::Menu *menu, APTR visualInfo, ULONG, ...)
{
    // No positions are computed; the call only reports whether the menu and the visual info were
    // both obtained.
    return menu && visualInfo ? TRUE : FALSE;
}

void FreeMenus(amiga::Menu *menu)
{
    // The strip must be taken off its window first, with ClearMenuStrip or by closing the window,
    // since the window keeps a plain pointer to it. A pointer that is not a strip's first title
    // frees nothing.
    MenuStrip *strip = stripOf(menu);
    if (!strip)
        return;
    for (auto *t : strip->titles) delete t;
    for (auto *b : strip->items) delete b;
    for (auto it = strips.begin(); it != strips.end(); ++it)
        if (*it == strip) { strips.erase(it); break; }
    delete strip;
}

BOOL SetMenuStrip(amiga::Window *window, amiga::Menu *menu)
{
    if (!window)
        return FALSE;
    // Only the pointer is stored, replacing any earlier strip. The program remains the owner and
    // frees the strip with FreeMenus.
    window->MenuStrip = menu;
    return TRUE;
}

void ClearMenuStrip(amiga::Window *window)
{
    if (window)
        window->MenuStrip = nullptr;
}

struct MenuItem *ItemAddress(amiga::Menu *menuStrip, UWORD menuNumber)
{
    // Walks the lists by position, bars counted, as MenuEntryNumbers does. NOSUB gives the item
    // itself; a number without an item, or a position past the end of a list, gives null.
    if (!menuStrip || menuNumber == MENUNULL)
        return nullptr;
    amiga::Menu *m = menuStrip;
    for (unsigned k = 0; m && k < MENUNUM(menuNumber); k++) m = m->NextMenu;
    if (!m || ITEMNUM(menuNumber) == NOITEM) return nullptr;
    amiga::MenuItem *i = m->FirstItem;
    for (unsigned k = 0; i && k < ITEMNUM(menuNumber); k++) i = i->NextItem;
    if (!i || SUBNUM(menuNumber) == NOSUB) return i;
    amiga::MenuItem *s = i->SubItem;
    for (unsigned k = 0; s && k < SUBNUM(menuNumber); k++) s = s->NextItem;
    return s;
}

// ---- catalogs -----------------------------------------------------------------------------------
// No translated catalogs exist on this host: opening one fails, as on a system without it, and
// the program uses its built-in texts.
struct Catalog *OpenCatalog(const struct Locale *, CONST_STRPTR, ULONG, ...) { return nullptr; }
void CloseCatalog(struct Catalog *) {}
// The result is the caller's own string, whatever catalog is passed, so a null catalog from
// OpenCatalog works here.
CONST_STRPTR GetCatalogStr(const struct Catalog *, ULONG, CONST_STRPTR defaultString) { return defaultString; }

} // extern "C"

} // namespace amiga
