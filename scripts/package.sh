#!/usr/bin/env bash
# Builds the Debian package build/package/qorva_VERSION_ARCH.deb from the sources with
# debhelper (debian/), checks it with lintian and prints its size and the build time.
# Installs what it needs from Debian's packages.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --with-packaging

version=$(dpkg-parsechangelog -S Version)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The sources as they stand, without the build folders.
mkdir "$work/qorva-$version"
git ls-files -z --cached --others --exclude-standard |
    grep -zv '^build/' | xargs -0 cp --parents -t "$work/qorva-$version"

start=$SECONDS
(cd "$work/qorva-$version" && dpkg-buildpackage -us -uc -b -j"$(nproc)" >"$work/build.log" 2>&1) || {
    tail -50 "$work/build.log"
    exit 1
}
mkdir -p build/package
rm -f build/package/*.deb
cp "$work"/*.deb build/package/
deb=$(ls build/package/qorva_"$version"_*.deb)
echo "built $deb ($(du -k "$deb" | cut -f1) kB) in $((SECONDS - start)) s"
lintian --fail-on error --info "$deb"
