/* Stand-in for the compile check: the intuition.library calls of generated programs. */
#ifndef PROTO_INTUITION_H
#define PROTO_INTUITION_H

#include <intuition/intuition.h>
#include <intuition/classes.h>

struct Screen   *LockPubScreen(CONST_STRPTR name);
/* Ends the lock taken by LockPubScreen; with a screen given, the name is ignored and may be null. */
void             UnlockPubScreen(UBYTE *name, struct Screen *screen);
struct Window   *OpenWindowTags(struct NewWindow *newWindow, Tag tag1, ...);
struct Window   *OpenWindowTagList(struct NewWindow *newWindow, struct TagItem *tagList);
void             CloseWindow(struct Window *window);
void             PrintIText(struct RastPort *rp, struct IntuiText *iText, LONG left, LONG top);
BOOL             SetMenuStrip(struct Window *window, struct Menu *menu);
/* Comes before CloseWindow when SetMenuStrip has attached a strip, and before that strip is freed. */
void             ClearMenuStrip(struct Window *window);
struct MenuItem *ItemAddress(struct Menu *menuStrip, UWORD menuNumber);
APTR             NewObject(Class *classPtr, UBYTE *classID, Tag tag1, ...);
void             DisposeObject(APTR object);
/* Gives FALSE and keeps the class while objects or subclasses of it still exist. */
BOOL             FreeClass(Class *classPtr);

#endif
