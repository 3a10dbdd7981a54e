#!/usr/bin/env bash
# run_headless_test.sh's judgement of a run of scripts/run that it is given: a screenshot and
# what scripts/run said, made here by ImageMagick and by hand. A run passes only when it said
# what it saved and its screenshot lights nine tenths of the window, or when it said that the
# machine was too slow for the burst to spread out; otherwise it fails, saying why.
#   run_judged_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
spread_out="Saved a screenshot of the burst spread out, lighting 93 % of the window, as /x/build/screenshot.png"
slow="Saved a screenshot as /x/build/screenshot.png; in 180 s the burst had spread over only 40 % of the window (a slow machine)"

# The picture: the share of it that is lit, in thousandths, from the top (none: no picture).
while IFS='|' read -r lit said expected; do
    rm -rf "$work/build" && mkdir "$work/build"
    if [[ $lit != none ]]; then
        lit_rows=()
        ((lit == 0)) || lit_rows=(-fill white -draw "rectangle 0,0 799,$((600 * lit / 1000 - 1))")
        convert -size 800x600 xc:black "${lit_rows[@]}" "$work/build/screenshot.png"
    fi
    printf '%s\n' "The demo's output" "$said" >"$work/output"
    status=0
    got=$(SPRITEBURST_RUN_OUTPUT=$work/output timeout 60 bash "$source_dir/tests/scripts/run_headless_test.sh" \
        "$work" 2>&1) || status=$?
    check '[[ "$status $got" =~ $expected ]]' \
        "a picture lit $lit/1000 after \"$said\" gave status $status and: $got; not /$expected/"
done <<CASES
950|$spread_out|^0 .*The screenshot lights 950 thousandths
900|$spread_out|^0 .*lights 900 thousandths
850|$spread_out|^1 .*FAILED: the screenshot lights only 850 thousandths of the window, not nine tenths
0|$spread_out|^1 .*lights only 0 thousandths
none|$spread_out|^1 .*FAILED: scripts/run saved no screenshot
950|The demo ended|^1 .*FAILED: scripts/run did not say what it saved
400|$slow|^0 .*SKIPPED the share
CASES
((failures == 0))
