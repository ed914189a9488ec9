#!/usr/bin/env bash
# Builds the web page: the libraries for the web (scripts/web-deps.sh, cached), then the game
# with Debian's emscripten into WEB, with the clips that the desktop build in BUILD synthesised.
#   scripts/web-build.sh BUILD WEB
set -eu
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
web=${2:-build-web}
jobs=${JOBS:-2}
# Emscripten's tools need Debian's node modules (node-acorn), whichever Node.js runs them.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --build "$build" --target audio_assets >/dev/null
sysroot=$(JOBS=$jobs scripts/web-deps.sh | tail -1)
if [ ! -f "$web/CMakeCache.txt" ]; then
  emcmake cmake -S . -B "$web" -DCMAKE_BUILD_TYPE=Release -DNUBBO_WEB_SYSROOT="$sysroot" \
    -DNUBBO_WEB_AUDIO="$build/assets/audio" >/dev/null
fi
cmake --build "$web" -j "$jobs"
scripts/web-size.sh "$web"
