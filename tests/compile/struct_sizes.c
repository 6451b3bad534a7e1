/* The sizes of the system structures a generated program shares with the Amiga's libraries, as
 * the 68k compiler lays them out with the AROS m68k headers. A header tree staged with another
 * machine's settings (aros/config.h of i386 made struct Library 42 bytes, not 34) still
 * compiles every program, which then corrupts the libraries' data at run time: this file
 * compiles only when each size is the Amiga's. */
#include <exec/types.h>
#include <exec/nodes.h>
#include <exec/lists.h>
#include <exec/libraries.h>
#include <exec/ports.h>
#include <utility/tagitem.h>
#include <graphics/text.h>
#include <intuition/intuition.h>
#include <libraries/gadtools.h>

#define SIZE_IS(type, size) typedef char size_of_##type[sizeof(struct type) == (size) ? 1 : -1]

SIZE_IS(Node, 14);
SIZE_IS(MinNode, 8);
SIZE_IS(List, 14);
SIZE_IS(MinList, 12);
SIZE_IS(Library, 34);
SIZE_IS(Message, 20);
SIZE_IS(MsgPort, 34);
SIZE_IS(TagItem, 8);
SIZE_IS(TextAttr, 8);
SIZE_IS(IntuiText, 20);
SIZE_IS(Gadget, 44);
SIZE_IS(NewGadget, 30);
SIZE_IS(NewMenu, 20);
SIZE_IS(IntuiMessage, 52);
