#!/bin/bash
# Compile check of one generated program: runs morphane on a GUI description with the default
# template, makes the locale header from the catalog description, and compiles the C source
# with -fsyntax-only against the stand-in AmigaOS headers (tests/amiga) and the helper library's
# headers under the name the generated include uses ("CPGM:GlobalObjects/Corvane.h").
# Compiler messages are shown; the check fails on a generation failure or a compile error.
#
#   compile_check.sh MORPHANE SOURCE_DIR WORK_DIR FIXTURE.ini [CC [RUNTIME.a [LINK_FLAGS]]]
#
# With the preview runtime's archive the program is also compiled and linked against it.

set -u

morphane=$1
source_dir=$2
work_root=$3
fixture=$4
cc=${5:-cc}
runtime=${6:-}
link_flags=${7:-}

name=$(basename "$fixture" .ini)
work=$work_root/$name
include=$work_root/include

rm -rf "$work"
mkdir -p "$work" "$include/CPGM:GlobalObjects" || exit 1
cp "$source_dir/corvane/Corvane.h" "$source_dir/stringfuncs/StringFuncs.h" \
   "$include/CPGM:GlobalObjects/" || exit 1
cp "$fixture" "$work/" || exit 1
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
guard=$(printf '%s' "${base}LOCALE_H" | tr -c 'A-Za-z0-9_' '_')
LC_ALL=C awk -v guard="$guard" -f "$source_dir/tests/compile/cd2header.awk" "$base.cd" \
    > "${base}Locale.h" || exit 1

# Flat NewGadget, NewMenu and IntuiText initialisers and string literals in UBYTE pointers are
# the generated program's fixed style (as in all GadTools code of its time); the two warnings
# they draw are left out so that the others stand out.
"$cc" -std=c99 -Wall -Wno-missing-braces -Wno-pointer-sign -fsyntax-only \
      -I "$source_dir/tests/amiga" -I "$include" -I . "$source" > cc.log 2>&1
status=$?
cat cc.log
warnings=$(grep -c 'warning:' cc.log)
if [ $status -ne 0 ]; then
    echo "FAIL: $work/$source does not compile ($warnings warnings)"
    exit 1
fi
if [ -n "$runtime" ]; then
    # shellcheck disable=SC2086
    "$cc" -std=c99 -w -I "$source_dir/tests/amiga" -I "$include" -I . "$source" -o "$base.program" \
          "$runtime" $link_flags > link.log 2>&1
    status=$?
    if [ $status -ne 0 ]; then
        cat link.log
        echo "FAIL: $work/$source does not link against the preview runtime"
        exit 1
    fi
    echo "OK: $work/$source compiles ($warnings warnings) and links"
    exit 0
fi
echo "OK: $work/$source compiles ($warnings warnings)"
exit 0
