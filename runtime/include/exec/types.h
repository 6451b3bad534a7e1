/* Stand-in for the compile check: the basic AmigaOS types and constants. */
#ifndef EXEC_TYPES_H
#define EXEC_TYPES_H

#include <stddef.h>

typedef unsigned char  UBYTE;
typedef signed char    BYTE;
typedef unsigned short UWORD;
typedef short          WORD;
typedef unsigned long  ULONG;     /* pointer-sized, as on the target */
typedef long           LONG;
typedef short          BOOL;
typedef void          *APTR;
typedef const void    *CONST_APTR;
typedef char          *STRPTR;
typedef const char    *CONST_STRPTR;
typedef unsigned long  IPTR;      /* an integer as wide as a pointer */

#ifndef TRUE
#define TRUE  1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#endif
