#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -u
cd "$(dirname "$0")" || exit 1
. tools/common.sh
# shellcheck disable=SC2086
EnsurePackages $BuildPackages $TestPackages
BuildProgram -DORBITS_TESTS=ON
ctest --test-dir build --output-on-failure -j "$(nproc)" || exit 1
