#!/usr/bin/env bash
# Builds the program for a web page into build/web/ (index.html, orbits.js,
# orbits.wasm), installing what is missing, and says how to serve it.
set -u
cd "$(dirname "$0")/.." || exit 1
. tools/common.sh

# shellcheck disable=SC2086
EnsurePackages $BuildPackages $WebPackages

# The top-level project with emscripten's toolchain (preset web), which builds the
# glyph generator natively on the way; the page goes to build/web/.
Output=build/web
BuildPreset web

echo
echo "orbits: the page is in $Output/. Serve that folder over HTTP (a page opened from a file"
echo "cannot load its program), for example:"
echo "  python3 -m http.server --bind 127.0.0.1 --directory $Output 8000"
echo "and open http://127.0.0.1:8000/ in a browser."
