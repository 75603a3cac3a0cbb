#!/usr/bin/env bash
# The web build in three browser engines: builds build/web/ (tools/web.sh, which also
# installs what is missing), installs the drivers' clients from npm into
# build/web-test/ (tools/web-clients.sh), serves the page on 127.0.0.1 and runs the
# same checks in Chromium, Firefox and WebKitGTK (web/PageTest.cjs), one line of
# figures for each at the end.
# Engines can be named: tools/test-stages/web.sh firefox
set -u
cd "$(dirname "$0")/../.." || exit 1
. tools/common.sh

PreparePage
Modules=build/web-test

# One file that can be mailed or put on a course site: under 200 KB.
Size=$(stat -c %s build/web/orbits.html) || Die "no page was built"
echo "web: the page is $Size bytes"
[ "$Size" -lt 200000 ] || Die "the page is $Size bytes; it must stay under 200,000"

rm -rf "$Modules/shots"
timeout 440 node web/PageTest.cjs build/web "$Modules/node_modules" "$Modules/shots" "$@"
Status=$?
[ "$Status" = 124 ] && echo "web test: FAILED (timed out)"
exit "$Status"
