#!/bin/bash
# struct_sizes.c against the AROS m68k tree: it must compile there, and must not compile when
# the tree is set up as the earlier staging was (the SMP fields of the i386 config.h), so the
# compile check would catch such a tree.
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
echo "OK: the sizes hold, and a 42-byte struct Library is caught"
