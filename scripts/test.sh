#!/usr/bin/env bash
# Builds and runs every test: the optimised build with the end-to-end tests against
# LibreOffice Calc, then the sanitizer build without them (typing at Calc's pace takes a
# quarter of an hour a run; the sanitizers cover the same code in the port's own tests),
# the build without Qt, the include rules, the Debian package, the formatting of the
# sources, a fixed run of fuzzing for every reader of outside input (scripts/fuzz.sh), and
# the Windows build, cross-compiled and tested under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --with-calc --with-windows

jobs=$(nproc)
for preset in default asan; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done

# Without Qt and without the desktop keyboard ports, every program and the portable tests
# build and pass: the system and the view are the build's choice.
cmake -S . -B build/portable -DQORVA_VIEW=none -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON \
    -DQORVA_X11=OFF -DQORVA_UINPUT=OFF -DQORVA_WAYLAND=OFF >/dev/null
cmake --build build/portable -j "$jobs"
ctest --test-dir build/portable -j "$jobs" -E '^calc_end_to_end' --output-on-failure >/dev/null

# The house's include rules: the core reaches no shell, view or backend, and system and
# toolkit headers stay inside their backend or view.
python3 scripts/check_includes.py

# The Debian package: built, checked, installed, run and purged.
bash scripts/test_package.sh

mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests -name '*.cpp' -o -name '*.h')
clang-format --dry-run --Werror "${sources[@]}"

# Every reader of outside input fuzzed with the same 1500 inputs on every machine, so a
# run fails only for a fault, never by the luck of the draw; the longer, open-ended runs
# are scripts/fuzz.sh --long.
bash scripts/fuzz.sh --runs 1500

# The Windows build, cross-compiled with mingw-w64; its tests run under Wine in a prefix of
# its own, with one wineserver kept running and away from ctest's pipes (a cold start
# costs every test seconds). Its replays of the samples match the Linux build's byte for
# byte, and each build reads the settings file the other one wrote.
# No Mono or Gecko: the prefix is made without asking for them.
export WINEPREFIX=$PWD/build/windows/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
trap 'wineserver -k 2>/dev/null || true' EXIT
mkdir -p "$WINEPREFIX" # the server starts only in a folder that is there
wineserver -p >/dev/null 2>&1 </dev/null
wine cmd /c exit 0 >/dev/null 2>&1 </dev/null
ctest --preset windows -j "$jobs"
bash scripts/compare_windows_replays.sh build/default/src build/windows/src
python3 scripts/settings_round_trip.py build/default/src build/windows/src
echo "all tests passed"
