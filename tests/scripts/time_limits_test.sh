#!/usr/bin/env bash
# The count of what a test may wait for, against the limit that ctest gives it, in each of the
# three languages our tests are written in: the shell tests' allow_for (tests/scripts/check.sh,
# with the waits of scripts/lib/common.sh's helpers), the page tests' within()
# (tests/web/time_limits.mjs) and the server test's own. Waits that fit pass; the first wait
# that goes over fails the test at once, with status 1, naming that wait and the sum; a test
# started outside ctest, told no limit, refuses to count. The page tests' part is skipped
# (status 77) where there is no Node.js.
#   time_limits_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
lib=$source_dir/scripts/lib/common.sh
ledger=$source_dir/tests/scripts/check.sh

# outcome LIMIT SCRIPT: runs the bash SCRIPT with ctest's limit LIMIT ("" for none) and prints
# its status and what it said.
outcome() {
    local status=0 said limit=(-u SPRITEBURST_CTEST_TIMEOUT)
    [[ -z $1 ]] || limit=("SPRITEBURST_CTEST_TIMEOUT=$1")
    said=$(env "${limit[@]}" bash -c "$2" 2>&1) || status=$?
    echo "$status $said"
}

while IFS='|' read -r limit script expected; do
    got=$(outcome "$limit" "set -euo pipefail; $script; echo waited")
    check '[[ $got =~ $expected ]]' "with a limit of '$limit' s, '$script' gave '$got', not /$expected/"
done <<CASES
60|source $ledger; allow_for 40 one; allow_for 20 two|^0 waited$
60|source $ledger; allow_for 40 one; allow_for 30 "the second wait"|^1 FAILED: waiting up to 30 s for the second wait brings what this test may wait for to 70 s, over the 60 s that ctest gives it$
|source $ledger; allow_for 1 one|^1 .*SPRITEBURST_CTEST_TIMEOUT: is not set: run the test through ctest
60|source $lib; source $ledger; allow_for 45 one; sleep 0 & wait_for_exit \$! 20 "a short program"|^1 FAILED: waiting up to 20 s for a short program to end brings .* to 65 s
60|source $ledger; source $lib; allow_for 45 one; sleep 0 & wait_for_exit \$! 20 "a short program"|^1 FAILED: waiting up to 20 s for a short program to end
60|source $lib; sleep 0 & wait_for_exit \$! 120 "a script's own wait"|^0 waited$
CASES

# The server test's own count: told a limit of 20 s, it cannot wait for its server and every
# answer.
status=0
allow_for 30 "serve_test.py"
said=$(SPRITEBURST_CTEST_TIMEOUT=20 timeout 30 python3 "$source_dir/tests/scripts/serve_test.py" "$source_dir" 2>&1) || status=$?
check '((status == 1))' "serve_test.py with 20 s ended with status $status, not 1"
check '[[ $said == *"brings what this test may wait for to 22 s, over the 20 s that ctest gives it"* ]]' \
    "serve_test.py with 20 s did not name the wait that went over: $said"

if ! command -v node >/dev/null; then
    echo "the page tests' count not checked: no Node.js here"
    ((failures == 0)) && exit 77
    exit 1
fi
cat >"$work/limits.test.mjs" <<JS
import { before, test } from 'node:test';
import { ctestCoversTheRun, within } from '$source_dir/tests/web/time_limits.mjs';

ctestCoversTheRun('the run', 30000);
before(() => {}, within(10000));
test('waits', within(20000), () => {});
JS
# 30 s to start, then 70 s and 80 s, with the minute each is given besides.
while IFS='|' read -r limit expected; do
    status=0
    allow_for 30 "node --test"
    said=$(SPRITEBURST_CTEST_TIMEOUT=$limit timeout 30 node --test "$work/limits.test.mjs" 2>&1) || status=$?
    check '[[ "$status $said" =~ $expected ]]' "the page tests' count with $limit s: status $status, saying: $said"
done <<'CASES'
180|^0 
179|^1 .*the run may take 180 s \(2 limits\), ctest gives it 179 s
CASES
((failures == 0))
