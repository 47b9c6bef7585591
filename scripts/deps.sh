#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages/ (Debian 12 or 13;
# the lists name no package that only one of them has), skipping those
# already installed. build.txt and run.txt always; with --test also every
# test*.txt. Uses sudo when not root.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

lists=("$here/packages/build.txt" "$here/packages/run.txt")
if [[ "${1:-}" == "--test" ]]; then
  lists+=("$here"/packages/test*.txt)
fi

missing=()
while read -r p; do
  [[ -z "$p" || "$p" == \#* ]] && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done < <(cat "${lists[@]}")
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
