#!/bin/sh
# Renders every screen kept in docs/screens: each script of that folder played headless in a fresh
# data folder, with the flags it needs (the wide scripts in a 2276 x 1280 window, the notch scripts
# with a 44-unit safe area). From the repository's top folder, after a build: make screens
set -e
bin=./build/default/gunworks
failed=0
run() {
    script=$1
    shift
    data=$(mktemp -d)
    if "$bin" --headless --seed 12345 --data-dir "$data" "$@" --script "docs/screens/$script.scn" >"$data.log" 2>&1; then
        echo "rendered $script"
    else
        echo "FAILED $script (log below)"
        cat "$data.log"
        failed=1
    fi
    rm -rf "$data" "$data.log"
}
run screens
for s in autosaves buildings cutscenes events goods journal making market notice-history notices objectives \
    policies records review rivals statistics tutorial; do
    run "$s"
done
for s in cutscenes-wide notice-history-wide review-wide; do
    run "$s" --size 2276x1280
done
run notch --safe-area 44,0
run notch-wide --safe-area 44,0 --size 2276x1280
exit $failed
