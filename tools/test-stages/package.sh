#!/usr/bin/env bash
# Builds the Debian package twice, from nothing in two directories, and checks that
# both are the same bytes; has lintian and the AppStream validator check it; unpacks
# it into a scratch root, and checks what it installs, what it depends on, and that
# the installed program starts.
set -u
cd "$(dirname "$0")/../.." || exit 1
. tools/common.sh
# shellcheck disable=SC2086
EnsurePackages $BuildPackages $PackagePackages

BuildDir=build-test-package
AgainDir=build-test-package-again
Root=$(mktemp -d) || Die "no scratch directory"
Program=""
trap '[ -n "$Program" ] && kill "$Program" 2>/dev/null; rm -rf "$Root"' EXIT
Failures=0
Fail() { echo "package: FAIL: $*"; Failures=$((Failures + 1)); }

for Dir in "$BuildDir" "$AgainDir"; do
  # Git's own files change under a checkout without its commits changing (git
  # touches an object it writes again): where no git dates the package, as in a
  # fresh system with a copied checkout, they must not date it either.
  [ "$Dir" = "$AgainDir" ] && [ -f .git/HEAD ] && touch -c .git/HEAD
  rm -rf "$Dir"
  if ! ./tools/package.sh "$Dir" >"$Root/build.log" 2>&1; then
    tail -n 30 "$Root/build.log"
    echo "package: FAIL: the package could not be built in $Dir"
    exit 1
  fi
done
Package=$(ls "$BuildDir"/orbits_*.deb)
Again=$(ls "$AgainDir"/orbits_*.deb)
cmp -s "$Package" "$Again" || Fail "two builds of the same commit differ: $Package and $Again"
dpkg-deb -x "$Package" "$Root/root" || Die "dpkg-deb cannot unpack $Package"
Usr=$Root/root/usr

# The program's --version and the package's version come from the same place.
Version=$(dpkg-deb -f "$Package" Version)
[ -x "$Usr/bin/orbits" ] || Fail "no executable usr/bin/orbits"
# Nor would a build from another checkout: the program names no path of this one.
grep -qaF "$PWD" "$Usr/bin/orbits" && Fail "usr/bin/orbits contains the build's path $PWD"
Said=$("$Usr/bin/orbits" --version 2>&1) || Fail "orbits --version failed: $Said"
[ "$(head -n 1 <<<"$Said")" = "orbits $Version" ] ||
  Fail "orbits --version says '$Said', the package is $Version"
grep -qF "MIT licence" <<<"$Said" || Fail "orbits --version names no licence: $Said"

# An error or a warning of lintian's fails the stage; its informational tags do not.
if ! Said=$(lintian --fail-on error,warning --display-info "$Package" 2>&1); then
  Fail "lintian reports on $Package:
$(grep -v '^running with root privileges' <<<"$Said")"
fi

