#!/usr/bin/env bash
# The scripts' refusals, as their opening comments promise them: each case runs a script as a
# user might mistype it and expects its exit status and a message that says what is wrong,
# before it installs or builds anything: within 10 s. In a clone of this checkout (skipped
# outside git), scripts/release is also given a working tree with a change that is not
# committed; and scripts/mutate --dry-run, an entry whose substitution changes nothing.
#   refusals_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT

# expect STATUS PATTERN SCRIPT ARGUMENT...: runs SCRIPT from SOURCE_DIR's scripts/ and checks
# its status and that its output matches PATTERN (grep -E).
expect() {
    local status=$1 pattern=$2 script=$3 output actual=0
    shift 3
    allow_for 10 "scripts/$script $*"
    output=$(timeout 10 "$source_dir/scripts/$script" "$@" 2>&1 </dev/null) || actual=$?
    check '((actual == status))' "scripts/$script $* ended with status $actual, not $status: $output"
    check 'grep -qE "$pattern" <<<"$output"' "scripts/$script $* did not say /$pattern/: $output"
}

while IFS='|' read -r status pattern script arguments; do
    # shellcheck disable=SC2086  # the arguments are words
    expect "$status" "$pattern" "$script" $arguments
done <<'CASES'
2|^usage: scripts/test \[--sanitize\]$|test|--sanitise
2|^usage: scripts/test \[--sanitize\]$|test|--sanitize extra
2|^usage: scripts/fuzz \[SECONDS\]|fuzz|ten
2|^usage: scripts/fuzz \[SECONDS\]|fuzz|0
2|^usage: scripts/fuzz \[SECONDS\]|fuzz|60 more
2|^usage: scripts/run-web \[PORT\]|run-web|http
2|^usage: scripts/run-web \[PORT\]|run-web|70000
2|^scripts/mutate --dry-run needs the names of the entries|mutate|--dry-run
2|^No entry named no-such-entry in tests/mutations.txt$|mutate|--dry-run no-such-entry
2|^usage: .*test-fresh-machine \[--suite SUITE\] \[--source-archive\] \[--package DEB\]$|test-fresh-machine|--suit trixie
2|^No package /no/such.deb to install\.$|test-fresh-machine|--package /no/such.deb
2|^usage: .*test-fresh-machine \[--suite SUITE\] \[--source-archive\] \[--package DEB\]: --suite needs a value$|test-fresh-machine|--suite
2|^usage: .*test-fresh-machine \[--suite SUITE\] \[--source-archive\] \[--package DEB\]: --package needs a value$|test-fresh-machine|--package
CASES

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ -e $source_dir/.git ]]; then  # a checkout of its own, not a folder inside another
    allow_for 60 "a clone of the checkout"
    timeout 60 git clone -q "$source_dir" "$work/clone"
    echo "a change not committed" >>"$work/clone/README.md"
    source_dir=$work/clone expect 1 'has changes that are not committed' release
else
    echo "SKIPPED scripts/release's refusal of a changed working tree: $source_dir is no git checkout"
fi

# A breakage whose substitution finds nothing to change breaks nothing: a table to fix. The
# scripts, with a table of that one entry.
table=$work/table
mkdir -p "$table/tests/support"
cp -r "$source_dir/scripts" "$table/"
cp "$source_dir/README.md" "$table/"
cp "$source_dir/tests/support/window_caption.txt" "$table/tests/support/"
echo 'changes-nothing | README.md | s/words that the README does not hold// | Nothing\.' >"$table/tests/mutations.txt"
source_dir=$table expect 1 '^changes-nothing: the substitution changes nothing in README.md$' mutate --dry-run changes-nothing
((failures == 0))
