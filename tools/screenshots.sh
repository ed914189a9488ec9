#!/bin/sh
# Screenshots of every menu scene and of a level with its dialogs, in English
# and Spanish, at two window shapes (a 16:9 screen and a tall phone), drawn
# headless. Usage: tools/screenshots.sh [build folder] [output folder]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=${2:-$here/screenshots}
nubbo="$build/nubbo"
[ -x "$nubbo" ] || { echo "no $nubbo: build the game first" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Screen point of a spot of the interface: reference pixels from the centre, or
# from a corner (anchor x, y as shares of the screen), scaled as the canvas scales.
point() {  # width height anchorX anchorY offsetX offsetY
  awk -v w="$1" -v h="$2" -v ax="$3" -v ay="$4" -v ox="$5" -v oy="$6" 'BEGIN {
    s = w / 1280; if (h / 720 < s) s = h / 720
    printf "%d %d", ax * w + ox * s, ay * h + oy * s }'
}

shot() {  # name width height language scene frames [input file]
  name=$1 w=$2 h=$3 lang=$4 scene=$5 frames=$6 input=${7:-}
  file="$out/${name}-${lang}-${w}x${h}.png"
  set -- --headless --scene "$scene" --frames "$frames" --size "${w}x${h}" --screenshot "$file"
  [ -n "$input" ] && set -- "$@" --input "$input"
  LANGUAGE="$(echo "$lang" | tr 'A-Z' 'a-z')" LANG=C.UTF-8 "$nubbo" "$@" > /dev/null
  echo "$file"
}

for shape in 1280x720 720x1560; do
  w=${shape%x*} h=${shape#*x}
  # Menus: taps for the easy-mode notice (hard, then easy again).
  easy=$(point "$w" "$h" 0.5 0.5 -120 -80)
  printf '10 tap %s\n40 tap %s\n' "$easy" "$easy" > "$work/notice.input"
  # A level: the pause button, top right.
  pause=$(point "$w" "$h" 1 1 -72 -64)
  printf '60 tap %s\n' "$pause" > "$work/pause.input"
  for lang in EN ES; do
    shot Splash "$w" "$h" $lang Splash 30
    for scene in MainMenu LevelSelect Options About Ending; do shot "$scene" "$w" "$h" $lang "$scene" 40; done
    shot EasyNotice "$w" "$h" $lang MainMenu 70 "$work/notice.input"
    shot Level "$w" "$h" $lang Level01 60
    shot PauseDialog "$w" "$h" $lang Level01 80 "$work/pause.input"
    # The draft level is a straight run to the key and the door: the end-of-level dialog.
    shot EndLevelDialog "$w" "$h" $lang Level01 420
  done
done
