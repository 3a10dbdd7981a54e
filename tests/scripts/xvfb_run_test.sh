#!/usr/bin/env bash
# The program with no display of its own, under xvfb-run as the README and the man page say
# to start it: with xvfb-run's own server and settings, and the video driver that SDL picks
# itself, it opens its window there and ends with status 0 on a key pressed in it.
#   xvfb_run_test.sh SOURCE_DIR PROGRAM
set -euo pipefail
source_dir=$1
program=$(readlink -f "$2")
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
caption=$(<"$source_dir/tests/support/window_caption.txt")

# Inside xvfb-run (whose sh passes on no shell function): starts the program beside its
# picture, waits a minute at most for its window, presses a key in it and gives the program's
# status (90: no window came; 91: it did not end within 30 s of the key). xvfb-run's server
# resets whenever its last client leaves, and a program connecting just then fails: so the
# window is waited for by one xdotool, connected all along, never by one after another.
inside='
    cd "$(dirname "$1")"
    "$1" &
    pid=$!
    if ! window=$(timeout 60 xdotool search --sync --name "^$2\$" 2>/dev/null | head -n 1) || [[ -z $window ]]; then
        kill "$pid" 2>/dev/null
        echo "no window of the program on xvfb-run'"'"'s display $DISPLAY"
        exit 90
    fi
    echo "its window $window on xvfb-run'"'"'s display $DISPLAY"
    xdotool mousemove --window "$window" 400 300 key Escape
    deadline=$((SECONDS + 30))
    while kill -0 "$pid" 2>/dev/null; do
        if ((SECONDS >= deadline)); then
            kill "$pid"
            echo "the program did not end within 30 s of a key"
            exit 91
        fi
        sleep 0.1
    done
    wait "$pid"'

# xvfb-run -a takes the first display from 99 up with no lock file, and another xvfb-run
# started at the same moment (another test run on this machine) can take the same one: so
# the search starts at a display of its own, and the server's output is kept to show.
allow_for 120 "xvfb-run, the program's window and its end on a key"
status=0
server_log=$(mktemp)
trap 'rm -f "$server_log"' EXIT
output=$(env -u DISPLAY -u SDL_VIDEODRIVER timeout 120 xvfb-run -a -n $((100 + RANDOM % 800)) -e "$server_log" \
    bash -c "$inside" bash "$program" "$caption" 2>&1) || status=$?
echo "$output"
((status == 0)) || { echo "xvfb-run's server said:"; cat "$server_log"; }
check '((status == 0))' "under xvfb-run the program ended with status $status (90: no window; 91: not on a key; 124: not within 120 s)"
check '[[ $output == *"its window"* ]]' "under xvfb-run the program showed no window"
((failures == 0))
