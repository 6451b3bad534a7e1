#!/usr/bin/env bash
# Builds and runs every test: the normal build, the sanitizer build (address + undefined
# behaviour), and each fuzz target for a bounded time (FUZZ_SECONDS, default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
# Each stage says how long the one before it took.
stage_start=$SECONDS
stage() {
    [ -z "${stage_name:-}" ] || echo "   ($stage_name: $((SECONDS - stage_start)) s)"
    stage_name=$1
    stage_start=$SECONDS
    [ -z "$1" ] || echo "== $1"
}

stage "build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

if command -v valgrind >/dev/null 2>&1; then
    stage "test programs under valgrind"
    # Side by side, largest first; each with a RAM: of its own, as ctest gives them, so that no
    # two runs (nor another user of the default RAM:) share a file. A failure shows the failing
    # cases, the test program's whole output and valgrind's report.
    rm -rf build/valgrind && mkdir -p build/valgrind
    ls -S build/bin/*_test | xargs -P "$jobs" -I{} bash -c '
        t=$1; name=$(basename "$t"); log=build/valgrind/$name
        mkdir -p "$log.ram"
        FORMLOOM_RAM=$PWD/$log.ram valgrind -q --error-exitcode=99 --leak-check=full \
            --errors-for-leak-kinds=definite,indirect "$t" --gtest_brief=1 >"$log.out" 2>"$log.err"
        status=$?
        if [ $status -ne 0 ]; then
            echo "-- valgrind: $t failed (status $status; 99: valgrind found errors)"
            grep -E "^\[  FAILED  \]" "$log.out" | sort -u
            echo "-- its output:"; cat "$log.out"
            echo "-- valgrind and standard error:"; cat "$log.err"
            exit 1
        fi
        echo "ok $name"' _ {} || { echo "valgrind stage failed"; exit 1; }
fi

stage "sanitizer build and test"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DFORMLOOM_SANITIZE=ON -DFORMLOOM_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
# The emulator tier spends its time in the emulated Amiga, which the sanitizers do not look
# into; the sweeps run here without the compilers (the pipeline alone, under the sanitizers).
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE amiga

if command -v clang++ >/dev/null 2>&1; then
    stage "fuzz targets, ${FUZZ_SECONDS:-30}s each"
    cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DFORMLOOM_FUZZ=ON -DFORMLOOM_SANITIZE=ON -DFORMLOOM_TESTS=OFF -DFORMLOOM_BENCH=OFF >/dev/null
    cmake --build build-fuzz -j"$jobs" --target fuzzers
    # Side by side, one core each; a crash, leak or time-out shows its report and the input
    # that caused it (crash-*, leak-*, timeout-* in the current folder), not only the last lines.
    ls build-fuzz/bin/*_fuzz | xargs -P "$jobs" -I{} bash -c '
        fuzzer=$1; name=$(basename "$fuzzer" _fuzz); log=build-fuzz/$name.log
        work=$(mktemp -d); seeds=()
        [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
        if ! "$fuzzer" -max_total_time="${FUZZ_SECONDS:-30}" -max_len=65536 -rss_limit_mb=2048 \
                "$work" "${seeds[@]}" >"$log" 2>&1; then
            tail -n 80 "$log"
            echo "fuzz target $name failed (whole log: $log)"
            exit 1
        fi
        echo "-- $name: $(tail -n 1 "$log")"
        rm -rf "$work"' _ {} || { echo "fuzz stage failed"; exit 1; }
fi
stage ""
echo "== all checks passed"
