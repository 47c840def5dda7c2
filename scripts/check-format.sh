#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every C++ file of the game, its tests and its tools follows .clang-format.
# Usage: scripts/check-format.sh          report the files that differ, fail if any do
#        scripts/check-format.sh --fix    rewrite them in place
# The layout clang-format produces changes between its versions; this is checked with
# the one Debian 12 ships (14). Another can be chosen with CLANG_FORMAT=clang-format-NN.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
    echo "check-format: $clang_format is not installed (scripts/install-deps.sh --tests installs it)" >&2
    exit 2
fi

files=()
for dir in src tests tools; do
    [ -d "$dir" ] || continue
    while IFS= read -r -d '' f; do
        files+=("$f")
    done < <(find "$dir" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print0 | sort -z)
done
if [ ${#files[@]} -eq 0 ]; then
    echo "check-format: no C++ files found under src/, tests/ or tools/" >&2
    exit 2
fi

if [ "${1:-}" = "--fix" ]; then
    "$clang_format" -i --style=file "${files[@]}"
    echo "check-format: formatted ${#files[@]} files"
    exit 0
fi

# One run over every file; each difference is reported as FILE:LINE:COL: error: ...
report=$("$clang_format" --style=file --dry-run -Werror "${files[@]}" 2>&1) && status=0 || status=$?
mapfile -t bad < <(grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u)
if [ "$status" -ne 0 ] && [ ${#bad[@]} -eq 0 ]; then
    echo "check-format: $clang_format failed:" >&2
    echo "$report" >&2
    exit 2
fi
if [ ${#bad[@]} -gt 0 ]; then
    echo "check-format: ${#bad[@]} of ${#files[@]} files differ from .clang-format:" >&2
    printf '  %s\n' "${bad[@]}" >&2
    echo "Run scripts/check-format.sh --fix, or see one file's changes with: $clang_format --dry-run FILE" >&2
    exit 1
fi
echo "check-format: all ${#files[@]} files follow .clang-format"
