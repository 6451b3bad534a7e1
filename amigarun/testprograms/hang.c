/* Opens no window and never ends: it waits for a signal nobody sends. */
#include <exec/types.h>
#include <exec/tasks.h>
#include <dos/dos.h>
#include <proto/exec.h>

struct ExecBase *SysBase;

__attribute__((section(".text.entry"))) LONG entry(void)
{
    SysBase = *(struct ExecBase *volatile *)4;
    Wait(SIGBREAKF_CTRL_F);
    return 0;
}
