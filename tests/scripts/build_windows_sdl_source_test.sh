#!/usr/bin/env bash
# scripts/build-windows, in a copy of the scripts with a cache of the test's own, when SDL's
# source cannot be had: `apt-get source` that fails, leaving a half-unpacked folder, and one
# that ends well but gives no folder. Each time it must end non-zero before building SDL or
# the program, keep nothing in the cache, and say "gave no source folder" for the second.
# apt-get, apt-cache, sudo, cmake and the cross compiler are stand-ins on the PATH; each case
# runs in a mount namespace of its own, with a folder of the test's, holding deb-src entries,
# mounted over /etc/apt, so the machine's own apt settings are never read or written.
#   build_windows_sdl_source_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

namespace=(unshare --mount)
(($(id -u) == 0)) || namespace+=(--map-root-user)
if ! "${namespace[@]}" true 2>/dev/null; then
    echo "SKIPPED: this machine lets the test make no mount namespace of its own"
    exit 77
fi
mkdir -p "$work/apt/sources.list.d"
printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\n' \
    >"$work/apt/sources.list.d/debian-src.sources"

# apt-get source does as SOURCE says: "fails", or "nothing"; apt-get's other commands, and
# installs, do nothing. apt-cache knows one version of SDL's source.
mkdir "$work/bin"
stand_in "$work/bin/apt-get" <<'EOF'
#!/bin/sh
[ "$1" = source ] || exit 0
[ "$SOURCE" = fails ] || exit 0
mkdir libsdl1.2-1.2.15+dfsg2
echo "dpkg-source: error: unpacking libsdl1.2 failed" >&2
exit 100
EOF
stand_in "$work/bin/apt-cache" '[ "$1" = showsrc ] && printf "Package: libsdl1.2\nVersion: 1.2.15+dfsg2-8\n"' 'exit 0'
stand_in "$work/bin/i686-w64-mingw32-gcc" 'echo 12'
stand_in "$work/bin/cmake" "echo \"cmake \$*\" >>\"$work/cmake-calls\""
stand_in "$work/bin/sudo" 'exec "$@"'

# A case a line: its name, what apt-get source does, and what must be said ("" for nothing
# more than the line before it).
cases=(
    "a failed apt-get source|fails|"
    "no source folder|nothing|apt-get source libsdl1.2 gave no source folder"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name source expected <<<"$case"
    copy=$work/${name// /-}
    mkdir -p "$copy/tests/support" "$copy/cache"
    cp -r "$source_dir/scripts" "$copy/scripts"
    cp "$source_dir/tests/support/window_caption.txt" "$copy/tests/support/"
    rm -f "$work/cmake-calls"
    status=0
    allow_for 30 "scripts/build-windows, given $name"
    SOURCE=$source XDG_CACHE_HOME=$copy/cache PATH="$work/bin:$PATH" timeout 30 "${namespace[@]}" \
        sh -c 'mount --bind "$1" /etc/apt && exec "$2"' sh "$work/apt" "$copy/scripts/build-windows" \
        >"$work/printed" 2>"$work/said" || status=$?
    printed=$(<"$work/printed")
    said=$(<"$work/said")
    cached=$(cd "$copy/cache" && find . -mindepth 1 -print)
    echo "$name: status $status, said '${said//$'\n'/ | }'"
    check '((status != 0))' "given $name, scripts/build-windows ended with status 0"
    check '[[ $printed == *"Getting SDL 1.2'"'"'s source"* ]]' "given $name, it never got to SDL's source: $printed $said"
    check '[[ $printed != *"Building SDL 1.2"* ]]' "given $name, it went on to build SDL: $printed"
    check '[[ ! -e $work/cmake-calls ]]' "given $name, it went on to build the program: $(cat "$work/cmake-calls" 2>&1)"
    check '[[ -z $cached ]]' "given $name, it kept in the cache: $cached"
    if [[ -n $expected ]]; then
        check '[[ $said == *"$expected"* ]]' "given $name, it did not say '$expected': it said '$said'"
    fi
done
((failures == 0))
