#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game and its tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# a tree of their own (build-asan) and runs the whole suite but the long soak runs.
# LeakSanitizer is on: a leak of ours fails the test. Only the OpenGL driver's own
# libraries are forgiven, each with its reason, in tests/lsan-suppressions.txt (the
# sanitized programs keep the driver loaded to their end so that its memory has a
# name). Tests labelled sanitizer_slow are left out; the label says why in
# tests/CMakeLists.txt. Usage: scripts/test-sanitized.sh [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
build=${OSTRAVEL_ASAN_BUILD_DIR:-build-asan}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTRAVEL_TESTS=ON -DOSTRAVEL_SANITIZE=ON
# The scripts' own test (tests/scripts) stops here to see how the folder was configured.
[ -z "${OSTRAVEL_CONFIGURE_ONLY:-}" ] || exit 0
cmake --build "$build" -j"$(nproc)"
mkdir -p "$build/test-output"
export ALSOFT_DRIVERS=null
# GCC 12's runtime guesses where a library's thread-local block begins from its
# address; when an ordinary allocation happens to fall where it looks, the leak check's
# tracer reads outside it and dies ("Tracer caught signal 11"), reporting no leak. The
# guess serves only glibc releases older than Debian's, so it is turned off.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" --output-on-failure --no-tests=error -j2 -LE '^(soak|sanitizer_slow)$' "$@"
