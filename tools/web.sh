#!/usr/bin/env bash
# Builds the program for a web page into build/web/ (index.html, orbits.js,
# orbits.wasm), installing what is missing, and says how to serve it.
set -u
cd "$(dirname "$0")/.." || exit 1
. tools/common.sh

# shellcheck disable=SC2086
EnsurePackages $BuildPackages $WebPackages

Output=build/web
Objects=build/web-obj
# Debian's emscripten finds its JavaScript optimiser's parser (acorn) there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The top-level project with emscripten's toolchain; it builds the glyph generator
# natively on the way.
emcmake cmake -S . -B "$Objects" -DCMAKE_BUILD_TYPE=Release -DORBITS_WEB_OUTPUT="$PWD/$Output" ||
  Die "web configure failed"
cmake --build "$Objects" -j "$(nproc)" || Die "web build failed"

echo
echo "orbits: the page is in $Output/. Serve that folder over HTTP (a page opened from a file"
echo "cannot load its program), for example:"
echo "  python3 -m http.server --bind 127.0.0.1 --directory $Output 8000"
echo "and open http://127.0.0.1:8000/ in a browser."
