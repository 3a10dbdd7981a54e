#!/usr/bin/env bash
# scripts/test-fresh-machine on each way it can fail, and on its cache of pristine roots: no apt
# source for this machine's release, a failed debootstrap (each: status 1, the reason said, no
# root left, nothing cached), scripts/run failing, scripts/run leaving no screenshot,
# scripts/test failing (each: a non-zero status, no success claimed), and both passing. The
# first root debootstrap makes is cached in SPRITEBURST_FRESH_CACHE as it was made; every
# later run unpacks it without debootstrap, and every root is removed once the run ends, its
# changes never reaching the cache. apt-get, debootstrap, mount, umount and chroot are
# stand-ins on the PATH: nothing of this machine is mounted in a root, and chroot runs the
# script's own command lines outside one, on stand-ins of scripts/run and scripts/test; `id`
# says root, so that the script runs as root would, without sudo, for any user.
#   fresh_machine_failures_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. /etc/os-release
suite=$VERSION_CODENAME
mirror=http://deb.invalid/debian  # the test's own, so that no cached root of a real archive fits

# The script with what it reads, committed in a checkout of its own, which it clones into each
# root: a small one, with no ../shared beside it. Its scripts/run and scripts/test end as the
# case's RUN and TEST say: scripts/run fails (having saved its screenshot), saves none, or
# passes; scripts/test fails or passes, and fails too when it is not given what scripts/run
# said.
project=$work/project
mkdir -p "$project/scripts/lib" "$project/tests/support"
cp "$source_dir/scripts/test-fresh-machine" "$project/scripts/"
stand_in "$project/scripts/run" <<EOF
#!/bin/sh
. $work/case
mkdir -p build
[ "\$RUN" = no-screenshot ] || echo png >build/screenshot.png
[ "\$RUN" = fails ] && { echo "scripts/run: the demo's window stayed black"; exit 3; }
echo "scripts/run: the demo ran"
EOF
stand_in "$project/scripts/test" <<EOF
#!/bin/sh
. $work/case
grep -q "scripts/run: the demo ran" "\$SPRITEBURST_RUN_OUTPUT" || { echo "scripts/test: no run to judge"; exit 9; }
[ "\$TEST" = fails ] && { echo "scripts/test: a test failed"; exit 8; }
exit 0
EOF
cp "$source_dir/scripts/lib/common.sh" "$project/scripts/lib/"
cp "$source_dir/tests/support/window_caption.txt" "$project/tests/support/"
git -C "$project" init -q
git -C "$project" add .
git -C "$project" -c user.name=test -c user.email=test@example.org commit -q -m "The script under test"

# apt-get lists the sources INDEXTARGETS gives, and installs nothing. debootstrap says why it
# fails, when DEBOOTSTRAP says it does, after lines of chatter; else it makes a root of a file
# and a few folders. chroot runs its command here, in the root's folders. Each of them, mount,
# umount and mktemp write down how they were called.
mkdir "$work/bin"
stand_in "$work/bin/apt-get" <<'EOF'
#!/bin/sh
[ "$1" = indextargets ] && printf '%b' "$INDEXTARGETS"
exit 0
EOF
stand_in "$work/bin/debootstrap" <<'EOF'
#!/bin/sh
echo "$*" >>"$CALLS/debootstrap"
for n in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25; do echo "I: chatter $n"; done
if [ "$DEBOOTSTRAP" = fails ]; then
    echo "E: Failed getting release file $5/dists/$3/Release" >&2
    exit 1
