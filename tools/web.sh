#!/usr/bin/env bash
# Builds the program for a web page into build/web/orbits.html, one file that holds
# the page, its script and the program, installing what is missing.
set -u
cd "$(dirname "$0")/.." || exit 1
. tools/common.sh

# shellcheck disable=SC2086
EnsurePackages $BuildPackages $WebPackages

Output=build/web
Objects=build/web-obj
# Debian's emscripten finds its JavaScript optimiser's parser (acorn) there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The glyphs come from a generator that runs at build time, so it is built natively.
cmake -S . -B "$Objects/native" -DCMAKE_BUILD_TYPE=Release -DORBITS_WINDOW=OFF -DORBITS_TESTS=OFF >/dev/null ||
  Die "native configure (for the glyphs) failed"
cmake --build "$Objects/native" --target orbits_display -j "$(nproc)" >/dev/null ||
  Die "native build of the glyphs failed"

emcmake cmake -S web -B "$Objects/wasm" -DCMAKE_BUILD_TYPE=Release \
  -DORBITS_FONT_SOURCE="$PWD/$Objects/native/display/Font.cpp" -DORBITS_WEB_OUTPUT="$PWD/$Output" ||
  Die "web configure failed"
# The page of earlier builds came in three files.
rm -f "$Output/index.html" "$Output/orbits.js" "$Output/orbits.wasm"
cmake --build "$Objects/wasm" -j "$(nproc)" || Die "web build failed"

echo
echo "orbits: the page is $Output/orbits.html ($(wc -c <"$Output/orbits.html") bytes). Open it in a"
echo "browser from the disk, or put it on any web server."
