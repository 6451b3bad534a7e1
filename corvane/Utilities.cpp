// Small text, tag-list, menu, window, drawing and colour functions.
#include "CorvaneLibs.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "Dos.h"

namespace {

// The platform's path part: the position just after the last "/" or ":" (the start when none).
const char *PathPart(const char *path)
{
    const char *part = path;
    // For "RAM:dir/file" the last separator is at index 7, so the result points at index 8.
    for (const char *p = path; *p; p++)
        if (*p == '/' || *p == ':')
            part = p + 1;
    return part;
}

const char *itemText(const MenuItem *item)
{
    // ItemFill holds an IntuiText only when ITEMTEXT is set; otherwise it is an image and must not
    // be read as text. The null returned here is refused by sameName.
    if (!(item->Flags & ITEMTEXT) || !item->ItemFill)
        return nullptr;
    return static_cast<const IntuiText *>(item->ItemFill)->IText;
}

bool sameName(const char *text, const char *name) { return text && StringComp(text, name) == 0; }

// Truncation towards zero, then the low 32 bits; values no integer holds give 0.
int32_t truncate32(double x)
{
    // Written as a negated comparison so that NaN also gives 0. The limit lies below the largest
    // 64-bit integer, about 9.22e18, which keeps the cast defined.
    if (!(std::fabs(x) < 9.0e18))
        return 0;
    // The unsigned steps keep the low bits: 4294967297.0 becomes 1.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(x))));
}

int32_t truncate16(double x)
{
    // Keeps the low 16 bits as a signed value, so 40000 becomes -25536.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(truncate32(x)) & 0xFFFF));
}

} // namespace

