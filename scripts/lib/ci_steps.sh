# shellcheck shell=bash
# How .ci/run runs its steps: one after another, or beside the others with a log of its own;
# each step's duration is kept in `durations`, for the summary at the end.
#   step COMMAND...     runs a step in the foreground, printing its duration as it ends; a
#                       step that fails fails the caller (which runs under set -e)
#   beside COMMAND...   runs a step in the background, its output in build-ci/, named for it,
#                       at a lower priority (5 nicer): the steps beside spend much of their
#                       time waiting for the archive, and those in the foreground set the
#                       run's length, so on a machine of few cores they go first
#   join_beside         waits for every step beside, shows each log whole, and fails when any
#                       of them failed

durations=()
step() {
    local started=$SECONDS
    echo "=== $* ($(nproc) cores)"
    "$@"
    durations+=("$(printf '%5d s  %s' $((SECONDS - started)) "$*")")
    echo "=== $* passed in $((SECONDS - started)) s"
}

beside_pids=()
beside_logs=()
beside() {
    local log
    log=build-ci/$(printf '%s' "$*" | tr -c 'a-zA-Z0-9.-' '_').log
    echo "=== $* ($(nproc) cores), beside the other steps; its log is $log"
    (renice -n $(($(nice) + 5)) -p "$BASHPID" >/dev/null && step "$@") >"$log" 2>&1 &
    beside_pids+=("$!")
    beside_logs+=("$log")
}
join_beside() {
    local i status=0 took
    for i in "${!beside_pids[@]}"; do
        wait "${beside_pids[i]}" || status=1
        cat "${beside_logs[i]}"
        took=$(sed -n 's/^=== \(.*\) passed in \([0-9]*\) s$/\2 \1/p' "${beside_logs[i]}" | tail -n 1)
        [[ -n $took ]] && durations+=("$(printf '%5d s  %s (beside)' "${took%% *}" "${took#* }")")
    done
    beside_pids=()
    beside_logs=()
    return "$status"
}
