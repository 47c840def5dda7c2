#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The long runs (CTest label soak), apart from the everyday tests: thirty minutes of
# game time played without drawing, and the walk to a potion with its sound broken,
# which needs the game at full speed. Builds the same tree as scripts/test.sh.
# Usage: scripts/test-soak.sh [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
build=${OSTRAVEL_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTRAVEL_TESTS=ON
# The scripts' own test (tests/scripts) stops here to see how the folder was configured.
[ -z "${OSTRAVEL_CONFIGURE_ONLY:-}" ] || exit 0
cmake --build "$build" -j"$(nproc)"
export ALSOFT_DRIVERS=null
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" --output-on-failure --no-tests=error -L soak "$@"
