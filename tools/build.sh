#!/usr/bin/env bash
# Builds the program into build/ (what ./run.sh does, without starting it); any
# arguments go to CMake's configure step.
set -u
cd "$(dirname "$0")/.." || exit 1
. tools/common.sh
# shellcheck disable=SC2086
EnsurePackages $BuildPackages
BuildPreset default "$@"
