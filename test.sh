#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest.
set -euo pipefail
cd "$(dirname "$0")"
root="$(pwd)"

scripts/bootstrap

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export TZ=UTC
jobs="$(nproc)"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUARN_BUILD_TESTS=ON -DQUARN_BUILD_BENCH=ON >/dev/null
cmake --build build -j "$jobs"

status=0
ctest --test-dir build --output-on-failure -j "$jobs" -LE opengl || status=$?
# The globe's OpenGL tests need a real X server.
if ctest --test-dir build -N -L opengl | grep -q 'Total Tests: [1-9]'; then
  xvfb-run -a env QT_QPA_PLATFORM=xcb ctest --test-dir build --output-on-failure -L opengl || status=$?
fi
exit "$status"
