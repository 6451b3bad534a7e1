/* Stand-in for the compile check: the register call pragmas of gadtools.library are a 68k
 * compiler's business; on this host the prototypes suffice. */
#ifndef PRAGMAS_GADTOOLS_PRAGMAS_H
#define PRAGMAS_GADTOOLS_PRAGMAS_H
#endif
