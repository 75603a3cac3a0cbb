#!/usr/bin/env bash
# Makes the README's pictures in docs/: the real program run headless with a script
# of key presses. The same program gives the same bytes. Builds in build/, or in
# the directory given.
set -u
cd "$(dirname "$0")/.." || exit 1
. tools/common.sh
# shellcheck disable=SC2086
EnsurePackages $BuildPackages
BuildDir=${1:-build}
cmake --preset default -B "$BuildDir" >/dev/null || Die "cmake configure failed"
cmake --build "$BuildDir" -j "$Jobs" --target screenshots || Die "build failed"
mkdir -p docs || Die "cannot make docs/"
"$BuildDir"/tools/screenshots docs || Die "the screenshots failed"
echo "orbits: screenshots written to docs/"
