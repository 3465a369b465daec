#!/usr/bin/env bash
# Frame times of real windows on the software rasteriser (llvmpipe, one thread, one core) at
# the phone's 540x960: Level1, the largest template (Level6) and the main menu.
#
#   bench/frametime.sh [PROGRAM ...]     (default: build/release/rollcourse)
#
# With several programs (say main's and a branch's) the runs alternate A, B, A, B ... within
# each repeat, so a busy machine weighs on both alike; each line is the median of the repeats.
# With PAIRED=1 they run at the same time instead, each on a core of its own (the ones below
# CORE), the cores changing hands every repeat: on a shared machine whose speed drifts from
# minute to minute, only runs side by side see the same neighbours.
# Environment: REPEATS (5), FRAMES (600), CORE (the last one), PAIRED, CONTENT (default: each
# program's own, beside it).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=("$here/build/release/rollcourse")
repeats=${REPEATS:-5}
frames=${FRAMES:-600}
core=${CORE:-$(($(nproc) - 1))}
content=()
[ -z "${CONTENT:-}" ] || content=(--content "$CONTENT")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | scene | seed (a fixed seed places the template; the fixed clock gives the day's look)
cases=(
    "Level1|Level1|10"
    "Level6|Level1|1"
    "Menu|Main Menu|1"
)

run_once() {  # program, scene, seed [, core [, first X display to try]] -> "p50 p99 calls"
    local data
    data=$(mktemp -d -p "$work")
    SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=1 taskset -c "${4:-$core}" \
        xvfb-run -a -n "${5:-99}" -s "-screen 0 1280x1024x24" "$1" "${content[@]}" --data-dir "$data" --scene "$2" --seed "$3" \
        --clock 2026-06-21T12:00:00 --window 540x960 --fps 0 --frames "$frames" --screenshot "$data/last.png" 2>&1 |
        sed -n 's/.*info: frames [0-9]*, p50 \([0-9.]*\) ms, p99 \([0-9.]*\) ms, draw calls per frame \([0-9.]*\).*/\1 \2 \3/p'
}

median() { sort -g | awk '{v[NR]=$1} END {if (NR == 0) print "-"; else print v[int((NR + 1) / 2)]}'; }
# The median of one column (1 p50, 2 p99, 3 draw calls) of a program's runs, missing runs left out.
column_median() { cut -d' ' -f"$1" "$2" | { grep -v '^-$' || true; } | median; }

missing=0
for entry in "${cases[@]}"; do
    name=${entry%%|*}
    IFS='|' read -r _ scene seed <<<"$entry"
    for ((r = 0; r < repeats; ++r)); do
        for i in "${!programs[@]}"; do
            if [ -n "${PAIRED:-}" ]; then
                # Displays of their own: two servers started at once could both take the first free one.
                run_once "${programs[$i]}" "$scene" "$seed" $((core - (i + r) % ${#programs[@]})) $((100 + 20 * i)) >"$work/run.$i" &
            else
                run_once "${programs[$i]}" "$scene" "$seed" >"$work/run.$i" || true
            fi
        done
        wait
        for i in "${!programs[@]}"; do
            # A run that fails (no content beside the program, no display) is said and counted
            # as missing, instead of ending the benchmark with no word.
            result=$(cat "$work/run.$i")
            if [ -z "$result" ]; then
                echo "frametime: ${programs[$i]} on $name gave no frame times (see CONTENT)" >&2
                missing=1
            fi
            echo "${result:-- - -}" >>"$work/$name.$i"
        done
    done
    for i in "${!programs[@]}"; do
        p50=$(column_median 1 "$work/$name.$i")
        p99=$(column_median 2 "$work/$name.$i")
        calls=$(column_median 3 "$work/$name.$i")
        printf '%-7s %-40s p50 %6s ms  p99 %6s ms  draw calls %s  (median of %d)\n' "$name" "${programs[$i]}" "$p50" "$p99" "$calls" "$repeats"
    done
done
# Missing runs leave the figures incomplete: not a success.
exit "$missing"
