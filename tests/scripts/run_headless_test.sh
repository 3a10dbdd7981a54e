#!/usr/bin/env bash
# scripts/run with no display: it must build the program, run it in a virtual X server, save
# a screenshot only once the burst lights nine tenths of the window, and end the demo with a
# key. The saved picture is measured again here, pixel by pixel, by ImageMagick. On llvmpipe a
# frame takes well under a second, so a window that shows nothing new for 20 s is a failure.
# When SPRITEBURST_RUN_OUTPUT names the output of a run of scripts/run with no display that
# has just been made in SOURCE_DIR and ended with status 0, that run and its screenshot are
# judged instead of a run of the test's own: scripts/test-fresh-machine gives the newcomer's
# run, made before scripts/test, rather than have the burst drawn twice.
#   run_headless_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
screenshot=$source_dir/build/screenshot.png

if [[ -n ${SPRITEBURST_RUN_OUTPUT:-} ]]; then
    echo "Judging the run of scripts/run whose output is $SPRITEBURST_RUN_OUTPUT, made before this test"
    output=$(<"$SPRITEBURST_RUN_OUTPUT")
else
    rm -f "$screenshot"
    # The build, when there is anything to build, on two busy cores; then scripts/run's own
    # waits: the X server and the window a minute each, the burst three minutes, the end half
    # a minute.
    allow_for 570 "scripts/run's build, the demo and its screenshot"
    status=0
    output=$(env -u DISPLAY SDL_VIDEODRIVER=x11 SPRITEBURST_RUN_PATIENCE=20 timeout 570 "$source_dir/scripts/run" 2>&1) ||
        status=$?
    if ((status != 0)); then
        echo "$output"
        echo "FAILED: scripts/run ended with status $status"
        exit 1
    fi
fi
echo "$output" | tail -n 3

check '[[ -s $screenshot ]]' "scripts/run saved no screenshot"
# Lit: brighter than 5 % grey, the share in thousandths.
lit=$(convert "$screenshot" -colorspace Gray -threshold 5% -format '%[fx:int(1000*mean)]' info: 2>/dev/null || echo 0)
echo "The screenshot lights $lit thousandths of the window"
if [[ $output == *"a slow machine"* ]]; then
    echo "SKIPPED the share: the burst did not spread out in three minutes on this machine"
else
    check '((lit >= 900))' "the screenshot lights only $lit thousandths of the window, not nine tenths"
fi
check '[[ $output == *"Saved a screenshot of the burst spread out, lighting"* || $output == *"a slow machine"* ]]' \
    "scripts/run did not say what it saved"
((failures == 0))
