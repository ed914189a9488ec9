#!/usr/bin/env bash
# Installs what the web build and its browser test need: Emscripten, Chromium, the tools
# that build the libraries' Debian source packages, and the source lists for `apt-get source`.
set -eu
packages=(emscripten node-acorn chromium python3 python3-websocket dpkg-dev tcl bc)
srcs=/etc/apt/sources.list.d/debian-src.sources
need_update=""
if [ "$(id -u)" -eq 0 ]; then sudo=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then sudo="sudo"
else sudo="none"
fi
if [ ! -f "$srcs" ]; then
  [ "$sudo" = none ] && { echo "web-setup: needs root to add $srcs (deb-src for bookworm main)" >&2; exit 1; }
  # The same mirror and keyring as the binary lists, for the sources of the libraries built for the web.
  $sudo tee "$srcs" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  need_update=1
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ -z "$need_update" ] && exit 0
[ "$sudo" = none ] && { echo "web-setup: installing needs root: sudo apt-get install ${missing[*]}" >&2; exit 1; }
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
[ ${#missing[@]} -eq 0 ] && exit 0
echo "web-setup: installing ${missing[*]}"
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
