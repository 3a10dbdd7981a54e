#!/usr/bin/env bash
# The program with no display of its own, under xvfb-run as the README and the man page say
# to start it, `xvfb-run -s -noreset`: with xvfb-run's own server and its settings but the
# reset, and the video driver that SDL picks itself, it opens its window there and ends with
# status 0 on a key pressed in it. (Without -noreset the server starts afresh as SDL closes
# the connection it only looks for a display with, and on a busy machine the window's own
# then fails: "Couldn't open X11 display", a run in four with eight at once here.)
#   xvfb_run_test.sh SOURCE_DIR PROGRAM
set -euo pipefail
source_dir=$1
program=$(readlink -f "$2")
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
caption=$(<"$source_dir/tests/support/window_caption.txt")
for document in README.md packaging/spriteburst.6.in; do
    check 'grep -qF -e "xvfb-run -s -noreset" -e "xvfb\\-run \\-s \\-noreset" "$source_dir/$document"' \
        "$document does not say to start the program under xvfb-run -s -noreset"
done

# Inside xvfb-run (whose sh passes on no shell function): starts the program beside its
# picture, waits a minute at most for its window, presses a key in it and gives the program's
# status (90: no window came; 91: it did not end within 30 s of the key).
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
output=$(env -u DISPLAY -u SDL_VIDEODRIVER timeout 120 xvfb-run -a -n $((100 + RANDOM % 800)) -s -noreset -e "$server_log" \
    bash -c "$inside" bash "$program" "$caption" 2>&1) || status=$?
echo "$output"
((status == 0)) || { echo "xvfb-run's server said:"; cat "$server_log"; }
check '((status == 0))' "under xvfb-run the program ended with status $status (90: no window; 91: not on a key; 124: not within 120 s)"
check '[[ $output == *"its window"* ]]' "under xvfb-run the program showed no window"
((failures == 0))
