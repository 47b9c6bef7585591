#!/usr/bin/env bash
# Installs the Debian packages the build and the program need (Debian 12 or
# 13; no package named here exists on only one of them), skipping those
# already installed. Uses sudo when not root.
#
# The build's packages are debian/control's Build-Depends, the one list of
# them: without --test, those of the nocheck profile's tests (<!nocheck>)
# are left out. Added to them: g++, the part of build-essential (which
# Debian implies for every source package) that the build uses, and the
# lists of scripts/packages/: run.txt always, with --test every test*.txt.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
test=false
[[ "${1:-}" == "--test" ]] && test=true

# Build-Depends, one relation a line: the field's lines joined, split at
# commas; version and architecture restrictions and :native (the build
# machine's package, this machine's here) dropped, profiles kept.
build_depends() {
  awk '/^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, ""); print; next }
       on && /^[ \t]/ { print; next }
       { on = 0 }' "$here/../debian/control" |
    tr '\n' ' ' | tr ',' '\n' |
    sed -E 's/\([^)]*\)//g; s/\[[^]]*\]//g; s/:native//g; s/^[[:space:]]+//; s/[[:space:]]+$//; s/[[:space:]]+/ /g'
}

wanted=(g++)
while read -r relation; do
  [[ -z "$relation" ]] && continue
  if [[ "$relation" == *"<"* ]]; then
    [[ "$relation" == *"<!nocheck>"* ]] && ! $test && continue
    relation="${relation%%<*}"
  fi
  # debhelper's compatibility level is for dpkg-buildpackage, not this build.
  [[ "$relation" == debhelper-compat* ]] && continue
  # Of alternatives, the first.
  wanted+=("$(echo "${relation%%|*}" | tr -d ' ')")
done < <(build_depends)

lists=("$here/packages/run.txt")
$test && lists+=("$here"/packages/test*.txt)
while read -r p; do
  [[ -z "$p" || "$p" == \#* ]] && continue
  wanted+=("$p")
done < <(cat "${lists[@]}")

# A package named in two lists is asked for once.
missing=()
declare -A seen=()
for p in "${wanted[@]}"; do
  [[ -n ${seen[$p]:-} ]] && continue
  seen[$p]=1
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "These packages are missing and sudo is not available: ${missing[*]}" >&2
  exit 1
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
