#!/usr/bin/env bash
# Installs what is missing, builds (the default preset, into build/), and starts the program.
set -u
cd "$(dirname "$0")" || exit 1
. tools/common.sh
# shellcheck disable=SC2086
EnsurePackages $BuildPackages
BuildPreset default
exec build/orbits "$@"
