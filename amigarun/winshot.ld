/* winshot as an AmigaDOS load file straight from the linker: the hunk header, one code hunk
 * holding code, data and zeroed bss (all reached relative to the program counter, so nothing
 * needs relocating), and the end mark. objcopy -O binary writes it out. */
OUTPUT_FORMAT("elf32-m68k")
ENTRY(hunk_start)
SECTIONS
{
  .hunk 0 : {
    LONG(0x3F3)                         /* HUNK_HEADER */
    LONG(0)                             /* no resident library names */
    LONG(1) LONG(0) LONG(0)             /* one hunk, numbered 0 to 0 */
    LONG((hunk_end - hunk_start) / 4)   /* its size in longwords */
    LONG(0x3E9)                         /* HUNK_CODE */
    LONG((hunk_end - hunk_start) / 4)
    hunk_start = .;
    *(.text.entry)
    *(.text .text.*)
    *(.rodata .rodata.*)
    *(.data .data.*)
    *(.bss .bss.*) *(COMMON)
    . = ALIGN(4);
    hunk_end = .;
    LONG(0x3F2)                         /* HUNK_END */
  }
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.debug*) }
}
