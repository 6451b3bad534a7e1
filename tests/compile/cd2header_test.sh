#!/bin/bash
# The catalog header keeps CatComp's escapes of the .cd: each message's default text, compiled
# into a program, must be the bytes CatComp would put into the catalog.
#   cd2header_test.sh SOURCE_DIR WORK_DIR [CC]
set -u
source_dir=$1
work=$2
cc=${3:-cc}
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

# name | text in the .cd | the bytes expected, as od -An -tx1 prints them
cases=(
    'NEWLINE|Could NOT open a %s GUI!\n|43 6f 75 6c 64 20 4e 4f 54 20 6f 70 65 6e 20 61 20 25 73 20 47 55 49 21 0a'
    'TAB|a\tb|61 09 62'
    'ESCAPE|\e[1mB|1b 5b 31 6d 42'
    'CSI|\c1m|9b 31 6d'
    'HEX|\x41\x4a2|41 4a 32'
    'OCTAL|\101\0602|41 30 32'
    'BACKSLASH|back\\slash|62 61 63 6b 5c 73 6c 61 73 68'
    'UNKNOWN|odd\q|6f 64 64 5c 71'
    'TRAILING|end\|65 6e 64 5c'
    'QUOTE|say "hi"|73 61 79 20 22 68 69 22'
    'TRIGRAPH|what??=|77 68 61 74 3f 3f 3d'
)
{
    echo '#header TEST'
    for c in "${cases[@]}"; do
        IFS='|' read -r name text _ <<< "$c"
        printf 'MSG_%s (//80)\n%s\n;\n' "$name" "$text"
    done
} > test.cd
LC_ALL=C awk -v guard=TEST_LOCALE_H -f "$source_dir/amiga/cd2header.awk" test.cd > testLocale.h || exit 1
{
    echo '#include <stdio.h>'
    echo '#define CATCOMP_STRINGS 1'
    echo '#include "testLocale.h"'
    echo 'static void dump(const char *s) { for (; *s; s++) printf(" %02x", (unsigned char) *s); printf("\n"); }'
    echo 'int main(void) {'
    for c in "${cases[@]}"; do
        IFS='|' read -r name _ _ <<< "$c"
        echo "    dump(MSG_${name}_STR);"
    done
    echo '    return 0; }'
} > dump.c
if ! "$cc" -std=c99 -Wall -Werror -o dump dump.c; then
    cat testLocale.h
    echo "FAIL: the catalog header does not compile"
    exit 1
fi
./dump > got.txt || exit 1
failed=0
line=0
for c in "${cases[@]}"; do
    line=$((line + 1))
    IFS='|' read -r name text expected <<< "$c"
    got=$(sed -n "${line}p" got.txt | sed 's/^ //')
    if [ "$got" != "$expected" ]; then
        echo "FAIL: $name: the .cd text '$text' became '$got', not '$expected'"
        failed=1
    fi
done
[ $failed -eq 0 ] && echo "OK: ${#cases[@]} catalog texts keep CatComp's escapes"
exit $failed
