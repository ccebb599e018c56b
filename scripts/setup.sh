#!/usr/bin/env bash
# Installs what building and testing need, from Debian's packages, when it is missing.
# The Wayland port needs libwayland-client, libxkbcommon and wayland-scanner (libwayland-dev).
# The window needs Qt 6 Widgets (its tests run offscreen with Qt Test) and a font with
# every glyph of its German texts (DejaVu). python3 checks the include rules.
# Fuzzing needs clang with its libFuzzer and sanitizer runtimes (libclang-rt-dev) and the
# llvm-14 tools for its coverage figures.
# --with-calc adds what the end-to-end test against LibreOffice Calc needs (with a window
# manager, openbox, that names the active window as desktops do, and Writer as a second
# application that takes the focus); --with-packaging what building and checking the Debian
# package needs; --with-windows the mingw-w64 cross compilers (the posix thread model), Wine
# to run the Windows build's tests, and GoogleTest's sources to build it for Windows.
set -euo pipefail

packages=(g++ cmake make pkg-config libgtest-dev libcli11-dev clang-format libx11-dev libxtst-dev libevdev-dev libwayland-dev libxkbcommon-dev qt6-base-dev fonts-dejavu-core python3 xvfb x11-xkb-utils xkb-data clang libclang-rt-dev llvm-14)
for option in "$@"; do
    case $option in
    --with-calc) packages+=(libreoffice-calc libreoffice-writer libreoffice-gtk3 sway python3-uno xdotool openbox x11-utils) ;;
    --with-packaging) packages+=(debhelper dpkg-dev fakeroot help2man lintian desktop-file-utils appstream man-db) ;;
    --with-windows) packages+=(g++-mingw-w64-x86-64-posix wine wine64 googletest) ;;
    esac
done
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if ((${#missing[@]})); then
    as_root=()
    [[ $(id -u) -eq 0 ]] || as_root=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get update -q
    "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
