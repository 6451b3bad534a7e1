/* Layout of an AmigaOS program before formloom-elf2hunk turns it into a load file: one code
 * section (the entry first, then all code and constants), one data section and one section of
 * zeroed storage; each becomes one hunk. The addresses are placeholders, since the loader puts
 * each hunk where it likes and applies the relocations kept with --emit-relocs. */
OUTPUT_FORMAT("elf32-m68k")
ENTRY(_start)
SECTIONS
{
    . = 0;
    .text : {
        KEEP(*(.amiga.entry))
        *(.text .text.* .rodata .rodata.* .gnu.linkonce.t.* .gnu.linkonce.r.*)
    }
    . = ALIGN(4);
    .data : {
        *(.data .data.* .sdata .sdata.* .gnu.linkonce.d.*)
        *(.ctors .dtors .init_array .fini_array)
    }
    . = ALIGN(4);
    .bss : {
        *(.bss .bss.* .sbss .sbss.* COMMON)
    }
    /DISCARD/ : {
        *(.comment .note .note.* .eh_frame .eh_frame_hdr .gcc_except_table .debug* .stab*)
    }
}
