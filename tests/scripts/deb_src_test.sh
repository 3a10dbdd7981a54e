#!/usr/bin/env bash
# ensure_deb_src (scripts/lib/windows.sh) adds deb-src entries for the archive the machine
# uses when it has none, from a deb822 debian.sources or from sources.list's lines, and
# then updates apt's lists; when there are some, in either form, it writes nothing and runs
# no apt. Each case runs in a mount namespace of its own, with a folder of the test's
# mounted over /etc/apt, so the machine's own apt settings are never read or written; apt-get
# is a stand-in on the PATH that says how it was called.
#   deb_src_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2034  # read in check's conditions
nl=$'\n'

namespace=(unshare --mount)
(($(id -u) == 0)) || namespace+=(--map-root-user)
if ! "${namespace[@]}" mount -t tmpfs tmpfs "$work" 2>/dev/null; then
    echo "SKIPPED: this machine lets the test make no mount namespace of its own"
    exit 77
fi

mkdir "$work/bin"
stand_in "$work/bin/apt-get" "echo \"apt-get \$*\" >>\"$work/apt-calls\""

sources='Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg'
sources_src=${sources//Types: deb$'\n'/Types: deb-src$'\n'}
list='deb http://deb.debian.org/debian bookworm main
# deb http://deb.debian.org/debian bookworm-backports main
deb http://deb.debian.org/debian-security bookworm-security main'
list_src='deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian-security bookworm-security main'

# in_apt CASE FILE TEXT [FILE TEXT...]: a folder for /etc/apt that holds each FILE with TEXT,
# and a sign that it is the test's, in $work/CASE/apt.
in_apt() {
    local apt=$work/$1/apt
    shift
    mkdir -p "$apt/sources.list.d"
    touch "$apt/spriteburst-test-folder"
    while (($# > 0)); do
        printf '%s\n' "$2" >"$apt/$1"
        shift 2
    done
}

# A case a line: its name, and the file that ensure_deb_src must write with its text, or
# nothing. Each case's /etc/apt is made below.
cases=(
    "debian.sources without deb-src|sources.list.d/spriteburst-deb-src.sources|$sources_src"
    "debian.sources with deb-src||"
    "sources.list without deb-src|sources.list.d/spriteburst-deb-src.list|$list_src"
    "sources.list with deb-src||"
)
in_apt "debian.sources without deb-src" sources.list.d/debian.sources "$sources"
in_apt "debian.sources with deb-src" sources.list.d/debian.sources "${sources/Types: deb/Types: deb deb-src}"
in_apt "sources.list without deb-src" sources.list "$list"
in_apt "sources.list with deb-src" sources.list "$list"$'\n'"${list_src%%$'\n'*}"

for case in "${cases[@]}"; do
    IFS='|' read -r name written _ <<<"$case"
    text=${case#*|*|}
    apt=$work/$name/apt
    before=$(cd "$apt" && find . -type f -exec sha256sum {} + | sort)
    status=0
    allow_for 20 "ensure_deb_src, given $name"
    # The test's folder must be /etc/apt before the function runs: set -e ends it otherwise.
    said=$(timeout 20 "${namespace[@]}" env PATH="$work/bin:$PATH" bash -c '
        set -e
        mount --bind "$2" /etc/apt
        [[ -e /etc/apt/spriteburst-test-folder ]]
        source "$1/scripts/lib/common.sh"
        source "$1/scripts/lib/windows.sh"
        ensure_deb_src' bash "$source_dir" "$apt" 2>&1) || status=$?
    after=$(cd "$apt" && find . -type f -exec sha256sum {} + | sort)
    added=$(comm -13 <(echo "$before") <(echo "$after") | sed 's/^[0-9a-f]*  \.\///')
    calls=$(cat "$work/apt-calls" 2>/dev/null || true)
    rm -f "$work/apt-calls"
    echo "$name: status $status, said '$said', wrote '$added', apt-get called as '$calls'"
    check '((status == 0))' "given $name, ensure_deb_src ended with status $status, saying '$said'"
    if [[ -z $written ]]; then
        check '[[ -z $added ]]' "given $name, ensure_deb_src wrote $added, though there are deb-src entries"
        check '[[ -z $calls ]]' "given $name, ensure_deb_src ran $calls, though it had nothing to add"
    else
        check '[[ $added == "$written" ]]' "given $name, ensure_deb_src wrote '$added', not $written alone"
        check '[[ $(cat "$apt/$written" 2>/dev/null) == "$text" ]]' \
            "given $name, $written holds$nl$(cat "$apt/$written" 2>/dev/null)${nl}not$nl$text"
        check '[[ $calls == *" update "* ]]' "given $name, apt's lists were not updated: apt-get called as '$calls'"
    fi
done
((failures == 0))
