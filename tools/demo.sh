#!/usr/bin/env bash
# Builds both programs and runs the whole pipeline on a bundled example:
#   examples/<name>.gui --gleanor--> out/<name>.ini --morphane--> out/<name>.c, .smake, .cd
set -euo pipefail
cd "$(dirname "$0")/.."
example=${1:-examples/dialog.gui}
name=$(basename "$example" .gui)
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target gleanor morphane >/dev/null

mkdir -p out
build/bin/gleanor --batch --author "${FORMLOOM_AUTHOR:-Formloom Demo}" \
    --email "${FORMLOOM_EMAIL:-demo@example.org}" "$example" "out/$name.ini" 2>out/gleanor.log
# The description's ProjectFileName (out/<name>.ini) names the outputs: out/<name>.c and so on.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-0} build/bin/morphane --generate "out/$name.ini" \
    --template Dravik:Formloom/GenC.template --make --locale 2>out/morphane.log
ls -l out
