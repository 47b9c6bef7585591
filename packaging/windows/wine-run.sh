#!/usr/bin/env bash
# Runs a Windows program of the build under Wine: the build's emulator
# (CMAKE_CROSSCOMPILING_EMULATOR), so that CTest runs each test through it.
# Usage: wine-run.sh QT_PREFIX FONT_DIR PROGRAM.exe [ARGUMENTS...]
#
# Wine hands a Windows program no QT_* variable of the caller's: each is
# passed as WINEQT_*, which Wine gives the program as QT_*. Without a
# console Qt logs to the debugger: QT_FORCE_STDERR_LOGGING brings the
# tests' output back. Qt's offscreen platform on Windows reads its fonts
# from QT_QPA_FONTDIR alone. The DLLs come from Qt's bin folder and
# MinGW's runtime, through WINEPATH.
set -euo pipefail
qt=$1 fonts=$2
shift 2
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEPATH="Z:${qt//\//\\}\\bin;Z:${runtime//\//\\};Z:${pthread//\//\\}"
export QT_FORCE_STDERR_LOGGING=1 QT_QPA_FONTDIR="Z:${fonts//\//\\}"
for name in $(compgen -e); do
  if [[ "$name" == QT_* ]]; then export "WINE$name=${!name}"; fi
done
exec wine "$@"
