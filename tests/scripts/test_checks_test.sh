#!/usr/bin/env bash
# scripts/test's first checks, each given a fault in a copy without git of the files they
# read, as the released source archive holds them: a C++ file out of format (format), a shell
# script that ShellCheck warns of (shellcheck), a Python script that flake8 refuses (flake8), a browser
# test's script that ESLint refuses (eslint). Each must stop scripts/test with a non-zero
# status, naming the file, before it begins the next check; the limits are for a run that
# would go on for ever, on a busy machine, as each case runs the checks before its own first,
# and ESLint after npm installs it. And scripts/test --sanitize, which checks none of that
# again, given a build that CMake cannot even configure, a compiler that does not exist
# (build): it must fail, with CMake's message. Without a fault, the same copy must pass every
# first check and reach the build (clean): each case then stops on its own fault alone.
#   test_checks_test.sh SOURCE_DIR CASE
#       CASE: format, shellcheck, flake8, eslint, build or clean
set -euo pipefail
source_dir=$(readlink -f "$1")
case=${2:-}
if [[ ! $case =~ ^(format|shellcheck|flake8|eslint|build|clean)$ ]]; then
    echo "usage: test_checks_test.sh SOURCE_DIR format|shellcheck|flake8|eslint|build|clean" >&2
    exit 2
fi
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The sources, as a checkout or the unpacked source archive holds them: for the first checks'
# cases, only scripts/test and CI's script with what they read, the browser tests, the
# benchmarks and the checks' settings, so that each check before the faulty one has little to
# read; for the build's, all of them.
copy=$work/sources
mkdir "$copy"
if [[ $case == build ]]; then
    paths=(.)
else
    paths=(.ci/run scripts/lib/ci_steps.sh scripts/test scripts/lib/common.sh tests/support/window_caption.txt
        bench tests/web .clang-format .flake8 .editorconfig package.json package-lock.json eslint.config.mjs)
fi
if [[ -e $source_dir/.git ]]; then  # a checkout of its own, not a folder inside another
    git -C "$source_dir" ls-files -z -- "${paths[@]}" | (cd "$source_dir" && xargs -0 cp --parents -t "$copy")
else
    (cd "$source_dir" && find "${paths[@]}" \( -path './build*' -o -path ./dist -o -path '*/node_modules' \) -prune -o \
        -type f -print0 | xargs -0 cp --parents -t "$copy")
fi

# Runs scripts/test in the copy, with the options given, until it ends, or until it says it has
# begun the check after TOOL's (NEXT), which means that it went past the fault, or SECONDS have
# passed: sets `status` (124 when it went on) and `said`. run_until NEXT SECONDS [OPTION...]
run_until() {
    local log=$work/test.log pid deadline
    setsid "$copy/scripts/test" "${@:3}" >"$log" 2>&1 </dev/null &
    pid=$!
    deadline=$((SECONDS + $2))
    while kill -0 "$pid" 2>/dev/null && ! grep -qF "$1" "$log" && ((SECONDS < deadline)); do
        sleep 0.2
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -- -"$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        status=124
    else
        status=0
        wait "$pid" || status=$?
    fi
    # Begun and ended at once (the copy has nothing to build), the next check went on all the same.
    if grep -qF "$1" "$log"; then
        status=124
    fi
    said=$(cat "$log")
}

while IFS='|' read -r name file fault tool next seconds; do
    [[ $name == "$case" ]] || continue
    mkdir -p "$(dirname "$copy/$file")"
    printf '%b' "$fault" >"$copy/$file"
    allow_for "$seconds" "scripts/test, given $file"
    run_until "$next" "$seconds"
    check '((status != 0 && status != 124))' \
        "scripts/test ended with status $status, given $file for $tool (124: it went on to the next check, or took $seconds s)"
    check '[[ $said == *"$file"* ]]' "scripts/test did not name $file, given it for $tool: $(tail -n 5 <<<"$said")"
    rm "$copy/$file"
done <<'CASES'
format|src/app/format_fault.cpp|int  main( ) {return 0;}\n|clang-format|Checking the shell scripts|60
shellcheck|tests/scripts/lint_fault.sh|#!/usr/bin/env bash\nunused=1\n|shellcheck|Checking the Python scripts|120
flake8|tests/scripts/lint_fault.py|import os\n|flake8|Checking the browser tests|120
eslint|tests/web/lint_fault.mjs|const unused = 1;\n|ESLint|Building and testing the|240
CASES

if [[ $case == build ]]; then
    compiler=/no/such/c++
    allow_for 40 "scripts/test --sanitize, with CMake given the compiler $compiler"
    CXX=$compiler run_until "no check comes after the build" 40 --sanitize
    check '((status != 0 && status != 124))' \
        "scripts/test --sanitize ended with status $status when its build could not be configured (124: it took 40 s)"
    check '[[ $said == *"Could not find compiler set in environment variable CXX"* ]]' \
        "scripts/test --sanitize did not show CMake's message: $(tail -n 5 <<<"$said")"
    check '[[ $said != *"Checking the"* ]]' "scripts/test --sanitize checked the format or the lints again: $said"
fi
if [[ $case == clean ]]; then
    allow_for 240 "scripts/test's first checks on the copy"
    run_until "Building and testing the" 240
    check '((status == 124))' \
        "scripts/test stopped before its build on the copy without a fault (status $status): $(tail -n 5 <<<"$said")"
fi
((failures == 0))
