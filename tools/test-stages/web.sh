#!/usr/bin/env bash
# The web build in three browser engines: builds build/web/ (tools/web.sh, which also
# installs what is missing), installs the drivers' clients from npm into
# build/web-test/ (exactly the versions of web/package-lock.json, no browser with
# them), serves the page on 127.0.0.1 and runs the same checks in Chromium, Firefox
# and WebKitGTK (web/PageTest.cjs), one line of figures for each at the end.
# Engines can be named: tools/test-stages/web.sh firefox
set -u
cd "$(dirname "$0")/../.." || exit 1
. tools/common.sh

mkdir -p build
./tools/web.sh >build/web-build.log 2>&1 || { cat build/web-build.log; Die "web build failed"; }

Modules=build/web-test
mkdir -p "$Modules"
cp web/package.json web/package-lock.json "$Modules/"
# The browsers are Debian's: no client may fetch one of its own.
export PUPPETEER_SKIP_DOWNLOAD=1
if ! cmp -s web/package-lock.json "$Modules/node_modules/.package-lock.json.orbits" 2>/dev/null; then
  ( cd "$Modules" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >npm.log 2>&1 ) ||
    { cat "$Modules/npm.log"; Die "could not install the drivers' clients from npm"; }
  cp web/package-lock.json "$Modules/node_modules/.package-lock.json.orbits"
fi

rm -rf "$Modules/shots"
timeout 280 node web/PageTest.cjs build/web "$Modules/node_modules" "$Modules/shots" "$@"
Status=$?
[ "$Status" = 124 ] && echo "web test: FAILED (timed out)"
exit "$Status"
