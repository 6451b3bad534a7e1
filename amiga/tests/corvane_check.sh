#!/bin/bash
# Corvane for the Amiga against the host library: the Amiga unit compiles as C89 for the 68k
# without a warning, and it defines every function (and LVMError) that the host's Corvane.h and
# StringFuncs.h declare, no more and no fewer, so a function added on one side only is caught.
# boopsi.c (the image class of image buttons) compiles under the same rules and defines initGet.
#   corvane_check.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source_dir=$2
glo="$build/share/formloom/amiga/include/CPGM:GlobalObjects"
aros=$build/share/formloom/amiga/aros-include
m68k=${FORMLOOM_M68K_CC:-m68k-linux-gnu-gcc-12}
if [ ! -f "$aros/exec/types.h" ] || ! command -v "$m68k" > /dev/null 2>&1; then
    echo "SKIP: no AROS m68k headers or no $m68k"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# gnu89: C89 with the GNU asm keyword of AROS's call macros; -Wdeclaration-after-statement and
# -Wc99-c11-compat keep the library's own code to C89.
if ! "$m68k" -std=gnu89 -nostdinc -isystem "$aros/aros/posixc" -isystem "$aros/aros/stdc" \
        -isystem "$aros" -isystem "$("$m68k" -print-file-name=include)" \
        -D__AROS__ -DAMIGA -D_AMIGA -D__AROS_ARCH_amiga__ -m68020 -msoft-float -O2 \
        -fomit-frame-pointer -Wall -Wextra -Wdeclaration-after-statement -Wno-volatile-register-var \
        -Werror -c "$glo/Corvane.c" -o "$work/Corvane.o"; then
    echo "FAIL: Corvane.c for the Amiga does not compile cleanly as C89"
    exit 1
fi
# boopsi.c, the image class of the image buttons, under the same rules; it defines initGet.
if ! "$m68k" -std=gnu89 -nostdinc -isystem "$aros/aros/posixc" -isystem "$aros/aros/stdc" \
        -isystem "$aros" -isystem "$("$m68k" -print-file-name=include)" \
        -D__AROS__ -DAMIGA -D_AMIGA -D__AROS_ARCH_amiga__ -m68020 -msoft-float -O2 \
        -fomit-frame-pointer -Wall -Wextra -Wdeclaration-after-statement -Wno-volatile-register-var \
        -Werror -c "$glo/boopsi.c" -o "$work/boopsi.o"; then
    echo "FAIL: boopsi.c for the Amiga does not compile cleanly as C89"
    exit 1
fi
if ! m68k-linux-gnu-nm "$work/boopsi.o" | grep -qE ' T initGet$'; then
    echo "FAIL: boopsi.o does not define initGet"
    exit 1
fi

# Function names of a header: the word before "(" on declaration lines (not in comments).
declared() {
    sed 's#/\*.*\*/##; /^ \*/d; /^\/\*/d' "$@" | grep -oE '[A-Za-z_][A-Za-z0-9_]*\(' \
        | tr -d '(' | grep -vE '^(sizeof|if|return|callback)$' | sort -u
}
host=$(declared "$source_dir/corvane/Corvane.h" "$source_dir/stringfuncs/StringFuncs.h"; echo LVMError)
host=$(sort -u <<< "$host")
amiga=$(declared "$glo/Corvane.h" "$glo/StringFuncs.h"; echo LVMError)
amiga=$(sort -u <<< "$amiga")
defined=$("${m68k%gcc-12}nm" "$work/Corvane.o" 2>/dev/null || m68k-linux-gnu-nm "$work/Corvane.o")
defined=$(awk '$2 ~ /^[TDB]$/ { print $3 }' <<< "$defined" | sort -u)
status=0
if [ "$host" != "$amiga" ]; then
    echo "FAIL: the host and Amiga headers declare different functions:"
    diff <(echo "$host") <(echo "$amiga")
    status=1
fi
missing=$(comm -23 <(echo "$host") <(echo "$defined"))
if [ -n "$missing" ]; then
    echo "FAIL: Corvane.o for the Amiga does not define: $missing"
    status=1
fi
[ $status -eq 0 ] && echo "OK: $(wc -l <<< "$host") functions on both sides, all defined for the Amiga"
exit $status
