#!/usr/bin/env bash
# The pictures of a whole scripted run must be the same, byte for byte, whichever
# compiler and optimisation level built the program: g++ and clang++, each at -O0 and
# -O2, and the shipped g++ release build. Each builds tools/picture_dump in a directory
# of its own under build/determinism/ (the determinism-* presets).
set -u
cd "$(dirname "$0")/../.." || exit 1
. tools/common.sh
# shellcheck disable=SC2086
EnsurePackages $BuildPackages $HardeningPackages

Builds="gcc-O0 gcc-O2 clang-O0 clang-O2 release"
Reference=""
for Build in $Builds; do
  Preset=determinism-$Build
  Dir=build/determinism/$Preset
  BuildPreset "$Preset" >/dev/null
  "$Dir/tools/picture_dump" "$Dir/pictures" || Die "determinism: the run failed for $Build"
  echo "$(sha256sum <"$Dir/pictures" | cut -d' ' -f1)  $Build"
  if [ -z "$Reference" ]; then
    Reference=$Dir/pictures
  else
    cmp "$Reference" "$Dir/pictures" || Die "determinism: $Build differs from ${Builds%% *}"
  fi
done
