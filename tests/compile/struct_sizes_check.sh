#!/bin/bash
# The two settings of the AROS m68k tree that programs need at run time, which no compile of a
# program shows. struct_sizes.c must compile there, and must not compile when the tree is set
# up as the earlier staging was (the SMP fields of the i386 config.h), so the compile check
# would catch such a tree. And aros/m68k/cpu.h must name a6 as the frame-pointer register: the
# library call macros load the base into a6, and with another register named there gcc, whose
# frame pointer on the 68k is a6, took a base loaded for one call as its frame pointer later,
# so that programs built at -O1 and above (formloom-amiga-cc builds at -O2) opened their
# windows without the tags, or crashed.
#   struct_sizes_check.sh SOURCE_DIR   FORMLOOM_AROS=DIR (the unpacked trees)
set -u
source_dir=$1
tree=${FORMLOOM_AROS:-}/m68k/include
m68k=${FORMLOOM_M68K_CC:-m68k-linux-gnu-gcc-12}
if [ -z "${FORMLOOM_AROS:-}" ] || [ ! -d "$tree" ]; then
    echo "SKIP: no AROS m68k header tree"
    exit 77
fi
if ! command -v "$m68k" > /dev/null 2>&1; then
    echo "SKIP: $m68k is not installed"
    exit 77
fi
check() {
    "$m68k" -std=c99 -fasm -nostdinc -isystem "$tree/aros/posixc" -isystem "$tree/aros/stdc" \
        -isystem "$tree" -isystem "$("$m68k" -print-file-name=include)" \
        -D__AROS__ -DAMIGA -D_AMIGA -D__AROS_ARCH_amiga__ "$@" -fsyntax-only \
        "$source_dir/tests/compile/struct_sizes.c" 2>&1
}
if ! out=$(check); then
    echo "$out"
    echo "FAIL: the AROS m68k tree does not give the Amiga's structure sizes"
    exit 1
fi
out=$(check -D__AROSPLATFORM_SMP__)
status=$?
if [ $status -eq 0 ] || ! grep -q size_of_Library <<< "$out"; then
    echo "$out"
    echo "FAIL: a tree with 42-byte libraries was not caught by the size of struct Library"
    exit 1
fi
if ! grep -qE '^#define[[:space:]]+__AROS_FP_REG[[:space:]]+A6' "$tree/aros/m68k/cpu.h"; then
    grep -n __AROS_FP_REG "$tree/aros/m68k/cpu.h"
    echo "FAIL: aros/m68k/cpu.h does not name A6 as the frame-pointer register"
    exit 1
fi
echo "OK: the sizes hold, a 42-byte struct Library is caught, and a6 is the frame-pointer register"
