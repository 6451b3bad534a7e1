| Entry of an AmigaOS program built by formloom-amiga. The system calls the first byte of the
| first code hunk with the argument line in a0 and its length in d0; the process's stack holds
| the return address. Registers d2-d7/a2-a6 belong to the caller and are given back as found.

        .section .amiga.entry,"ax"
        .globl  _start
_start:
        movem.l %d2-%d7/%a2-%a6,-(%sp)
        move.l  %sp,__fl_savedsp
        move.l  4.w,%a6
        move.l  %a6,SysBase
        move.l  %d0,-(%sp)
        move.l  %a0,-(%sp)
        jsr     __fl_run
        | __fl_run returns the program's status in d0.
        move.l  __fl_savedsp,%sp
        movem.l (%sp)+,%d2-%d7/%a2-%a6
        rts

| __fl_return(status): back to the system from any depth, after the run-time has cleaned up.
        .text
        .globl  __fl_return
__fl_return:
        move.l  4(%sp),%d0
        move.l  __fl_savedsp,%sp
        movem.l (%sp)+,%d2-%d7/%a2-%a6
        rts

| Library vectors of the stand-in bases (see amigart.c). Each follows the library's register
| convention: arguments in the registers its call macros load, result in d0, a6 the base.

| diskfont OpenDiskFont(textAttr a0): __fl_openDiskFont(textAttr) in amigart.c, a C function,
| which keeps d2-d7/a2-a6 as a library function must.
        .globl  __fl_standin_OpenDiskFont
__fl_standin_OpenDiskFont:
        move.l  %a0,-(%sp)
        jsr     __fl_openDiskFont
        addq.l  #4,%sp
        rts

| locale GetCatalogStr(catalog a0, id d0, default a1): the built-in text.
        .globl  __fl_standin_GetCatalogStr
__fl_standin_GetCatalogStr:
        move.l  %a1,%d0
        rts

| Every other vector: nothing done, 0 (no catalog, no locale, no font).
        .globl  __fl_standin_Nothing
__fl_standin_Nothing:
        moveq   #0,%d0
        rts

        .bss
        .globl  __fl_savedsp
        .align  2
__fl_savedsp:
        .skip   4
        .section .note.GNU-stack,"",@progbits
