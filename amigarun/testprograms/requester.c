/* Shows an easy requester, which has no close gadget, and returns 0 when it is answered. */
#include <exec/types.h>
#include <dos/dos.h>
#include <intuition/intuition.h>
#include <proto/exec.h>
#include <proto/intuition.h>

struct ExecBase *SysBase;
struct IntuitionBase *IntuitionBase;

__attribute__((section(".text.entry"))) LONG entry(void)
{
    struct EasyStruct es;
    /* SysBase must be set before the first Exec call, OpenLibrary. */
    SysBase = *(struct ExecBase *volatile *)4;
    IntuitionBase = (struct IntuitionBase *)OpenLibrary((CONST_STRPTR)"intuition.library", 39);
    if (!IntuitionBase)
        return RETURN_FAIL;
    es.es_StructSize = sizeof es;
    es.es_Flags = 0;
    es.es_Title = (CONST_STRPTR)"Trouble";
    es.es_TextFormat = (CONST_STRPTR)"Something went wrong";
    es.es_GadgetFormat = (CONST_STRPTR)"OK";
    /* Blocks until the requester is answered. With no window given it appears on the default
       public screen, and its result is dropped, so the program returns 0 whatever the answer was. */
    EasyRequestArgs(NULL, &es, NULL, NULL);
    CloseLibrary((struct Library *)IntuitionBase);
    return 0;
}
