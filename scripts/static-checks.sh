#!/usr/bin/env bash
# clang-tidy (the checks of .clang-tidy), cppcheck and the layout of
# .clang-format over the project's own code: the core, the window, the
# tests, the tools, the benchmarks and the fuzz targets. Any report fails
# the stage.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT

# clang-tidy reads the compile commands of the builds; the window and test
# sources need the moc files of a finished build.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build build -j "$jobs"
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null

# The project's own sources among a build's compile commands (not the files
# generated into a build folder), each with its first command only: a file
# built for several targets is checked once. Writes DIR/compile_commands.json
# and prints the files, one per line.
own_commands() {
  python3 - "$1" "$2" "${3:-}" <<'PY'
import json, os, sys
db, out, only = sys.argv[1], sys.argv[2], sys.argv[3]
root = os.path.realpath(os.getcwd()) + os.sep
seen, kept = set(), []
for entry in json.load(open(db)):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    rel = path[len(root):] if path.startswith(root) else None
    if not rel or rel.startswith("build") or not rel.startswith(only) or rel in seen:
        continue
    seen.add(rel)
    kept.append(entry)
    print(rel)
os.makedirs(out, exist_ok=True)
json.dump(kept, open(os.path.join(out, "compile_commands.json"), "w"))
PY
}

# The gate is the one of Debian 12's tools (clang-tidy 14, cppcheck 2.10),
# which the code is held to. A newer release's tools (Debian 13: clang-tidy
# 19, cppcheck 2.17) bring checks, and detections of old checks, that it
# was never held to; there these are left out, so that the same gate holds
# on both releases, and Debian 12 runs the whole of it.
tidy_version=$(clang-tidy --version | sed -n 's/.*LLVM version \([0-9]*\).*/\1/p')
newer_tidy=
left_out=()  # what this run did not check, said again in its last line
if ((${tidy_version:-14} > 14)); then
  newer_tidy=-misc-include-cleaner,-misc-const-correctness,-performance-enum-size
  newer_tidy+=,-bugprone-unchecked-optional-access,-readability-simplify-boolean-expr
  newer_tidy+=,-performance-unnecessary-value-param,-readability-redundant-string-cstr
  newer_tidy+=,-performance-avoid-endl
  echo "clang-tidy $tidy_version: without the checks newer than clang-tidy 14 ($newer_tidy)"
  left_out+=("clang-tidy $tidy_version without ${newer_tidy//,/ }")
fi
newer_cppcheck=()
if [[ $(cppcheck --version) != "Cppcheck 2.10"* ]]; then
  newer_cppcheck=(--suppress=returnByReference --suppress=passedByValueCallback
    --suppress=normalCheckLevelMaxBranches)
  echo "$(cppcheck --version): without the checks newer than Cppcheck 2.10 (${newer_cppcheck[*]})"
  left_out+=("$(cppcheck --version) without ${newer_cppcheck[*]#--suppress=}")
fi

# Each file's report goes to its own log. Google Benchmark's
# `for (auto _ : state)` never reads its loop variable: the dead-store check
# is off for the benchmarks only.
tidy() {
  local build=$1
  shift
  printf '%s\n' "$@" | xargs -r -P "$jobs" -I{} sh -c '
    checks=$4
    case "$2" in bench/*) checks=$checks,-clang-analyzer-deadcode.DeadStores ;; esac
    clang-tidy -p "$1" --quiet ${checks:+--checks=${checks#,}} "$2" >"$3/tidy-$(echo "$2" | tr / _).txt" 2>&1 || true' \
    _ "$build" {} "$log" "$newer_tidy"
}
mapfile -t main_sources < <(own_commands build/compile_commands.json "$log/main")
mapfile -t fuzz_sources < <(own_commands build-fuzz/compile_commands.json "$log/fuzz" fuzz/)
echo "clang-tidy: ${#main_sources[@]} + ${#fuzz_sources[@]} files"
tidy "$log/main" "${main_sources[@]}"
tidy "$log/fuzz" "${fuzz_sources[@]}"
status=0
if grep -qE '(warning|error):' "$log"/tidy-*.txt; then
  grep -hv 'warnings\? generated\.$' "$log"/tidy-*.txt
  echo "clang-tidy reported findings" >&2
  status=1
fi

# cppcheck on every source file of the project, with its include folders:
# the tree's .cpp files outside the build folders, found without git (a
# tarball or a fresh machine has none).
# QPointer converts to a plain pointer; cppcheck's Qt library does not know
# that and takes aboutWindow() for an integer returned as a pointer.
mapfile -t all_sources < <(find . -path './build*' -prune -o -path './.git' -prune -o -name '*.cpp' -print |
  sed 's|^\./||' | LC_ALL=C sort)
echo "cppcheck: ${#all_sources[@]} files"
if ! cppcheck --std=c++20 --library=qt --library=posix --enable=warning,performance,portability \
  --inline-suppr --error-exitcode=1 --quiet -j "$jobs" -I . -I tests \
  --suppress='CastIntegerToAddressAtReturn:forms/form1.h' "${newer_cppcheck[@]}" "${all_sources[@]}"; then
  echo "cppcheck reported findings" >&2
  status=1
fi

# Layers, each including only from itself and those below it: the core
# (convert/, numsys/, calendar/: standard C++, no Qt) and the program's
# icon (resources/), then the window (forms/) and the desktop (desktop/)
# beside each other; the program, the tests, the benchmarks and the tools
# on top. The desktop's parsers are standard C++ too.
layer_breaks() {
  local folder=$1 allowed=$2
  grep -rHn --include='*.cpp' --include='*.h' '^#include "' "$folder" | grep -Ev "#include \"($allowed)/" || true
}
breaks=$(
  for core in convert numsys calendar; do layer_breaks "$core" 'convert|numsys|calendar'; done
  layer_breaks forms 'forms|convert|numsys|calendar|resources'
  layer_breaks resources 'resources'
  layer_breaks desktop 'desktop'
  grep -rHn '^#include <Q' convert numsys calendar desktop/xsettings.* desktop/gtk_settings_ini.* || true
)
if [[ -n $breaks ]]; then
  printf '%s\n' "$breaks" >&2
  echo "layers: the includes above reach a layer their folder may not use" >&2
  status=1
else
  echo "layers: core, forms and desktop include only what lies below them"
fi

# Layout: every .cpp and .h as .clang-format lays it out. Held to Debian
# 12's clang-format 14; a newer one lays some lines out differently, so
# there the check is left out.
mapfile -t all_files < <(find . -path './build*' -prune -o -path './.git' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print |
  sed 's|^\./||' | LC_ALL=C sort)
format_version=$(clang-format --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
if [[ $format_version != 14 ]]; then
  echo "clang-format $format_version: layout not checked (the layout is clang-format 14's)"
  left_out+=("no layout check (clang-format $format_version, not 14)")
else
  echo "clang-format: ${#all_files[@]} files"
  if ! clang-format --dry-run --Werror "${all_files[@]}"; then
    echo "clang-format: the files above are not laid out as .clang-format says (clang-format -i FILE)" >&2
    status=1
  fi
fi
# The last line says whether the whole gate ran: on a release with newer
# tools (Debian 13) a green run checked less than Debian 12's.
if ((status != 0)); then
  echo "static checks: failed"
elif ((${#left_out[@]} == 0)); then
  echo "static checks: passed, every check run"
else
  printf -v joined '%s; ' "${left_out[@]}"
  echo "static checks: passed, but not every check ran: ${joined%; }"
fi
exit $status
