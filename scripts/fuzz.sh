#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A longer search than the suite makes: builds the readers' fuzz targets as libFuzzer
# programs with clang (and AddressSanitizer and UBSan) in a tree of their own
# (build-fuzz) and runs each for SECONDS, starting from its seed corpus.
#   scripts/fuzz.sh [SECONDS] [READER...]    SECONDS: 60 each; READER: recording, replay_script, command_line, settings
#   scripts/fuzz.sh --seeds [READER...]      builds them and runs each over its seeds once: the
#                                            check that the libFuzzer build still builds, links and agrees
# What libFuzzer finds new goes to build-fuzz/corpus/READER (the committed seeds stay as
# they are); an input that breaks an invariant or crashes is left as
# build-fuzz/findings/READER/crash-... . Put a finding among the seeds, named
# refused-... when the reader must refuse it, so the suite keeps checking it.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds_only=
if [ "${1:-}" = "--seeds" ]; then
    seeds_only=1
    shift
fi
seconds=60
if [ -z "$seeds_only" ] && [ $# -gt 0 ]; then
    seconds=$1
    shift
fi
readers=("$@")
[ ${#readers[@]} -gt 0 ] || readers=(recording replay_script command_line settings)

scripts/install-deps.sh --fuzz
build=${OSTRAVEL_FUZZ_BUILD_DIR:-build-fuzz}
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DOSTRAVEL_FUZZ=ON -DOSTRAVEL_TESTS=OFF "${launcher[@]}" >/dev/null
targets=()
for reader in "${readers[@]}"; do
    targets+=(--target "ostravel-libfuzzer-$reader")
done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"

# The search's own files stay in the build tree, and so does its temporary folder.
export TMPDIR="$PWD/$build/tmp"
mkdir -p "$TMPDIR"
status=0
if [ -n "$seeds_only" ]; then
    for reader in "${readers[@]}"; do
        echo "== $reader: the seeds"
        "$build/ostravel-libfuzzer-$reader" -rss_limit_mb=1024 tests/fuzz/corpus/"$reader"/* || status=$?
    done
    exit $status
fi
for reader in "${readers[@]}"; do
    corpus="$build/corpus/$reader"
    findings="$build/findings/$reader"
    mkdir -p "$corpus" "$findings"
    echo "== $reader: $seconds s"
    "$build/ostravel-libfuzzer-$reader" -max_total_time="$seconds" -max_len=8192 -rss_limit_mb=1024 \
        -artifact_prefix="$findings/" "$corpus" "tests/fuzz/corpus/$reader" || status=$?
done
exit $status
