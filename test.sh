#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -u
cd "$(dirname "$0")" || exit 1
. tools/common.sh
# shellcheck disable=SC2086
EnsurePackages $BuildPackages $TestPackages $HardeningPackages $WebPackages $PackagePackages
BuildProgram -DORBITS_TESTS=ON
ctest --test-dir build --output-on-failure -j "$(nproc)" || exit 1
# Further stages, each building what it needs in a directory of its own.
for Stage in tools/test-stages/*.sh; do
  [ -e "$Stage" ] || continue
  echo "== $Stage"
  bash "$Stage" || Die "test stage failed: $Stage"
done
