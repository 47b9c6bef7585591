#!/usr/bin/env bash
# The core as Windows builds it: compiled with MinGW-w64 (GCC, Windows C
# runtime) into the fuzz targets' seed replayers, which then replay every
# committed seed under Wine. A property that fails there fails the stage.
set -euo pipefail
cd "$(dirname "$0")/.."

# FuzzedDataProvider.h is a header of clang's own; found beside whichever
# clang is installed, and given to MinGW alone (not clang's other headers).
provider=$(ls /usr/lib/llvm-*/lib/clang/*/include/fuzzer/FuzzedDataProvider.h 2>/dev/null | sort -V | tail -n 1)
if [[ -z "$provider" ]]; then
  echo "windows-core: no FuzzedDataProvider.h (clang's libFuzzer headers are missing)" >&2
  exit 1
fi
mkdir -p build-mingw/provider/fuzzer
cp "$provider" build-mingw/provider/fuzzer/

cmake -S fuzz -B build-mingw -G Ninja -DCMAKE_SYSTEM_NAME=Windows \
  -DCMAKE_CXX_COMPILER=x86_64-w64-mingw32-g++-posix -DCMAKE_BUILD_TYPE=Release \
  -DLHT_FUZZ_REPLAY=ON -DLHT_FUZZ_PROVIDER_DIR="$PWD/build-mingw/provider"
cmake --build build-mingw -j "$(nproc)"
mapfile -t targets <build-mingw/targets.txt  # the list fuzz/CMakeLists.txt holds

# A Wine prefix of the build's own, so that nothing of the user's is touched.
export WINEPREFIX="$PWD/build-mingw/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
for target in "${targets[@]}"; do
  if ! out=$(wine "build-mingw/$target.exe" "fuzz/corpus/$target" 2>&1 </dev/null); then
    echo "FAILED under Wine: $target" >&2
    echo "$out" | tail -n 20 >&2
    exit 1
  fi
  echo "$target under Wine: $(echo "$out" | tail -n 1)"
done
