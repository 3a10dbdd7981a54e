#!/usr/bin/env bash
# install_web_servers (scripts/lib/common.sh) on each step that can fail: apt that knows of no
# nginx, a download that fails, and a download that is no Debian package. Each time it must
# return non-zero, say why, print no path of a program, and leave nothing in the cache for
# a later run to take for nginx. apt-get, apt-cache and dpkg-query are stand-ins on the PATH;
# dpkg-deb is the real one.
#   failed_web_servers_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# apt-get installs whatever it is asked for (Apache's package, the libraries), and downloads
# as DOWNLOAD says: "fails", or "garbage", a file named as Debian's package that is not one.
# apt-cache's candidate for nginx is CANDIDATE, and nginx depends on nothing.
mkdir "$work/bin"
stand_in "$work/bin/apt-get" <<'EOF'
#!/bin/sh
[ "$1" = download ] || exit 0
[ "$DOWNLOAD" = garbage ] || { echo "E: Failed to fetch nginx" >&2; exit 100; }
echo "not a Debian package" >nginx_1.0-1_amd64.deb
EOF
stand_in "$work/bin/apt-cache" <<'EOF'
#!/bin/sh
[ "$1" = policy ] || exit 0
printf 'nginx:\n  Installed: (none)\n  Candidate: %s\n' "$CANDIDATE"
EOF
# dpkg-query finds every package installed, so that Apache's and the libraries' installs
# are nothing to do on any machine.
stand_in "$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
printf 'install ok installed'
EOF

# A case a line: its name, the candidate, what the download does, and what must be said.
cases=(
    "no candidate|(none)|fails|apt knows of no nginx package: run apt-get update"
    "a failed download|1.0-1|fails|Could not download Debian's nginx 1.0-1"
    "no Debian package|1.0-1|garbage|is not a Debian format archive"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name candidate download expected <<<"$case"
    cache=$work/cache-${name// /-}
    mkdir "$cache"
    status=0
    allow_for 20 "install_web_servers, given $name"
    printed=$(CANDIDATE=$candidate DOWNLOAD=$download XDG_CACHE_HOME=$cache PATH="$work/bin:$PATH" \
        timeout 20 bash -c 'source "$1/scripts/lib/common.sh" && install_web_servers' bash "$source_dir" \
        2>"$work/said") || status=$?
    said=$(<"$work/said")
    left=$(cd "$cache" && find . -mindepth 2 -print)
    echo "$name: status $status, printed '$printed', said '$said'"
    check '((status != 0))' "given $name, install_web_servers returned 0, printing '$printed'"
    check '[[ -z $printed ]]' "given $name, it printed '$printed', as though nginx were there"
    check '[[ $said == *"$expected"* ]]' "given $name, it did not say '$expected': it said '$said'"
    check '[[ -z $left ]]' "given $name, it left in the cache: $left"
done
((failures == 0))
