#!/usr/bin/env bash
# Installs the system packages WEX builds and tests with (Debian 12). Idempotent:
# does nothing when everything is already there. On a fresh machine it enables
# the i386 architecture (Wine needs its 32-bit half to run WEX.gau and the
# Windows test programs) and installs the lot with apt-get, as root or via sudo.
set -euo pipefail

packages=(
  # Build tools
  cmake ninja-build g++ make pkg-config
  # The Windows module: the posix-thread i686 cross compiler and its binutils
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  # Running Windows programs headless (32-bit Wine)
  wine wine32:i386
  # Tests: GoogleTest for Linux, and its sources for the cross-built Windows tests
  libgtest-dev googletest
  # The art generator and the renderer
  libcairo2-dev libpng-dev libfreetype-dev libfontconfig-dev libimagequant-dev
  # play's clips: libwebp with its animation encoder and decoder (libwebpmux, libwebpdemux)
  libwebp-dev
  # The PNG writer's deflate encoders: ISA-L's igzip, libdeflate and zlib
  libisal-dev libdeflate-dev zlib1g-dev
  # Benchmarks (scripts/bench.sh): Google Benchmark, and callgrind for instruction counts
  libbenchmark-dev valgrind
  # ... and the module's 32-bit x86 count (g++ -m32)
  g++-multilib
  # The host's configuration and command line
  libtomlplusplus-dev nlohmann-json3-dev libinih-dev libcli11-dev
  # The live window (wexpanel view): SDL2 and Dear ImGui with its SDL2 backend
  libsdl2-dev libimgui-dev
  # ... and Xlib itself, whose error handler the window sets (host/view/x_errors.cpp)
  libx11-dev
  # The window's tests: a virtual X display and a pointer and keyboard to drive it,
  # and Mesa's OpenGL drivers for the window's GL renderer there
  xvfb xdotool libgl1-mesa-dri
  # Faces for the strings: a sans and a seven-segment display face
  fonts-dejavu-core fonts-dseg
  # The format check (scripts/format.sh; its output is clang-format 14's)
  clang-format
  # Fuzzing (the fuzz preset): clang, its sanitizer and libFuzzer runtimes, and
  # its OpenMP runtime for the art generator built alongside
  clang libclang-rt-14-dev libomp-14-dev
)

missing_packages() {
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

mapfile -t missing < <(missing_packages)
[ ${#missing[@]} -eq 0 ] && exit 0

echo "wex: installing ${missing[*]}" >&2
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "wex: missing packages (${missing[*]}); run this script as root or install sudo" >&2
    exit 1
  fi
  sudo=(sudo)
fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

mapfile -t still < <(missing_packages)
if [ ${#still[@]} -ne 0 ]; then
  echo "wex: still missing after apt-get: ${still[*]}" >&2
  exit 1
fi
