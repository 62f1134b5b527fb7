#!/usr/bin/env bash
# The long soak: SOAK_GAMES (default 1000) autoplay games of SOAK_SECONDS game seconds at most
# (default 6000), split over SOAK_JOBS (default 6) processes of the test program, each playing its own
# run of game numbers with the invariants checked after every frame (tests/soak/SoakTest.cpp). Prints
# each shard's line and the sums; exits 1 if any invariant failed or a shard did not finish.
# SOAK_BIN names another build of the test program (a copy, so a rebuild cannot pull it away mid-run).
set -euo pipefail
cd "$(dirname "$0")/.."
GAMES=${SOAK_GAMES:-1000}
JOBS=${SOAK_JOBS:-6}
SECONDS_CAP=${SOAK_SECONDS:-6000}
BIN=${SOAK_BIN:-build/default/gunworks_tests}
OUT=build/soak
[ -x "$BIN" ] || { echo "soak: no $BIN (make build)" >&2; exit 2; }
mkdir -p "$OUT"
rm -f "$OUT"/shard-*.log
per=$(( (GAMES + JOBS - 1) / JOBS ))
pids=()
for ((j = 0; j < JOBS; j++)); do
    first=$((j * per))
    n=$(( first + per > GAMES ? GAMES - first : per ))
    [ "$n" -gt 0 ] || continue
    SOAK_FIRST=$first SOAK_GAMES=$n SOAK_SECONDS=$SECONDS_CAP \
        "$BIN" --gtest_filter='Soak.*' >"$OUT/shard-$j.log" 2>&1 &
    pids+=($!)
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
grep -h '^soak:' "$OUT"/shard-*.log
grep -h '^soak:' "$OUT"/shard-*.log | awk '{g+=$2; f+=$6; s+=$9; w+=$12; l+=$14; x+=$16}
    END {printf "soak total: %d games, %d frames checked, %d game seconds, %d won, %d lost, %d invariant failures\n", g, f, s, w, l, x}'
[ $failed = 0 ] || { echo "soak: a shard failed; see $OUT/shard-*.log" >&2; exit 1; }
