#!/usr/bin/env bash
# The newest commit keeps to CONTRIBUTING's form: a subject of at most 72 characters, then a
# blank line before any body. Sources without git (the released source archive) have no
# commit to read, and skip (status 77).
#   commit_subject_test.sh SOURCE_DIR
set -euo pipefail
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE
if ! git -C "$1" rev-parse --git-dir >/dev/null 2>&1; then
    echo "SKIPPED: $1 is no git checkout"
    exit 77
fi
message=$(git -C "$1" log -1 --format=%B)
subject=$(head -n 1 <<<"$message")
check '((${#subject} <= 72))' "the newest commit's subject is ${#subject} characters long, over 72: $subject"
check '[[ $(sed -n 2p <<<"$message") == "" ]]' "the newest commit's subject is not followed by a blank line"
((failures == 0))
