#!/bin/sh
# Each level drawn headless at its start and midway through its solution, for
# the level designers and the notes: <out>/LevelNN-start.png, LevelNN-mid.png.
# Usage: tools/level-screenshots.sh [build folder] [output folder] [level numbers...]
# (all 50 levels when none are given; a level whose map has no solution gets its
# start only).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=${2:-$here/shots}
[ $# -gt 2 ] && shift 2 || set --
nubbo="$build/nubbo"
[ -x "$nubbo" ] || { echo "no $nubbo: build the game first" >&2; exit 1; }
mkdir -p "$out"
levels=${*:-$(seq 1 50)}
start_frame=40  # the hero has appeared and landed

for n in $levels; do
  id=$(printf '%02d' "$n")
  scene="$here/assets/scenes/Level$id.json"
  [ -f "$scene" ] || { echo "no $scene" >&2; continue; }
  map=$(sed -n 's/.*"map": *"\([^"]*\)".*/\1/p' "$scene")
  solution="$here/assets/levels/$map.solution"
  "$nubbo" --headless --level "$n" --frames "$start_frame" --screenshot "$out/Level$id-start.png" > /dev/null
  echo "$out/Level$id-start.png"
  [ -f "$solution" ] || continue
  # Midway: half the frame of the solution's last touch.
  last=$(awk '$1 ~ /^[0-9]+$/ { if ($1 > m) m = $1 } END { print m + 0 }' "$solution")
  mid=$(( last / 2 > start_frame ? last / 2 : start_frame ))
  "$nubbo" --headless --level "$n" --input "$solution" --frames "$mid" --screenshot "$out/Level$id-mid.png" > /dev/null
  echo "$out/Level$id-mid.png"
done
