#!/usr/bin/env bash
# The package as a user gets it: built, then installed with apt-get into a
# fresh Debian root made by debootstrap, and used there with no build tree:
# pixora --version, pxftool --help, man -w pixora, scanimage -L with the
# emulator configured, and a headless scan by the installed programs whose
# scan.pxf must equal the one the build tree gives. Prints the time of each
# step and the total.
#   check-install.sh
# Needs root, debootstrap (bash scripts/install-deps.sh --package) and a
# Debian mirror (PIXORA_MIRROR, default http://deb.debian.org/debian).
set -euo pipefail
if [[ $(id -u) -ne 0 ]]; then
  echo "check-install: run as root (debootstrap and chroot need it)" >&2
  exit 1
fi
# In a mount namespace of its own the new root's mounts end with the run,
# however it ends.
if [[ -z ${PIXORA_CHECK_INSTALL_NS:-} ]]; then
  exec env PIXORA_CHECK_INSTALL_NS=1 unshare --mount --propagation private bash "$0" "$@"
fi

src=$(cd "$(dirname "$0")/../.." && pwd)
mirror=${PIXORA_MIRROR:-http://deb.debian.org/debian}
work=$(mktemp -d)
new=$work/root
cleanup() {
  umount -R "$work" 2>/dev/null || true
  rmdir "$work"
}
trap cleanup EXIT
# The new root in memory: dpkg's many syncs cost nothing there, and the
# root is gone at once when the run ends.
mount -t tmpfs -o size=4G,mode=0700 pixora-check "$work"

start=$SECONDS
step_start=$SECONDS
step() {
  echo "check-install: $1 ($((SECONDS - step_start)) s)"
  step_start=$SECONDS
}
fail() {
  echo "check-install: FAIL: $1" >&2
  exit 1
}

deb=$(bash "$src/dist/debian/build-deb.sh" "$work" | grep '^/.*\.deb$') || fail "building the package"
version=$(dpkg-deb -f "$deb" Version)
step "built $(basename "$deb")"

# A mirror that fails once is asked again.
for attempt in 1 2; do
  rm -rf --one-file-system "$new"
  debootstrap --variant=minbase bookworm "$new" "$mirror" >"$work/debootstrap.log" 2>&1 && break
  tail -20 "$work/debootstrap.log" >&2
  [[ $attempt -eq 2 ]] && fail "debootstrap"
done
step "made a Debian root with debootstrap"

cp /etc/resolv.conf "$new/etc/resolv.conf"
mount -t proc proc "$new/proc"
# The emulator's pseudo-terminal: a devpts of the new root's own.
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$new/dev/pts"
mount --bind "$new/dev/pts/ptmx" "$new/dev/ptmx"
# The scan's scripts, in the folders they have in the tree.
check=/tmp/pixora-check
mkdir -p "$new$check/scripts" "$new$check/dist/debian"
cp "$src/scripts/start-emulator.sh" "$new$check/scripts/"
cp "$src/dist/debian/headless-scan.sh" "$new$check/dist/debian/"
cp "$deb" "$new/tmp/"
in_root() {
  chroot "$new" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
in_root apt-get -o Acquire::Retries=3 update -q >"$work/apt.log"
in_root apt-get -o Acquire::Retries=3 install -y -q "/tmp/$(basename "$deb")" sane-utils man-db >>"$work/apt.log" ||
  { tail -20 "$work/apt.log" >&2; fail "apt-get install"; }
step "installed it with apt-get install ./$(basename "$deb") (and sane-utils, man-db)"

[[ $(in_root pixora --version) == "pixora $version" ]] || fail "pixora --version"
in_root pxftool --help | grep -q '^usage: pxftool' || fail "pxftool --help"
[[ $(in_root man -w pixora) == /usr/share/man/man1/pixora.1.gz ]] || fail "man -w pixora"
echo "check-install: pixora --version, pxftool --help and man -w pixora answer"

# SANE finds the scanner that pixora.conf names: the emulator's terminal.
in_root bash -c "source $check/scripts/start-emulator.sh"'
  start_emulator jx100-emu /tmp/emu || exit 1
  echo "$pty" >>/etc/sane.d/pixora.conf
  timeout 60 scanimage -L
  kill $emu_pid' >"$work/scanimage.txt" 2>&1 || true
cat "$work/scanimage.txt"
grep -q "device \`pixora:/dev/pts/" "$work/scanimage.txt" || fail "scanimage -L finds no pixora device"

in_root bash "$check/dist/debian/headless-scan.sh" /usr/bin/pixora /usr/bin/jx100-emu /tmp/scan ||
  fail "the installed programs' scan"
bash "$src/dist/debian/headless-scan.sh" "$src/build/package/bin/pixora" \
  "$src/build/package/bin/jx100-emu" "$work/tree-scan" || fail "the build tree's scan"
cmp "$new/tmp/scan/scan.pxf" "$work/tree-scan/scan.pxf" ||
  fail "the installed programs' scan.pxf differs from the build tree's"
step "the installed programs' headless scan.pxf equals the build tree's"
echo "check-install: all checks passed in $((SECONDS - start)) s"
