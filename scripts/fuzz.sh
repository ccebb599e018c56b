#!/usr/bin/env bash
# Coverage-guided fuzzing of everything that reads outside input (libFuzzer, with
# AddressSanitizer and UndefinedBehaviorSanitizer). Builds the `fuzz` preset and runs each
# target on its corpus (seeded from samples/ and fuzz/seeds/) with its dictionary.
#
#   scripts/fuzz.sh                    every target for 60 s (CI)
#   scripts/fuzz.sh --seconds N        every target for N s
#   scripts/fuzz.sh --runs N           every target for N inputs from a fixed random seed:
#                                      the same inputs on every machine (the test command)
#   scripts/fuzz.sh --long N           every target for N s, then executions per second,
#                                      total executions and the line coverage of
#                                      src/parsers and src/pipeline (the `fuzz-coverage` preset)
#   scripts/fuzz.sh --report           the figures of the last runs and the coverage of the
#                                      corpora, without fuzzing
#   scripts/fuzz.sh ... TARGET...      only the targets named
#
# A finding stops the run with a failure; the input that caused it is kept in
# build/fuzz/findings/ and named in the output. Replay one with
# build/fuzz/fuzz/TARGET FILE. The corpora grow in build/fuzz/corpus/ from run to run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
limit=()
fuzzing=true
report=false
targets=()
while (($#)); do
    case $1 in
    --seconds) seconds=$2 && shift ;;
    --runs) limit=(-runs="$2" -seed=1) && seconds=600 && shift ;;
    --long) seconds=$2 && report=true && shift ;;
    --report) fuzzing=false && report=true ;;
    -h | --help) sed -n '2,18p' "$0" && exit 0 ;;
    *) targets+=("$1") ;;
    esac
    shift
done
all=(fuzz_record_road fuzz_line_assembly fuzz_plate_reader fuzz_settings_file fuzz_start_options)
((${#targets[@]})) || targets=("${all[@]}")

if command -v ccache >/dev/null; then
    export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER-ccache}
fi
jobs=$(nproc)
cmake --preset fuzz >/dev/null
nice -n 10 cmake --build --preset fuzz -j "$jobs"

build=build/fuzz
mkdir -p "$build/findings" "$build/stats"

# The seeds: each family's sample behind a header that chooses its page (the record road),
# the samples as plain lines, a plate reader's lines and picture, the picture template,
# and the settings and start options of fuzz/seeds/.
header() { # page, then 20 zero bytes: every flag on, the orders as built, one delivery
    printf "\\x$(printf %02x "$1")"
    head -c 20 /dev/zero
}
plate_stream() {
    printf 'PLAXEN 1024-7\r\n%%D  045.20\r\n\xC9R  012.5050.00\r\n%%L   60.00L/cm\r\n'
    printf 'Zintoka 3 Image\r\n'
    head -c 13475 /dev/zero | tr '\0' 'U'
    printf '\r\nEnd Image\r\n'
}
make_seeds() {
    local seeds=$build/seeds
    mkdir -p "$seeds"/{fuzz_record_road,fuzz_line_assembly,fuzz_plate_reader}
    local sample page
    for sample in dot:0 four:1 seven:2 pfi:4 varnik:5; do
        page=${sample#*:} sample=${sample%:*}
        { header "$page" && cat "samples/$sample.txt"; } >"$seeds/fuzz_record_road/$sample"
        { printf '\x20\x00' && cat "samples/$sample.txt"; } >"$seeds/fuzz_line_assembly/$sample"
    done
    { header 3 && plate_stream; } >"$seeds/fuzz_record_road/plate"
    { printf '\x00\x1c\x40' && plate_stream; } >"$seeds/fuzz_plate_reader/stream"
    { printf '\x01\xc0\x94' && head -c 13475 /dev/zero | tr '\0' '\245'; } \
        >"$seeds/fuzz_plate_reader/picture"
    { printf '\x02' && cat data/empty.bmp; } >"$seeds/fuzz_plate_reader/template"
    cp -r fuzz/seeds/fuzz_settings_file fuzz/seeds/fuzz_start_options "$seeds/"
}

dictionary() {
    case $1 in
    fuzz_settings_file) echo fuzz/settings.dict ;;
    fuzz_start_options) echo fuzz/start_options.dict ;;
    *) echo fuzz/records.dict ;;
    esac
}

# Runs one target; its final statistics are kept for the report.
run() {
    local target=$1 corpus=$build/corpus/$1
    mkdir -p "$corpus"
    echo "== $target: ${limit[0]:-$seconds s}"
    if ! nice -n 10 "$build/fuzz/$target" -max_total_time="$seconds" "${limit[@]}" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -dict="$(dictionary "$target")" \
        -artifact_prefix="$build/findings/$target-" "$corpus" "$build/seeds/$target" \
        >"$build/stats/$target.log" 2>&1; then
        tail -n 40 "$build/stats/$target.log"
        echo "FINDING in $target: $(grep -ao "Test unit written to .*" "$build/stats/$target.log" |
            tail -n 1)" >&2
        return 1
    fi
    grep -aE "^stat::(number_of_executed_units|average_exec_per_sec)" "$build/stats/$target.log"
}

# Line coverage of the parsers and the pipeline over every corpus, through the targets
# built with llvm-cov's instrumentation.
coverage() {
    local cov=build/fuzz-coverage
    cmake --preset fuzz-coverage >/dev/null
    nice -n 10 cmake --build --preset fuzz-coverage -j "$jobs"
    rm -rf "$cov/profiles"
    mkdir -p "$cov/profiles"
    local target objects=()
    for target in "${targets[@]}"; do
        LLVM_PROFILE_FILE="$cov/profiles/$target-%p.profraw" nice -n 10 "$cov/fuzz/$target" \
            -runs=0 "$build/corpus/$target" "$build/seeds/$target" >/dev/null 2>&1
        objects+=(-object "$cov/fuzz/$target")
    done
    llvm-profdata-14 merge -sparse "$cov"/profiles/*.profraw -o "$cov/fuzz.profdata"
    # Every folder but the parsers and the pipeline is left out, whatever form the paths
    # take in the coverage data (ccache may make them relative).
    llvm-cov-14 report -instr-profile="$cov/fuzz.profdata" "${objects[@]:1}" \
        -ignore-filename-regex='(^|/)(dialogs|output|platform|serial|shell|world|gui|program|tools|fuzz)/|^/usr/' \
        2>/dev/null | awk 'NR == 1 {$1 = "file"; $8 = "lines"; $9 = "missed"; $10 = "cover"}
                           !/^-/ {printf "%-42s %7s %7s %8s\n", $1, $8, $9, $10}'
}

make_seeds
failed=0
if $fuzzing; then
    for target in "${targets[@]}"; do run "$target" || failed=1; done
fi
if $report; then
    printf '\n%-22s %12s %16s\n' target exec/s executions
    for target in "${targets[@]}"; do
        log=$build/stats/$target.log
        printf '%-22s %12s %16s\n' "$target" \
            "$(awk '/^stat::average_exec_per_sec/ {print $2}' "$log")" \
            "$(awk '/^stat::number_of_executed_units/ {print $2}' "$log")"
    done
    coverage
fi
exit "$failed"
