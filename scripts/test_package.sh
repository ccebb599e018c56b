#!/usr/bin/env bash
# The Debian package as an administrator meets it: built and checked by lintian, its
# desktop entry and AppStream entry validated, installed with apt-get, the installed
# programs run from PATH (the settings of a menu start land in a fresh home's
# configuration folder), then removed and purged, leaving none of its files behind.
# Runs as root or with sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/package.sh
deb=$(ls "$PWD"/build/package/qorva_*.deb)

desktop-file-validate data/qorva.desktop
appstreamcli validate --no-net data/example.qorva.qorva.metainfo.xml

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get install -y -q --no-install-recommends "$deb" >/dev/null
mapfile -t files < <(dpkg -L qorva | while read -r path; do [[ -f $path ]] && echo "$path"; done)

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
for program in qorva qorva-replay qorva-sim qorva-bench; do
    [[ $(command -v "$program") == /usr/bin/$program ]]
    "$program" --version | grep -qx "$program [0-9.]*"
    man -w "$program" >/dev/null
done
# A start from the menu keeps its settings in the configuration folder of the home it
# runs in; the window is drawn offscreen.
(cd "$home" && HOME=$home XDG_CONFIG_HOME= QT_QPA_PLATFORM=offscreen \
    qorva --user-config --lang en --screenshots "$home/shots")
ls "$home/shots" | grep -q '^MainFrm-.*\.png$'
(cd "$home" && HOME=$home XDG_CONFIG_HOME= timeout -s INT 3 \
    qorva --user-config --headless --keys sheet --port /dev/null >/dev/null 2>&1) || true
[[ -f $home/.config/qorva/qorva.ini && ! -e $home/qorva.ini ]]
# The replay finds the installed template and types a sample as the build does.
qorva-replay --set Manufacturer=TALMO --origin B1 samples/varnik.txt | grep -q ','

"${as_root[@]}" apt-get purge -y -q qorva >/dev/null
for path in "${files[@]}"; do
    if [[ -e $path ]]; then
        echo "left behind after purge: $path"
        exit 1
    fi
done
echo "package built, installed, run and purged"
