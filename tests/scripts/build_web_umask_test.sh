#!/usr/bin/env bash
# scripts/build-web, in a copy of the scripts, run under umask 077: what it publishes must be
# readable by every user all the same, each file and each folder of build-web/site/. cmake is
# a stand-in on the PATH whose build writes the site's files, and a folder, as a compiler
# writes its output: with the modes the umask leaves. apt-get and sudo are stand-ins too, so
# that nothing is installed.
#   build_web_umask_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/bin"
stand_in "$work/bin/cmake" <<'EOF'
#!/bin/sh
[ "$1" = --build ] || { mkdir -p build-web; exit 0; }
mkdir -p build-web/site/assets
for file in index.html spriteburst.js spriteburst.wasm particle.bmp LICENSE.txt assets/page.css; do
    echo "$file" >"build-web/site/$file"
done
EOF
stand_in "$work/bin/apt-get" 'exit 0'
stand_in "$work/bin/sudo" 'exec "$@"'

copy=$work/sources
mkdir -p "$copy/tests/support"
cp -r "$source_dir/scripts" "$copy/scripts"
cp "$source_dir/tests/support/window_caption.txt" "$copy/tests/support/"
status=0
allow_for 30 "scripts/build-web, under umask 077"
(umask 077 && PATH="$work/bin:$PATH" timeout 30 "$copy/scripts/build-web") >"$work/printed" 2>&1 || status=$?
tail -n 1 "$work/printed"
site=$copy/build-web/site
check '((status == 0))' "scripts/build-web ended with status $status: $(cat "$work/printed")"
check '[[ -f $site/index.html ]]' "the stand-in's build wrote no site: $(find "$copy/build-web" 2>&1)"
unreadable=$(find "$site" \( \( -type f ! -perm -a=r \) -o \( -type d ! -perm -a=rx \) \) -printf '%m site/%P\n' | sort)
check '[[ -z $unreadable ]]' "under umask 077, build-web published what not every user can read (mode, path):
$unreadable"
((failures == 0))
