#!/bin/bash
# The run-time of formloom-amiga-cc on the emulated Amiga (fs-uae with its AROS ROM, which has
# neither diskfont.library nor locale.library on a bare disk): probe.c is built, started from
# the boot disk's Startup-Sequence with two arguments, and its report and return code are read
# back from the disk folder. Every process started here is ended by its id; the folder removed.
#   emulator_probe.sh BIN_DIR SOURCE_DIR [TIMEOUT]
# Exit 77 (a skip) without fs-uae, Xvfb, the 68k compiler or the AROS headers.
set -u
bin=$1
source_dir=$2
limit=${3:-90}
for tool in fs-uae Xvfb "${FORMLOOM_M68K_CC:-m68k-linux-gnu-gcc-12}"; do
    command -v "$tool" > /dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -f "$bin/../share/formloom/amiga/aros-include/exec/types.h" ] || { echo "SKIP: no AROS m68k headers"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/formloom-probe.XXXXXX") || exit 1
xpid=
upid=
cleanup() {
    [ -n "$upid" ] && kill "$upid" 2> /dev/null && wait "$upid" 2> /dev/null
    [ -n "$xpid" ] && kill "$xpid" 2> /dev/null && wait "$xpid" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/disk/S" "$work/home"
"$bin/formloom-amiga-cc" -o "$work/disk/probe" "$source_dir/amiga/tests/probe.c" || { echo "FAIL: probe.c did not build"; exit 1; }
printf 'probe one "two words"\necho "rc=$RC" >SYS:rc.txt\n' > "$work/disk/S/Startup-Sequence"
cat > "$work/probe.fs-uae" << EOC
[fs-uae]
amiga_model = A1200
fast_memory = 8192
hard_drive_0 = $work/disk
floppy_drive_speed = 0
sound = 0
EOC

# Xvfb picks a free display and writes its number to the pipe.
exec 3< <(exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2> /dev/null)
xpid=$!
read -r -t 20 display <&3 || { echo "FAIL: Xvfb did not start"; exit 1; }
HOME=$work/home DISPLAY=:$display LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
    fs-uae "$work/probe.fs-uae" > "$work/fs-uae.log" 2>&1 &
upid=$!
start=$SECONDS
while [ ! -s "$work/disk/rc.txt" ] && [ $((SECONDS - start)) -lt "$limit" ]; do
    kill -0 "$upid" 2> /dev/null || break
    sleep 1
done
if [ ! -s "$work/disk/rc.txt" ]; then
    tail -20 "$work/fs-uae.log"
    echo "FAIL: the probe did not finish within $limit s"
    exit 1
fi
echo "probe ran in $((SECONDS - start)) s"
cat "$work/disk/probe.txt" "$work/disk/rc.txt"

expected='args=3|probe|one|two words
format=[   42|ab  |beef|-7|z|xy]
truncated=8|abcd
romfont=topaz 8
diskfont=default font 8
openfont=found
catalog=none|built-in text
layout=123
itoa=3|-45
rc=7'
got=$(cat "$work/disk/probe.txt" "$work/disk/rc.txt")
if [ "$got" != "$expected" ]; then
    diff <(echo "$expected") <(echo "$got")
    echo "FAIL: the probe's report differs from what the run-time promises"
    exit 1
fi
echo "OK: start-up, arguments, formatting, ROM font and the default font for a disk font without diskfont, built-in texts without a catalog, return code"
