#!/bin/bash
# Compile check of one generated program: runs morphane on a GUI description with the default
# template, makes the locale header from the catalog description, and compiles the C source
# - with -fsyntax-only against the stand-in AmigaOS headers (runtime/include), and
# - when FORMLOOM_AROS names a folder holding the unpacked AROS trees (i386/include and
#   m68k/include): with "gcc -m32 -std=c99 -fsyntax-only" against the i386 tree and with
#   "m68k-linux-gnu-gcc-12 -std=c99 -c" against the m68k tree, which must give a 68k object.
# The helper library's headers go in under the name the generated include uses
# ("CPGM:GlobalObjects/Corvane.h"). Compiler messages are shown; the check fails on a generation
# failure or a compile error. Without the AROS trees the real-header compiles are skipped with
# a message; with them but without the cross compiler they fail under CI and skip elsewhere.
# Exit status: 0 every compile passed, 1 one failed, 77 none failed but one was skipped.
#
#   compile_check.sh MORPHANE SOURCE_DIR WORK_DIR FIXTURE.ini [CC]
#   FORMLOOM_AROS=DIR  FORMLOOM_M68K_CC=m68k-linux-gnu-gcc-12 (default)

set -u

morphane=$1
source_dir=$2
work_root=$3
fixture=$4
cc=${5:-cc}

