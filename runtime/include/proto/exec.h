/* Stand-in for the compile check: the exec.library calls of generated programs. */
#ifndef PROTO_EXEC_H
#define PROTO_EXEC_H

#include <exec/types.h>

void  CopyMem(CONST_APTR source, APTR dest, IPTR size);
ULONG Wait(ULONG signalSet);

#endif
