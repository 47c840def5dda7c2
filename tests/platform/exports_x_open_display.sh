#!/usr/bin/env bash
# Every program of the build defines XOpenDisplay itself and exports it, so the calls
# made inside SFML and Xlib's other users reach the retrying open, not Xlib's own.
# Usage: exports_x_open_display.sh EXECUTABLE...
set -euo pipefail
if [ $# -eq 0 ]; then
    echo "no executables given" >&2
    exit 2
fi
missing=0
for program in "$@"; do
    if ! nm -D --defined-only "$program" | grep -qE ' T XOpenDisplay$'; then
        echo "does not export its own XOpenDisplay: $program" >&2
        missing=$((missing + 1))
    fi
done
echo "$(($# - missing)) of $# programs export their own XOpenDisplay"
[ "$missing" -eq 0 ]
