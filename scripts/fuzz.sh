#!/usr/bin/env bash
# Runs the fuzz targets (build/fuzz/fuzz_NAME, made by `cmake --build --preset fuzz`), each for
# FUZZ_SECONDS (default 60) on its kept corpus fuzz/corpus/NAME and the inputs kept under
# tests/fuzz/NAME, at most FUZZ_JOBS (default 6) at once. With names, only those targets run. With
# FUZZ_RUNS, each target runs that many inputs instead, however long they take (the long runs).
#
# What a run adds to a corpus goes to build/fuzz/corpus/NAME, so the kept corpus changes only when it
# is merged back on purpose (FUZZ_MERGE=1 minimizes build/fuzz/corpus/NAME into fuzz/corpus/NAME).
# A crash, a hang (an input over FUZZ_TIMEOUT seconds, default 10) or a run out of memory is saved
# under build/fuzz/artifacts/NAME/ and makes the script exit 1; mend the reader, then keep the input
# under tests/fuzz/NAME/ so the normal test run replays it. The log of each run is build/fuzz/logs/NAME.log.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${FUZZ_SECONDS:-60}
JOBS=${FUZZ_JOBS:-6}
TIMEOUT=${FUZZ_TIMEOUT:-10}
OUT=build/fuzz

# The largest input each target is given: room for the biggest shipped file it reads and more.
max_len() {
    case "$1" in
        language) echo 131072 ;;
        table_gun_parts) echo 65536 ;;
        save_*|layout|scenario) echo 65536 ;;
        *) echo 16384 ;;
    esac
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for d in fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi
mkdir -p "$OUT/logs"
for t in "${targets[@]}"; do
    [ -x "$OUT/fuzz_$t" ] || { echo "fuzz: no program $OUT/fuzz_$t (cmake --build --preset fuzz)" >&2; exit 2; }
done

run() {
    local t=$1
    local corpora=("$OUT/corpus/$t" "fuzz/corpus/$t")
    [ -d "tests/fuzz/$t" ] && corpora+=("tests/fuzz/$t")
    local dict=()
    [ -f "fuzz/dict/$t.dict" ] && dict=("-dict=fuzz/dict/$t.dict")
    mkdir -p "$OUT/corpus/$t" "$OUT/artifacts/$t"
    # Stderr of the target (the readers' notes on damaged files) is closed; the fuzzer's own report
    # and the sanitizers' still reach the log.
    local limit=(-max_total_time="$SECONDS_EACH")
    [ -n "${FUZZ_RUNS:-}" ] && limit=(-runs="$FUZZ_RUNS")
    "$OUT/fuzz_$t" "${limit[@]}" -timeout="$TIMEOUT" -rss_limit_mb=2048 \
        -max_len="$(max_len "$t")" -close_fd_mask=2 -print_final_stats=1 "${dict[@]}" \
        -artifact_prefix="$OUT/artifacts/$t/" "${corpora[@]}" >"$OUT/logs/$t.log" 2>&1
}

declare -A pids
for t in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
    run "$t" &
    pids[$t]=$!
done

failed=0
printf '%-22s %12s %8s  %s\n' target execs exec/s result
for t in "${targets[@]}"; do
    if wait "${pids[$t]}"; then result=ok; else result="FAILED: see $OUT/logs/$t.log and $OUT/artifacts/$t/"; failed=1; fi
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$OUT/logs/$t.log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$OUT/logs/$t.log" | tail -1)
    printf '%-22s %12s %8s  %s\n' "$t" "${execs:-?}" "${rate:-?}" "$result"
done

if [ "${FUZZ_MERGE:-0}" = 1 ] && [ $failed = 0 ]; then
    for t in "${targets[@]}"; do
        "$OUT/fuzz_$t" -merge=1 -max_len="$(max_len "$t")" -close_fd_mask=2 "fuzz/corpus/$t" "$OUT/corpus/$t" \
            >>"$OUT/logs/$t.log" 2>&1
    done
fi
exit $failed
