#!/usr/bin/env bash
# The installed tree on its own: installed under another prefix (into a
# temporary folder), its pixora, with the fscanr.sdv and SERSCAN it finds
# from where it lies, scans headless from its jx100-emu; the scan.pxf must
# equal the build tree's, and the tree must hold what a user gets.
#   installed_tree_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=/opt/pixora-test
DESTDIR=$work/dest cmake --install "$build" --prefix "$prefix" >/dev/null
tree=$work/dest$prefix

for f in bin/pixora bin/pxftool bin/jx100-emu share/applications/pixora.desktop \
         share/icons/hicolor/32x32/apps/pixora.png share/man/man1/serscan.1 \
         share/doc/pixora/copyright; do
  [[ -f $tree/$f ]] || { echo "FAIL: the installed tree lacks $f"; exit 1; }
done
for f in libpixplat.so fscanr.sdv scanr.sdv serscan; do
  [[ -n $(find "$tree" -path "*/pixora/$f") ]] || { echo "FAIL: no $f in the library folder"; exit 1; }
done
[[ ! -e $tree/bin/serscan ]] || { echo "FAIL: serscan is not a command of its own"; exit 1; }

scan=$src/dist/debian/headless-scan.sh
bash "$scan" "$tree/bin/pixora" "$tree/bin/jx100-emu" "$work/installed"
bash "$scan" "$build/bin/pixora" "$build/bin/jx100-emu" "$work/tree"
if ! cmp "$work/installed/scan.pxf" "$work/tree/scan.pxf"; then
  echo "FAIL: the installed tree's scan.pxf differs from the build tree's"
  exit 1
fi
echo "the installed tree scans as the build tree does"
