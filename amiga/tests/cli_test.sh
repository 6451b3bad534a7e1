#!/bin/bash
# formloom-amiga's command line: windows chosen by name or number, a description as input,
# the errors and their statuses, and an older executable kept when a build fails.
#   cli_test.sh BIN_DIR WORK_DIR SOURCE_DIR
set -u
bin=$1
work=$2
source_dir=$3
m68k=${FORMLOOM_M68K_CC:-m68k-linux-gnu-gcc-12}
if ! command -v "$m68k" > /dev/null 2>&1 || [ ! -f "$bin/../share/formloom/amiga/aros-include/exec/types.h" ]; then
    echo "SKIP: no $m68k or no AROS m68k headers"
    exit 77
fi
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
two=$source_dir/examples/twowindows.gui
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# expect STATUS FILES-WRITTEN -- ARGS...: the status and the sorted names in a fresh out/.
expect() {
    local status=$1 files=$2
    shift 3
    rm -rf out && mkdir out
    "$bin/formloom-amiga" "$@" > log 2>&1
    local got=$?
    local written
    written=$(cd out && ls -A | tr '\n' ' ' | sed 's/ $//')
    if [ "$got" != "$status" ] || [ "$written" != "$files" ]; then
        cat log
        fail "formloom-amiga $* gave status $got and wrote '$written', not $status and '$files'"
    fi
}
expect 0   "twowindowsAbout0"  -- "$two" -o out --window About
expect 0   "twowindowsAbout0"  -- "$two" -o out --window 2
expect 116 ""                  -- "$two" -o out --window 3
expect 116 ""                  -- "$two" -o out --window Nothing
expect 116 ""                  -- -o out
expect 116 ""                  -- "$two" "$two" -o out
expect 116 ""                  -- "$two" -o out --timeout soon
expect 116 ""                  -- "$two" -o out -O 3
expect 2   ""                  -- "$work/missing.gui" -o out
expect 2   ""                  -- "$two" -o "$work/no-such-folder"
if [ ! -x "$bin/formloom-amiga-run" ]; then
    expect 122 "" -- "$two" -o out --png shot.png
    grep -q "not available" log || fail "--png without the runner does not say it is not available"
fi

# A description as input: one program, named after the description.
(cd "$work" && "$bin/gleanor" --batch --author T "$source_dir/examples/menus.gui" menus.ini > /dev/null 2>&1) \
    || fail "gleanor did not scan menus.gui"
expect 0 "menus" -- "$work/menus.ini" -o out
"$bin/hunkcheck" out/menus > /dev/null || fail "the program built from menus.ini does not read back"

# A failed build keeps the older executable byte for byte.
cp out/menus menus.old
FORMLOOM_M68K_CC=false "$bin/formloom-amiga" "$work/menus.ini" -o out > log 2>&1
status=$?
[ $status -ne 0 ] || fail "a build without a compiler succeeded"
cmp -s out/menus menus.old || fail "a failed build changed the older executable"
[ -z "$(cd out && ls -A | grep -v '^menus$')" ] || fail "a failed build left files behind: $(ls -A out)"

# The executable is named after the description, not after what its ProjectFileName says: a
# description from elsewhere cannot choose the file of DIR it replaces.
sed 's/^ProjectFileName = .*/ProjectFileName = .profile.ini/' menus.ini > chosen.ini
expect 0 "chosen" -- "$work/chosen.ini" -o out
[ ! -e .profile ] && [ ! -e out/.profile ] || fail "ProjectFileName chose the name of an output"

# The image option: the GENERIC_KIND gadget becomes an image button of boopsi.c's class, which
# is compiled and linked in (without it the link misses initGet).
(cd "$work" && "$bin/gleanor" --batch --image --author T "$source_dir/examples/dialog.gui" image.ini \
     > /dev/null 2>&1) || fail "gleanor --image did not scan dialog.gui"
grep -q '^ProjectGenerateImageCode = 1' image.ini || fail "gleanor --image did not set the image option"
expect 0 "image" -- "$work/image.ini" -o out
"$bin/hunkcheck" out/image > /dev/null || fail "the program with image buttons does not read back"

[ $failed -eq 0 ] && echo "OK: formloom-amiga's command line"
exit $failed
