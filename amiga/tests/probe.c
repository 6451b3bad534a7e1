/* Run on the emulated Amiga by emulator_probe.sh: writes what the start-up and the C library of
 * formloom-amiga-cc gave it to SYS:probe.txt, one "name=value" a line, and returns 7. */
#include <stdio.h>
#include <string.h>
#include <exec/types.h>
#include <graphics/text.h>
#include <graphics/gfxbase.h>
#include <proto/exec.h>
#include <proto/diskfont.h>
#include <proto/graphics.h>
#include <proto/locale.h>
#include <proto/intuition.h>
#include "Corvane.h"

static struct TextAttr topaz = { (STRPTR) "topaz.font", 8, 0, 0 };

int main(int argc, char **argv)
{
    char line[120];
    FILE *f = fopen("SYS:probe.txt", "w");
    struct TextFont *font;
    struct Catalog *catalog;
    struct CompFont compFont;
    struct Screen *screen;
    if (!f)
        return 21;
    fprintf(f, "args=%d|%s|%s|%s\n", argc, argv[0], argc > 1 ? argv[1] : "", argc > 2 ? argv[2] : "");
    snprintf(line, sizeof line, "[%5d|%-4s|%04x|%ld|%c|%.2s]", 42, "ab", 0xBEEF, -7L, 'z', "xyz");
    fprintf(f, "format=%s\n", line);
    {
        const char *text = argc > 1 ? "abcdefgh" : "";     /* not known to the compiler */
        int length = snprintf(line, 5, "%s", text);
        fprintf(f, "truncated=%d|%s\n", length, line);
    }
    font = OpenDiskFont(&topaz);
    fprintf(f, "romfont=%s\n", font ? "topaz 8" : "none");
    if (font)
        CloseFont(font);
    {
        /* Not in the ROM: without diskfont.library the default font stands in. */
        struct TextAttr helvetica = { (STRPTR) "helvetica.font", 11, 0, 0 };
        font = OpenDiskFont(&helvetica);
        fprintf(f, "diskfont=%s %d\n", !font ? "none"
                : font->tf_CharData == GfxBase->DefaultFont->tf_CharData ? "default font" : "another font",
                font ? font->tf_YSize : 0);
        if (font)
            CloseFont(font);
        /* GadTools and Intuition open it by graphics' OpenFont: it must be found there too. */
        font = OpenFont(&helvetica);
        fprintf(f, "openfont=%s\n", font ? "found" : "none");
        if (font)
            CloseFont(font);
    }
    catalog = OpenCatalog(NULL, (STRPTR) "probe.catalog", OC_BuiltInLanguage, (IPTR) "english", TAG_DONE);
    fprintf(f, "catalog=%s|%s\n", catalog ? "found" : "none",
            (char *) GetCatalogStr(catalog, 3, (STRPTR) "built-in text"));
    if (catalog)
        CloseCatalog(catalog);
    screen = LockPubScreen(NULL);
    ComputeFont(screen, NULL, &compFont, 0, 0);
    fprintf(f, "layout=%u\n", (unsigned) ComputeX(compFont.FontX, 123));
    if (screen)
        UnlockPubScreen(NULL, screen);
    fprintf(f, "itoa=%d|%s\n", itoa(-45, line), line);
    fclose(f);
    return 7;
}
