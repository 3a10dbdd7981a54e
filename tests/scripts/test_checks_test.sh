#!/usr/bin/env bash
# scripts/test's first checks, each given a fault in a copy of the sources without git, as the
# released source archive holds them: a C++ file out of format, a shell script that
# ShellCheck warns of, a Python script that flake8 refuses. Each must stop scripts/test with a
# non-zero status, within 40 s and before it builds anything, naming the file.
#   test_checks_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The sources, as a checkout or the unpacked source archive holds them.
copy=$work/sources
mkdir "$copy"
if [[ -e $source_dir/.git ]]; then  # a checkout of its own, not a folder inside another
    git -C "$source_dir" ls-files -z | (cd "$source_dir" && xargs -0 cp --parents -t "$copy")
else
    (cd "$source_dir" && find . \( -path './build*' -o -path ./dist -o -path '*/node_modules' \) -prune -o \
        -type f -print0 | xargs -0 cp --parents -t "$copy")
fi

while IFS='|' read -r file fault tool; do
    printf '%b' "$fault" >"$copy/$file"
    status=0
    allow_for 40 "scripts/test, given $file"
    said=$(timeout 40 "$copy/scripts/test" 2>&1 </dev/null) || status=$?
    check '((status != 0 && status != 124))' "scripts/test ended with status $status, given $file for $tool"
    check '[[ $said == *"$file"* ]]' "scripts/test did not name $file, given it for $tool: $(tail -n 5 <<<"$said")"
    check '[[ $said != *"Configuring"* && $said != *"Build files have been written"* ]]' \
        "scripts/test went on to the build, given $file for $tool"
    rm "$copy/$file"
    ((failures == 0)) || break  # the cases after it would wait for the same build
done <<'CASES'
src/app/format_fault.cpp|int  main( ) {return 0;}\n|clang-format
tests/scripts/lint_fault.sh|#!/usr/bin/env bash\nunused=1\n|shellcheck
tests/scripts/lint_fault.py|import os\n|flake8
CASES
((failures == 0))
