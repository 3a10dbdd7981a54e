# shellcheck shell=bash
# What the scripts' tests share: their one assertion, and the count of what they may wait for.
#
# check CONDITION MESSAGE evaluates CONDITION and, when it fails, prints MESSAGE and counts it
# in `failures`; a test ends with ((failures == 0)).
failures=0
check() {
    if ! eval "$1"; then
        echo "FAILED: $2"
        failures=$((failures + 1))
    fi
}

# allow_for SECONDS WHAT declares a wait of at most SECONDS for WHAT, before the test makes it:
# a limit of the test's own, or a step it bounds with `timeout`. The helpers of
# scripts/lib/common.sh declare their own waits. Once the waits declared add up to more than
# the limit that ctest gives the test, SPRITEBURST_CTEST_TIMEOUT (which tests/CMakeLists.txt
# sets beside its TIMEOUT), the test fails at once, naming the wait: so a test always ends on
# a limit of its own, which says what it waited for, and never on ctest's, which says nothing.
allowed=0
allow_for() {
    : "${SPRITEBURST_CTEST_TIMEOUT:?is not set: run the test through ctest, or set it to the limit of the test}"
    allowed=$((allowed + $1))
    if ((allowed > SPRITEBURST_CTEST_TIMEOUT)); then
        echo "FAILED: waiting up to $1 s for $2 brings what this test may wait for to $allowed s," \
            "over the $SPRITEBURST_CTEST_TIMEOUT s that ctest gives it"
        exit 1
    fi
}

# stand_in FILE [LINE...] makes FILE, a stand-in for a command or a script: an executable sh
# script of the LINEs given, or, given none, the script on stdin, its #! line and all.
stand_in() {
    local file=$1
    shift
    if (($# > 0)); then
        printf '%s\n' '#!/bin/sh' "$@" >"$file"
    else
        cat >"$file"
    fi
    chmod 755 "$file"
}
