/* Stand-in for the compile check: the file-requester tags the generated program sets. */
#ifndef LIBRARIES_ASL_H
#define LIBRARIES_ASL_H

#include <utility/tagitem.h>

#define ASL_TB              (TAG_USER + 0x80000)
#define ASLFR_TitleText     (ASL_TB + 1)
#define ASLFR_Window        (ASL_TB + 2)
#define ASLFR_InitialDrawer (ASL_TB + 9)
#define ASLFR_PositiveText  (ASL_TB + 18)
#define ASLFR_NegativeText  (ASL_TB + 19)

#endif
