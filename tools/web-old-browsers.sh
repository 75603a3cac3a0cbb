#!/usr/bin/env bash
# The web stage in the first browsers Debian 12 shipped (its main archive's, before
# the security updates that the installed ones came with), so that the page is
# checked in the old engines as well as the new: the packages are fetched with
# apt-get download and unpacked into build/old-browsers/, beside the installed
# browsers, which stay as they are. tools/web-old-browsers.sh [ENGINE...]
# (chromium, firefox; both when none is named)
set -u
cd "$(dirname "$0")/.." || exit 1
. tools/common.sh

Root=$PWD/build/old-browsers
mkdir -p "$Root/debs" || exit 1

# The version of a package in Debian 12's main archive, if apt knows one.
MainVersion() {
  apt-cache madison "$1" 2>/dev/null | awk -F'|' '$3 ~ / bookworm\/main / { gsub(/ /, "", $2); print $2; exit }'
}

# Fetches and unpacks the main archive's version of the packages named.
Unpack() {
  local Package Version Deb
  for Package in "$@"; do
    Version=$(MainVersion "$Package")
    [ -n "$Version" ] || Die "apt knows no version of $Package in bookworm/main (run apt-get update?)"
    Deb="$Root/debs/${Package}_${Version#*:}_amd64.deb"
    [ -f "$Deb" ] || (cd "$Root/debs" && apt-get download -qq "$Package=$Version" 2>/dev/null) ||
      Die "could not download $Package=$Version"
    dpkg -x "$Deb" "$Root/root" || Die "could not unpack $Package"
  done
}

Engines=("$@")
[ ${#Engines[@]} -gt 0 ] || Engines=(chromium firefox)
for Engine in "${Engines[@]}"; do
  case "$Engine" in
    chromium) Unpack chromium chromium-common; export ORBITS_CHROMIUM="$Root/root/usr/lib/chromium/chromium" ;;
    firefox) Unpack firefox-esr; export ORBITS_FIREFOX="$Root/root/usr/lib/firefox-esr/firefox-esr" ;;
    *) Die "no old $Engine to fetch (chromium, firefox)" ;;
  esac
done
exec tools/test-stages/web.sh "${Engines[@]}"
