/* Stand-in for the compile check: drawing modes of window texts and the rastport handle. */
#ifndef GRAPHICS_RASTPORT_H
#define GRAPHICS_RASTPORT_H

#include <exec/types.h>

struct RastPort;

#define JAM1        0
#define JAM2        1
#define COMPLEMENT  2
#define INVERSVID   4

#endif
