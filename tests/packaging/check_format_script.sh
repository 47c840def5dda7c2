#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The format check must fail on a badly laid-out file, pass on a well laid-out one, and
# make the first into the second with --fix. Runs the script on a throw-away tree.
# Usage: check_format_script.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/scripts" "$tree/src/app" "$tree/tests"
cp "$source_dir/scripts/check-format.sh" "$tree/scripts/"
cp "$source_dir/.clang-format" "$tree/"
printf 'int twice(int x) {\n    return 2 * x;\n}\n' > "$tree/src/app/good.cpp"
printf 'int  twice(int x){return 2*x;}\n' > "$tree/tests/bad_test.cpp"

fail() { echo "FAIL: $*" >&2; exit 1; }

if output=$("$tree/scripts/check-format.sh" 2>&1); then
    fail "a badly formatted file passed the check: $output"
fi
grep -q 'tests/bad_test.cpp' <<<"$output" || fail "the report does not name the bad file: $output"
grep -q 'good.cpp' <<<"$output" && fail "the report names a well formatted file: $output"

"$tree/scripts/check-format.sh" --fix >/dev/null || fail "--fix failed"
output=$("$tree/scripts/check-format.sh" 2>&1) || fail "the check fails after --fix: $output"
[ "$(cat "$tree/tests/bad_test.cpp")" = "$(cat "$tree/src/app/good.cpp")" ] ||
    fail "--fix did not lay the file out as .clang-format says: $(cat "$tree/tests/bad_test.cpp")"
echo "PASS"
