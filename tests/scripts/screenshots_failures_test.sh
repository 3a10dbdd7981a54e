#!/usr/bin/env bash
# scripts/screenshots on its two failures, each into a folder of the test's own: a GIF of
# exactly a megabyte (convert a stand-in on the PATH that makes burst.gif 1048576 bytes, and
# hands every other call to ImageMagick's), and a frame that cannot be drawn (Xvfb a stand-in
# that starts the real one without its GLX extension, so desktop_frame gets no OpenGL
# window). Each time the script must end non-zero and say that the GIF is too large, or which
# frame it could not draw. Where an SDL finds OpenGL without GLX all the same, the second case
# is skipped, saying so.
#   screenshots_failures_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/bin" "$work/bin-noglx"
stand_in "$work/bin/convert" <<EOF
#!/bin/sh
for last in "\$@"; do :; done
case \$last in
*/burst.gif) head -c 1048576 /dev/zero >"\$last" ;;
*) exec $(command -v convert) "\$@" ;;
esac
EOF

# runs NAME [ENV=VALUE...]: scripts/screenshots into $work/NAME, with the environment given;
# sets status, said (what it wrote to standard error) and printed (to standard output).
runs() {
    local name=$1
    shift
    status=0
    env "$@" timeout 300 "$source_dir/scripts/screenshots" "$work/$name" >"$work/$name.out" 2>"$work/$name.err" ||
        status=$?
    said=$(<"$work/$name.err")
    printed=$(<"$work/$name.out")
    echo "$name: status $status, said '${said//$'\n'/ }'"
}

# The still and the GIF's 26 frames are all drawn before the GIF is made; the release build
# comes first, when it is not there.
allow_for 300 "scripts/screenshots, with its build, its GIF a megabyte"
runs megabyte PATH="$work/bin:$PATH"
check '((status != 0))' "with a GIF of 1048576 bytes, scripts/screenshots ended with status 0: $printed"
check '[[ $said == *"burst.gif is a megabyte or more: too large for the README"* ]]' \
    "with a GIF of 1048576 bytes, it did not say it is too large: it said '$said'"
check '[[ $(stat -c %s "$work/megabyte/burst.gif" 2>&1) == 1048576 ]]' \
    "the stand-in's burst.gif is not the one measured: $(ls -l "$work/megabyte" 2>&1)"
# An X server without GLX: the first frame drawn, the still, 350, cannot be.
stand_in "$work/bin-noglx/Xvfb" <<EOF
#!/bin/sh
exec $(command -v Xvfb) "\$@" -extension GLX
EOF
allow_for 60 "desktop_frame on an X server without GLX"
if (source "$source_dir/scripts/lib/common.sh" && PATH="$work/bin-noglx:$PATH" start_xvfb &&
    cd "$source_dir/build" && SDL_VIDEODRIVER=x11 timeout 60 tools/desktop_frame 350 "$work/probe.ppm") >/dev/null 2>&1; then
    echo "SKIPPED the frame not drawn: this machine's SDL draws without GLX"
else
    allow_for 180 "scripts/screenshots on an X server without GLX"
    runs undrawn PATH="$work/bin-noglx:$PATH"
    check '((status != 0))' "with no frame drawn, scripts/screenshots ended with status 0: $printed"
    check '[[ $said == *"desktop_frame could not draw frame 350"* ]]' \
        "with no frame drawn, it did not say 'desktop_frame could not draw frame 350': it said '$said'"
    check '[[ $printed != *Wrote* ]]' "with no frame drawn, it said it wrote the pictures: $printed"
    check '[[ ! -e $work/undrawn/screenshot.png && ! -e $work/undrawn/burst.gif ]]' \
        "with no frame drawn, it left pictures: $(ls "$work/undrawn")"
fi
((failures == 0))
