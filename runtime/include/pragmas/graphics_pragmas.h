/* Stand-in for the compile check: the register call pragmas of graphics.library are a 68k
 * compiler's business; on this host the prototypes suffice. */
#ifndef PRAGMAS_GRAPHICS_PRAGMAS_H
#define PRAGMAS_GRAPHICS_PRAGMAS_H
#endif
