#!/usr/bin/env bash
# start_xvfb, given an X server that starts but never reports its display, must give up on
# it within its limit, try once more, then fail saying so, and leave no server behind.
#   silent_xvfb_test.sh SOURCE_DIR
set -euo pipefail
source "$1/scripts/lib/common.sh"
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT

fake=$(mktemp -d)
at_exit 'rm -rf "$fake"'
stand_in "$fake/Xvfb" "echo \$\$ >>\"$fake/started\"" 'exec sleep 600'

started=$SECONDS
status=0
allow_for 20 "start_xvfb 1, given a silent server"
output=$(PATH=$fake:$PATH timeout 20 bash -c 'source "$1/scripts/lib/common.sh" && start_xvfb 1' bash "$1" 2>&1) || status=$?
elapsed=$((SECONDS - started))
echo "start_xvfb: status $status after $elapsed s, saying: $output"

check '((status != 0))' "start_xvfb succeeded without a display"
check '((elapsed <= 10))' "start_xvfb took $elapsed s over two limits of 1 s"
check '[[ $output == *"Xvfb did not report its display within 1 s (try 2 of 2)"* ]]' "it did not say why"
check '[[ $(wc -l <"$fake/started") -eq 2 ]]' "it started the server $(wc -l <"$fake/started") times, not twice"
for pid in $(cat "$fake/started"); do
    check '! kill -0 "$pid" 2>/dev/null' "the silent server $pid was left running"
done
((failures == 0))
