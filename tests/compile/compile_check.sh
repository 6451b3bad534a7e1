#!/bin/bash
# Compile check of one generated program: runs morphane on a GUI description with the default
# template, makes the locale header from the catalog description, and compiles the C source
# - with -fsyntax-only against the stand-in AmigaOS headers (tests/amiga), and
# - when FORMLOOM_AROS names a folder holding the unpacked AROS trees (i386/include and
#   m68k/include): with "gcc -m32 -std=c99 -fsyntax-only" against the i386 tree and with
#   "m68k-linux-gnu-gcc-12 -std=c99 -c" against the m68k tree, which must give a 68k object.
# The helper library's headers go in under the name the generated include uses
# ("CPGM:GlobalObjects/Corvane.h"). Compiler messages are shown; the check fails on a generation
# failure or a compile error. Without the AROS trees the real-header compiles are skipped with
# a message; with them but without the cross compiler they fail under CI and skip elsewhere.
#
#   compile_check.sh MORPHANE SOURCE_DIR WORK_DIR FIXTURE.ini [CC]
#   FORMLOOM_AROS=DIR  FORMLOOM_M68K_CC=m68k-linux-gnu-gcc-12 (default)

set -u

morphane=$1
source_dir=$2
work_root=$3
fixture=$4
cc=${5:-cc}

name=$(basename "$fixture" .ini)
work=$work_root/$name
include=$work/include

rm -rf "$work"
mkdir -p "$work" "$include/CPGM:GlobalObjects" || exit 1
cp "$source_dir/corvane/Corvane.h" "$source_dir/stringfuncs/StringFuncs.h" \
   "$include/CPGM:GlobalObjects/" || exit 1
cp "$fixture" "$work/$name.ini" || exit 1
cd "$work" || exit 1

# The description names its outputs relative to the working directory.
"$morphane" --generate "$name.ini" --template "$source_dir/templates/GenC.template" \
            --make --locale > morphane.log 2>&1
status=$?
if [ $status -ne 0 ]; then
    cat morphane.log
    echo "FAIL: morphane --generate $name.ini exited with $status"
    exit 1
fi

