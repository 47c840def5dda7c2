#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What the rooms' libraries cannot refuse by themselves (cmake/Rooms.cmake):
#  - every folder of src/ but the tools' belongs to a room, so no code escapes the rule;
#  - every #include "..." of a room's files, headers no source of the room includes
#    among them, names a folder the room may see (its links in build/rooms/ROOM/);
#  - the platform layer includes no SFML window, graphics or audio header: it answers
#    questions ("did a signal arrive?") and the window's code acts on them.
# Usage: rooms_check.sh SOURCE_DIR BUILD_DIR ROOM=FOLDER[,FOLDER]...
set -uo pipefail
root=$1
src=$1/src
rooms=$2/rooms
shift 2
faults=0
fault() {
    echo "rooms: $*" >&2
    faults=$((faults + 1))
}

declare -A owner
for room in "$@"; do
    name=${room%%=*}
    IFS=, read -r -a folders <<<"${room#*=}"
    for folder in "${folders[@]}"; do
        owner[$folder]=$name
    done
done

for dir in "$src"/*/; do
    folder=$(basename "$dir")
    [ "$folder" = tools ] && continue
    [ -n "${owner[$folder]:-}" ] || fault "src/$folder/ belongs to no room: name it in a room of CMakeLists.txt"
done

for folder in "${!owner[@]}"; do
    room=${owner[$folder]}
    [ -d "$rooms/$room" ] || fault "no include folder $rooms/$room: configure the build first"
    while IFS= read -r hit; do
        file=${hit%%:*}
        rest=${hit#*:}
        line=${rest%%:*}
        included=$(sed -E 's/.*#include "([^"]*)".*/\1/' <<<"${rest#*:}")
        seen=${included%/*}
        [ "$seen" != "$included" ] || continue
        [ -e "$rooms/$room/$seen" ] ||
            fault "${file#"$root"/}:$line: the $room room includes \"$included\", which it may not use"
    done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$src/$folder"/*.h "$src/$folder"/*.cpp 2>/dev/null)
done

while IFS= read -r hit; do
    where=${hit#"$root"/}
    fault "${where%:*}: the platform layer includes an SFML window, graphics or audio header"
done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<SFML/(Window|Graphics|Audio)' "$src"/platform/*.h "$src"/platform/*.cpp)

if [ "$faults" -gt 0 ]; then
    echo "rooms: $faults include(s) run the wrong way (see CONTRIBUTING.md, \"Where things are\")" >&2
    exit 1
fi
echo "rooms: ${#owner[@]} folders in $# rooms, every include runs the right way"
