#!/usr/bin/env bash
# The Windows build refuses an SDL without what its zip carries of it: configured afresh with
# the windows preset against a copy of the SDL it was built with, it succeeds; with the copy
# lacking SDL's licence, its version or its source package's .dsc in turn, it stops with
# status 1, naming what is missing and where.
#   windows_sdl_refusals_test.sh SOURCE_DIR SDL_PREFIX    SDL_PREFIX: the windows preset's SDL
set -euo pipefail
source_dir=$(readlink -f "$1")
sdl=$(readlink -f "$2")
# shellcheck source=tests/scripts/check.sh
source "$source_dir/tests/scripts/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$sdl" "$work/sdl"
licences=$work/sdl/share/licences/SDL

# expect STATUS PATTERN WHAT COMMAND...: runs COMMAND, within 60 s, and checks its status and
# that its output, its lines joined as CMake wraps a message, matches PATTERN (grep -E).
expect() {
    local status=$1 pattern=$2 what=$3 output actual=0
    shift 3
    allow_for 60 "$what"
    output=$(cd "$source_dir" && SPRITEBURST_SDL_PREFIX=$work/sdl timeout 60 "$@" 2>&1 </dev/null) || actual=$?
    output=$(tr -s ' \n' '  ' <<<"$output")
    check '((actual == status))' "$what ended with status $actual, not $status: $output"
    check 'grep -qE -- "$pattern" <<<"$output"' "$what did not say /$pattern/: $output"
}

expect 0 "Build files have been written to: $work/build" "the windows preset's configure" \
    cmake --preset windows -B "$work/build"
while IFS='|' read -r file pattern; do
    mv "$licences/$file" "$work/away"
    expect 1 "$pattern" "the configure without $file" cmake "$work/build"
    mv "$work/away" "$licences/$file"
done <<CASES
COPYING|The Windows zip needs $licences/COPYING: scripts/build-windows provides it
VERSION|The Windows zip needs $licences/VERSION: scripts/build-windows provides it
$(cd "$licences" && ls source/*.dsc)|The Windows zip names SDL's source package, which scripts/build-windows keeps in $licences/source: it is not there
CASES
((failures == 0))
