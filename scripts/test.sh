#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite
# headless: the unit and window tests (offscreen), then the sanitizer build,
# the short fuzz runs and the static checks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build build
ctest --test-dir build --output-on-failure
bash scripts/sanitize.sh
bash scripts/fuzz.sh
bash scripts/static-checks.sh
