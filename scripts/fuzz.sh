#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs
# each for a short, bounded time from its committed seeds (fuzz/corpus/).
# A crash, a sanitizer report, a failed property, a leak or a hang fails
# the stage; the input that caused it is kept in build-fuzz/run/TARGET/.
# LHT_FUZZ_SECONDS sets the time per target (15 by default). The targets
# are the ones fuzz/CMakeLists.txt lists.
#
# Inputs may be as long as LHT_FUZZ_MAX_LEN bytes (256 KiB by default) from
# the first run on: -len_control=0 turns off libFuzzer's slow growth of the
# length limit, under which a short run never gets past a few kilobytes,
# while the readers' limits lie at 32,767 characters and beyond.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${LHT_FUZZ_SECONDS:-15}
max_len=${LHT_FUZZ_MAX_LEN:-262144}

cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz -j "$(nproc)"
mapfile -t targets <build-fuzz/targets.txt
for target in "${targets[@]}"; do
  if [[ ! -d fuzz/corpus/$target ]] || [[ -z "$(ls -A "fuzz/corpus/$target")" ]]; then
    echo "fuzz: $target has no seeds: add at least one file to fuzz/corpus/$target/" >&2
    exit 1
  fi
done

# As many targets at a time as there are cores.
slots=$(nproc)
pids=()
names=()
failed=()
finish() {
  local i=$1
  if ! wait "${pids[$i]}"; then failed+=("${names[$i]}"); fi
}
for target in "${targets[@]}"; do
  run=build-fuzz/run/$target
  rm -rf "$run"
  mkdir -p "$run/corpus"
  # New inputs go to the run's own folder; the committed seeds stay as they are.
  ./build-fuzz/"$target" "$run/corpus" "fuzz/corpus/$target" -max_total_time="$seconds" \
    -len_control=0 -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$run/" \
    -print_final_stats=1 >"$run/log.txt" 2>&1 &
  pids+=($!)
  names+=("$target")
  if ((${#pids[@]} % slots == 0)); then
    for ((i = ${#pids[@]} - slots; i < ${#pids[@]}; ++i)); do finish "$i"; done
  fi
done
for ((i = ${#pids[@]} - ${#pids[@]} % slots; i < ${#pids[@]}; ++i)); do finish "$i"; done

for target in "${targets[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/run/$target/log.txt")
  if [[ " ${failed[*]} " == *" $target "* ]]; then
    echo "FAILED: $target, at input ${runs:-?}; its log:" >&2
    tail -n 40 "build-fuzz/run/$target/log.txt" >&2
  else
    echo "$target: ${runs:-?} inputs in ${seconds} s, no finding"
  fi
done
((${#failed[@]} == 0))
