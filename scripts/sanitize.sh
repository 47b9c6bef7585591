#!/usr/bin/env bash
# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# built in build-asan/. Any finding ends the test that met it, and so fails
# the run. Leak detection stays on; only a leak of Qt's own is suppressed
# (scripts/lsan-suppressions.txt, Qt 6.6 and later). strict_string_checks
# stays off: libxkbcommon hands strndup a buffer without a terminating zero,
# which is allowed, and that check would stop the program under the X server.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DLHT_SANITIZE=ON
cmake --build build-asan -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j "$jobs"
