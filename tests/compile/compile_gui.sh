#!/bin/bash
# Compile check of the whole pipeline for one .gui file: gleanor writes its descriptions (one
# per window), and each goes through compile_check.sh.
#
#   compile_gui.sh GLEANOR MORPHANE SOURCE_DIR WORK_DIR FILE.gui [CC]

set -u

gleanor=$1
morphane=$2
source_dir=$3
work_root=$4
gui=$5
cc=${6:-cc}

name=$(basename "$gui" .gui)
descriptions=$work_root/gui_$name

rm -rf "$descriptions"
mkdir -p "$descriptions" || exit 1
# Relative output names, so that each description names its program relative to where the
# compile check runs it.
(cd "$descriptions" && "$gleanor" --batch --author "Compile Check" --email "check@example.org" \
                           "$gui" "$name.ini" > gleanor.log 2>&1)
status=$?
if [ $status -ne 0 ]; then
    cat "$descriptions/gleanor.log"
    echo "FAIL: gleanor $gui exited with $status"
    exit 1
fi

found=0
skipped=0
for ini in "$descriptions"/*.ini; do
    [ -f "$ini" ] || continue
    found=1
    bash "$source_dir/tests/compile/compile_check.sh" "$morphane" "$source_dir" \
         "$descriptions" "$ini" "$cc"
    status=$?
    [ $status -eq 77 ] && skipped=1 && continue
    [ $status -eq 0 ] || exit 1
done
if [ $found -eq 0 ]; then
    echo "FAIL: gleanor wrote no description for $gui"
    exit 1
fi
# Part of the check could not run (compile_check.sh said why): skipped, not passed.
[ $skipped -eq 0 ] || exit 77
exit 0
