# Shared by run.sh, test.sh and the tools: the Debian packages each task needs, and
# the build through the presets of CMakePresets.json. Sourced, not run.

# Build and run: the compiler, CMake, SDL, the libraries and the console fonts the glyphs come from.
BuildPackages="cmake make g++ libsdl2-dev zlib1g-dev libpng-dev console-setup-linux xfonts-terminus-dos"
# Tests: the unit test and benchmark libraries, an X server and a window manager to drive the real window, and
# the X test and damage extensions' libraries for the window benchmark.
TestPackages="libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-apps libx11-dev libxtst-dev libxdamage-dev openbox"
# Tests: clang and its runtime for the sanitizer, fuzzing and determinism builds
# (clang-runtime: whichever name the release gives it, see PackageNamed).
HardeningPackages="clang clang-runtime llvm"
# Tests: the web build and the browsers that check it (Chromium, Firefox, and WebKitGTK
# through its WebDriver, in an X server of its own).
WebPackages="emscripten nodejs npm chromium firefox-esr webkit2gtk-driver xvfb"
# Tests: building, unpacking and checking the Debian package and its AppStream metainfo.
PackagePackages="dpkg-dev file desktop-file-utils lintian appstream"
# Tests: the code style check (and tools/format.sh).
FormatPackages="clang-format"

# How many compilations at once: every core, unless ORBITS_JOBS says otherwise.
Jobs=${ORBITS_JOBS:-$(nproc)}
case "$Jobs" in '' | *[!0-9]* | 0) echo "orbits: ORBITS_JOBS must be a positive whole number, not '$Jobs'" >&2; exit 1 ;; esac

Die() { echo "orbits: $*" >&2; exit 1; }

# The release's name for clang's runtime (its sanitizers and libFuzzer), which Debian
# names by clang's version (libclang-rt-14-dev with clang-14 on Debian 12, -19- on 13):
# that of the clang installed, or else of the one apt would install. With --installed,
# only the name that goes with an installed clang.
ClangRuntimePackage() {
  local Depends=""
  case "$(dpkg-query -W -f='${Status}' clang 2>/dev/null)" in
    *"install ok installed"*) Depends=$(dpkg-query -W -f='${Depends}' clang) ;;
    *) [ "${1:-}" = --installed ] || Depends=$(apt-cache depends clang 2>/dev/null) ;;
  esac
  Depends=$(grep -o 'clang-[0-9][0-9]*' <<<"$Depends" | head -n 1)
  [ -n "$Depends" ] && echo "libclang-rt-${Depends#clang-}-dev"
}

# The Debian name of a package of these lists in this release (most are the same in
# every release); with --installed, the name under which it is installed, if any.
PackageNamed() {
  case "$1" in
    clang-runtime) ClangRuntimePackage "${2:-}" ;;
    *) echo "$1" ;;
  esac
}

# Installs whichever of the named packages are missing, through apt-get (with sudo when not root).
EnsurePackages() {
  local Missing="" Names=""
  for Package in "$@"; do
    # Node.js and npm from elsewhere (a newer release of their own) serve as well,
    # and Debian's npm would conflict with them.
    case "$Package" in
      nodejs) command -v node >/dev/null 2>&1 && continue ;;
      npm) command -v npm >/dev/null 2>&1 && continue ;;
    esac
    Status=$(dpkg-query -W -f='${Status}' "$(PackageNamed "$Package" --installed)" 2>/dev/null) || Status=""
    case "$Status" in *"install ok installed"*) ;; *) Missing="$Missing $Package" ;; esac
  done
  [ -z "$Missing" ] && return 0
  local Sudo=""
  if [ "$(id -u)" != 0 ]; then
    command -v sudo >/dev/null 2>&1 || Die "missing packages:$Missing; run as root or install sudo"
    Sudo="sudo"
  fi
  command -v apt-get >/dev/null 2>&1 || Die "missing packages:$Missing, and no apt-get to install them"
  export DEBIAN_FRONTEND=noninteractive
  $Sudo apt-get update -qq || Die "apt-get update failed"
  # Names that differ by release are read from the package lists just updated.
  for Package in $Missing; do
    Name=$(PackageNamed "$Package") && [ -n "$Name" ] || Die "this release has no package for $Package"
    Names="$Names $Name"
  done
  echo "orbits: installing missing packages:$Names"
  # shellcheck disable=SC2086
  $Sudo apt-get install -y -qq --no-install-recommends $Names || Die "could not install:$Names"
}

# Configures and builds with the configure and build presets of that name (default:
# build/ as the program ships; tests: the same with the tests); further arguments go
# to the configure step.
BuildPreset() {
  local Preset=$1
  shift
  cmake --preset "$Preset" "$@" >/dev/null || Die "cmake configure failed (preset $Preset)"
  cmake --build --preset "$Preset" -j "$Jobs" || Die "build failed (preset $Preset)"
}

# What the page's checks and its benchmark run on: the page built into build/web/
# (tools/web.sh, which installs what is missing; its log in build/web-build.log)
# and the drivers' clients from npm in build/web-test/ (tools/web-clients.sh).
PreparePage() {
  mkdir -p build
  ./tools/web.sh >build/web-build.log 2>&1 || { cat build/web-build.log; Die "web build failed"; }
  ./tools/web-clients.sh || exit 1
}
