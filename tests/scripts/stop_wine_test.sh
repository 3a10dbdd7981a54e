#!/usr/bin/env bash
# stop_wine (scripts/lib/windows.sh) must end the Wine server of the prefix and remove the
# folder that holds the server's socket. The prefix is a new one of the test's own, readied by
# use_wine_prefix; its server is started to stay (-p), and the folder is the one the running
# server works in, as /proc shows it, not one worked out as stop_wine works it out.
#   stop_wine_test.sh SOURCE_DIR
set -euo pipefail
source "$1/scripts/lib/common.sh"
source "$1/scripts/lib/windows.sh"
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT

work=$(mktemp -d)
at_exit 'rm -rf "$work"'
mkdir "$work/prefix"
allow_for 120 "use_wine_prefix to ready a new prefix"
timeout 120 bash -c 'source "$1/scripts/lib/common.sh" && source "$1/scripts/lib/windows.sh" && use_wine_prefix "$2"' \
    bash "$1" "$work/prefix"
use_wine_prefix "$work/prefix"  # made: this sets Wine's variables alone

wineserver -f -p &
server=$!
at_exit 'kill -KILL "$server" 2>/dev/null'  # one that outlives a failed test
allow_for 30 "the Wine server's socket"
deadline=$((SECONDS + 30))
folder=
until ((SECONDS >= deadline)); do
    folder=$(readlink "/proc/$server/cwd" 2>/dev/null) || true
    [[ -S $folder/socket ]] && break
    kill -0 "$server" 2>/dev/null || { echo "FAILED: the Wine server of $WINEPREFIX ended on its own"; exit 1; }
    sleep 0.1
done
[[ -S $folder/socket ]] || { echo "FAILED: the Wine server $server made no socket within 30 s"; exit 1; }
echo "The Wine server $server of $WINEPREFIX has its socket in $folder"
# What a failed stop_wine leaves goes all the same ("wineserver -k" would make a folder anew).
at_exit 'rm -rf "$folder"; rmdir "$(dirname "$folder")" 2>/dev/null'

allow_for 60 "stop_wine"
status=0
timeout 60 bash -c 'source "$1/scripts/lib/common.sh" && source "$1/scripts/lib/windows.sh" && stop_wine' \
    bash "$1" || status=$?
check '((status == 0))' "stop_wine ended with status $status (124: not within 60 s)"
check '[[ ! -e $folder ]]' "the Wine server's folder $folder is still there after stop_wine: $(ls -A "$folder" 2>&1)"
ended=0
wait_for_exit "$server" 30 "The Wine server $server, after stop_wine," || ended=$?
check '((ended != 124))' "the Wine server $server of $WINEPREFIX was still running 30 s after stop_wine"
((failures == 0))
