/* Stand-in for the compile check: the intuition.library calls of generated programs. */
#ifndef PROTO_INTUITION_H
#define PROTO_INTUITION_H

#include <intuition/intuition.h>
#include <intuition/classes.h>

/* Prototypes without bodies let the compiler check the calls' arguments and results. What is
   obtained is handed back: a locked screen to UnlockPubScreen, an opened window to CloseWindow, an
   object to DisposeObject. */
struct Screen   *LockPubScreen(CONST_STRPTR name);
void             UnlockPubScreen(CONST_STRPTR name, struct Screen *screen);
/* Arguments after tag1 are variadic and go unchecked; they are tag and value pairs closed by
   TAG_DONE. */
struct Window   *OpenWindowTags(const struct NewWindow *newWindow, ULONG tag1, ...);
struct Window   *OpenWindowTagList(const struct NewWindow *newWindow, const struct TagItem *tagList);
void             CloseWindow(struct Window *window);
void             PrintIText(struct RastPort *rp, const struct IntuiText *iText, LONG left, LONG top);
BOOL             SetMenuStrip(struct Window *window, struct Menu *menu);
void             ClearMenuStrip(struct Window *window);
struct MenuItem *ItemAddress(const struct Menu *menuStrip, UWORD menuNumber);
APTR             NewObject(Class *classPtr, CONST_STRPTR classID, ULONG tag1, ...);
void             DisposeObject(APTR object);
BOOL             FreeClass(Class *classPtr);

#endif
