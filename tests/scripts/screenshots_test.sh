#!/usr/bin/env bash
# scripts/screenshots, run twice into folders of its own: the second later, in another time
# zone, locale and umask. Both runs must give a still of the program's size (as PNG, and as
# JPEG for the page's preview) and a GIF of its 26 frames in 64 colours, the same bytes each
# time: pictures that a contributor's run, on any machine with the same Mesa, makes anew
# without changing them. identify (ImageMagick) reads them back, and compare finds the still's
# pixels to be frame 350's, as desktop_frame draws it, not frame 349's.
#   screenshots_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
# shellcheck source=scripts/lib/common.sh
source "$source_dir/scripts/lib/common.sh"
work=$(mktemp -d)
at_exit 'rm -rf "$work"'

# Some 7000 frames drawn in all, which take seconds here; the first run builds as well.
allow_for 300 "scripts/screenshots, with its build"
timeout 300 "$source_dir/scripts/screenshots" "$work/first" >"$work/first.log" 2>&1 ||
    { cat "$work/first.log"; echo "FAILED: scripts/screenshots ended with status $?"; exit 1; }
tail -n 1 "$work/first.log"
allow_for 180 "scripts/screenshots, the second time"
(umask 077 && TZ=Asia/Tokyo LC_ALL=C.UTF-8 timeout 180 "$source_dir/scripts/screenshots" "$work/second") \
    >"$work/second.log" 2>&1 ||
    { cat "$work/second.log"; echo "FAILED: scripts/screenshots ended with status $? the second time"; exit 1; }

check '[[ $(identify -format "%m %wx%h" "$work/first/screenshot.png") == "PNG 800x600" ]]' \
    "screenshot.png is not an 800 x 600 PNG: $(identify "$work/first/screenshot.png" 2>&1)"
frames=$(identify -format '%m %wx%h\n' "$work/first/burst.gif" | sort | uniq -c | sed 's/^ *//')
check '[[ $frames == "26 GIF 320x240" ]]' "burst.gif is not 26 frames of 320 x 240: $frames"
check '[[ $(identify -format "%m %wx%h" "$work/first/preview.jpg") == "JPEG 800x600" ]]' \
    "preview.jpg is not an 800 x 600 JPEG: $(identify "$work/first/preview.jpg" 2>&1)"
colours=$(identify -format '%k\n' "$work/first/burst.gif" | sort -n | tail -n 1)
check '[[ $colours == 64 ]]' "burst.gif's most colourful frame has $colours colours, not 64"

# The still against frames 349 and 350, drawn again by the release build that the runs made.
start_xvfb
allow_for 60 "desktop_frame, twice"
for n in 349 350; do
    (cd "$source_dir/build" && SDL_VIDEODRIVER=x11 timeout 30 tools/desktop_frame "$n" "$work/$n.ppm" >/dev/null) ||
        { echo "FAILED: desktop_frame could not draw frame $n"; failures=$((failures + 1)); }
done
differing() {  # the pixels in which the still differs from frame $1
    compare -metric AE "$work/first/screenshot.png" "$work/$1.ppm" null: 2>&1 || true
}
check '[[ $(differing 350) == 0 && $(differing 349) != 0 ]]' \
    "screenshot.png is not frame 350: it differs from it in $(differing 350) pixels, from frame 349 in $(differing 349)"
for picture in screenshot.png preview.jpg burst.gif; do
    check 'cmp "$work/first/$picture" "$work/second/$picture"' "$picture differs from one run to the next"
done
((failures == 0))
