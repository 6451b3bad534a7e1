/* Corvane for the Amiga: the helper library that every generated program links as
 * CPGM:GlobalObjects/Corvane.o. Library opening and requesters, font-relative layout,
 * list-view memory, icon tool types and small utilities, on the AmigaOS API alone.
 * Plain C89; compile Corvane.c (which takes in StringFuncs.c and CorvaneShared.c from this
 * folder) into Corvane.o with your compiler. */
#ifndef FORMLOOM_CORVANE_H
#define FORMLOOM_CORVANE_H

#include <exec/types.h>
#include <dos/dos.h>
#include <stdio.h>
#include "StringFuncs.h"

#ifdef __cplusplus
extern "C" {
#endif

struct Screen;
struct Window;
struct TextAttr;
struct Gadget;
struct List;
struct Node;
struct TagItem;
struct Menu;

/* Font-scaling record: design coordinates to screen coordinates. */
struct CompFont {
    UWORD FontX;
    UWORD FontY;
    UWORD OffX;
    UWORD OffY;
};

/* Fixed-size text slots with one list node per slot, allocated and released as a unit. */
struct ListViewMem {
    UBYTE       *lvm_NodeStrs;
    struct Node *lvm_Nodes;
    LONG         lvm_Count;
    LONG         lvm_ElementSize;
};

/* The minimum version of every library the helper library opens (OS 2.04). */
#ifndef CORVANE_LIBRARY_VERSION
#define CORVANE_LIBRARY_VERSION 37
#endif

/* ---- Library opening and user notification ---------------------------------------------- */
int  OpenLibs(void);                 /* 0, or -1/-2/-3 for the library that failed */
void CloseLibs(void);
int  OpenIntuitionLib(void);
int  checkForLibs(void);
int  openASLLib(void);               /* 0 or 122 */
int  openIconLib(void);
int  openUtilityLib(void);
void closeASLLib(void);
void closeIconLib(void);
void closeUtilityLib(void);
void closeALib(void *base, void *iface);

struct Window *GetActiveWindow(void);
struct Screen *GetActiveScreen(void);

struct Window *SetNotifyWindow(struct Window *window);
void SetReqButtons(const char *buttons);
int  NotifyUser(const char *text, const char *title, struct Window *window, long value);
int  Handle_Problem(const char *text, const char *title, const int *code);
int  GetUserResponse(const char *text, const char *title, long argument);
int  SanityCheck(const char *question);
void UserInfo(const char *text, const char *title);

/* The tag list must hold ASLFR_Window. path (and drawer) hold FILEREQ_PATH_MAX + 1 bytes; a
 * chosen name longer than that counts as no choice. Result: the length of path, 0 when nothing
 * was chosen, -1 no ASL library, -2 no requester, -3 no utility library or window tag, -4 no path. */
#define FILEREQ_PATH_MAX 511
int  File_DirReq(char *path, char *drawer, struct TagItem *tags);
int  FileReq(char *path, struct TagItem *tags);

/* ---- Font-relative layout ---------------------------------------------------------------- */
void  ComputeFont(struct Screen *screen, struct TextAttr *textAttr, struct CompFont *compFont,
                  UWORD width, UWORD height);
UWORD ComputeX(UWORD fontX, UWORD value);
UWORD ComputeY(UWORD fontY, UWORD value);
int   FontXDim(struct TextAttr *textAttr);
struct TextAttr *getUserFont(struct TagItem *tags, struct Screen *screen, const char *title);

/* ---- List-view memory -------------------------------------------------------------------- */
extern LONG LVMError;                /* 0 no error, 1 wrong size, 2 out of memory */
struct ListViewMem *Guarded_AllocLV(LONG count, LONG size);
void Guarded_FreeLV(struct ListViewMem *block);
void ReportAllocLVError(void);
void SetupList(struct List *list, struct ListViewMem *block);
/* showSelected: the gadget that shows the selected entry, or none (GTLV_ShowSelected). */
int  ModifyListView(struct Gadget *gadget, struct Window *window, struct List *list,
                    struct Gadget *showSelected);
int  HideListFromView(struct Gadget *gadget, struct Window *window);

/* ---- Icon tool types --------------------------------------------------------------------- */
/* drawer: a lock on the icon's directory. */
char **FindTools(void *icon, const char *name, BPTR drawer);
long   FindIcon(long (*callback)(char **tools), void *icon, const char *name);
char  *GetToolStr(char **tools, const char *name, char *defaultValue);
int    GetToolInt(char **tools, const char *name, int defaultValue);
int    GetToolBoolean(char **tools, const char *name, int defaultValue);

/* ---- Miscellaneous utilities ------------------------------------------------------------- */
char *TrimSpaces(char *text);
FILE *OpenFile(char *name, const char *mode);
int   strClear(char *text);
int   reverse(char *text);
int   itoa(int value, char *buffer);
char *Byt2Str(char *buffer, int value);
int   MakeHexASCIIStr(char *buffer, const UBYTE *data, int length);
char *FGetS(char *buffer, int size, FILE *stream);
char *GetPathName(char *buffer, const char *path, int length);

void  SetTagItem(struct TagItem *tags, ULONG tag, ULONG value);
struct TagItem *SetTagPair(struct TagItem *pair, ULONG tag, ULONG value);

int   IsMenuChecked(void *menuItem);
int   IsGadgetSelected(struct Gadget *gadget);
void *CFFindMenuPtr(struct Menu *menuStrip, const char *name);
int   DisplayTitle(struct Window *window, const char *title);
long  getScreenModeID(struct TagItem *tags, struct Screen *screen, const char *title);
void  drawArc(struct Window *window, int x, int y, int cx, int cy, double sweep);

struct ColourModel { LONG c1, c2, c3; };   /* (red, green, blue) or (hue, saturation, value) */
void RGB2HSV(struct ColourModel *colour);
void HSV2RGB(struct ColourModel *colour);

#ifdef __cplusplus
}
#endif

#endif
