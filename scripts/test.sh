#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite
# (headless: the window tests use Qt's offscreen platform).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build build
ctest --test-dir build --output-on-failure
