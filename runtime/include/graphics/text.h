/* Stand-in for the compile check: font descriptions and opened fonts. */
#ifndef GRAPHICS_TEXT_H
#define GRAPHICS_TEXT_H

#include <exec/types.h>

struct TextAttr {
    STRPTR ta_Name;
    UWORD  ta_YSize;
    UBYTE  ta_Style;
    UBYTE  ta_Flags;
};

struct TextFont;

#define FS_NORMAL     0x00
#define FPF_DISKFONT  0x02

#endif
