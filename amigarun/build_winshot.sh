#!/bin/sh
# Builds a self-contained 68k C program (its own entry, no C library, position independent)
# into an AmigaDOS load file of one code hunk, laid out by winshot.ld.
#   build_winshot.sh CC OBJCOPY OBJDUMP AROS_INCLUDE SOURCE OUTPUT
set -eu
cc=$1 objcopy=$2 objdump=$3 include=$4 source=$5 output=$6
here=$(dirname "$0")
work=$output.build
rm -rf "$work"
mkdir -p "$work"
# -Wno-array-bounds: gcc 12 takes the read of the exec base from address 4 for an array overrun.
# AROS's inline library calls keep their arguments in register variables, which gcc 12 may
# drop when it inlines; -O2 -fno-inline keeps them (-Wvolatile-register-var warns of it).
"$cc" -std=c99 -fasm -nostdinc -isystem "$include/aros/posixc" -isystem "$include/aros/stdc" \
    -isystem "$include" -isystem "$("$cc" -print-file-name=include)" \
    -U__linux__ -U__linux -Ulinux -U__gnu_linux__ -Uunix -U__unix__ -U__unix \
    -D__AROS__ -DAMIGA -D_AMIGA -D__AROS_ARCH_amiga__ \
    -m68020 -O2 -fno-inline -mpcrel -ffreestanding -fno-builtin -Wall -Wno-pointer-sign -Werror=volatile-register-var -Wno-array-bounds \
    -c "$source" -o "$work/program.o"
# One hunk without relocations holds only code that reaches everything relative to the PC.
if "$objdump" -r "$work/program.o" | grep -q 'R_68K_32'; then
    echo "$source: an absolute address needs relocating; the program must be position independent" >&2
    "$objdump" -r "$work/program.o" | grep 'R_68K_32' >&2
    exit 1
fi
"$cc" -nostdlib -Wl,--no-warn-rwx-segments -Wl,--build-id=none -T "$here/winshot.ld" -o "$work/program.elf" "$work/program.o" -lgcc
"$objcopy" -O binary "$work/program.elf" "$work/program.hunk"
mv "$work/program.hunk" "$output"
rm -rf "$work"
