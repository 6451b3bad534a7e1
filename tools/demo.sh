#!/usr/bin/env bash
# Builds both programs and runs the whole pipeline on a bundled example:
#   examples/<name>.gui --gleanor--> out/<name>.ini --morphane--> out/<name>.c, .smake, .cd
# Usage: tools/demo.sh [examples/NAME.gui]
set -euo pipefail
cd "$(dirname "$0")/.."
example=${1:-examples/dialog.gui}
name=$(basename "$example" .gui)
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4

echo "Building gleanor and morphane in build/ ..."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target gleanor morphane >/dev/null

mkdir -p out
echo
echo "1. Scanning $example into a GUI description (one .ini per window):"
build/bin/gleanor --batch --author "${FORMLOOM_AUTHOR:-Formloom Demo}" \
    --email "${FORMLOOM_EMAIL:-demo@example.org}" "$example" "out/$name.ini"

# The description's ProjectFileName (out/<name>.ini) names the outputs: out/<name>.c and so on.
# The generated files carry today's date, unless SOURCE_DATE_EPOCH asks for another.
echo
echo "2. Generating the C program, its make file and its catalog description:"
build/bin/morphane --generate "out/$name.ini" --template Dravik:Formloom/GenC.template \
    --make --locale

cat <<TEXT

Done. The files are in $(pwd)/out:
  out/$name.ini     the GUI description (edit it to change the generated program)
  out/$name.c       the GadTools C program for AmigaOS
  out/$name.smake   its SMake make file
  out/$name.cd      its catalog description

What next:
  less out/$name.c                             read the generated program
  tools/demo.sh examples/menus.gui             try another example (see examples/)
  build/bin/morphane --generate out/$name.ini --verbose    watch the generator's steps
  build/bin/gleanor --help, build/bin/morphane --help      all options and exit codes
  cmake --build build --target formloom-preview && build/bin/formloom-preview out/$name.ini
                                               run the generated program in this terminal
  tools/check.sh                               run every test (about 15 minutes)
TEXT