extern "C" {

FILE *OpenFile(char *name, const char *mode)
{
    if (!name || !mode || name[0] == '\0' || mode[0] == '\0')
        return nullptr;
    return DosOpen(TrimSpaces(name), mode);
}

char *FGetS(char *buffer, int size, FILE *stream)
{
    if (!buffer || size < 1 || !stream)
        return nullptr;
    if (!fgets(buffer, size, stream))
        return nullptr;
    int length = StringLength(buffer);
    // A line longer than the buffer arrives in pieces: with size 5, "abcdef" gives "abcd" and then
    // "ef". Only a piece that ends in a newline loses a character. The length test prevents an
    // index of -1 on empty text.
    if (length > 0 && buffer[length - 1] == '\n')
        buffer[length - 1] = '\0';
    return buffer;
}

char *GetPathName(char *buffer, const char *path, int length)
{
    if (!buffer)
        return nullptr;
    if (!path || length < 0) {
        buffer[0] = '\0';
        return buffer;
    }
    int directory = static_cast<int>(PathPart(path) - path);
    // The separator is kept, so "RAM:dir/file" gives "RAM:dir/", and a bare file name gives an
    // empty path. The length caps the copied characters.
    return StringNCopy(buffer, path, directory < length ? directory : length);
}

void SetTagItem(struct TagItem *tags, uint32_t tag, uintptr_t value)
{
    if (!tags)
        return;
    // The list must be one flat array ended by TAG_DONE. Only the first matching entry changes,
    // and an absent tag is not added.
    for (;; tags++) {
        if (tags->ti_Tag == tag) {
            tags->ti_Data = value;
            return;
        }
        if (tags->ti_Tag == TAG_DONE)
            return;
    }
}

struct TagItem *SetTagPair(struct TagItem *pair, uint32_t tag, uintptr_t value)
{
    if (pair) {
        pair->ti_Tag = tag;
        pair->ti_Data = value;
    }
    return pair;
}

int IsMenuChecked(void *menuItem)
{
    return menuItem && (static_cast<MenuItem *>(menuItem)->Flags & CHECKED) ? 1 : 0;
}

int IsGadgetSelected(struct Gadget *gadget)
{
    return gadget && (gadget->Flags & GFLG_SELECTED) ? 1 : 0;
}

// Searches depth first: a menu's title, then each item followed by its subitems, before the next
// menu. The first match wins. The result may be a Menu or a MenuItem, and the caller has to know
// which.
void *CFFindMenuPtr(struct Menu *menuStrip, const char *name)
{
    if (!name)
        return nullptr;
    for (Menu *menu = menuStrip; menu; menu = menu->NextMenu) {
        if (sameName(menu->MenuName, name))
            return menu;
        for (MenuItem *item = menu->FirstItem; item; item = item->NextItem) {
            if (sameName(itemText(item), name))
                return item;
            for (MenuItem *sub = item->SubItem; sub; sub = sub->NextItem)
                if (sameName(itemText(sub), name))
                    return sub;
        }
    }
    return nullptr;
}

int DisplayTitle(struct Window *window, const char *title)
{
    // Static because Intuition keeps the title pointer instead of copying the text. One buffer
    // serves all windows, so a new title overwrites the text that earlier windows point to.
    static char windowTitle[81];
    if (!window || !title)
        return 0;
    GuiLibsForCall libs;
    if (libs.result != 0)
        return libs.result;
    StringNCopy(windowTitle, title, 80);
    SetWindowTitles(window, windowTitle, TITLE_UNCHANGED);
    return 0;
}

long getScreenModeID(struct TagItem *tags, struct Screen *screen, const char *title)
{
    GuiLibsForCall libs;
    if (libs.result != 0)
        return libs.result;
    if (!screen)
        screen = GetActiveScreen();
    if (openUtilityLib() != 0)
        return 0;
    // The caller's list must already contain ASLSM_Screen, since SetTagItem only overwrites
    // entries. Without it no requester opens and the result is 0, the same as for a cancelled one.
    bool hasScreenTag = HasTag(tags, ASLSM_Screen);
    if (hasScreenTag) {
        SetTagItem(tags, ASLSM_Screen, reinterpret_cast<uintptr_t>(screen));
        if (HasTag(tags, ASLSM_TitleText))
            SetTagItem(tags, ASLSM_TitleText, reinterpret_cast<uintptr_t>(title));
    }
    closeUtilityLib();
    if (!hasScreenTag || openASLLib() != 0)
        return 0;
    long displayID = 0;
    auto *request = static_cast<ScreenModeRequester *>(AllocAslRequest(ASL_ScreenModeRequest, tags));
    if (request) {
        if (AslRequest(request, tags))
            displayID = static_cast<long>(request->sm_DisplayID);
        // The mode ID is copied out before this, as the request is gone afterwards.
        FreeAslRequest(request);
    }
    closeASLLib();
    return displayID;
}

void drawArc(struct Window *window, int x, int y, int cx, int cy, double sweep)
{
    const double twoPi = 6.283185307179586;
    const double degree = 0.017453292519943295;
    if (!window)
        return;
    GuiLibsForCall libs;
    if (libs.result != 0)
        return;
    const double dx = x - cx;
    const double dy = y - cy;
    if (std::fabs(sweep) >= twoPi) {
        int radius = static_cast<int>(std::sqrt(std::fabs(dx) * std::fabs(dx) + std::fabs(dy) * std::fabs(dy)));
        DrawEllipse(window, cx, cy, radius, radius);
        return;
    }
    const int step = sweep >= 0 ? 1 : -1;
    Move(window, x, y);
    for (int d = 0; d * step <= 359; d += step) {
        double angle = d * degree;
        // Rotates the original offset by the whole angle, so truncation errors do not build up
        // from point to point. With y growing downwards, a positive sweep runs clockwise on the
        // screen.
        int nx = static_cast<int>(cx + std::cos(angle) * dx - std::sin(angle) * dy);
        int ny = static_cast<int>(cy + std::sin(angle) * dx + std::cos(angle) * dy);
        Draw(window, nx, ny);
        // Tested after drawing, so the arc ends at the first whole degree beyond the sweep: 0.05
        // radians is about 2.9 degrees and ends at 3.
        if (std::fabs(angle) > std::fabs(sweep))
            break;
    }
}

// Converts in place: channels of 0 to 15 become a hue in degrees and a saturation and value in
// percent. Pure blue, 0, 0, 15, becomes 240, 100, 100.
void RGB2HSV(struct ColourModel *colour)
{
    if (!colour)
        return;
    float r = colour->c1 / 15.0f;
    float g = colour->c2 / 15.0f;
    float b = colour->c3 / 15.0f;
    float max = std::fmax(r, std::fmax(g, b));
    float min = std::fmin(r, std::fmin(g, b));
    float delta = max - min;
    float s = max == 0.0f ? 0.0f : delta / max;
    float h = 0.0f;
    // A saturation other than 0 means that delta is not 0 either, so the divisions below are
    // defined. Greys keep hue 0.
    if (s != 0.0f) {
        if (r == max)
            h = (g - b) / delta;
        else if (g == max)
            h = 2.0f + (b - r) / delta;
        else
            h = 4.0f + (r - g) / delta;
        h *= 60.0f;
        // Red as the maximum with more blue than green gives a negative angle: 15, 0, 15 yields
        // -60, which becomes 300.
        if (h < 0.0f)
            h += 360.0f;
    }
    colour->c1 = truncate32(h);
    colour->c2 = truncate32(s * 100.0f);
    colour->c3 = truncate32(max * 100.0f);
}

void HSV2RGB(struct ColourModel *colour)
{
    if (!colour)
        return;
    float sector = colour->c1 / 60.0f;
    int i = 0;
    // Rounding up and subtracting 1 puts a boundary hue in the lower sector with f at 1. Hue 360
    // is thus sector 5 and gives red like hue 0, while larger hues reach the default case and give
    // black.
    if (sector > 1.0f)
        i = sector > 7.0f ? 7 : static_cast<int>(std::ceil(sector)) - 1;   // past 5 all alike
    float f = sector - static_cast<float>(i);
    float v = colour->c3 / 100.0f;
    float s = colour->c2 / 100.0f;
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - (1.0f - f) * s);
    float r = 0.0f, g = 0.0f, b = 0.0f;
    switch (i) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    case 5: r = v; g = p; b = q; break;
    default: break;
    }
    // Fractions are cut off, so a round trip can lose a step: a grey of 8 becomes 53 percent, then
    // 7.95, and ends as 7.
    colour->c1 = truncate16(r * 15.0f);
    colour->c2 = truncate16(g * 15.0f);
    colour->c3 = truncate16(b * 15.0f);
}

} // extern "C"
