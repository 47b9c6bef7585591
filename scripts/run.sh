#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. The release
# build has a folder of its own (build-release, as the README's install
# without a package uses): build/ is the test build's, with other settings.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build-release --target lianghengtong
exec ./build-release/lianghengtong