fi
mkdir -p "$4/etc/apt/sources.list.d" "$4/etc/apt/apt.conf.d" "$4/tmp"
echo "made by debootstrap" >"$4/etc/debian_version"
EOF
stand_in "$work/bin/chroot" <<'EOF'
#!/bin/bash
root=$1
shift
echo "$root $*" >>"$CALLS/chroot"
[[ $1 == update-ca-certificates ]] && exit 0
# The command as given, run here: its paths are taken as the root's.
command=("$@")
line=${command[-1]//\/tmp\//$root/tmp/}
command[-1]=${line//\/work\/spriteburst/$root/work/spriteburst}
exec "${command[@]}"
EOF
stand_in "$work/bin/mount" 'echo "$*" >>"$CALLS/mount"'
stand_in "$work/bin/umount" 'echo "$*" >>"$CALLS/umount"'
stand_in "$work/bin/mktemp" 'made=$(/usr/bin/mktemp "$@") || exit' 'echo "$made" >>"$CALLS/mktemp"' 'echo "$made"'
stand_in "$work/bin/id" 'if [ "$1" = -u ]; then echo 0; else exec /usr/bin/id "$@"; fi'

cache=$work/cache
found="$suite deb $mirror\n"
# A case a line: its name, what apt lists, what debootstrap, scripts/run and scripts/test do,
# the status expected (! for any but 0), what must be said, and whether debootstrap runs (it
# runs until a root is cached).
cases=(
    "no apt source||fails|passes|passes|1|No apt source for $suite on this machine to make a new root from.|no"
    "only other releases' sources|other deb $mirror\n$suite deb-src $mirror\n|fails|passes|passes|1|No apt source for $suite|no"
    "a failed debootstrap|$found|fails|passes|passes|1|E: Failed getting release file $mirror/dists/$suite/Release|yes"
    "scripts/run failing|$found|makes|fails|passes|!|scripts/run: the demo's window stayed black|yes"
    "no screenshot|$found|makes|no-screenshot|passes|1|scripts/run saved no screenshot|no"
    "scripts/test failing|$found|makes|passes|fails|!|scripts/test: a test failed|no"
    "both passing|$found|makes|passes|passes|0|A brand-new Debian $suite root passed scripts/run and scripts/test|no"
)
tarball=
for case in "${cases[@]}"; do
    IFS='|' read -r name targets debootstrap run test expected_status expected runs <<<"$case"
    calls=$work/calls-${name//[^a-z]/-}
    mkdir "$calls"
    touch "$calls/debootstrap" "$calls/chroot" "$calls/mount" "$calls/mktemp"
    printf 'RUN=%s\nTEST=%s\n' "$run" "$test" >"$work/case"
    status=0
    allow_for 40 "scripts/test-fresh-machine, given $name"
    said=$(INDEXTARGETS=$targets DEBOOTSTRAP=$debootstrap CALLS=$calls \
        SPRITEBURST_FRESH_CACHE=$cache PATH="$work/bin:$PATH" timeout 40 "$project/scripts/test-fresh-machine" \
        2>&1 </dev/null) || status=$?
    echo "$name: status $status, said: $(tail -n 1 <<<"$said")"
    if [[ $expected_status == '!' ]]; then
        check '((status != 0 && status != 124))' "given $name, it ended with status $status (124: it took 40 s): $said"
    else
        check '((status == expected_status))' "given $name, it ended with status $status, not $expected_status: $said"
    fi
    check '[[ $said == *"$expected"* ]]' "given $name, it did not say '$expected': $said"
    if ((status != 0)); then
        check '[[ $said != *"A brand-new Debian"* ]]' "given $name, it failed but said it passed: $said"
    fi
    if [[ $run != passes ]]; then
        check '[[ $said != *"== scripts/run passed"* ]]' "given $name, it took scripts/run for passed: $said"
    fi
    invoked=$(<"$calls/debootstrap")
    if [[ $runs == yes ]]; then
        check '[[ $invoked == *" $suite "*" $mirror" ]]' \
            "given $name, debootstrap did not make a $suite root from apt's $mirror: '$invoked'"
    else
        check '[[ -z $invoked ]]' "given $name, debootstrap ran, with a root cached or no source: '$invoked'"
    fi
    # Every root it made is gone, and its log; nothing of the machine was mounted without one.
    while read -r made; do
        [[ $made == /var/tmp/spriteburst-fresh-machine.* ]] || continue
        check '[[ ! -e $made && ! -e $made.log ]]' "given $name, it left $made or $made.log behind"
        while read -r _ source target; do
            check '[[ $target == "$made"/* ]]' "given $name, it mounted $source on $target, outside its root"
        done <"$calls/mount"
        # What a broken script left is the test's to remove (mount is a stand-in: nothing is
        # mounted there), so that failed runs do not pile up in /var/tmp.
        rm -rf "$made" "$made.log"
    done <"$calls/mktemp"
    if [[ -z $tarball && $debootstrap == fails ]]; then
        check '[[ ! -s $calls/mount ]]' "given $name, it mounted $(<"$calls/mount")"
    fi

    # The cache: nothing before a root is made; then the one root as debootstrap made it, the same
    # bytes after every run that changed its copy.
    cached=$( [[ ! -d $cache ]] || find "$cache" -type f -printf '%f\n')
    if [[ -z $tarball && $debootstrap == fails ]]; then
        check '[[ -z $cached ]]' "given $name, it cached: $cached"
    elif [[ -z $tarball ]]; then
        tarball=$cache/$cached
        check '[[ $cached == "debian-$suite-minbase-"*.tar && -f $tarball ]]' \
            "given $name, it cached no root, or more than one: '$cached'"
        check '[[ $(tar -tf "$tarball" | sort | tr "\n" " ") == "./ ./etc/ ./etc/apt/ ./etc/apt/apt.conf.d/ ./etc/apt/sources.list.d/ ./etc/debian_version ./tmp/ " ]]' \
            "given $name, the cached root is not the one debootstrap made: $(tar -tf "$tarball" | tr '\n' ' ')"
        # shellcheck disable=SC2034  # read in check's conditions
        pristine=$(sha256sum <"$tarball")
    else
        check '[[ $cached == "${tarball##*/}" && $(sha256sum <"$tarball") == "$pristine" ]]' \
            "given $name, the cache changed: it holds '$cached'"
        check '[[ $said == *"Unpacking a pristine Debian $suite root from $tarball"* ]]' \
            "given $name, it did not say it unpacked the cached root: $said"
    fi
done
((failures == 0))
