# Shared by run.sh, test.sh and the tools: the Debian packages each task needs, and
# the build through the presets of CMakePresets.json. Sourced, not run.

# Build and run: the compiler, CMake, SDL, the libraries and the console fonts the glyphs come from.
BuildPackages="cmake make g++ libsdl2-dev zlib1g-dev libpng-dev console-setup-linux xfonts-terminus-dos"
# Tests: the unit test and benchmark libraries, an X server and a window manager to drive the real window, and
# the X test and damage extensions' libraries for the window benchmark.
TestPackages="libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-apps libx11-dev libxtst-dev libxdamage-dev openbox"
# Tests: clang and its runtime for the sanitizer, fuzzing and determinism builds.
HardeningPackages="clang libclang-rt-14-dev llvm"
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

# Installs whichever of the named packages are missing, through apt-get (with sudo when not root).
EnsurePackages() {
  local Missing=""
  for Package in "$@"; do
    # Node.js and npm from elsewhere (a newer release of their own) serve as well,
    # and Debian's npm would conflict with them.
    case "$Package" in
      nodejs) command -v node >/dev/null 2>&1 && continue ;;
      npm) command -v npm >/dev/null 2>&1 && continue ;;
    esac
    Status=$(dpkg-query -W -f='${Status}' "$Package" 2>/dev/null) || Status=""
    case "$Status" in *"install ok installed"*) ;; *) Missing="$Missing $Package" ;; esac
  done
  [ -z "$Missing" ] && return 0
  echo "orbits: installing missing packages:$Missing"
  local Sudo=""
  if [ "$(id -u)" != 0 ]; then
    command -v sudo >/dev/null 2>&1 || Die "missing packages:$Missing; run as root or install sudo"
    Sudo="sudo"
  fi
  command -v apt-get >/dev/null 2>&1 || Die "missing packages:$Missing, and no apt-get to install them"
  export DEBIAN_FRONTEND=noninteractive
  $Sudo apt-get update -qq || Die "apt-get update failed"
  # shellcheck disable=SC2086
  $Sudo apt-get install -y -qq --no-install-recommends $Missing || Die "could not install:$Missing"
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
