/* Stand-in for the compile check: the diskfont.library call of generated programs. */
#ifndef PROTO_DISKFONT_H
#define PROTO_DISKFONT_H

#include <graphics/text.h>

struct TextFont *OpenDiskFont(struct TextAttr *textAttr);

#endif
