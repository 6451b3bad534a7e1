#!/usr/bin/env bash
# Builds the pictures of the bundled examples (formloom-preview --png) and copies them to
# docs/pictures, where the README shows them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j4 --target preview_pictures >/dev/null
mkdir -p docs/pictures
cp build/share/formloom/preview/pictures/*.png docs/pictures/
ls docs/pictures
