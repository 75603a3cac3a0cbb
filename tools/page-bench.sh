#!/usr/bin/env bash
# The page's cost in Chromium beside a minimal page showing the same frames
# (web/bench/PageBench.cjs): builds build/web/ and installs the drivers' clients
# as the web stage does, then prints the table. tools/page-bench.sh [RUNS]
set -u
cd "$(dirname "$0")/.." || exit 1
. tools/common.sh

PreparePage
node web/bench/PageBench.cjs build/web build/web-test/node_modules "$@"
