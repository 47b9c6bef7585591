# Sourced by the desktop tests' runners (accessibility.sh, screen_reader.sh,
# user_level.sh, wayland.sh): what each needs before it starts anything.

# Debian's own interpreter: python3-pyatspi and python3-gi install for it,
# whatever python3 is first on PATH. The shared module atspi_common.py is
# imported from the source tree: no __pycache__ is left there.
python=/usr/bin/python3
export PYTHONDONTWRITEBYTECODE=1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# require TOOL:PACKAGE...: each tool is on PATH (or at its absolute path),
# else the test fails naming the Debian package that has it; a test never
# passes without having run.
require() {
  local need
  for need in "$@"; do
    command -v "${need%%:*}" >/dev/null || fail "${need%%:*} is not installed (Debian package ${need#*:})"
  done
}

# The accessibility stack: the AT-SPI bus launcher, and pyatspi for $python.
require_atspi() {
  [[ -x /usr/libexec/at-spi-bus-launcher ]] || fail "the AT-SPI bus launcher is not installed (Debian package at-spi2-core)"
  "$python" -c 'import pyatspi' 2>/dev/null || fail "$python cannot import pyatspi (Debian package python3-pyatspi)"
}

# A home of the test's own, removed on exit: what the desktop keeps (the
# accessibility bus's switch in dconf, Orca's settings) never reaches the
# user's.
private_home() {
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
}
