#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${OSTRAVEL_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTRAVEL_TESTS=OFF
# The scripts' own test (tests/scripts) stops here to see how the folder was configured.
[ -z "${OSTRAVEL_CONFIGURE_ONLY:-}" ] || exit 0
cmake --build "$build" -j"$(nproc)" --target ostravel
exec "$build/ostravel" "$@"
