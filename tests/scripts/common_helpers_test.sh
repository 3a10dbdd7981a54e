#!/usr/bin/env bash
# The scripts' shared helpers (scripts/lib/common.sh) on their other paths: as_root runs a
# command directly as root and through sudo otherwise; a failed install shows apt's own
# output and says which packages failed, with apt's status; the exit actions run last one
# first and keep the script's status; and a demo that ends before its window gives its own
# status, or 1 for a status of 0. sudo and apt-get are stand-ins on the PATH that say how
# they were called.
#   common_helpers_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The helpers, where another user can read them, as the checkout's folder may not let them.
chmod 755 "$work"
mkdir -p "$work/sources/scripts/lib" "$work/sources/tests/support"
cp "$source_dir/scripts/lib/common.sh" "$work/sources/scripts/lib/"
cp "$source_dir/tests/support/window_caption.txt" "$work/sources/tests/support/"
chmod -R a+rX "$work/sources"
lib=$work/sources/scripts/lib/common.sh
# shellcheck disable=SC2034  # read in check's conditions
nl=$'\n'

mkdir "$work/bin"
stand_in "$work/bin/sudo" 'echo "sudo $*"' 'exec "$@"'
stand_in "$work/bin/apt-get" 'echo "apt-get $*"' '[ "$3" = update ] && exit 0' 'for last; do :; done' \
    'echo "E: Unable to locate package $last" >&2' 'exit 100'

# in_helpers [AS...] SCRIPT: the status and output of SCRIPT, with the helpers sourced and the
# stand-ins first on the PATH, run as the user AS names (setpriv's options) or as this one,
# with no display, where no other test's window can be taken for the demo's.
in_helpers() {
    local status=0 said script=${*: -1}
    allow_for 20 "the helpers' '$script'"
    said=$(timeout 20 "${@:1:$#-1}" env -u DISPLAY PATH="$work/bin:$PATH" bash -c "source '$lib'; $script" 2>&1) ||
        status=$?
    printf '%s %s' "$status" "$said"
}

as_nobody=()
if (($(id -u) == 0)); then
    as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    said=$(in_helpers 'as_root id -u')
    check '[[ $said == "0 0" ]]' "as_root as root did not run the command directly: $said"
fi
if ((${#as_nobody[@]} > 0 || $(id -u) != 0)); then
    said=$(in_helpers "${as_nobody[@]}" 'as_root id -u')
    check '[[ $said == "0 sudo id -u$nl"* ]]' "as_root as another user did not go through sudo: $said"
else
    echo "SKIPPED as_root through sudo: no other user to be"
fi

said=$(in_helpers 'install_missing_packages bash no-such-package-of-ours; echo "status $?"')
check '[[ $said == *"Installing Debian packages: no-such-package-of-ours"* ]]' "it did not say which it installs: $said"
check '[[ $said == *"E: Unable to locate package no-such-package-of-ours"* ]]' "apt's own output was not shown: $said"
check '[[ $said == *"Installing no-such-package-of-ours failed (status 100)"* ]]' "it did not say what failed: $said"
check '[[ $said == *"status 100" && $said != *" bash "* ]]' "not apt's status, or an installed package asked for: $said"

said=$(in_helpers 'at_exit "echo first"; at_exit "echo second"; exit 3')
check '[[ $said == "3 second${nl}first" ]]' "the exit actions did not run last one first, keeping status 3: $said"

for ended in 5 0; do
    said=$(in_helpers "start_demo bash -c 'exit $ended'; echo \"status \$?\"")
    # shellcheck disable=SC2034  # read in check's condition
    given=$((ended == 0 ? 1 : ended))
    check '[[ $said == *"The demo ended with status $ended before its window appeared.${nl}status $given" ]]' \
        "a demo that ended with $ended before its window gave: $said"
done
((failures == 0))
