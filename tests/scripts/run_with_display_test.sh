#!/usr/bin/env bash
# scripts/run with a display, as a user at a desktop runs it: it must build the program and start
# it in build/, beside its picture, in a window on that display; a key then ends it with status
# 0, which scripts/run passes on. A start in another folder would end at once, the picture not
# found, with status 1.
#   run_with_display_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
source "$source_dir/scripts/lib/common.sh"
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # allow_for SECONDS WHAT
log=$(mktemp)
at_exit 'rm -f "$log"'

start_xvfb
SDL_VIDEODRIVER=x11 "$source_dir/scripts/run" >"$log" 2>&1 </dev/null &
pid=$!
at_exit 'kill "$pid" 2>/dev/null'
# A build first, when there is anything to build, then the window: eight minutes in all, for
# two busy cores.
allow_for 480 "scripts/run's build and the demo's window"
deadline=$((SECONDS + 480))
window=
until [[ -n $window ]]; do
    if ! kill -0 "$pid" 2>/dev/null; then
        status=0
        wait "$pid" || status=$?
        echo "FAILED: scripts/run ended with status $status before its window appeared; it said:"
        tail -n 20 "$log"
        exit 1
    fi
    if ((SECONDS >= deadline)); then
        echo "FAILED: no window named $DEMO_CAPTION within 480 s; scripts/run said:"
        tail -n 20 "$log"
        exit 1
    fi
    sleep 0.2
    window=$(xdotool search --name "^$DEMO_CAPTION\$" 2>/dev/null | head -n 1) || true
done
echo "scripts/run showed its window on $DISPLAY"
press_key_in "$window"
status=0
wait_for_exit "$pid" 30 "scripts/run, after a key press," || status=$?
if ((status != 0)); then
    echo "FAILED: scripts/run ended with status $status after a key press; it said:"
    tail -n 20 "$log"
    exit 1
fi
echo "a key ended it, and scripts/run with status 0"
