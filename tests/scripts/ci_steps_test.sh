#!/usr/bin/env bash
# How CI runs its steps (scripts/lib/ci_steps.sh): a step that fails fails the run; steps
# beside the others are each waited for, at a lower priority, and their logs shown whole, and
# one that failed fails the join, even when a later one passed; only the steps that passed are
# timed. And .ci/run runs every step its opening comment lists, in its order, the roots
# beside: it is run in a folder of its own, with stand-ins that record its steps.
#   ci_steps_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run SCRIPT: the status and output of SCRIPT, run as .ci/run runs its steps, in a folder of
# its own.
run() {
    local status=0 said
    allow_for 20 "the steps of '$1'"
    said=$(cd "$work" && mkdir -p build-ci &&
        timeout 20 bash -c "set -euo pipefail; source '$source_dir/scripts/lib/ci_steps.sh'; $1" 2>&1) || status=$?
    printf '%s\n%s' "$status" "$said"
}

said=$(run 'step true; step false; echo after')
check '[[ $(head -n 1 <<<"$said") != 0 ]]' "a failed step did not fail the run: $said"
check '[[ $said == *"=== true passed in "* && $said != *"=== false passed"* && $said != *after* ]]' \
    "a failed step went on, or was timed: $said"

said=$(run 'beside bash -c "echo first says; exit 3"; beside bash -c "sleep 1; echo second says"
    join_beside || { echo "join failed"; printf "%s\n" "${durations[@]}"; exit 1; }; echo joined')
check '[[ $said == *"join failed"* && $said != *joined* ]]' "a failed step beside did not fail the join: $said"
check '[[ $said == *"first says"* && $said == *"second says"* ]]' "the logs of the steps beside were not shown whole: $said"
check '[[ $said == *"s  bash -c sleep 1; echo second says (beside)"* && $said != *"exit 3 (beside)"* ]]' \
    "the steps beside were not timed as they ended: $said"

said=$(run 'beside true; beside true; join_beside; echo joined')
check '[[ $(head -n 1 <<<"$said") == 0 && $said == *joined* ]]' "steps beside that passed failed the join: $said"

# Beside the others, at a lower priority than the steps in the foreground.
said=$(run 'beside bash -c "echo \"niceness \$(nice)\""; echo "foreground $(nice)"; join_beside')
check '[[ $said =~ foreground\ ([0-9]+) && $said =~ niceness\ ([0-9]+) ]]' "no niceness shown: $said"
[[ $said =~ foreground\ ([0-9]+) ]] && foreground=${BASH_REMATCH[1]}
[[ $said =~ niceness\ ([0-9]+) ]] && beside=${BASH_REMATCH[1]}
check '((${beside:-0} >= ${foreground:-0} + 5))' "a step beside ran at niceness ${beside:-?}, the foreground at ${foreground:-?}"
# .ci/run's steps, as its opening comment lists them: every test first, the roots beside; the
# release after the Windows and web builds, and its package on a new root; the breakages last.
mkdir -p "$work/ci/.ci" "$work/ci/scripts/lib" "$work/ci/dist"
cp "$source_dir/.ci/run" "$work/ci/.ci/run"
: >"$work/ci/dist/spriteburst_1.0.0_amd64.deb"
cat >"$work/ci/scripts/lib/common.sh" <<'STAND_IN'
install_missing_packages() { :; }
STAND_IN
cat >"$work/ci/scripts/lib/ci_steps.sh" <<'STAND_IN'
durations=()
step() { echo "step $*"; }
beside() { echo "beside $*"; }
join_beside() { echo "join"; }
STAND_IN
allow_for 10 ".ci/run with its steps recorded"
steps=$(timeout 10 bash "$work/ci/.ci/run" 2>&1 | grep -v '^CI passed in ') || true
expected='step scripts/test
beside scripts/test-fresh-machine --suite bookworm
beside scripts/test-fresh-machine --suite trixie --source-archive
step scripts/test-cross
step scripts/test-windows
step scripts/test-web
step scripts/test-release
beside scripts/test-fresh-machine --suite trixie --package dist/spriteburst_1.0.0_amd64.deb
step scripts/test --sanitize
beside scripts/fuzz 60
step scripts/mutate
join'
check '[[ $steps == "$expected" ]]' ".ci/run ran these steps:
$steps
not those its comment lists:
$expected"
((failures == 0))
