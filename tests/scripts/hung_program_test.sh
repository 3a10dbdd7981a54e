#!/usr/bin/env bash
# wait_for_exit, the scripts' wait for the demo to end after a key, given a program that
# never ends: it must give up at its limit, say so, kill the program and fail; given one that
# ends, it must return the program's own status.
#   hung_program_test.sh SOURCE_DIR
set -euo pipefail
source "$1/scripts/lib/common.sh"
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT

work=$(mktemp -d)
at_exit 'rm -rf "$work"'

# In this shell, not a subshell: only the shell that started the program can wait for it.
sleep 600 &
hung=$!
started=$SECONDS
status=0
wait_for_exit "$hung" 2 "The hung program" 2>"$work/message" || status=$?
elapsed=$((SECONDS - started))
message=$(cat "$work/message")

check '((status == 124))' "wait_for_exit returned $status for a program that never ends, not 124"
check '((elapsed <= 10))' "wait_for_exit took $elapsed s over a limit of 2 s"
check '[[ $message == "The hung program did not end within 2 s; killing it" ]]' "it said: $message"
check '! kill -0 "$hung" 2>/dev/null' "the hung program $hung was left running"
kill -KILL "$hung" 2>/dev/null || true

bash -c 'exit 3' &
status=0
wait_for_exit $! 10 "A program that ends" || status=$?
check '((status == 3))' "wait_for_exit returned $status for a program that ended with 3"
((failures == 0))
