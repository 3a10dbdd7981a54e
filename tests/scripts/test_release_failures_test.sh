#!/usr/bin/env bash
# scripts/test-release, in a small committed copy of the scripts, on each way it can fail: lintian
# warning, hardening-check or blhc refusing, dpkg-source not unpacking SDL's source, SHA256SUMS
# not checking, the web archive stamped with another day than the changelog's, the second
# release failing (its log's last lines shown, not its first), and the second release giving
# other bytes. Each time it must exit 1 and say why; given none of them
# it must exit 0. scripts/release is a stand-in that copies a small release of the test's own
# into dist/ (the source archive made by the real source_archive, in git alone); lintian,
# hardening-check, blhc, dpkg-deb and dpkg-source are stand-ins on the PATH, failing as the
# case says; dpkg-query says every package is installed; `id -u` says 1000, so that no second
# release runs as nobody or through disorderfs.
#   test_release_failures_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=1.2.3

# The release the stand-in copies: a package, the zip naming SDL's source, the installer, SDL's
# source package as its .dsc lists it, the web archive of the site folder, and that folder.
release=$work/release
mkdir -p "$release/dist" "$release/site" "$work/zip/spriteburst-$version-win32/licences"
echo "a package" >"$release/dist/spriteburst_${version}_amd64.deb"
echo "an installer" >"$release/dist/spriteburst-$version-win32-setup.exe"
echo "SDL's sources" >"$release/dist/libsdl1.2_1.2.15.orig.tar.gz"
printf 'Format: 3.0 (quilt)\nSource: libsdl1.2\nChecksums-Sha256:\n %s %s libsdl1.2_1.2.15.orig.tar.gz\n' \
    "$(sha256sum <"$release/dist/libsdl1.2_1.2.15.orig.tar.gz" | cut -d' ' -f1)" \
    "$(stat -c %s "$release/dist/libsdl1.2_1.2.15.orig.tar.gz")" >"$release/dist/libsdl1.2_1.2.15-8.dsc"
printf 'SDL 1.2 source:\r\n    libsdl1.2_1.2.15-8.dsc\r\n    libsdl1.2_1.2.15.orig.tar.gz\r\n' \
    >"$work/zip/spriteburst-$version-win32/licences/SDL-1.2-source.txt"
(cd "$work/zip" && zip -qrX "$release/dist/spriteburst-$version-win32.zip" .)
echo "the page" >"$release/site/index.html"
# The web archive stamped with the changelog's day, and one stamped a day later.
for stamp in 2026-12-20 2026-12-21; do
    tar -czf "$release/web-$stamp.tar.gz" --mtime="$stamp 00:00 UTC" -C "$release" \
        --transform="s|^site|spriteburst-$version-web|" site
done
cp "$release/web-2026-12-20.tar.gz" "$release/dist/spriteburst-$version-web.tar.gz"

# The script with what it reads, committed, so that the release's source archive holds them and
# the second release runs the same stand-in. It reads the case from $work/case: SECOND fails
# (after a log longer than the tail shown) or gives other bytes, SUMS broken changes a file
# after its checksum, and WEB names the day its web archive is stamped with.
project=$work/project
mkdir -p "$project/scripts/lib" "$project/tests/support"
cp "$source_dir/scripts/test-release" "$project/scripts/"
cp "$source_dir/scripts/lib/common.sh" "$project/scripts/lib/"
cp "$source_dir/tests/support/window_caption.txt" "$project/tests/support/"
printf '# Changes\n\n## %s - 2026-12-20\n\n- The first release.\n' "$version" >"$project/CHANGELOG.md"
stand_in "$project/scripts/release" <<EOF
#!/usr/bin/env bash
set -euo pipefail
. $work/case
cd "\$(dirname "\$0")/.."
source scripts/lib/common.sh
if [[ ! -e .git && \$SECOND == fails ]]; then
    echo "the second release's first line"
    for n in \$(seq 1 40); do echo "building, step \$n"; done
    echo "the second release's own last word"
    exit 2
