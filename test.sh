#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest.
set -euo pipefail
cd "$(dirname "$0")"
root="$(pwd)"

scripts/bootstrap

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
# The precompiled headers would otherwise keep the compiler cache from caching.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export TZ=UTC
jobs="$(nproc)"

# Line tables are enough for a test's backtrace; full debug information
# doubles the time of the build on a small machine.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DQUARN_BUILD_TESTS=ON -DQUARN_BUILD_BENCH=ON >/dev/null
cmake --build build -j "$jobs"

status=0
ctest --test-dir build --output-on-failure -j "$jobs" -LE opengl || status=$?
# The globe's OpenGL tests need a real X server.
if ctest --test-dir build -N -L opengl | grep -q 'Total Tests: [1-9]'; then
  xvfb-run -a env QT_QPA_PLATFORM=xcb ctest --test-dir build --output-on-failure -L opengl || status=$?
fi
exit "$status"
