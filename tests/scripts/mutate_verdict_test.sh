#!/usr/bin/env bash
# scripts/mutate's verdict on an entry, from real runs of ctest and node:test: caught only when
# a test it names fails a check of its own, and an entry to fix when its pattern matches no
# test or its browser does not start; and its summary of a run, which fails on a survivor, an
# entry to fix, one not tried or one tried twice. node:test's part is skipped (status 77)
# where there is no Node.js.
#   mutate_verdict_test.sh SOURCE_DIR
set -euo pipefail
source "$1/scripts/lib/common.sh"
source "$1/scripts/lib/mutate.sh"
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE

work=$(mktemp -d)
at_exit 'rm -rf "$work"'

# The verdict on a run: verdict_of COMMAND..., the command run as scripts/mutate runs it.
verdict_of() {
    local status=0
    "$@" >"$work/run.log" 2>&1 || status=$?
    mutation_verdict "$status" "$work/run.log"
}

mkdir "$work/ctest"
cat >"$work/ctest/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(verdicts NONE)
enable_testing()
add_test(NAME Pool.FailsACheck COMMAND sh -c "echo 'expected 501, got 500'; exit 1")
add_test(NAME Pool.Passes COMMAND true)
add_test(NAME Pool.Crashes COMMAND sh -c "kill -SEGV \$\$")
CMAKE
cmake -S "$work/ctest" -B "$work/ctest/build" >/dev/null
ctest_run() { ctest --test-dir "$work/ctest/build" --output-on-failure --no-tests=error -R "$1"; }
while IFS='|' read -r pattern expected; do
    verdict=$(verdict_of ctest_run "$pattern")
    check '[[ $verdict == "$expected"* ]]' "ctest -R '$pattern': '$verdict', not '$expected'"
done <<'CASES'
^Pool\.|caught: Pool.FailsACheck; Pool.Crashes
^Pool\.Passes$|survived
^Pool\.Renamed$|to fix
CASES

# The run's summary, from the results its copies listed: the entries, then each list's names.
while IFS='|' read -r total caught survivors broken expected; do
    rm -rf "$work/results" && mkdir "$work/results"
    for list in caught survivors broken; do
        [[ -z ${!list} ]] || tr ' ' '\n' <<<"${!list}" >"$work/results/$list"
    done
    status=0
    said=$(mutation_summary "$total" "$work/results" 2>&1) || status=$?
    check '[[ "$status $said" =~ $expected ]]' \
        "$total entries, caught '$caught', survived '$survivors', to fix '$broken': status $status and: $said"
done <<'CASES'
3|a b c|||^0 3 breakages: 3 caught, 0 survived, 0 to fix, 0 not tried$
3|a b|c||^1 .*1 survived.*Survivors \(missing tests\): c; entries to fix: none$
3|a b||c|^1 .*1 to fix.*entries to fix: c$
3|a b|||^1 3 breakages: 2 caught, 0 survived, 0 to fix, 1 not tried
3|a b c a|||^1 .*1 verdicts more than entries: the copies tried an entry twice$
CASES

if ! command -v node >/dev/null; then
    echo "node:test's verdicts not checked: no Node.js here"
    ((failures == 0)) && exit 77
    exit 1
fi
cat >"$work/page.test.mjs" <<'JS'
import { describe, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';

// As page.test.mjs starts its browser: once, before the tests, from CHROMIUM when it is set.
describe('the page in chromium', () => {
    before(() => process.env.CHROMIUM && execFileSync(process.env.CHROMIUM, ['--headless']));
    test('draws frame 150', () => assert.equal(1 + 1, 3));
    test('fits a phone', () => {});
});
test('the site holds only its files', () => assert.deepEqual(['a'], ['a', 'b']));
JS
node_run() { CHROMIUM=$1 node --test --test-reporter=tap --test-name-pattern="$2" "$work/page.test.mjs"; }
while IFS='|' read -r chromium pattern expected; do
    verdict=$(verdict_of node_run "$chromium" "$pattern")
    check '[[ $verdict == "$expected"* ]]' \
        "CHROMIUM='$chromium' node --test-name-pattern='$pattern': '$verdict', not '$expected'"
done <<'CASES'
|frame 150|caught: draws frame 150
|holds only|caught: the site holds only its files
|fits|survived
|no such test|to fix
/nonexistent/chromium|frame 150|to fix
CASES
# A file that cannot import what it needs fails whole, under its path, before any test.
printf "import { nothing } from './no-such-module.mjs';\n" >"$work/broken.test.mjs"
verdict=$(verdict_of node --test --test-reporter=tap "$work/broken.test.mjs")
check '[[ $verdict == "to fix"* ]]' "a file that cannot import: '$verdict', not 'to fix'"
((failures == 0))
