#!/usr/bin/env bash
# Installs the build into a fresh prefix and plays a level with the installed game alone:
# its executable, its assets and clips, and the level's solution from the installed tree.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "installed game: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
game="$prefix/bin/nubbo"
assets="$prefix/share/nubbo/assets"
[ -x "$game" ] || fail "no executable at $game"
for data in Preferences_JSON Levels_JSON Texts_JSON; do
  [ -f "$assets/data/$data.json" ] || fail "no $data in $assets/data"
done
for clip in "$build"/assets/audio/*.ogg; do
  [ -f "$assets/audio/$(basename "$clip")" ] || fail "synthesised clip $(basename "$clip") not installed"
done
[ ! -e "$assets/audio/sfx" ] || fail "sound recipes installed beside the clips"

# From another folder, so nothing is found through the working directory.
cd "$prefix"
out=$("$game" --headless --level 1 --input "$assets/levels/Level01.solution" --data-dir "$prefix/data") ||
  fail "the installed game failed: $out"
echo "$out"
echo "$out" | grep -q "^level: completed=yes" || fail "level 1 not completed with its solution"

# The installed tree is all it reads: without its map the level cannot start, even though
# the tree the game was built from still has it.
rm "$assets/levels/Level01.tmj"
if "$game" --headless --level 1 --input "$assets/levels/Level01.solution" --data-dir "$prefix/data" >/dev/null 2>&1; then
  fail "the installed game played a map that is not installed"
fi
