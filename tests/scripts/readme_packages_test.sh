#!/usr/bin/env bash
# The tables of Debian packages in README.md and CONTRIBUTING.md name, for building by hand,
# for scripts/run with no display and for scripts/test, what the scripts install: the lists
# in scripts/lib/common.sh.
#   readme_packages_test.sh SOURCE_DIR
set -euo pipefail
source "$1/scripts/lib/common.sh"
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE

# The packages in the first code span of the row whose first cell is CELL, sorted a line each.
listed() {
    cat "$source/README.md" "$source/CONTRIBUTING.md" | grep -F "| $1 |" | head -n 1 | cut -d '|' -f 3 | sed -n 's/^[^`]*`\([^`]*\)`.*/\1/p' |
        tr ' ' '\n' | sort
}
sorted() { printf '%s\n' "$@" | sort; }
source=$1

while IFS='|' read -r cell packages; do
    expected=$(eval "sorted $packages")
    actual=$(listed "$cell")
    check '[[ $actual == "$expected" ]]' \
        "the row $cell lists:"$'\n'"$actual"$'\n'"scripts/lib/common.sh:"$'\n'"$expected"
done <<'ROWS'
build by hand, `scripts/run`|"${BUILD_PACKAGES[@]}"
`scripts/run` with no display, `scripts/screenshots`|"${X_PACKAGES[@]}" xdotool imagemagick
`scripts/test`, `scripts/test --sanitize`|"${TEST_PACKAGES[@]}"
ROWS
((failures == 0))
