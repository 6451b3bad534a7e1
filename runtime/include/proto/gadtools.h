/* Stand-in for the compile check: the gadtools.library calls of generated programs. */
#ifndef PROTO_GADTOOLS_H
#define PROTO_GADTOOLS_H

#include <libraries/gadtools.h>

/* Comes before the other gadget calls: the gadget it returns is the `previous` of the first
   CreateGadgetA, and *gListPtr, null beforehand, becomes the list head that FreeGadgets takes. */
struct Gadget       *CreateContext(struct Gadget **gListPtr);
/* Gives null on failure and also for a null `previous`, so a chain of calls needs one check, at
   its last gadget. */
struct Gadget       *CreateGadgetA(ULONG kind, struct Gadget *previous,
                                   struct NewGadget *newGadget, struct TagItem *tagList);
void                 FreeGadgets(struct Gadget *gList);
void                 GT_SetGadgetAttrsA(struct Gadget *gadget, struct Window *window,
                                        struct Requester *requester, struct TagItem *tagList);
void                 GT_SetGadgetAttrs(struct Gadget *gadget, struct Window *window,
                                       struct Requester *requester, Tag tag1, ...);
APTR                 GetVisualInfo(struct Screen *screen, Tag tag1, ...);
/* Due after the window using the visual info is closed and before its screen is unlocked. */
void                 FreeVisualInfo(APTR visualInfo);
struct Menu         *CreateMenus(struct NewMenu *newMenu, Tag tag1, ...);
BOOL                 LayoutMenus(struct Menu *menu, APTR visualInfo, Tag tag1, ...);
void                 FreeMenus(struct Menu *menu);
/* A message got here goes back through GT_ReplyIMsg, not ReplyMsg. */
struct IntuiMessage *GT_GetIMsg(struct MsgPort *port);
void                 GT_ReplyIMsg(struct IntuiMessage *message);
void                 GT_RefreshWindow(struct Window *window, struct Requester *requester);
/* Each call needs a matching GT_EndRefresh. */
void                 GT_BeginRefresh(struct Window *window);
void                 GT_EndRefresh(struct Window *window, BOOL complete);
void                 DrawBevelBox(struct RastPort *rp, WORD left, WORD top, WORD width,
                                  WORD height, Tag tag1, ...);

#endif
