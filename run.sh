#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -u
cd "$(dirname "$0")" || exit 1
. tools/common.sh
# shellcheck disable=SC2086
EnsurePackages $BuildPackages
BuildProgram
exec build/orbits "$@"