# The metainfo names the menu entry by its file name; both carry the same id.
Metainfo=$(ls "$Usr"/share/metainfo/*.metainfo.xml 2>/dev/null)
Id=$(basename "${Metainfo:-none}" .metainfo.xml)
[ -f "$Metainfo" ] || Fail "no AppStream metainfo in usr/share/metainfo/"
# Offline: its screenshots and home page are on the project's site, and a test must
# not need the network; the validator checks all the rest.
Said=$(appstreamcli validate --no-net "$Metainfo" 2>&1) ||
  Fail "the AppStream metainfo does not validate: $Said"
grep -qF "<launchable type=\"desktop-id\">$Id.desktop</launchable>" "$Metainfo" 2>/dev/null ||
  Fail "the metainfo does not name the menu entry $Id.desktop as its launchable"

Entry=$Usr/share/applications/$Id.desktop
for Line in "Type=Application" "Exec=orbits" "Icon=orbits" "Categories=Education;Science;Astronomy;"; do
  grep -qxF "$Line" "$Entry" 2>/dev/null || Fail "the desktop entry $Id.desktop lacks $Line"
done
if command -v desktop-file-validate >/dev/null 2>&1; then
  # Its one hint, that Education and Science are both main categories, is wanted.
  Said=$(desktop-file-validate "$Entry" 2>&1) || Fail "the desktop entry does not validate: $Said"
fi

# The copyright file in the machine-readable form (lintian reads no further than
# that it is there): a header naming the form, then paragraphs of files, each with
# its copyright and licence; a licence given by name alone has its text in a
# paragraph of its own, and every such paragraph is used.
Copyright=$Usr/share/doc/orbits/copyright
Said=$(awk '
  function EndParagraph() {
    if (Files && (!HasCopyright || License == "")) print "a Files paragraph without Copyright or License: " Files
    if (Files && License != "" && !HasText) Wanted[License] = 1
    if (!Files && License != "") Given[License] = 1
    Files = ""; HasCopyright = 0; License = ""; HasText = 0; Field = ""
  }
  NR == 1 && $0 != "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" {
    print "the first line names no machine-readable format: " $0
  }
  /^$/ { EndParagraph(); next }
  /^[^ ]/ { Field = $1 }
  /^Files:/ { Files = $2 }
  /^Copyright:/ { HasCopyright = 1 }
  /^License:/ { License = $2 }
  /^ / && Field == "License:" { HasText = 1 }
  END {
    EndParagraph()
    for (Name in Wanted) if (!(Name in Given)) print "no text for the licence " Name
    for (Name in Given) if (!(Name in Wanted)) print "a licence text no file uses: " Name
  }' "$Copyright" 2>&1)
[ -f "$Copyright" ] || Said="missing"
[ -z "$Said" ] || Fail "usr/share/doc/orbits/copyright: $Said"

for Size in 64 128 256; do
  Icon=$Usr/share/icons/hicolor/${Size}x$Size/apps/orbits.png
  file -b "$Icon" 2>/dev/null | grep -q "^PNG image data, $Size x $Size, 8-bit/color RGBA" ||
    Fail "no ${Size}x$Size RGBA icon at ${Icon#"$Root/root"}"
done

Page=$Usr/share/man/man6/orbits.6.gz
if ! Text=$(gzip -dc "$Page" 2>/dev/null); then
  Fail "no manual page at usr/share/man/man6/orbits.6.gz"
else
  for Part in ".TH ORBITS 6" ".SH KEYS" ".SH EXIT STATUS" "Ctrl+Break" "Alt+Enter"; do
    grep -qF -- "$Part" <<<"$Text" || Fail "the manual page lacks '$Part'"
  done
  if command -v man >/dev/null 2>&1; then
    Warnings=$(MANWIDTH=80 man --warnings -l "$Page" 2>&1 >/dev/null)
    [ -z "$Warnings" ] || Fail "the manual page has formatting warnings: $Warnings"
  fi
fi

# The runtime libraries only: SDL2 and the C and C++ runtimes.
Depends=$(dpkg-deb -f "$Package" Depends)
grep -q "libsdl2-2.0-0" <<<"$Depends" || Fail "no dependency on SDL2's runtime library: $Depends"
grep -Eq -- "-dev\b|libpng|zlib|console-setup|xfonts" <<<"$Depends" &&
  Fail "a dependency only the build needs: $Depends"

# Started with SDL's dummy video driver, the program waits on its title screen
# until a signal ends it with 128 + SIGTERM.
SDL_VIDEODRIVER=dummy "$Usr/bin/orbits" >"$Root/run.log" 2>&1 &
Program=$!
sleep 1
if kill -0 "$Program" 2>/dev/null; then
  kill -TERM "$Program"
  wait "$Program"
  Status=$?
  [ "$Status" = 143 ] || Fail "ended by SIGTERM with status $Status, not 143"
else
  wait "$Program"
  Fail "did not start headless (status $?): $(cat "$Root/run.log")"
fi
Program=""

Size=$(stat -c %s "$Package")
if [ "$Failures" = 0 ]; then
  echo "package: PASS: $Package ($Size bytes, the same from two builds, sha256 $(sha256sum <"$Package" | cut -d' ' -f1); Depends: $Depends)"
else
  echo "package: FAIL: $Failures check(s) failed"
  exit 1
fi
