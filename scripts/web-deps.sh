#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2 and its image, font and mixer companions,
# FreeType, giflib, libimagequant, zstd, Box2D, SQLite) for WebAssembly from Debian's source
# packages, into a sysroot outside the work tree. Each library is built once; a stamp per
# library keeps it.
#   scripts/web-deps.sh [CACHE]   (default: $NUBBO_WEB_CACHE or ~/.cache/nubbo-web)
# Prints the sysroot's path last.
set -eu
cache=${1:-${NUBBO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/nubbo-web}}
jobs=${JOBS:-2}
src=$cache/src
prefix=$cache/sysroot
log=$cache/log
mkdir -p "$src" "$prefix" "$log"
command -v emcc >/dev/null || { echo "web-deps: emcc is missing (scripts/web-setup.sh installs Debian's emscripten)" >&2; exit 1; }
# Emscripten's JavaScript tools use Debian's node modules (node-acorn), which a Node.js
# from outside Debian does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Optimised for size and speed alike; the game links these statically.
export CFLAGS="-O2" CXXFLAGS="-O2"

# The unpacked Debian source of a package, fetched with `apt-get source` the first time.
# A security update whose files the mirror no longer has falls back to the release's version.
debian_source() {
  local pkg=$1 dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | sort | tail -1)
  if [ -z "$dir" ]; then
    (cd "$src" && { apt-get source -qq "$pkg" >"$log/$pkg.fetch" 2>&1 ||
                    apt-get source -qq "$pkg/bookworm" >>"$log/$pkg.fetch" 2>&1; }) ||
      { echo "web-deps: apt-get source $pkg failed (are the deb-src lists there? scripts/web-setup.sh adds them):" >&2;
        tail -3 "$log/$pkg.fetch" >&2; exit 1; }
    dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | sort | tail -1)
  fi
  echo "$dir"
}

# Configures, builds and installs one CMake project into the sysroot.
cmake_build() {
  local name=$1 dir=$2; shift 2
  [ -f "$prefix/.$name.done" ] && return 0
  echo "web-deps: building $name for the web"
  rm -rf "$cache/build/$name"
  {
    emcmake cmake -S "$dir" -B "$cache/build/$name" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
      -DBUILD_SHARED_LIBS=OFF "$@" &&
    cmake --build "$cache/build/$name" -j "$jobs" &&
    cmake --install "$cache/build/$name"
  } >"$log/$name.log" 2>&1 || { echo "web-deps: $name failed to build; the end of $log/$name.log:" >&2; tail -20 "$log/$name.log" >&2; exit 1; }
  touch "$prefix/.$name.done"
}

# Compiles the named C files of a source package into one static library, for the small
# libraries whose own builds only add tools and shared objects.
c_build() {
  local name=$1 dir=$2 sources=$3 headers=$4; shift 4
  [ -f "$prefix/.$name.done" ] && return 0
  echo "web-deps: building $name for the web"
  local b=$cache/build/$name objects=()
  rm -rf "$b" && mkdir -p "$b" "$prefix/lib" "$prefix/include"
  (
    for c in $sources; do
      local object=$b/$(echo "${c%.c}" | tr / _).o
      emcc $CFLAGS "$@" -I"$dir" -c "$dir/$c" -o "$object" || exit 1
      objects+=("$object")
    done
    emar rcs "$prefix/lib/lib$name.a" "${objects[@]}" &&
    for h in $headers; do cp "$dir/$h" "$prefix/include/"; done
  ) >"$log/$name.log" 2>&1 || { echo "web-deps: $name failed to build; the end of $log/$name.log:" >&2; tail -20 "$log/$name.log" >&2; exit 1; }
  touch "$prefix/.$name.done"
}

sdl2=$(debian_source libsdl2)
# The browser backend, without threads (the page then needs no cross-origin isolation).
cmake_build sdl2 "$sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

freetype=$(debian_source freetype)
cmake_build freetype "$freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# Pictures are SVG (nanosvg, in the source); PNG is written with the bundled miniz.
image=$(debian_source libsdl2-image)
cmake_build sdl2-image "$image" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

ttf=$(debian_source libsdl2-ttf)
cmake_build sdl2-ttf "$ttf" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

# Ogg Vorbis through the bundled stb_vorbis, WAV built in; nothing else is played.
mixer=$(debian_source libsdl2-mixer)
cmake_build sdl2-mixer "$mixer" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVPACK=OFF

# The clip's file and its palette.
giflib=$(debian_source giflib)
c_build gif "$giflib" "dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c openbsd-reallocarray.c quantize.c" \
  gif_lib.h
imagequant=$(debian_source libimagequant)
c_build imagequant "$imagequant" "pam.c mediancut.c blur.c mempool.c kmeans.c nearest.c libimagequant.c" \
  libimagequant.h -DNDEBUG

# The clip's frames while they are held: the library alone, in plain C.
zstd=$(debian_source libzstd)
c_build zstd "$zstd" "$(cd "$zstd" && echo lib/common/*.c lib/compress/*.c lib/decompress/*.c)" \
  "lib/zstd.h lib/zstd_errors.h" -DZSTD_DISABLE_ASM -DZSTD_MULTITHREAD=0 -DNDEBUG

box2d=$(debian_source box2d)
cmake_build box2d "$box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# SQLite's full source: its amalgamation is generated with the host's tools, then compiled for the web.
# A page is the database's only user: exclusive locking keeps the write-ahead log's index in
# memory, as the browser's file system has no shared memory to map.
if [ ! -f "$prefix/.sqlite3.done" ]; then
  echo "web-deps: building sqlite3 for the web"
  sqlite=$(debian_source sqlite3)
  b=$cache/build/sqlite3
  rm -rf "$b" && mkdir -p "$b"
  {
    (cd "$b" && "$sqlite/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c sqlite3.h) &&
    emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 \
      -c "$b/sqlite3.c" -o "$b/sqlite3.o" &&
    mkdir -p "$prefix/lib" && emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o" &&
    mkdir -p "$prefix/include" && cp "$b/sqlite3.h" "$prefix/include/"
  } >"$log/sqlite3.log" 2>&1 || { echo "web-deps: sqlite3 failed to build; the end of $log/sqlite3.log:" >&2; tail -20 "$log/sqlite3.log" >&2; exit 1; }
  touch "$prefix/.sqlite3.done"
fi
# nlohmann-json is headers only: the desktop's Debian package serves the web build as it is.
if [ ! -d "$prefix/include/nlohmann" ]; then
  [ -d /usr/include/nlohmann ] || { echo "web-deps: /usr/include/nlohmann is missing (nlohmann-json3-dev)" >&2; exit 1; }
  mkdir -p "$prefix/include" && cp -r /usr/include/nlohmann "$prefix/include/"
fi
echo "$prefix"
