#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the pinned recordings anew from their scripts, as README.md here says: each
# NAME.script played by the real loop of games and recorded as the game records a
# player (ostravel-replay --record), then replayed for NAME.states, the state where
# each game ends. The won game's script is planned first by ostravel-winplan, a bot
# playing the game undrawn, since no hand writes thirteen thousand frames of walking.
# Only for a new version of the game whose rules changed (CONTRIBUTING).
# Usage: remake.sh BUILD_DIR (the build folder that holds ostravel-replay and ostravel-winplan).
set -euo pipefail
program=$(realpath "$1")/ostravel-replay
planner=$(realpath "$1")/ostravel-winplan
cd "$(dirname "$0")"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/ostravel-pinned-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export ALSOFT_DRIVERS=null
rm -f won.script
xvfb-run -a -s "-screen 0 1280x1024x24" "$planner" "$scratch/won.script" >/dev/null
{
    printf '# SPDX-FileCopyrightText: 2026 The Ostravel developers\n'
    printf '# SPDX-License-Identifier: GPL-3.0-or-later\n'
    cat "$scratch/won.script"
} >won.script
for script in *.script; do
    name=${script%.script}
    rm -f "$name.rec" "$name.states"
    xvfb-run -a -s "-screen 0 1280x1024x24" "$program" --record "$name.rec" "$script" "$scratch/$name" >/dev/null
    xvfb-run -a -s "-screen 0 1280x1024x24" "$program" --state-every 2160000 "$name.rec" "$scratch/$name" \
        >"$name.states"
    echo "$name: $(grep -c '^game ' "$name.rec") game(s), $(wc -c <"$name.rec") bytes; $(tail -1 "$name.states")"
done
