# shellcheck shell=bash
# The scripts' tests' one assertion: check CONDITION MESSAGE evaluates CONDITION and, when it
# fails, prints MESSAGE and counts it in `failures`; a test ends with ((failures == 0)).
failures=0
check() {
    if ! eval "$1"; then
        echo "FAILED: $2"
        failures=$((failures + 1))
    fi
}
