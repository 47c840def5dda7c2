#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (on a virtual X display).
# Usage: scripts/test.sh [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
build=${OSTRAVEL_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"
mkdir -p "$build/test-output"
export ALSOFT_DRIVERS=null
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" --output-on-failure -j2 -LE soak "$@"
