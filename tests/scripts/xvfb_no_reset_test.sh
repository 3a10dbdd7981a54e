#!/usr/bin/env bash
# The X server that start_xvfb starts must not reset when its last client leaves, so that a
# program connecting just then still finds the server as it was. One client names the root
# window and leaves; each client after it, alone on the server and leaving in turn, must
# still read that name, which a reset would have cleared. Several readers make it unlikely
# that every one of them connects before a reset.
#   xvfb_no_reset_test.sh SOURCE_DIR
set -euo pipefail
source "$1/scripts/lib/common.sh"
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT

start_xvfb
allow_for 10 "xdotool to find the root window"
root=$(timeout 10 xdotool search --maxdepth 0 --name '')
allow_for 10 "xdotool to name the root window"
timeout 10 xdotool set_window --name spriteburst-kept "$root"
for reader in 1 2 3; do
    allow_for 10 "xdotool to read the root window's name"
    name=$(timeout 10 xdotool getwindowname "$root" 2>&1) || true
    check '[[ $name == spriteburst-kept ]]' \
        "client $reader after the last one left read the root window's name as '$name', not 'spriteburst-kept': the server reset"
done
((failures == 0))
