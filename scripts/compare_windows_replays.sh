#!/usr/bin/env bash
# Replays every sample with the Linux build and with the Windows build under Wine and
# compares the key trace, the sheet and the monitor byte for byte.
# Usage: compare_windows_replays.sh LINUX_BIN_DIR WINDOWS_BIN_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
linux=$1/qorva-replay
windows=$2/qorva-replay.exe
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

sessions=(
    "pfi --set Manufacturer=ThirdParty --set densito=Blatt5"
    "dot --set Manufacturer=ThirdParty --set densito=Blatt1"
    "four --set Manufacturer=ThirdParty --set densito=Blatt2"
    "seven --set Manufacturer=ThirdParty --set densito=Blatt3"
    "varnik --set Manufacturer=TALMO --origin B1"
)
different=0
for session in "${sessions[@]}"; do
    read -r sample options <<<"$session"
    for build in linux windows; do
        mkdir -p "$out/$build"
        # shellcheck disable=SC2086 # the options are words
        if [[ $build == linux ]]; then
            "$linux" $options --trace "$out/$build/$sample.trace" --grid "$out/$build/$sample.csv" \
                --monitor "$out/$build/$sample.monitor" "samples/$sample.txt"
        else
            wine "$windows" $options --trace "$out/$build/$sample.trace" \
                --grid "$out/$build/$sample.csv" --monitor "$out/$build/$sample.monitor" \
                "samples/$sample.txt"
        fi
    done
    for part in trace csv monitor; do
        if ! cmp -s "$out/linux/$sample.$part" "$out/windows/$sample.$part"; then
            echo "$sample: the $part differs between the Linux and the Windows build" >&2
            diff <(od -c "$out/linux/$sample.$part") <(od -c "$out/windows/$sample.$part") | head >&2
            different=1
        fi
    done
    if [[ ! -s $out/linux/$sample.trace ]]; then
        echo "$sample: nothing was typed" >&2
        different=1
    fi
    echo "$sample: trace, sheet and monitor the same ($(wc -l <"$out/linux/$sample.trace") key trace lines)"
done
exit "$different"
