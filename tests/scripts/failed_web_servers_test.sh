#!/usr/bin/env bash
# install_web_servers (scripts/lib/common.sh) on each step that can fail: apt that knows of no
# nginx, a download that fails, and a download that is no Debian package. Each time it must
# return non-zero, say why, print no path of a program, and leave nothing in the cache for
# a later run to take for nginx. And on a machine with neither server, where it succeeds, it
# must print the path of nginx's program and nothing else: its callers take all it prints for
# that path. apt-get, apt-cache and dpkg-query are stand-ins on the PATH; dpkg-deb is the real
# one.
#   failed_web_servers_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# apt-get installs whatever it is asked for (Apache's package, the libraries), and downloads
# as DOWNLOAD says: "fails"; "garbage", a file named as Debian's package that is not one; or
# "nginx", a Debian package that holds nginx's program. apt-cache's candidate for nginx is
# CANDIDATE, and nginx depends on nothing.
mkdir "$work/bin"
stand_in "$work/bin/apt-get" <<'EOF'
#!/bin/sh -e
[ "$1" = download ] || exit 0
case $DOWNLOAD in
garbage) echo "not a Debian package" >nginx_1.0-1_amd64.deb ;;
nginx)
    mkdir -p tree/DEBIAN tree/usr/sbin
    printf 'Package: nginx\nVersion: 1.0-1\nArchitecture: all\nMaintainer: A <a@b.c>\nDescription: a web server\n' \
        >tree/DEBIAN/control
    printf '#!/bin/sh\n' >tree/usr/sbin/nginx && chmod +x tree/usr/sbin/nginx
    dpkg-deb --build tree nginx_1.0-1_all.deb >/dev/null && rm -r tree
    ;;
*) echo "E: Failed to fetch nginx" >&2; exit 100 ;;
esac
EOF
stand_in "$work/bin/apt-cache" <<'EOF'
#!/bin/sh
[ "$1" = policy ] || exit 0
printf 'nginx:\n  Installed: (none)\n  Candidate: %s\n' "$CANDIDATE"
EOF
# dpkg-query finds every package installed but those named in MISSING, so that the test does
# not depend on what this machine has installed.
stand_in "$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
for package; do :; done
case " $MISSING " in
*" $package "*) exit 1 ;;
esac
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

# Neither Apache's package nor nginx is here: it installs the one, saying so, and unpacks the
# other, printing only where its program is.
cache=$work/cache-fresh
mkdir "$cache"
status=0
allow_for 20 "install_web_servers on a machine without either server"
printed=$(MISSING=apache2-bin CANDIDATE=1.0-1 DOWNLOAD=nginx XDG_CACHE_HOME=$cache PATH="$work/bin:$PATH" \
    timeout 20 bash -c 'source "$1/scripts/lib/common.sh" && install_web_servers' bash "$source_dir" \
    2>"$work/said") || status=$?
said=$(<"$work/said")
echo "on a machine without either server: status $status, printed '$printed', said '$said'"
check '((status == 0))' "without either server, install_web_servers failed (status $status): $said"
check '[[ $printed == "$cache/spriteburst/nginx-1.0-1/usr/sbin/nginx" ]]' \
    "without either server, it printed '$printed', not only the path of nginx's program in $cache"
check '[[ -x $printed ]]' "without either server, what it printed is no program: '$printed'"
check '[[ $said == *"Installing Debian packages: apache2-bin"* ]]' \
    "without either server, it did not say that it installs Apache's package: it said '$said'"
((failures == 0))
