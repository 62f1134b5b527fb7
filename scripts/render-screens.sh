#!/bin/sh
# Renders every screen kept in docs/screens: each script of that folder played headless in a fresh
# data folder, with the flags its name asks for (a script named *-wide in a 2276 x 1280 window, one
# named notch* with a 44-unit safe area). From the repository's top folder, after a build: make screens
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
for path in docs/screens/*.scn; do
    s=$(basename "$path" .scn)
    set --
    case "$s" in notch*) set -- --safe-area 44,0 ;; esac
    case "$s" in *-wide) set -- "$@" --size 2276x1280 ;; esac
    run "$s" "$@"
done
exit $failed
