#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's commands in a newcomer's order: scripts/play.sh configures a build folder
# for the game alone, then each test command configures the same folder and must turn
# the tests back on, or it would build none and report success having run nothing.
# The scripts stop after configuring (OSTRAVEL_CONFIGURE_ONLY) and ctest lists the tests.
# Usage: play_then_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/ostravel-scripts-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export OSTRAVEL_CONFIGURE_ONLY=1
build=$scratch/build

configured_tests() {
    local listing
    listing=$(ctest --test-dir "$build" -N)
    sed -n 's/^Total Tests: //p' <<<"$listing"
}

failures=0
# Each test command with the variable that names its build folder.
for case in "test.sh OSTRAVEL_BUILD_DIR" "test-soak.sh OSTRAVEL_BUILD_DIR" "test-sanitized.sh OSTRAVEL_ASAN_BUILD_DIR"; do
    read -r script variable <<<"$case"
    # Only a configuration with the tests on writes the folder's lists of tests.
    find "$scratch" -name CTestTestfile.cmake -delete
    if ! OSTRAVEL_BUILD_DIR=$build "$source_dir/scripts/play.sh" >"$scratch/play.log" 2>&1; then
        cat "$scratch/play.log" >&2
        echo "scripts/play.sh failed to configure" >&2
        exit 1
    fi
    after_play=$(configured_tests)
    if ! env "$variable=$build" "$source_dir/scripts/$script" >"$scratch/test.log" 2>&1; then
        cat "$scratch/test.log" >&2
        echo "scripts/$script failed to configure" >&2
        exit 1
    fi
    after_test=$(configured_tests)
    listing=$(ctest --test-dir "$build" -N)
    echo "scripts/$script after scripts/play.sh: ${after_play:-?} tests, then ${after_test:-?}"
    # The game's own configuration has no tests; the test command's has the whole suite.
    if [ "$after_play" != 0 ] || [ -z "$after_test" ] || [ "$after_test" -eq 0 ] ||
        ! grep -q 'e2e/startup_test$' <<<"$listing"; then
        echo "FAIL: scripts/$script does not turn the tests on in a folder scripts/play.sh configured" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ]
