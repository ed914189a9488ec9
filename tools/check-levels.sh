#!/usr/bin/env bash
# The level checker: plays every level scene headless with its map's solution
# (assets/levels/<map>.solution) and says which ones finish.
#   tools/check-levels.sh [build folder]
set -u
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
failed=0
for scene in "$root"/assets/scenes/Level[0-9][0-9].json; do
  name=$(basename "$scene" .json)
  map=$(sed -n 's/.*"map": *"\([^"]*\)".*/\1/p' "$scene" | head -1)
  solution="$root/assets/levels/$map.solution"
  if [ ! -f "$solution" ]; then echo "$name: no solution ($map.solution)"; failed=1; continue; fi
  result=$("$root/$build/nubbo" --headless --scene "$name" --frames 5400 --input "$solution" 2>&1 | grep '^level:')
  case "$result" in
    *completed=yes*) echo "$name ($map): ${result#level: }" ;;
    *) echo "$name ($map): NOT FINISHED ${result#level: }"; failed=1 ;;
  esac
done
exit $failed
