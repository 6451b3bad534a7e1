/* Stand-in for the compile check: tag lists. */
#ifndef UTILITY_TAGITEM_H
#define UTILITY_TAGITEM_H

#include <exec/types.h>

typedef ULONG Tag;

struct TagItem {
    Tag   ti_Tag;
    ULONG ti_Data;
};

#define TAG_DONE  0UL
#define TAG_USER  0x80000000UL

#endif
