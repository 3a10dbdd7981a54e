#!/usr/bin/env bash
# scripts/run's watch of the burst with no display (watch_the_burst), on stand-ins for the
# demo: ImageMagick's display showing a picture made here, in a window with the demo's
# caption, in a virtual X server. A window that stays black, or shows the same picture, for
# the patience's length fails, saying which, and the stand-in is ended; a demo that ends
# before its burst has spread out fails with its own status, and with 1 for 0; a picture lit
# nine tenths passes, saying what it saved; one that is still short of that at the limit
# passes too, saying that the machine is slow. None of it waits on the machine's speed: each
# stand-in shows one picture for as long as it is looked at, or ends once it has been.
#   burst_watch_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
# shellcheck source=scripts/lib/common.sh
source "$source_dir/scripts/lib/common.sh"
work=$(mktemp -d)
at_exit 'rm -rf "$work"'
start_xvfb

# picture NAME LIT: an 800 x 600 picture whose top LIT thousandths are white, as NAME.png.
picture() {
    local rows=()
    (($2 == 0)) || rows=(-fill white -draw "rectangle 0,0 799,$((600 * $2 / 1000 - 1))")
    convert -size 800x600 xc:black "${rows[@]}" "$work/$1.png"
}
picture black 0
picture half 500
picture spread 950

# The stand-ins, each in the demo's window: one that shows PICTURE until it is killed, and
# one that shows it until the watch has saved a look at it, then ends with status STATUS.
showing() {
    exec display -title "$DEMO_CAPTION" -geometry +0+0 "$work/$1.png"
}
ending_once_seen() {
    display -title "$DEMO_CAPTION" -geometry +0+0 "$work/$1.png" &
    local shown=$!
    until [[ -s $work/look.png ]]; do sleep 0.1; done
    kill "$shown"
    wait "$shown" || true
    exit "$2"
}

# Each case: the stand-in and its arguments, the watch's limit and patience, and what the
# watch must give: its status and a pattern of what it said. A limit of 20 s is ten times the
# patience of the still stand-ins and more than the others need; display ends on the watch's
# key (Escape, with the pointer over it), as the demo does.
while IFS='|' read -r stand_in limit patience expected; do
    rm -f "$work/look.png"
    read -ra command <<<"$stand_in"
    start_demo "${command[@]}"
    status=0
    watch_the_burst "$work/look.png" 900 "$limit" "$patience" >"$work/said" 2>&1 || status=$?  # here: the demo is our child
    said=$(<"$work/said")
    check '[[ "$status $said" =~ $expected ]]' "the watch of '$stand_in' gave status $status and: $said; not /$expected/"
    kill "$DEMO_PID" 2>/dev/null || true
    wait "$DEMO_PID" 2>/dev/null || true
done <<CASES
showing black|20|2|^1 The demo's window stayed black for 2 s: nothing it drew reached the window .*saved it as $work/look.png
showing half|20|2|^1 The demo's window showed the same picture, lighting [0-9]+ % of it, for 2 s: the demo is not moving
ending_once_seen black 3|20|20|^3 The demo ended before its burst had spread out; its last picture is $work/look.png$
ending_once_seen half 0|20|20|^1 The demo ended before its burst had spread out
showing spread|20|2|^0 Saved a screenshot of the burst spread out, lighting [0-9]+ % of the window, as $work/look.png$
showing half|3|10|^0 Saved a screenshot as $work/look.png; in 3 s the burst had spread over only 50 % of the window \(a slow machine\)$
CASES
((failures == 0))
