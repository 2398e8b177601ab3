#!/usr/bin/env bash
# Builds the Debian package from the install step:
#   build-deb.sh [OUT_DIR]        (default: build/)
# A release build with Debian's build flags (preset "package", prefix /usr,
# no tests) is installed into a staging root and stripped; the manual pages
# and the changelog are compressed; the dependencies are computed from the
# binaries: dpkg-shlibdeps for the libraries they link, and for those they
# load by name at run time (libpng, FreeType, SDL2) and the fonts they open,
# the packages that hold those files here. Writes
# OUT_DIR/pixora_<version>_amd64.deb and prints its path; lintian, when it
# is installed, then checks it (on stderr).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
build=$root/build/package
work=$build/deb
stage=$work/debian/pixora
version=$(dpkg-parsechangelog -l "$root/dist/debian/changelog" -S Version)
cmake_version=$(sed -n 's/^project(Pixora VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
if [[ $version != "$cmake_version" ]]; then
  echo "build-deb: the changelog's version $version is not the project's $cmake_version" >&2
  exit 1
fi

# A fresh build, so that the build flags of this run hold for every file.
rm -rf "$build"
cd "$root"
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
# CMake reads no CPPFLAGS: the preprocessor's flags (fortify) go with the
# compilers'.
export CFLAGS="$CPPFLAGS $CFLAGS" CXXFLAGS="$CPPFLAGS $CXXFLAGS"
cmake --preset package >/dev/null
cmake --build --preset package -j "${JOBS:-$(nproc)}"
DESTDIR=$stage cmake --install "$build" >/dev/null

doc=$stage/usr/share/doc/pixora
gzip -9n "$stage"/usr/share/man/man1/*.1
gzip -9nc "$root/dist/debian/changelog" >"$doc/changelog.gz"

# dpkg's tools read the package's description from debian/ beside them.
cd "$work"
cp "$root/dist/debian/control" "$root/dist/debian/changelog" debian/
mkdir -p "$stage/DEBIAN"
mapfile -t binaries < <(find debian/pixora -type f -exec sh -c 'head -c4 "$1" | grep -q ELF' _ {} \; -print)
# Stripped as Debian strips: no symbols, no .comment or .note section.
for b in "${binaries[@]}"; do
  unneeded=
  [[ -x $b ]] || unneeded=--strip-unneeded
  strip --remove-section=.comment --remove-section=.note $unneeded "$b"
done
dpkg-shlibdeps -Tdebian/substvars "${binaries[@]}"

# The files that the binaries load or open by name (not the libraries they
# link, which dpkg-shlibdeps has seen, nor their own): each gives the
# package that holds it here, at the least version its shlibs file asks for.
linked=$(readelf -d "${binaries[@]}" | sed -n 's/.*(\(NEEDED\|SONAME\)).*\[\(.*\)\]/\2/p' | sort -u)
loaded=()
for name in $(grep -aohE 'lib[A-Za-z0-9_+.-]+\.so\.[0-9]+|/usr/share/fonts/[A-Za-z0-9_/.-]+' \
                "${binaries[@]}" | sort -u); do
  grep -qxF "$name" <<<"$linked" && continue
  [[ $name == /* ]] || name=$(ldconfig -p | awk -v n="$name" '$1 == n && /x86-64/ { print $NF; exit }')
  pkg=$( (dpkg-query -S "$name" || dpkg-query -S "$(realpath "$name")") 2>/dev/null | head -1 | cut -d: -f1) || true
  [[ -n $pkg ]] || { echo "build-deb: no package holds ${name:-a library the binaries load}" >&2; exit 1; }
  soname=$(basename "$name")
  dep=$pkg
  if [[ $soname =~ ^(.+)\.so\.([0-9]+)$ ]]; then
    shlibs=$(cat /var/lib/dpkg/info/"$pkg"{,:amd64}.shlibs 2>/dev/null || true)
    line=$(awk -v l="${BASH_REMATCH[1]}" -v v="${BASH_REMATCH[2]}" \
             '$1 == l && $2 == v { $1 = ""; $2 = ""; sub(/^  /, ""); print; exit }' <<<"$shlibs")
    [[ -n $line ]] && dep=$line
  fi
  loaded+=("$dep")
done
echo "loaded:Depends=$(printf '%s\n' "${loaded[@]}" | sort -u | paste -sd, | sed 's/,/, /g')" \
  >>debian/substvars

# The SANE backend's settings are the user's to change: an upgrade keeps
# a changed file.
(cd "$stage" && find etc -type f -printf '/%p\n' 2>/dev/null | sort) >"$stage/DEBIAN/conffiles"
[[ -s $stage/DEBIAN/conffiles ]] || rm "$stage/DEBIAN/conffiles"
dpkg-gencontrol -ppixora -P"$stage" -Tdebian/substvars
(cd "$stage" && find . -type f ! -path './DEBIAN/*' -printf '%P\0' | sort -z | xargs -0 md5sum) \
  >"$stage/DEBIAN/md5sums"
chmod -R u=rwX,go=rX "$stage"
deb=$out/pixora_${version}_amd64.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$deb"
# An error or a warning of lintian fails the build; its other tags are shown.
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning --display-info --pedantic "$deb" >&2
fi
