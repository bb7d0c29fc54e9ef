#!/usr/bin/env bash
# Installs what is missing, builds, installs the program with its data into
# the program folder (default ~/Quarnlog, or $QUARNLOG_HOME) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
root="$(pwd)"
home="${QUARNLOG_HOME:-$HOME/Quarnlog}"

scripts/bootstrap

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Quarnlog needs a display. On a machine without one, run:  xvfb-run -a ./run.sh" >&2
  exit 2
fi

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUARN_BUILD_TESTS=OFF -DQUARN_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX="$home" >/dev/null
cmake --build build-release -j "$(nproc)"
cmake --install build-release >/dev/null
mkdir -p "$home/Data"

export QUARNLOG_HOME="$home"
export QTWEBENGINE_DISABLE_SANDBOX=1
exec "$home/quarnlog" "$@"
