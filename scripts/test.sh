#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite
# headless: the unit and window tests (offscreen), then the sanitizer build,
# the short fuzz runs, the static checks, the reproducible package build,
# and the Windows build under Wine (scripts/windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build build
ctest --test-dir build --output-on-failure | tee build/ctest-summary.log
bash scripts/sanitize.sh
bash scripts/fuzz.sh
bash scripts/static-checks.sh | tee build/static-checks.log
bash scripts/reproducible.sh
# Windows: Qt for Windows (cached), the program and its tests under Wine,
# the core's fuzz seeds, the zip and the setup driven as a person does.
bash scripts/windows.sh
# Whether the static checks ran all of their checks (on Debian 13 not all).
tail -n 1 build/static-checks.log
# Every stage above stops the run on a failure; this line closes a green one.
tests=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' build/ctest-summary.log)
tests=$((tests + $(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' build-windows/ctest.log)))
echo "summary: ${tests} passed, 0 failed"