sources=( *.c )
if [ ${#sources[@]} -ne 1 ] || [ ! -f "${sources[0]}" ]; then
    echo "FAIL: expected one generated .c file in $work, found: ${sources[*]}"
    exit 1
fi
source=${sources[0]}
base=${source%.c}

if [ ! -f "$base.cd" ]; then
    echo "FAIL: no catalog description $base.cd was written"
    exit 1
fi
guard=$(printf '%s' "LOCALE_H_${base}" | tr -c 'A-Za-z0-9_' '_')
LC_ALL=C awk -v guard="$guard" -f "$source_dir/amiga/cd2header.awk" "$base.cd" \
    > "${base}Locale.h" || exit 1

# Flat NewGadget, NewMenu and IntuiText initialisers and string literals in UBYTE pointers are
# the generated program's fixed style (as in all GadTools code of its time); the two warnings
# they draw are left out so that the others stand out.
quiet=(-Wall -Wno-missing-braces -Wno-pointer-sign)
failed=0

report() {   # report LOG WHAT STATUS
    cat "$1"
    local warnings
    warnings=$(grep -c 'warning:' "$1")
    if [ "$3" -ne 0 ]; then
        echo "FAIL: $work/$source does not compile $2 ($warnings warnings)"
        failed=1
    else
        echo "OK: $work/$source compiles $2 ($warnings warnings)"
    fi
}

"$cc" -std=c99 "${quiet[@]}" -fsyntax-only \
      -I "$source_dir/tests/amiga" -I "$include" -I . "$source" > cc.log 2>&1
report cc.log "against the stand-in headers" $?

# With the preview runtime (FORMLOOM_PREVIEW_RUNTIME, its archive) the program also links.
if [ -n "${FORMLOOM_PREVIEW_RUNTIME:-}" ]; then
    # shellcheck disable=SC2086
    "$cc" -std=c99 -w -I "$source_dir/tests/amiga" -I "$include" -I . "$source" -o "$base.program" \
          "$FORMLOOM_PREVIEW_RUNTIME" ${FORMLOOM_PREVIEW_LINK_FLAGS:-} > link.log 2>&1
    status=$?
    cat link.log
    if [ $status -ne 0 ]; then
        echo "FAIL: $work/$source does not link against the preview runtime"
        failed=1
    else
        echo "OK: $work/$source links against the preview runtime"
    fi
fi

# AROS's compiler set-up (aros_compile_check.sh of the staged trees): its include order and
# predefines, the host's OS macros undefined; -fasm for the GNU asm keyword of its headers.
aros_compile() {   # aros_compile CPU COMPILER... -- FLAGS...   (compiles $source)
    local cpu=$1 arch tree own
    shift
    [ "$cpu" = i386 ] && arch=pc || arch=amiga
    tree=$FORMLOOM_AROS/$cpu/include
    local compiler=()
    while [ "$1" != "--" ]; do compiler+=("$1"); shift; done
    shift
    own=$("${compiler[@]}" -print-file-name=include)
    "${compiler[@]}" -std=c99 -fasm -nostdinc \
        -isystem "$tree/aros/posixc" -isystem "$tree/aros/stdc" -isystem "$tree" -isystem "$own" \
        -U__linux__ -U__linux -Ulinux -U__gnu_linux__ -Uunix -U__unix__ -U__unix \
        -D__AROS__ -DAMIGA -D_AMIGA -D__AROS_ARCH_${arch}__ \
        "${quiet[@]}" "$@" -I "$include" -I . "$source"
}

if [ -z "${FORMLOOM_AROS:-}" ] || [ ! -d "$FORMLOOM_AROS/i386/include" ] \
   || [ ! -d "$FORMLOOM_AROS/m68k/include" ]; then
    echo "SKIP: no AROS header trees (FORMLOOM_AROS='${FORMLOOM_AROS:-}'); only the stand-in headers were used"
else
    aros_compile i386 gcc -m32 -- -fsyntax-only > aros-i386.log 2>&1
    report aros-i386.log "against the AROS i386 headers (gcc -m32)" $?

    m68k=${FORMLOOM_M68K_CC:-m68k-linux-gnu-gcc-12}
    if ! command -v "$m68k" > /dev/null 2>&1; then
        if [ "${CI:-}" = true ]; then
            echo "FAIL: $m68k is not installed (Debian package gcc-12-m68k-linux-gnu)"
            failed=1
        else
            echo "SKIP: $m68k is not installed (Debian package gcc-12-m68k-linux-gnu); no 68k compile"
        fi
    else
        # -fomit-frame-pointer: AROS's inline library calls use a6, else the frame pointer.
        rm -f "$base.o"
        aros_compile m68k "$m68k" -- -fomit-frame-pointer -c -o "$base.o" > aros-m68k.log 2>&1
        status=$?
        # An ELF file for the 68k: e_machine (bytes 18 and 19, big-endian) is 4.
        if [ $status -eq 0 ] && [ "$(od -An -tx1 -j18 -N2 "$base.o" 2>/dev/null | tr -d ' ')" != 0004 ]; then
            echo "$base.o is not a 68k object file" >> aros-m68k.log
            status=1
        fi
        report aros-m68k.log "against the AROS m68k headers to a 68k object" $status

        # The structures the program shares with the libraries must have the Amiga's sizes,
        # which no compile of the program itself would notice.
        source="$source_dir/tests/compile/struct_sizes.c" \
            aros_compile m68k "$m68k" -- -fsyntax-only > struct-sizes.log 2>&1
        status=$?
        cat struct-sizes.log
        if [ $status -ne 0 ]; then
            echo "FAIL: the AROS m68k headers do not give the Amiga's structure sizes (tests/compile/struct_sizes.c)"
            failed=1
        else
            echo "OK: the AROS m68k headers give the Amiga's structure sizes"
        fi
    fi
fi
exit $failed
