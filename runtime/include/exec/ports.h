/* Stand-in for the compile check: messages and message ports. */
#ifndef EXEC_PORTS_H
#define EXEC_PORTS_H

#include <exec/nodes.h>

struct Message {
    struct Node     mn_Node;
    struct MsgPort *mn_ReplyPort;
    UWORD           mn_Length;
};

struct MsgPort {
    struct Node mp_Node;
    UBYTE       mp_Flags;
    UBYTE       mp_SigBit;
    APTR        mp_SigTask;
};

#endif
