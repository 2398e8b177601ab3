#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the main job
# need. Idempotent: when nothing is missing it only checks and returns.
# As root it runs apt-get; otherwise it prints the command to run.
# --bench adds the peers that the benchmarks compare with; --package what
# checks the Debian package.
set -euo pipefail

packages=(
  build-essential   # compiler and make
  cmake
  ninja-build
  pkg-config
  googletest        # GoogleTest and GoogleMock sources and CMake config
  libgtest-dev
  libgmock-dev
  clang-format
  clang             # the second compiler, and the one of the fuzz targets
  libclang-rt-14-dev #   (libFuzzer and clang's sanitizer run-times)
  llvm              #   llvm-symbolizer, for the sanitizers' stack traces
  libpng-dev        # screenshots
  libfreetype-dev   # text
  fonts-dejavu-core # the system fonts (DejaVu Sans, DejaVu Sans Mono)
  libsdl2-dev       # the display window
  xvfb              # a display for checking the window without a screen
  xauth
  libbenchmark-dev  # Google Benchmark, for bench/windowing
  libtiff-tools     # independent readers of the exported files: libtiff,
  libtiff-dev       #   Pillow (Debian's python3), Ghostscript, netpbm's pcxtoppm
  python3-pil
  ghostscript
  netpbm
  libsane-dev       # the SANE API headers the backend is built against
  sane-utils        # Debian's scanimage, the frontend of the backend's tests
)

# --bench: also the peers of the benchmarks (bench/).
# --package: also what checks the Debian package (dist/debian/check-install.sh):
# debootstrap for a fresh Debian root, lintian for the package itself.
case ${1:-} in
  --bench) packages+=(imagemagick netpbm time) ;;
  --package) packages+=(debootstrap lintian) ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

cmd="apt-get install -y --no-install-recommends ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  $cmd
else
  echo "install-deps: missing packages: ${missing[*]}" >&2
  echo "install-deps: run as root: apt-get update && $cmd" >&2
  exit 1
fi
