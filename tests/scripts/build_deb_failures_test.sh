#!/usr/bin/env bash
# scripts/build-deb, in a copy of the scripts, on its two failures: a build that fails, and
# particles that do not move to the committed digest's bits. Each time it must exit 1, say
# which, show the failed build's last lines, and make no package. cmake and cpack are stand-ins
# on the PATH: cmake's build fails as BUILD says, or makes a pool_digest that refuses every
# digest; cpack says it was called. apt-get and sudo are stand-ins too, so that nothing is
# installed; dpkg-buildflags is the real one.
#   build_deb_failures_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/bin"
stand_in "$work/bin/cmake" <<'EOF'
#!/bin/sh
[ "$1" = --build ] || { mkdir -p build-deb; exit 0; }
if [ "$BUILD" = fails ]; then
    for line in $(seq 1 50); do echo "compile line $line"; done
    echo "src/particles/particles.cpp:1:1: error: the build's own last word"
    exit 2
fi
mkdir -p build-deb/tools
printf '#!/bin/sh\necho "another digest" >&2\nexit 1\n' >build-deb/tools/pool_digest
chmod 755 build-deb/tools/pool_digest
EOF
stand_in "$work/bin/cpack" "echo \"cpack \$*\" >>\"$work/cpack-calls\""
stand_in "$work/bin/apt-get" 'exit 0'
stand_in "$work/bin/sudo" 'exec "$@"'

# A case a line: its name, what the build does, what must be said, and what of the build's log
# must be shown ("" for nothing of it).
cases=(
    "a failed build|fails|The package's build failed; its log is build-deb/build.log|error: the build's own last word"
    "another digest|passes|With Debian's flags the particles do not move to the committed digest's bits|"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name build expected shown <<<"$case"
    copy=$work/${name// /-}
    mkdir -p "$copy/tests/support" "$copy/tests/digest"
    cp -r "$source_dir/scripts" "$copy/scripts"
    cp "$source_dir/tests/support/window_caption.txt" "$copy/tests/support/"
    rm -f "$work/cpack-calls"
    status=0
    allow_for 30 "scripts/build-deb, given $name"
    BUILD=$build PATH="$work/bin:$PATH" timeout 30 "$copy/scripts/build-deb" >"$work/printed" 2>"$work/said" ||
        status=$?
    said=$(<"$work/said")
    echo "$name: status $status, said '${said//$'\n'/ | }'"
    check '((status == 1))' "given $name, scripts/build-deb ended with status $status, not 1"
    check '[[ $said == *"$expected"* ]]' "given $name, it did not say '$expected'"
    if [[ -n $shown ]]; then
        check '[[ $said == *"$shown"* ]]' "given $name, it did not show the log's last line, '$shown'"
    else
        check '[[ $said != *"compile line"* ]]' "given $name, it showed the build's log"
    fi
    check '[[ ! -e $work/cpack-calls ]]' "given $name, it went on to make the package: $(cat "$work/cpack-calls" 2>&1)"
done
((failures == 0))
