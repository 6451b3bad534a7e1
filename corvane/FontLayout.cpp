// Font-relative layout: design coordinates to screen coordinates, and the font requester.
#include "CorvaneLibs.h"

namespace {

// One static buffer and record serve every call of getUserFont, so a new choice overwrites what an
// earlier returned pointer shows.
char userFontName[80];
TextAttr userFont = { userFontName, 0, 0, 0 };

// The vertical offset is top border, screen font height and one more line: 11 + 13 + 1 = 25. A
// screen without a font counts as height 0.
void setOffsets(const Screen *screen, CompFont *compFont)
{
    if (!screen) {
        compFont->OffX = 0;
        compFont->OffY = 0;
        return;
    }
    int fontHeight = screen->Font ? screen->Font->ta_YSize : 0;
    compFont->OffX = static_cast<uint16_t>(screen->WBorLeft);
    compFont->OffY = static_cast<uint16_t>(screen->WBorTop + fontHeight + 1);
}

// Reads OffX and OffY, so setOffsets must run first. Touching the edge still fits: 632 + 4 + 4 =
// 640 on a screen 640 wide.
bool windowFits(const Screen *screen, const CompFont *compFont, uint16_t width, uint16_t height)
{
    if (!screen)
        return true;
    int right = ComputeX(compFont->FontX, width) + compFont->OffX + screen->WBorRight;
    int bottom = ComputeY(compFont->FontY, height) + compFont->OffY + screen->WBorBottom;
    return right <= screen->Width && bottom <= screen->Height;
}

} // namespace

extern "C" {

// Tries the default font first and falls back to topaz 8. textAttr may be null; its style and
// flags are left as they were.
void ComputeFont(struct Screen *screen, struct TextAttr *textAttr, struct CompFont *compFont,
                 uint16_t width, uint16_t height)
{
    if (!compFont)
        return;
    if (GfxBase) {
        const TextFont *font = DefaultTextFont();
        if (textAttr) {
            textAttr->ta_Name = font->tf_Name;
            textAttr->ta_YSize = font->tf_YSize;
        }
        compFont->FontY = font->tf_YSize;
        compFont->FontX = font->tf_XSize;
        setOffsets(screen, compFont);
        // A zero width or height means the size is not known, so the default font is taken without
        // a fit test.
        if (!width || !height || windowFits(screen, compFont, width, height))
            return;
    }
    if (textAttr) {
        textAttr->ta_Name = "topaz.font";
        textAttr->ta_YSize = 8;
    }
    compFont->FontX = 8;
    compFont->FontY = 8;
    // Needed here because without GfxBase no offsets have been set yet.
    setOffsets(screen, compFont);
}

// Gives the width of one blank in pixels, or the negative code of OpenLibs.
int FontXDim(struct TextAttr *textAttr)
{
    GuiLibsForCall libs;
    if (libs.result != 0)
        return libs.result;
    IntuiText blank = { 1, 0, 0, 0, 0, textAttr, " ", nullptr };
    return IntuiTextLength(&blank);
}

// Null means no font was chosen. When the GUI libraries cannot be opened the record comes back as
// it was, so a non-null result alone does not prove a new choice.
struct TextAttr *getUserFont(struct TagItem *tags, struct Screen *screen, const char *title)
{
    GuiLibsForCall libs;
    if (libs.result != 0)
        return &userFont;
    if (!screen)
        screen = GetActiveScreen();

    TextAttr *result = nullptr;
    bool hasScreenTag = false;
    if (openUtilityLib() == 0) {
        hasScreenTag = HasTag(tags, ASLFO_Screen);
        if (hasScreenTag) {
            // Writes into the caller's tag list. Without a screen tag no requester is opened at
            // all.
            SetTagItem(tags, ASLFO_Screen, reinterpret_cast<uintptr_t>(screen));
            if (HasTag(tags, ASLFO_TitleText))
                SetTagItem(tags, ASLFO_TitleText, reinterpret_cast<uintptr_t>(title));
        }
        closeUtilityLib();
    }
    if (hasScreenTag && openASLLib() == 0) {
        auto *request = static_cast<FontRequester *>(AllocAslRequest(ASL_FontRequest, tags));
        if (request) {
            if (AslRequest(request, tags)) {
                // The name buffer holds 80 bytes with its terminator.
                StringNCopy(userFontName, request->fo_Attr.ta_Name, sizeof userFontName - 1);
                // The record takes over the choice before FreeAslRequest, because fo_Attr is part
                // of the request.
                userFont.ta_Name = userFontName;
                userFont.ta_YSize = request->fo_Attr.ta_YSize;
                userFont.ta_Style = request->fo_Attr.ta_Style;
                userFont.ta_Flags = request->fo_Attr.ta_Flags;
                result = &userFont;
            }
            FreeAslRequest(request);
        }
        closeASLLib();
    }
    return result;
}

} // extern "C"
