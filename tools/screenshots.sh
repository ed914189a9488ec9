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
# from a corner (anchor x, y as shares of the screen), scaled as the canvas
# scales. A tall screen (higher than wide) has the spot where its upright
# layout puts it: the last four numbers, when given.
point() {  # width height anchorX anchorY offsetX offsetY [tall: anchorX anchorY offsetX offsetY]
  awk -v w="$1" -v h="$2" -v ax="$3" -v ay="$4" -v ox="$5" -v oy="$6" \
      -v tax="${7:-$3}" -v tay="${8:-$4}" -v tox="${9:-$5}" -v toy="${10:-$6}" 'BEGIN {
    if (h > w) { rw = 720; rh = 1280; ax = tax; ay = tay; ox = tox; oy = toy } else { rw = 1280; rh = 720 }
    s = w / rw; if (h / rh < s) s = h / rh
    printf "%d %d", ax * w + ox * s, ay * h + oy * s }'
}

shot() {  # name width height language scene frames [input file] [data folder]
  name=$1 w=$2 h=$3 lang=$4 scene=$5 frames=$6 input=${7:-} data=${8:-}
  file="$out/${name}-${lang}-${w}x${h}.png"
  set -- --headless --scene "$scene" --frames "$frames" --size "${w}x${h}" --screenshot "$file"
  [ -n "$input" ] && set -- "$@" --input "$input"
  [ -n "$data" ] && set -- "$@" --data-dir "$data"
  LANGUAGE="$(echo "$lang" | tr 'A-Z' 'a-z')" LANG=C.UTF-8 "$nubbo" "$@" > /dev/null
  echo "$file"
}

# The game's own services pages exist only in a window (headless runs script
# the services): drawn in a virtual window when xvfb-run is there.
window_shot() {  # name width height language scene frames input
  name=$1 w=$2 h=$3 lang=$4 scene=$5 frames=$6 input=$7
  command -v xvfb-run > /dev/null || return 0
  file="$out/${name}-${lang}-${w}x${h}.png"
  HOME="$work/home" LANGUAGE="$(echo "$lang" | tr 'A-Z' 'a-z')" LANG=C.UTF-8 SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$nubbo" --scene "$scene" --frames "$frames" --size "${w}x${h}" \
    --input "$input" --data-dir "$work/window-store" --screenshot "$file" > /dev/null 2>&1 || return 0
  echo "$file"
}

# A player's progress for the level selection: stars and candy bars on the
# first levels (written into the store the game keeps; needs sqlite3).
progress="$work/progress"
mkdir -p "$progress" "$work/home"
"$nubbo" --headless --scene MainMenu --frames 2 --data-dir "$progress" > /dev/null 2>&1 || true
if command -v sqlite3 > /dev/null; then
  list() { awk -v first="$1" 'BEGIN { n = split(first, a, ","); for (i = 1; i <= 50; i++) printf "%s%s", (i > 1 ? "," : ""), (i <= n ? a[i] : 0) }'; }
  sqlite3 "$progress/store.sqlite3" "UPDATE kv SET value='$(list 3,3,2,3,1,2)' WHERE key='STAREASY';
    UPDATE kv SET value='$(list 1,0,1,1)' WHERE key='CANDYEASY';"
  # Further on: three stars up to level 47, so every world's page has open levels.
  far="$work/far"
  cp -r "$progress" "$far"
  sqlite3 "$far/store.sqlite3" "UPDATE kv SET value='$(list $(seq -s, 47 | sed 's/[0-9]\+/3/g'))' WHERE key='STAREASY';"
fi

for shape in 1280x720 720x1560; do
  w=${shape%x*} h=${shape#*x}
  # Menus: taps for the easy-mode notice (hard, then easy again).
  easy=$(point "$w" "$h" 0.5 0.5 -120 -80 0.5 0.5 -156 -130)
  hard=$(point "$w" "$h" 0.5 0.5 120 -80 0.5 0.5 156 -130)
  printf '10 tap %s\n40 tap %s\n' "$hard" "$easy" > "$work/notice.input"
  # A level: the pause button, top right.
  pause=$(point "$w" "$h" 1 1 -72 -64 1 1 -72 -170)
  printf '60 tap %s\n' "$pause" > "$work/pause.input"
  for lang in EN ES; do
    shot Splash "$w" "$h" $lang Splash 30
    for scene in MainMenu LevelSelect Options About Ending; do shot "$scene" "$w" "$h" $lang "$scene" 40; done
    shot EasyNotice "$w" "$h" $lang MainMenu 70 "$work/notice.input"
    shot Level "$w" "$h" $lang Level01 60
    shot PauseDialog "$w" "$h" $lang Level01 80 "$work/pause.input"
    # Level 1 played with its solution, past the door: the end-of-level dialog.
    shot EndLevelDialog "$w" "$h" $lang Level01 1600 "$here/assets/levels/Level01.solution"
    shot LevelSelectProgress "$w" "$h" $lang LevelSelect 40 "" "$progress"
    # The pages of worlds 2, 3 and 4, paged to with the right arrow.
    right=$(point "$w" "$h" 1 0.5 -96 -30 1 0.5 -60 330)
    for page in 2 3 4; do
      : > "$work/pages.input"
      for turn in $(seq 2 "$page"); do printf '%d tap %s\n' $((turn * 25)) "$right" >> "$work/pages.input"; done
      shot "LevelSelectWorld$page" "$w" "$h" $lang LevelSelect 130 "$work/pages.input" "${far:-$progress}"
    done
    # The main menu opens with the keyboard focus ringed on Play.
    shot FocusRing "$w" "$h" $lang MainMenu 40
    # The trophy and the medal buttons, bottom centre.
    printf '90 tap %s\n' "$(point "$w" "$h" 0.5 0 -75 98 0.5 0 200 270)" > "$work/board.input"
    printf '90 tap %s\n' "$(point "$w" "$h" 0.5 0 75 98 0.5 0 -200 105)" > "$work/medal.input"
    window_shot LeaderboardPage "$w" "$h" $lang MainMenu 130 "$work/board.input"
    window_shot AchievementsPage "$w" "$h" $lang MainMenu 130 "$work/medal.input"
  done
done
