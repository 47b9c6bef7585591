#!/usr/bin/env bash
# Installs the Debian 12 packages the build (and, with --test, the test
# suite) needs, skipping those already installed. Uses sudo when not root.
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-translations-l10n qt6-gtk-platformtheme fonts-noto-cjk)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(libbenchmark-dev)
fi

missing=()
for p in "${packages[@]}"; do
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
