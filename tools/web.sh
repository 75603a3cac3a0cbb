#!/usr/bin/env bash
# Builds the program for a web page into build/web/orbits.html, one file that holds
# the page, its script and the program, installing what is missing.
set -u
cd "$(dirname "$0")/.." || exit 1
. tools/common.sh

# shellcheck disable=SC2086
EnsurePackages $BuildPackages $WebPackages

# The top-level project with emscripten's toolchain (preset web), which builds the
# glyph generator natively on the way; the page goes to build/web/.
Output=build/web
# The page of earlier builds came in three files.
rm -f "$Output/index.html" "$Output/orbits.js" "$Output/orbits.wasm"
BuildPreset web

echo
echo "orbits: the page is $Output/orbits.html ($(wc -c <"$Output/orbits.html") bytes). Open it in a"
echo "browser from the disk, or put it on any web server."