fi
mkdir -p build-deb build-web
echo "g++ -O2 -c src/app/main.cpp" >build-deb/build.log
rm -rf dist build-web/site
cp -r $release/dist dist
cp -r $release/site build-web/site
[[ ! -e .git ]] || source_archive $version dist/spriteburst-$version-source.tar.gz
cp $release/web-\$WEB.tar.gz dist/spriteburst-$version-web.tar.gz
[[ -e .git || \$SECOND != other-bytes ]] || echo "An installer" >dist/spriteburst-$version-win32-setup.exe
(cd dist && sha256sum -- *.deb *.zip *.exe spriteburst-*.tar.gz libsdl1.2_* >SHA256SUMS)
[[ \$SUMS != broken ]] || echo "changed after its checksum" >>dist/spriteburst_${version}_amd64.deb
echo "The release of spriteburst $version in dist/"
EOF
git -C "$project" init -q
git -C "$project" add .
# Committed days ago, so that a source archive stamped with the clock's time cannot pass.
GIT_COMMITTER_DATE="2026-12-20T12:00:00Z" git -C "$project" -c user.name=test -c user.email=test@example.org \
    commit -q -m "The script under test"

# Each tool fails when FAILS names it; lintian warns instead.
mkdir "$work/bin"
stand_in "$work/bin/lintian" <<'EOF'
#!/bin/sh
[ "$FAILS" = lintian ] && echo "W: spriteburst: a-warning-of-lintians"
exit 0
EOF
for tool in hardening-check blhc; do
    stand_in "$work/bin/$tool" "[ \"\$FAILS\" = $tool ] && { echo \"$tool: refused\"; exit 1; }" 'exit 0'
done
stand_in "$work/bin/dpkg-deb" '[ "$1" = -x ] && mkdir -p "$3/usr/libexec/spriteburst"' 'exit 0'
stand_in "$work/bin/dpkg-source" <<'EOF'
#!/bin/sh
[ "$FAILS" = dpkg-source ] && { echo "dpkg-source: error: the unpacking's own last word"; exit 2; }
mkdir -p "$3/include" "$3/debian"
touch "$3/include/SDL.h" "$3/debian/control"
EOF
stand_in "$work/bin/dpkg-query" 'echo "install ok installed"'
stand_in "$work/bin/id" 'if [ "$1" = -u ]; then echo 1000; else exec /usr/bin/id "$@"; fi'

# A case a line: its name, the tool that fails, what SUMS, SECOND and WEB say, the status expected,
# what must be said, and what must not be (the log's lines before its tail).
cases=(
    "a lintian warning|lintian|checks|passes|2026-12-20|1|lintian reports errors or warnings on the release's package|"
    "an unhardened program|hardening-check|checks|passes|2026-12-20|1|hardening-check finds the packaged program unhardened|"
    "build lines without the flags|blhc|checks|passes|2026-12-20|1|blhc finds build lines without Debian's hardening flags|"
    "SDL's source not unpacking|dpkg-source|checks|passes|2026-12-20|1|the unpacking's own last word|"
    "a file changed after its checksum|none|broken|passes|2026-12-20|1|dist/SHA256SUMS does not check|"
    "a web archive stamped another day|none|checks|passes|2026-12-21|1|the web archive's files are stamped 2026-12-21 00:00:00, not 2026-12-20 00:00:00|"
    "a failed second release|none|checks|fails|2026-12-20|1|the second release's own last word|the second release's first line"
    "other bytes from the source archive|none|checks|other-bytes|2026-12-20|1|spriteburst-$version-win32-setup.exe differ|"
    "the same bytes|none|checks|passes|2026-12-20|0|the same bytes by a builder with other git settings|"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name fails sums second web expected_status expected hidden <<<"$case"
    printf 'SUMS=%s\nSECOND=%s\nWEB=%s\n' "$sums" "$second" "$web" >"$work/case"
    status=0
    allow_for 20 "scripts/test-release, given $name"
    said=$(FAILS=$fails PATH="$work/bin:$PATH" timeout 20 "$project/scripts/test-release" 2>&1 </dev/null) ||
        status=$?
    echo "$name: status $status, said: $(tail -n 1 <<<"$said")"
    check '((status == expected_status))' "given $name, it ended with status $status, not $expected_status (124: it took 20 s): $(tail -n 5 <<<"$said")"
    check '[[ $said == *"$expected"* ]]' "given $name, it did not say '$expected': $(tail -n 5 <<<"$said")"
    if [[ -n $hidden ]]; then
        check '[[ $said != *"$hidden"* ]]' "given $name, it showed more than the log's last lines: '$hidden'"
    fi
done
((failures == 0))
