# shellcheck shell=bash
# How scripts/mutate reads the run of the tests that an entry names.

# The names of the tests that failed on a check of their own, one a line, from a log of
# ctest's (Failed, Timeout or a crash) or of node:test's TAP (a test's "not ok" for its own
# code or its time limit; not a hook's failure, such as a browser that would not start, nor a
# suite's, nor a test cancelled with it, nor a file's that failed outside its tests, such as
# one that cannot import what it needs, which node:test names by its path): failed_tests LOG
failed_tests() {
    sed -nE 's/^\s+[0-9]+ - (.*) \((Failed|Timeout|SEGFAULT|Subprocess aborted|Child aborted|Exception|ILLEGAL|Bus error)\)$/\1/p' "$1"
    awk '
        /^ *not ok [0-9]+ - / {
            name = $0
            sub(/^ *not ok [0-9]+ - /, "", name)
            if (name ~ /^\/.*\.[cm]?js$/) { name = "" }
            next
        }
        name != "" && /^ *failureType: / {
            if ($0 ~ /'"'"'(testCodeFailure|testTimeoutFailure)'"'"'/) { print name }
            name = ""
        }
    ' "$1"
}

# The verdict on an entry, from its tests' exit status and log: mutation_verdict STATUS LOG
# prints "caught" and the failed tests' names parted by "; ", "survived", or "to fix" and
# why. A run that passed without running a test (node:test passes when its name pattern
# matches none) or failed without a test failing a check is one to fix.
mutation_verdict() {
    local status=$1 log=$2 failed
    failed=$(failed_tests "$log" | paste -sd ';' | sed 's/;/; /g')
    if ((status == 0)); then
        if head -n 1 "$log" | grep -q '^TAP version' && ! grep -q '^# pass [1-9]' "$log"; then
            echo "to fix: no test's name matches"
        else
            echo "survived"
        fi
    elif [[ -n $failed ]]; then
        echo "caught: $failed"
    else
        echo "to fix: the tests failed, but none on a check of its own (none matched, or they could not start)"
    fi
}

# The run's verdict on its ENTRIES entries, from the names listed in RESULTS (caught,
# survivors and broken, one a line): mutation_summary ENTRIES RESULTS prints the counts and
# fails, naming them, on a survivor, an entry to fix, an entry that no copy reached (one
# stopped before it) or one that two copies tried.
mutation_summary() {
    local total=$1 results=$2 caught survivors broken untried
    mapfile -t caught < <(cat "$results/caught" 2>/dev/null)
    mapfile -t survivors < <(cat "$results/survivors" 2>/dev/null)
    mapfile -t broken < <(cat "$results/broken" 2>/dev/null)
    untried=$((total - ${#caught[@]} - ${#survivors[@]} - ${#broken[@]}))
    echo "$total breakages: ${#caught[@]} caught, ${#survivors[@]} survived, ${#broken[@]} to fix," \
        "$((untried > 0 ? untried : 0)) not tried"
    if ((${#survivors[@]} > 0 || ${#broken[@]} > 0 || untried > 0)); then
        echo "Survivors (missing tests): ${survivors[*]:-none}; entries to fix: ${broken[*]:-none}" >&2
        return 1
    fi
    if ((untried < 0)); then
        echo "$((-untried)) verdicts more than entries: the copies tried an entry twice" >&2
        return 1
    fi
}
