#!/bin/bash
# The CMake package as a user meets it: cmake --install into a fresh prefix, then the project in
# tests/package finds it and builds the programs of a GUI. A second build runs nothing; a touched
# .gui reruns the scan, the generation and the compile; a touched template reruns the
# generation and the compile but not the scan.
#
#   package_check.sh BUILD_DIR SOURCE_DIR GENERATOR

set -u
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
generator=$3
prefix=$(mktemp -d)
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$prefix" "$work"' EXIT

fail() { echo "FAIL ($generator): $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 \
    || { cat "$work/install.log"; fail "cmake --install"; }
for f in lib/cmake/Formloom/FormloomConfig.cmake lib/cmake/Formloom/FormloomConfigVersion.cmake; do
    [ -f "$prefix/$f" ] || fail "$f is not installed"
done

src=$work/src
bld=$work/build
mkdir -p "$src" || exit 1
cp -R "$source_dir/tests/package/." "$src/" || exit 1
cp "$source_dir/examples/twowindows.gui" "$source_dir/templates/GenC.template" "$src/" || exit 1

export FORMLOOM_RAM=$work/ram
export SOURCE_DATE_EPOCH=1079395200
cmake -S "$src" -B "$bld" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" \
      -DFORMLOOM_SOURCE_DIR="$source_dir" \
      > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configure"; }

build() {
    cmake --build "$bld" > "$work/build.log" 2>&1 || { cat "$work/build.log"; fail "build ($1)"; }
}

# The files each step writes: the scan, the generation, the compile.
out=$bld/programs
scanned=("$out/twowindows.ini" "$out/twowindowsAbout0.ini")
generated=("$out/twowindows.c" "$out/twowindows.smake" "$out/twowindows.cd"
           "$out/twowindowsAbout0.c" "$out/twowindowsAbout0.smake" "$out/twowindowsAbout0.cd")
objects=("$out/twowindows.o" "$out/twowindowsAbout0.o")

stamp() { stat -c '%n %.9Y' "$@"; }
stamps() { stamp "${scanned[@]}"; stamp "${generated[@]}"; stamp "${objects[@]}"; }
# expect_ran STEP yes|no FILE...: whether the files changed since the stamps in $before.
expect_ran() {
    local step=$1 want=$2; shift 2
    local f old new
    for f in "$@"; do
        old=$(grep -F "$f " <<< "$before")
        new=$(stamp "$f")
        if [ "$want" = yes ] && [ "$old" = "$new" ]; then fail "$step: $f was not made again"; fi
        if [ "$want" = no ] && [ "$old" != "$new" ]; then fail "$step: $f was made again"; fi
    done
}

build first
for f in "${scanned[@]}" "${generated[@]}"; do
    [ -s "$f" ] || fail "$f was not written"
done
for f in "${objects[@]}"; do
    [ -s "$f" ] || fail "$f was not compiled"
done
grep -q 'ProjectAuthorName = Package User' "$out/twowindows.ini" || fail "AUTHOR did not reach the scan"

sleep 1    # file times of a coarse file system must tell the steps apart
before=$(stamps)
build second
expect_ran "second build" no "${scanned[@]}" "${generated[@]}" "${objects[@]}"

sleep 1
touch "$src/twowindows.gui"
before=$(stamps)
build "touched .gui"
expect_ran "touched .gui" yes "${scanned[@]}" "${generated[@]}" "${objects[@]}"
before=$(stamps)
build "after the touched .gui"
expect_ran "build after the touched .gui" no "${scanned[@]}" "${generated[@]}" "${objects[@]}"

sleep 1
touch "$src/GenC.template"
before=$(stamps)
build "touched template"
expect_ran "touched template" no "${scanned[@]}"
expect_ran "touched template" yes "${generated[@]}" "${objects[@]}"

echo "OK ($generator): the package built the programs and rebuilt exactly what changed"
