#!/usr/bin/env bash
# Builds and runs every test: the normal build, the sanitizer build (address + undefined
# behaviour), and each fuzz target for a bounded time (FUZZ_SECONDS, default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

echo "== build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

if command -v valgrind >/dev/null 2>&1; then
    echo "== unit tests under valgrind"
    for t in build/bin/*_test; do
        valgrind -q --error-exitcode=99 --leak-check=full \
            --errors-for-leak-kinds=definite,indirect "$t" --gtest_brief=1 >/dev/null 2>build/valgrind.log \
            || { cat build/valgrind.log; echo "valgrind: $t failed"; exit 1; }
    done
fi

echo "== sanitizer build and test"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DFORMLOOM_SANITIZE=ON -DFORMLOOM_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j"$jobs"

if command -v clang++ >/dev/null 2>&1; then
    echo "== fuzz targets, ${FUZZ_SECONDS:-30}s each"
    cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DFORMLOOM_FUZZ=ON -DFORMLOOM_SANITIZE=ON -DFORMLOOM_TESTS=OFF -DFORMLOOM_BENCH=OFF >/dev/null
    cmake --build build-fuzz -j"$jobs"
    for fuzzer in build-fuzz/bin/*_fuzz; do
        [ -x "$fuzzer" ] || continue
        name=$(basename "$fuzzer" _fuzz)
        work=$(mktemp -d)
        seeds=()
        [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
        echo "-- $name"
        "$fuzzer" -max_total_time="${FUZZ_SECONDS:-30}" -max_len=65536 -rss_limit_mb=2048 \
            "$work" "${seeds[@]}" 2>&1 | tail -n 3
        rm -rf "$work"
    done
fi
echo "== all checks passed"
