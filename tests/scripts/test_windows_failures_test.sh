#!/usr/bin/env bash
# scripts/test-windows, in a copy of the scripts, on each way its two ctest runs can fail: a test
# failing under Wine, a test of the windows preset failing, and a test under Wine skipped for
# want of the .exe or of the installer, which ctest counts as passed. Each time it must exit 1,
# having run both; given a skip for another reason, or none, it must exit 0. scripts/build-windows
# is a stand-in that makes the zip and the installer; cmake, ctest, dpkg, dpkg-query, Xvfb,
# wineboot and wineserver are stand-ins on the PATH: ctest ends and writes its JUnit report as
# the case says, and nothing is built, installed or run under Wine.
#   test_windows_failures_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=1.2.3

copy=$work/sources
mkdir -p "$copy/scripts/lib" "$copy/tests/support"
cp "$source_dir/scripts/test-windows" "$copy/scripts/"
cp "$source_dir/scripts/lib/common.sh" "$source_dir/scripts/lib/windows.sh" "$copy/scripts/lib/"
cp "$source_dir/tests/support/window_caption.txt" "$copy/tests/support/"
stand_in "$copy/scripts/build-windows" <<EOF
#!/bin/sh
mkdir -p build-windows/zip/spriteburst-$version-win32
echo "a program" >build-windows/zip/spriteburst-$version-win32/spriteburst.exe
(cd build-windows/zip && zip -qr ../spriteburst-$version-win32.zip .)
echo "an installer" >build-windows/spriteburst-$version-win32-setup.exe
EOF

# ctest writes down how it was called; the wine preset's run writes a report of one test that
# passed and one that SKIPPED says was skipped (none, for want of the .exe or the installer, or
# for a reason of its own), and each run ends as WINE or WINDOWS says.
mkdir "$work/bin"
stand_in "$work/bin/ctest" <<'EOF'
#!/bin/bash
echo "$*" >>"$CALLS"
if [[ $2 == windows ]]; then
    [[ $WINDOWS == passes ]] || { echo "The following tests FAILED: PoolDigest.IsTheCommittedOne"; exit 8; }
    exit 0
fi
case $SKIPPED in
    exe) why="no Windows build named in SPRITEBURST_WINDOWS_EXE (scripts/test-windows names it)" ;;
    installer) why="no installer named in SPRITEBURST_WINDOWS_SETUP (scripts/test-windows names it)" ;;
    other) why="on X the desktop takes the icon from the menu entry" ;;
esac
{
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<testsuite name="wine" tests="2">'
    echo '<testcase name="WholeProgram.EndsOnAKeyPress/wine" status="run"><system-out>passed</system-out></testcase>'
    [[ $SKIPPED == none ]] ||
        echo "<testcase name=\"Installer/wine\" status=\"notrun\"><skipped message=\"Skipped\"/><system-out>$why</system-out></testcase>"
    echo '</testsuite>'
} >"$4"
[[ $WINE == passes ]] || { echo "The following tests FAILED: WholeProgram.EndsOnAKeyPress/wine"; exit 8; }
exit 0
EOF
stand_in "$work/bin/cmake" "case \"\$*\" in *-P*) echo $version ;; *--build*) mkdir -p build-test ;; esac" 'exit 0'
stand_in "$work/bin/dpkg" '[ "$1" = --print-foreign-architectures ] && echo i386' 'exit 0'
stand_in "$work/bin/dpkg-query" 'echo "install ok installed"'
stand_in "$work/bin/Xvfb" 'echo 99 >&3' 'exec sleep 60'
stand_in "$work/bin/wineboot" 'exit 0'
stand_in "$work/bin/wineserver" 'exit 0'

# A case a line: its name, how the wine preset's run ends, what it skipped, how the windows
# preset's run ends, the status expected, and what must be said.
cases=(
    "a test failing under Wine|fails|none|passes|1|WholeProgram.EndsOnAKeyPress/wine"
    "a windows preset's test failing|passes|none|fails|1|PoolDigest.IsTheCommittedOne"
    "a test skipped for want of the .exe|passes|exe|passes|1|FAILED: tests under Wine were skipped, with nothing to run: no Windows build named in SPRITEBURST_WINDOWS_EXE (scripts/test-windows names it)"
    "a test skipped for want of the installer|passes|installer|passes|1|FAILED: tests under Wine were skipped, with nothing to run: no installer named in SPRITEBURST_WINDOWS_SETUP (scripts/test-windows names it)"
    "a test skipped for another reason|passes|other|passes|0|The Windows build's own tests"
    "every test passing|passes|none|passes|0|The Windows build's own tests"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name wine skipped windows expected_status expected <<<"$case"
    calls=$work/calls-${name//[^a-z]/-}
    touch "$calls"
    status=0
    allow_for 20 "scripts/test-windows, given $name"
    said=$(CALLS=$calls WINE=$wine SKIPPED=$skipped WINDOWS=$windows PATH="$work/bin:$PATH" \
        timeout 20 "$copy/scripts/test-windows" 2>&1 </dev/null) || status=$?
    echo "$name: status $status, said: $(tail -n 1 <<<"$said")"
    check '((status == expected_status))' "given $name, it ended with status $status, not $expected_status (124: it took 20 s): $(tail -n 5 <<<"$said")"
    check '[[ $said == *"$expected"* ]]' "given $name, it did not say '$expected': $(tail -n 5 <<<"$said")"
    if ((expected_status == 0)); then
        check '[[ $said != *FAILED* ]]' "given $name, it passed saying FAILED: $said"
    fi
    ran=$(tr "\n" ";" <"$calls")
    check '[[ $ran == "--preset wine --output-junit $copy/build-test/wine-tests.xml;--preset windows;" ]]' \
        "given $name, it did not run the wine preset's tests with a report, then the windows preset's: '$ran'"
done
((failures == 0))
