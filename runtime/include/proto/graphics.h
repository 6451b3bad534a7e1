/* Stand-in for the compile check: the graphics.library calls of generated programs. */
#ifndef PROTO_GRAPHICS_H
#define PROTO_GRAPHICS_H

#include <graphics/text.h>

void CloseFont(struct TextFont *font);

#endif
