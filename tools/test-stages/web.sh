#!/usr/bin/env bash
# The web build in headless Chromium: builds build/web/ (tools/web.sh, which also
# installs what is missing), installs the browser driver from npm into
# build/web-test/, serves the page on 127.0.0.1 and drives it (web/PageTest.cjs).
set -u
cd "$(dirname "$0")/../.." || exit 1
. tools/common.sh

mkdir -p build
./tools/web.sh >build/web-build.log 2>&1 || { cat build/web-build.log; Die "web build failed"; }

Modules=build/web-test
mkdir -p "$Modules"
cp web/package.json "$Modules/package.json"
( cd "$Modules" && npm install --no-audit --no-fund --loglevel=error >npm.log 2>&1 ) ||
  { cat "$Modules/npm.log"; Die "could not install playwright-core from npm"; }

Chromium=$(command -v chromium || command -v chromium-browser) || Die "no chromium on PATH"
ORBITS_CHROMIUM="$Chromium" timeout 280 node web/PageTest.cjs build/web "$Modules/node_modules" "$Modules/shots"
Status=$?
[ "$Status" = 124 ] && echo "web test: FAILED (timed out)"
exit "$Status"
