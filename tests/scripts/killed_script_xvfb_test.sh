#!/usr/bin/env bash
# The X server that start_xvfb starts must die with the script that started it, even when
# that script is killed outright and runs none of its exit actions.
#   killed_script_xvfb_test.sh SOURCE_DIR
set -euo pipefail
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # allow_for SECONDS WHAT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash -c 'source "$1/scripts/lib/common.sh" && start_xvfb && echo "$XVFB_PID" >"$2/pid" && exec sleep 600' \
    bash "$1" "$work" &
script=$!
allow_for 30 "the script's X server"
deadline=$((SECONDS + 30))
until [[ -s $work/pid ]] || ((SECONDS >= deadline)); do
    sleep 0.1
done
[[ -s $work/pid ]] || { echo "FAILED: the script started no X server within 30 s"; kill -KILL "$script"; exit 1; }
server=$(cat "$work/pid")
kill -0 "$server" || { echo "FAILED: the X server $server is not running"; exit 1; }

kill -KILL "$script"
allow_for 10 "the X server to die with its killed script"
deadline=$((SECONDS + 10))
until ((SECONDS >= deadline)); do
    kill -0 "$server" 2>/dev/null || { echo "The X server $server ended with its killed script"; exit 0; }
    sleep 0.1
done
kill -KILL "$server"
echo "FAILED: the X server $server outlived its killed script by 10 s"
exit 1
