#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test (on a virtual X display).
# Fails when no test ran, as well as when one failed.
# Usage: scripts/test.sh [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
build=${OSTRAVEL_BUILD_DIR:-build}
# The tests are named: the game's own scripts/play.sh configures the same folder without them.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTRAVEL_TESTS=ON
# The scripts' own test (tests/scripts) stops here to see how the folder was configured.
[ -z "${OSTRAVEL_CONFIGURE_ONLY:-}" ] || exit 0
cmake --build "$build" -j"$(nproc)"
mkdir -p "$build/test-output"
export ALSOFT_DRIVERS=null
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" --output-on-failure --no-tests=error -j2 -LE soak "$@"