name=${fixture##*/}
name=${name%.ini}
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

# Every process costs: a check starts a few dozen, and the sweeps start thousands of checks, so
# what the shell can do itself it does.
report() {   # report LOG WHAT STATUS
    local line warnings=0
    while IFS= read -r line || [ -n "$line" ]; do
        printf '%s\n' "$line"
        [[ $line == *warning:* ]] && warnings=$((warnings + 1))
    done < "$1"
    if [ "$3" -ne 0 ]; then
        echo "FAIL: $work/$source does not compile $2 ($warnings warnings)"
        failed=1
    else
        echo "OK: $work/$source compiles $2 ($warnings warnings)"
    fi
}

"$cc" -std=c99 "${quiet[@]}" -fsyntax-only \
      -I "$source_dir/runtime/include" -I "$include" -I . "$source" > cc.log 2>&1
report cc.log "against the stand-in headers" $?

# With the preview runtime (FORMLOOM_PREVIEW_RUNTIME, its archive) the program also links: with
# gold when the compiler takes it (a third of the default linker's time), else with the
# compiler's own linker.
if [ -n "${FORMLOOM_PREVIEW_RUNTIME:-}" ]; then
    "$cc" -std=c99 -w -I "$source_dir/runtime/include" -I "$include" -I . -c -o "$base.host.o" "$source" \
          > link.log 2>&1
    status=$?
    if [ $status -eq 0 ]; then
        link=("$cc" "$base.host.o" -o "$base.program" "$FORMLOOM_PREVIEW_RUNTIME")
        # shellcheck disable=SC2206
        libs=(${FORMLOOM_PREVIEW_LINK_FLAGS:-})
        "${link[@]}" -fuse-ld=gold "${libs[@]}" > link.log 2>&1 ||
            "${link[@]}" "${libs[@]}" > link.log 2>&1
        status=$?
    fi
    [ ! -s link.log ] || cat link.log
    if [ $status -ne 0 ]; then
        echo "FAIL: $work/$source does not link against the preview runtime"
        failed=1
    else
        echo "OK: $work/$source links against the preview runtime"
    fi
fi

# The program's system headers, precompiled once for every program that includes the same ones
# in the same order (under FORMLOOM_PCH_DIR, default FORMLOOM_AROS/pch; FORMLOOM_PCH=0 compiles
# without). Reading the AROS headers is most of a compile. The source is still compiled whole:
# its own #define and #include lines come again after the precompiled ones, where they change
# nothing. Only a start of the file made of one leading block comment, line comments, blank
# lines, #define NAME, #ifdef / #ifndef / #else / #endif on those names and #include <...> up
# to the first #include "..." is taken, and only when no header of the tree names one of those
# macros; anything else there (a line that a backslash or ??/ could join to the next, a comment
# that opens on a directive line, another directive, code) and the program is compiled without.
# Prints "D NAME" for each macro and "#include <...>" for each header the program includes.
system_headers() {
    LC_ALL=C awk '
        /\\|\?\?\// { bad = 1; exit }
        NR == 1 && /^\/\*/ { block = 1 }
        block { if (index($0, "*/")) { if ($0 !~ /\*\/[ \t]*$/) { bad = 1; exit } block = 0 } next }
        /^#include "/ { done = 1; exit }
        /^[ \t]*$/ || /^\/\// { next }
        !/^[ \t]*#/ || index($0, "/*") { bad = 1; exit }
        {
            line = $0; sub(/^[ \t]*#[ \t]*/, "", line); n = split(line, w, /[ \t]+/)
            if (w[1] == "define" && n >= 2 && w[2] ~ /^[A-Za-z_][A-Za-z0-9_]*$/) {
                if (on) { defined[w[2]] = 1; print "D " w[2] }
            } else if ((w[1] == "ifdef" || w[1] == "ifndef") && n == 2) {
                stack[++depth] = on; known = (w[2] in defined)
                on = on && (w[1] == "ifdef" ? known : !known)
            } else if (w[1] == "else" && n == 1 && depth > 0) {
                on = stack[depth] && !on
            } else if (w[1] == "endif" && n == 1 && depth > 0) {
                on = stack[depth--]
            } else if (w[1] == "include" && n == 2 && w[2] ~ /^<[^<>]*>$/) {
                if (on) print "#include " w[2]
            } else { bad = 1; exit }
        }
        BEGIN { on = 1 }
        END { exit (bad || !done || depth != 0) }' "$source"
}
headers=""
names=""
if [ "${FORMLOOM_PCH:-1}" != 0 ] && listed=$(system_headers); then
    while IFS= read -r line; do
        case $line in
            "D "*) [[ "|$names|" == *"|${line#D }|"* ]] || names=${names:+$names|}${line#D } ;;
            *) headers+=$line$'\n' ;;
        esac
    done <<< "$listed"
fi

# Prints the precompiled header to -include for these compiler and flags, made when it is not
# there yet (beside other checks running at once: each makes its own and the first one's
# stays), or nothing.
precompiled() {   # precompiled TREE COMPILER... -- FLAGS...
    local tree=$1 root=${FORMLOOM_PCH_DIR:-$FORMLOOM_AROS/pch} key dir tmp
    shift
    [ -n "$headers" ] || return 0
    # The macros are left out of the precompiled header; that is the same only while no header
    # of the tree tests them (looked up once per tree and set of names).
    if [ -n "$names" ]; then
        local stamp=$root/macros-${tree//[^A-Za-z0-9]/_}-${names//|/-}.unused
        if [ ! -f "$stamp" ]; then
            grep -rqwE "$names" "$tree" && return 0
            mkdir -p "$root" 2>/dev/null && : > "$stamp"
        fi
    fi
    key=$(printf '%s\n' "$*" "$headers" | sha256sum)
    dir=$root/${key:0:32}
    if [ ! -f "$dir/system.h.gch" ]; then
        mkdir -p "$root" 2>/dev/null && tmp=$(mktemp -d "$root/.new.XXXXXX" 2>/dev/null) || return 0
        printf '%s' "$headers" > "$tmp/system.h"
        local compiler=()
        while [ "$1" != "--" ]; do compiler+=("$1"); shift; done
        shift
        if "${compiler[@]}" "$@" -x c-header -o "$tmp/system.h.gch" "$tmp/system.h" > /dev/null 2>&1; then
            mv -T "$tmp" "$dir" 2>/dev/null || rm -rf "$tmp"
        else
            rm -rf "$tmp"
        fi
    fi
    [ -f "$dir/system.h.gch" ] && printf '%s\n' "$dir/system.h"
    return 0
}

# AROS's compiler set-up (aros_compile_check.sh of the staged trees): its include order and
# predefines, the host's OS macros undefined; -fasm for the GNU asm keyword of its headers.
aros_compile() {   # aros_compile CPU COMPILER... -- FLAGS... -- OUTPUT FLAGS...
    local cpu=$1 arch tree own pch
    shift
    [ "$cpu" = i386 ] && arch=pc || arch=amiga
    tree=$FORMLOOM_AROS/$cpu/include
    local compiler=() flags=()
    while [ "$1" != "--" ]; do compiler+=("$1"); shift; done
    shift
    while [ "$1" != "--" ]; do flags+=("$1"); shift; done
    shift
    own=$("${compiler[@]}" -print-file-name=include)
    flags=(-std=c99 -fasm -nostdinc
           -isystem "$tree/aros/posixc" -isystem "$tree/aros/stdc" -isystem "$tree" -isystem "$own"
           -U__linux__ -U__linux -Ulinux -U__gnu_linux__ -Uunix -U__unix__ -U__unix
           -D__AROS__ -DAMIGA -D_AMIGA -D__AROS_ARCH_${arch}__ "${quiet[@]}" "${flags[@]}")
    pch=$(precompiled "$tree" "${compiler[@]}" -- "${flags[@]}")
    "${compiler[@]}" "${flags[@]}" ${pch:+-include "$pch"} "$@" -I "$include" -I . "$source"
}

skipped=0
if [ -z "${FORMLOOM_AROS:-}" ] || [ ! -d "$FORMLOOM_AROS/i386/include" ] \
   || [ ! -d "$FORMLOOM_AROS/m68k/include" ]; then
    echo "SKIP: no AROS header trees (FORMLOOM_AROS='${FORMLOOM_AROS:-}'); only the stand-in headers were used"
    skipped=1
else
    aros_compile i386 gcc -m32 -- -- -fsyntax-only > aros-i386.log 2>&1
    report aros-i386.log "against the AROS i386 headers (gcc -m32)" $?

    m68k=${FORMLOOM_M68K_CC:-m68k-linux-gnu-gcc-12}
    if ! command -v "$m68k" > /dev/null 2>&1; then
        if [ "${CI:-}" = true ]; then
            echo "FAIL: $m68k is not installed (Debian package gcc-12-m68k-linux-gnu)"
            failed=1
        else
            echo "SKIP: $m68k is not installed (Debian package gcc-12-m68k-linux-gnu); no 68k compile"
            skipped=1
        fi
    else
        # -fomit-frame-pointer: AROS's inline library calls use a6, else the frame pointer.
        aros_compile m68k "$m68k" -- -fomit-frame-pointer -- -c -o "$base.o" > aros-m68k.log 2>&1
        status=$?
        # An ELF file for the 68k: e_machine (bytes 18 and 19, big-endian) is 4.
        if [ $status -eq 0 ] && [[ "$(od -An -tx1 -j18 -N2 "$base.o" 2>/dev/null)" != " 00 04" ]]; then
            echo "$base.o is not a 68k object file" >> aros-m68k.log
            status=1
        fi
        report aros-m68k.log "against the AROS m68k headers to a 68k object" $status

        # The structures the program shares with the libraries must have the Amiga's sizes,
        # which no compile of the program itself would notice.
        # (its own headers, not the program's precompiled ones)
        (headers="" source="$source_dir/tests/compile/struct_sizes.c"
         aros_compile m68k "$m68k" -- -- -fsyntax-only) > struct-sizes.log 2>&1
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
# A check that could not run in full is skipped (77 for ctest), never passed.
[ $failed -eq 0 ] && [ $skipped -ne 0 ] && exit 77
exit $failed
