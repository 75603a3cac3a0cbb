#!/usr/bin/env bash
# Installs the clients of the browsers' drivers from npm into build/web-test/
# (exactly the versions of web/package-lock.json, no browser with them), for the
# web stage and the page bench; again only when the lock file has changed.
set -u
cd "$(dirname "$0")/.." || exit 1
. tools/common.sh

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
