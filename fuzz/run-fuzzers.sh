#!/bin/sh
# Runs every fuzz target of a build for a while, one at a time unless asked: run-fuzzers.sh <build dir>
# [seconds] [parallel].
# Corpora and crash files go under ${ZERAV_FUZZ_WORK:-/tmp/zerav-fuzz}, never into the tree.
set -eu
build=${1:?build dir}
seconds=${2:-60}
parallel=${3:-1}
work=${ZERAV_FUZZ_WORK:-/tmp/zerav-fuzz}
mkdir -p "$work"
status=0
ls "$build"/fuzz/fuzz_* | xargs -P "$parallel" -I{} sh -c '
    name=$(basename "$1")
    mkdir -p "$2/corpus/$name" "$2/crashes/$name"
    if "$1" "$2/corpus/$name" -max_total_time="$3" -timeout=5 -rss_limit_mb=2048 \
        -artifact_prefix="$2/crashes/$name/" -print_final_stats=1 >"$2/$name.log" 2>&1; then
        echo "ok    $name: $(grep -o "stat::number_of_executed_units: *[0-9]*" "$2/$name.log" | grep -o "[0-9]*$") runs"
    else
        echo "FAIL  $name: see $2/$name.log and $2/crashes/$name/"
        exit 1
    fi' _ {} "$work" "$seconds" || status=1
exit $status
