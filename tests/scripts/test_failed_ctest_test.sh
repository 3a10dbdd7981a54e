#!/usr/bin/env bash
# scripts/test on a build whose ctest run has a failing test: in a copy of the sources whose
# project is one test that fails beside one that passes, scripts/test and scripts/test
# --sanitize must each end with a non-zero status once ctest has run both, showing the test
# that failed. The format check and the lints (clang-format, ShellCheck, flake8, npm, ESLint)
# are stand-ins that pass: Scripts.TestStopsOnAFault tries them.
#   test_failed_ctest_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The sources without git, as the source archive holds them: scripts/test with what it reads,
# the presets, and a project with nothing to compile.
copy=$work/sources
mkdir -p "$copy/scripts/lib" "$copy/tests/support" "$copy/.ci" "$copy/node_modules/.bin"
cp "$source_dir/scripts/test" "$copy/scripts/"
cp "$source_dir/scripts/lib/common.sh" "$copy/scripts/lib/"
cp "$source_dir/tests/support/window_caption.txt" "$copy/tests/support/"
cp "$source_dir/CMakePresets.json" "$copy/"
cat >"$copy/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(spriteburst_fault NONE)
enable_testing()
add_test(NAME Fault.FailsAlways COMMAND sh -c "echo 'this test fails'; exit 1")
add_test(NAME Fault.Passes COMMAND true)
EOF
mkdir "$work/bin"
for tool in clang-format shellcheck flake8 npm; do
    stand_in "$work/bin/$tool" 'exit 0'
done
stand_in "$copy/node_modules/.bin/eslint" 'exit 0'

for options in "" --sanitize; do
    status=0
    allow_for 120 "scripts/test $options on the copy with a failing test"
    said=$(PATH="$work/bin:$PATH" timeout 120 setsid "$copy/scripts/test" $options 2>&1 </dev/null) || status=$?
    echo "scripts/test $options: status $status, said: $(tail -n 1 <<<"$said")"
    check '((status != 0 && status != 124))' \
        "scripts/test $options ended with status $status, with a test failing (124: it took 120 s): $(tail -n 5 <<<"$said")"
    check '[[ $said == *"50% tests passed, 1 tests failed out of 2"* && $said == *"Fault.FailsAlways"* ]]' \
        "scripts/test $options did not run both tests, or did not name the one that failed: $(tail -n 10 <<<"$said")"
done
((failures == 0))
