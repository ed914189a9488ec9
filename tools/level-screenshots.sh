#!/bin/sh
# Each level drawn headless along its solution, for the level designers and
# the notes: at its start, a third and two thirds of the way and near the end,
# on a wide screen and on an upright phone:
#   <out>/LevelNN-{start,third,twothirds,end}-{wide,tall}.png
# Usage: tools/level-screenshots.sh [build folder] [output folder] [level numbers...]
# (all 50 levels when none are given; a level whose map has no solution gets its
# start only). SIZES="1280x720" (or any list of WxH) limits the shapes; JOBS
# runs that many levels at once (default 4).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=${2:-$here/shots}
[ $# -gt 2 ] && shift 2 || set --
nubbo="$build/nubbo"
[ -x "$nubbo" ] || { echo "no $nubbo: build the game first" >&2; exit 1; }
mkdir -p "$out"
levels=${*:-$(seq 1 50)}
sizes=${SIZES:-1280x720 720x1560}
start_frame=40  # the hero has appeared and landed

shape() { w=${1%x*}; h=${1#*x}; [ "$h" -gt "$w" ] && echo tall || echo wide; }

level() {  # number
  id=$(printf '%02d' "$1")
  scene="$here/assets/scenes/Level$id.json"
  [ -f "$scene" ] || { echo "no $scene" >&2; return 0; }
  map=$(sed -n 's/.*"map": *"\([^"]*\)".*/\1/p' "$scene")
  solution="$here/assets/levels/$map.solution"
  # Frames along the way: shares of the frame of the solution's last touch,
  # and that last touch itself.
  last=0
  [ -f "$solution" ] && last=$(awk '$1 ~ /^[0-9]+$/ { if ($1 > m) m = $1 } END { print m + 0 }' "$solution")
  for size in $sizes; do
    s=$(shape "$size")
    "$nubbo" --headless --level "$1" --frames "$start_frame" --size "$size" \
      --screenshot "$out/Level$id-start-$s.png" > /dev/null
    echo "$out/Level$id-start-$s.png"
    [ "$last" -gt 0 ] || continue
    for moment in third:$((last / 3)) twothirds:$((last * 2 / 3)) end:$last; do
      name=${moment%:*} frame=${moment#*:}
      [ "$frame" -gt "$start_frame" ] || frame=$start_frame
      "$nubbo" --headless --level "$1" --input "$solution" --frames "$frame" --size "$size" \
        --screenshot "$out/Level$id-$name-$s.png" > /dev/null
      echo "$out/Level$id-$name-$s.png"
    done
  done
}

jobs=${JOBS:-4}
running=0
for n in $levels; do
  level "$n" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait; running=0; fi
done
wait
