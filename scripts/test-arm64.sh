#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Replays the pinned recordings (tests/replay/data/pinned/) on arm64: builds
# ostravel-replay with Debian's cross compiler against the arm64 libraries
# (scripts/install-deps.sh --arm64 installs them beside the machine's own), then runs it
# under qemu-user on a virtual display of its own, each recording checked frame by frame
# against its digests and its games' end states compared with the states amd64 reached.
# The frames run undrawn (every rule runs, as for the frames a viewer jumps over):
# drawing each one in emulated software OpenGL takes half a second; --drawn draws them
# as the suite's test does. Slow all the same: not part of the suite. Usage:
# scripts/test-arm64.sh [--drawn] [RECORDING...] (all the pinned recordings without
# one); the arm64 build goes to $OSTRAVEL_ARM64_BUILD_DIR (build-arm64 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
drawing=--undrawn
if [ "${1:-}" = "--drawn" ]; then
    drawing=
    shift
fi
source_dir=$PWD
scripts/install-deps.sh --arm64 >/dev/null
scripts/install-deps.sh >/dev/null
build=${OSTRAVEL_ARM64_BUILD_DIR:-build-arm64}
started=$(date +%s)
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/Arm64Toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTRAVEL_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target ostravel-replay
built=$(date +%s)
program=$build/ostravel-replay
if ! file -L "$program" | grep -q 'ARM aarch64'; then
    echo "test-arm64: $program is not an arm64 program: $(file -b "$program")" >&2
    exit 1
fi

if [ $# -eq 0 ]; then
    set -- tests/replay/data/pinned/*.rec
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/ostravel-arm64-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# The pinned recordings' test's command (tests/replay/pinned_recordings_render_test.cpp):
# a state line where each game ends, and every check of the recording compared.
cat >"$scratch/replay-all.sh" <<'INNER'
set -u
program=$1
scratch=$2
drawing=$3
shift 3
failures=0
for recording in "$@"; do
    name=$(basename "$recording" .rec)
    expected=${recording%.rec}.states
    begun=$(date +%s)
    status=0
    # shellcheck disable=SC2086 # no word at all when drawn
    ALSOFT_DRIVERS=null qemu-aarch64-static "$program" $drawing --state-every 2160000 "$recording" "$scratch/$name" \
        >"$scratch/$name.states" 2>"$scratch/$name.err" || status=$?
    took=$(($(date +%s) - begun))
    if [ "$status" -ne 0 ]; then
        echo "FAIL $name: status $status after $took s"
        grep '^ostravel-replay: ' "$scratch/$name.err" || tail -5 "$scratch/$name.err"
        failures=$((failures + 1))
    elif ! diff -u "$expected" "$scratch/$name.states"; then
        echo "FAIL $name: other end states than on amd64 ($took s)"
        failures=$((failures + 1))
    else
        echo "ok   $name: every check passed, the same end states ($took s)"
    fi
done
exit "$failures"
INNER
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$scratch/replay-all.sh" "$program" "$scratch" "$drawing" "$@" || status=$?
echo "test-arm64: build $((built - started)) s, replays $(($(date +%s) - built)) s"
if [ "$status" -ne 0 ]; then
    echo "test-arm64: $status of $# recordings do not replay on arm64 as on amd64" >&2
    exit 1
fi
echo "test-arm64: all $# recordings replay on arm64 as on amd64"
