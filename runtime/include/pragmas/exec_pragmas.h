/* Stand-in for the compile check: the register call pragmas of exec.library are a 68k
 * compiler's business; on this host the prototypes suffice. */
#ifndef PRAGMAS_EXEC_PRAGMAS_H
#define PRAGMAS_EXEC_PRAGMAS_H
#endif
