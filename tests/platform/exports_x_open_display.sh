#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every program of the build defines XOpenDisplay itself and exports it, so the calls
# made inside SFML and Xlib's other users reach the retrying open, not Xlib's own.
# Checks the programs the build lists, and looks through the build folder for any
# other program (one made some other way would have been left out of the list).
# Usage: exports_x_open_display.sh BUILD_DIR EXECUTABLE...
set -euo pipefail
build=$1
shift
if [ $# -eq 0 ]; then
    echo "no executables given" >&2
    exit 2
fi
declare -A listed
for program in "$@"; do
    listed["$(realpath "$program")"]=1
done
while IFS= read -r -d '' file; do
    # ELF executables (type 2, or 3 for position-independent ones with an interpreter).
    [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = "177ELF" ] || continue
    readelf -l "$file" 2>/dev/null | grep -q "Requesting program interpreter" || continue
    if [ -z "${listed[$(realpath "$file")]:-}" ]; then
        echo "a program the build does not list: $file" >&2
        set -- "$@" "$file"
    fi
done < <(find "$build" -maxdepth 2 -path "$build/CMakeFiles" -prune -o -type f -perm -u+x -print0)
missing=0
for program in "$@"; do
    # Read the whole table first: grep -q would stop early, and nm's broken pipe would
    # then fail the pipeline now and then.
    symbols=$(nm -D --defined-only "$program")
    if ! grep -qE ' T XOpenDisplay$' <<<"$symbols"; then
        echo "does not export its own XOpenDisplay: $program" >&2
        missing=$((missing + 1))
    fi
done
echo "$(($# - missing)) of $# programs export their own XOpenDisplay"
[ "$missing" -eq 0 ]
