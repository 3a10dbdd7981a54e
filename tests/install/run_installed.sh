#!/usr/bin/env bash
# Installs the build the way a user does and checks the layout the README gives, then starts
# the installed command in a virtual X server of its own and ends it with a key press, each
# time from elsewhere: from / by its full path and as the menu entry's Exec line names it, and
# for an install also by a relative path from the prefix and through a symlink to it in another
# folder, with arguments, which it ignores. It must show its window, as the installed program
# in its picture's folder with the arguments given, and end with status 0 each time; and with
# a damaged picture put in place of the installed one, it must refuse it, naming it, with
# status 1. What a desktop acts on in the menu entry is checked: its icon in the hicolor theme,
# Terminal and Categories. The package is judged by Debian's own tools: lintian, a DEP-5
# parser for its copyright file (whose licence must be LICENSE's text), man (and the page's
# heading, the newest release's day and version), the desktop entry's and AppStream's
# validators (the metainfo alone and the installed tree), and dpkg-shlibdeps, whose findings
# must be its Depends, exactly; and each of its files must carry the sources' time stamp.
# Every wait is bounded and says what hung, and all of them together fit in ctest's limit
# (allow_for); the X server dies with the script even when ctest kills it.
#   run_installed.sh install BUILD_DIR SOURCE_DIR   cmake --install into a fresh prefix
#   run_installed.sh deb BUILD_DIR SOURCE_DIR       cpack -G DEB, unpacked into a fresh root
set -euo pipefail
how=$1
build=$(readlink -f "$2")
source_dir=$(readlink -f "$3")
source "$source_dir/scripts/lib/common.sh"
# shellcheck source=tests/scripts/check.sh
source "$source_dir/tests/scripts/check.sh"  # allow_for SECONDS WHAT
APP_ID=org.example.spriteburst

work=$(mktemp -d)
at_exit 'rm -rf "$work"'

# The layout under PREFIX: the program, its picture, the launcher, the man page, the menu entry
# with its icon, the metainfo, and the documents.
check_layout() {
    local prefix=$1 file
    for file in libexec/spriteburst/spriteburst share/spriteburst/particle.bmp bin/spriteburst \
        share/man/man6/spriteburst.6.gz share/applications/$APP_ID.desktop \
        share/icons/hicolor/scalable/apps/$APP_ID.svg share/metainfo/$APP_ID.metainfo.xml \
        share/doc/spriteburst/README.md share/doc/spriteburst/copyright share/doc/spriteburst/changelog.gz; do
        [[ -f $prefix/$file ]] || { echo "nothing installed as $file under $prefix"; exit 1; }
    done
    [[ -x $prefix/bin/spriteburst && -x $prefix/libexec/spriteburst/spriteburst ]] ||
        { echo "the launcher or the program is not executable"; exit 1; }
}

# The value of KEY in the menu entry under PREFIX: desktop_key PREFIX KEY.
desktop_key() {
    sed -n "s/^$2=//p" "$1/share/applications/$APP_ID.desktop"
}

# What a desktop acts on in the menu entry under PREFIX: a valid entry, the icon it names
# found in the hicolor theme, not in a terminal, in the Graphics menu; then what it starts, its
# Exec line, with the installed bin/ first on the PATH, as a desktop finds an installed command.
run_menu_entry() {
    local prefix=$1 exec icon
    desktop-file-validate "$prefix/share/applications/$APP_ID.desktop" ||
        { echo "desktop-file-validate refuses the menu entry"; exit 1; }
    icon=$(desktop_key "$prefix" Icon)
    compgen -G "$prefix/share/icons/hicolor/*/apps/$icon.svg" >/dev/null ||
        compgen -G "$prefix/share/icons/hicolor/*/apps/$icon.png" >/dev/null ||
        { echo "the menu entry's icon, $icon, is not in the hicolor theme under $prefix"; exit 1; }
    [[ $(desktop_key "$prefix" Terminal) == false ]] ||
        { echo "the menu entry does not say Terminal=false: the demo needs no terminal"; exit 1; }
    [[ ";$(desktop_key "$prefix" Categories)" == *";Graphics;"* ]] ||
        { echo "the menu entry is not in the Graphics menu: $(desktop_key "$prefix" Categories)"; exit 1; }
    exec=$(desktop_key "$prefix" Exec)
    [[ $exec =~ ^[a-z]+$ ]] || { echo "the menu entry's Exec line is not one command: $exec"; exit 1; }
    PATH=$prefix/bin:$PATH run_from / "$exec"
}

# The time stamp every file of the package must carry, as Debian's tools take it: from the
# environment, else the newest changelog entry's day at midnight UTC.
expected_time_stamp() {
    if [[ -n ${SOURCE_DATE_EPOCH:-} ]]; then
        echo "$SOURCE_DATE_EPOCH"
    else
        date -u -d "$(sed -n 's/^## [0-9.]* - //p' "$source_dir/CHANGELOG.md" | head -n 1)" +%s
    fi
}

# Debian's judges of the package DEB: lintian (no error and no warning), the copyright file
# read as the machine-readable format, the man page rendered, the metainfo validated, and the
# time stamp of every file in it.
judge_package() {
    local deb=$1 root=$2 tags stamp
    local status=0
    allow_for 120 "lintian"
    tags=$(timeout 120 lintian --display-info --tag-display-limit 0 "$deb" 2>&1) || status=$?
    ((status != 124)) || { echo "lintian did not end within 120 s"; exit 1; }
    echo "lintian: ${tags:-no tags}"
    if grep -q '^[EW]:' <<<"$tags"; then
        echo "lintian reports errors or warnings"
        exit 1
    fi
    # The copyright file, read by Debian's parser: machine-readable, every file under one
    # licence, whose text is LICENSE's, line for line.
    /usr/bin/python3 -c 'import sys
from debian.copyright import Copyright
with open(sys.argv[1], encoding="utf-8") as f:
    c = Copyright(f, strict=True)
with open(sys.argv[2], encoding="utf-8") as f:
    ours = f.read().rstrip("\n")
files = [p.license.synopsis for p in c.all_files_paragraphs()]
texts = {p.license.synopsis: p.license.text for p in c.all_license_paragraphs()}
if files != ["Zlib"] or texts.get("Zlib") != ours:
    sys.exit(f"the copyright file puts its files under {files}, with the texts {texts}, not LICENSE")
print("copyright: machine-readable, licence Zlib, the text of LICENSE")' \
        "$root/usr/share/doc/spriteburst/copyright" "$source_dir/LICENSE" ||
        { echo "the copyright file is not in the machine-readable format, or not LICENSE"; exit 1; }
    local warnings
    warnings=$(man --warnings -E UTF-8 -l "$root/usr/share/man/man6/spriteburst.6.gz" 2>&1 >/dev/null)
    [[ -z $warnings ]] || { echo "man warns: $warnings"; exit 1; }
    # Its heading: the newest release's day and version, as CHANGELOG.md gives them.
    local newest heading
    newest=$(sed -n 's/^## \([0-9.]*\) - \([0-9-]*\)$/"\2" "spriteburst \1"/p' "$source_dir/CHANGELOG.md" | head -n 1)
    heading=$(zcat "$root/usr/share/man/man6/spriteburst.6.gz" | sed -n 's/^\.TH SPRITEBURST 6 //p')
    [[ $heading == "$newest \"Games and Demos\"" ]] ||
        { echo "the man page's heading is $heading, not the newest release's, $newest"; exit 1; }
    # Its changelog, read by Debian's own parser: the newest release of CHANGELOG.md, its day
    # and its changes, word for word, in lines of 78 columns at most.
    /usr/bin/python3 -c 'import re, sys
from email.utils import parsedate_to_datetime
from debian.changelog import Changelog
def words(text):  # the words alone, as either file wraps them
    return " ".join(text.replace("`", "").split())
with open(sys.argv[1], encoding="utf-8") as f:
    want = [(version, day, [words(c) for c in re.split(r"^- ", text, flags=re.M)[1:]])
            for version, day, text in re.findall(r"^## (\S+) - (\S+)\n(.*?)(?=^## |\Z)", f.read(), re.M | re.S)][:1]
with open(sys.argv[2], encoding="utf-8") as f:
    text = f.read()
got = [(str(b.version), parsedate_to_datetime(b.date).date().isoformat(),
        [words(c) for c in re.split(r"^  \* ", "\n".join(b.changes()), flags=re.M)[1:]])
       for b in Changelog(text, strict=True)]
if not want or got != want:
    sys.exit(f"the package changelog is {got}, not CHANGELOG.md, {want}")
wide = [line for line in text.splitlines() if line.startswith("  ") and len(line) > 78]
if wide:
    sys.exit(f"the package changelog has changes in lines over 78 columns: {wide}")
print("changelog: the newest release, as CHANGELOG.md gives it")' "$source_dir/CHANGELOG.md" <(zcat "$root/usr/share/doc/spriteburst/changelog.gz") ||
        exit 1
    appstreamcli validate --no-net "$root/usr/share/metainfo/$APP_ID.metainfo.xml" ||
        { echo "appstreamcli refuses the metainfo"; exit 1; }
    appstreamcli validate-tree --no-net "$root" ||
        { echo "appstreamcli refuses the installed tree (the metainfo with its menu entry and icon)"; exit 1; }
    # AppStream 1.0 (Debian 13) wants a home page, which 0.16 (Debian 12) does not check: the
    # package's own.
    local homepage
    homepage=$(dpkg-deb -f "$deb" Homepage)
    [[ -n $homepage ]] || { echo "the package names no Homepage"; exit 1; }
    grep -qF "<url type=\"homepage\">$homepage</url>" "$root/usr/share/metainfo/$APP_ID.metainfo.xml" ||
        { echo "the metainfo does not give the package's home page, $homepage"; exit 1; }
    stamp=$(expected_time_stamp)
    python3 -c 'import sys, tarfile
stamp = int(sys.argv[2])
with tarfile.open(fileobj=sys.stdin.buffer, mode="r|") as t:
    wrong = [f"{m.name} ({m.mtime})" for m in t if m.mtime != stamp]
if wrong:
    sys.exit(f"files not stamped {stamp}, the sources\x27 time: " + ", ".join(wrong))
print(f"every file is stamped {stamp}")' "$deb" "$stamp" < <(dpkg-deb --fsys-tarfile "$deb") || exit 1
}

# Starts COMMAND, with the arguments given, in the folder FROM and ends it with a key press:
# run_from FROM COMMAND [ARGUMENT...].
run_from() {
    local from=$1 command=$2 status=0
    shift 2
    if ! start_demo env --chdir="$from" "$command" "$@" >"$work/output" 2>&1; then
        echo "no window from $from as $command; the program said: $(cat "$work/output")"
        exit 1
    fi
    # The launcher became the installed program, in the folder of its picture, with the
    # arguments it was given.
    local exe prefix argv
    exe=$(readlink "/proc/$DEMO_PID/exe")
    prefix=${exe%/libexec/spriteburst/spriteburst}
    [[ $prefix != "$exe" && $(readlink "/proc/$DEMO_PID/cwd") == "$prefix/share/spriteburst" ]] ||
        { echo "$command runs $exe in $(readlink "/proc/$DEMO_PID/cwd"), not the installed program beside its picture"; exit 1; }
    argv=$(tr '\0' '\n' <"/proc/$DEMO_PID/cmdline" | tail -n +2)
    [[ $argv == "$(printf '%s\n' "$@")" ]] ||
        { echo "$command${*:+ $*} started the program with the arguments: ${argv:-none}"; exit 1; }
    end_demo_with_key "The installed program" || status=$?
    echo "started from $from as $command${*:+ with arguments $*}, ended with status $status"
    ((status == 0)) || exit "$status"
}

start_xvfb
export SDL_VIDEODRIVER=x11
case $how in
install)
    prefix=$work/prefix
    allow_for 120 "cmake --install"
    timeout 120 cmake --install "$build" --prefix "$prefix" >/dev/null
    check_layout "$prefix"
    run_from / "$prefix/bin/spriteburst"
    run_from "$prefix" bin/spriteburst
    run_menu_entry "$prefix"
    mkdir "$work/elsewhere"
    ln -s "$prefix/bin/spriteburst" "$work/elsewhere/spriteburst"
    # Arguments are passed on, and the program ignores them.
    run_from / "$work/elsewhere/spriteburst" --fullscreen 'two words'
    # The installed picture is the one it shows: another in its place is the one it reads.
    printf 'BM not a picture at all\n' >"$prefix/share/spriteburst/particle.bmp"
    status=0
    allow_for 60 "the program's refusal of a damaged picture"
    timeout 60 env --chdir=/ "$prefix/bin/spriteburst" >"$work/output" 2>&1 || status=$?
    if ((status != 1)) || ! grep -q '^particle\.bmp: ' "$work/output"; then
        echo "with a damaged picture in its place, the program ended with status $status, saying: $(cat "$work/output")"
        exit 1
    fi
    echo "with a damaged picture in its place: status 1, $(cat "$work/output")"
    ;;
deb)
    allow_for 120 "cpack"
    timeout 120 cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
    deb=$(ls "$work"/package/spriteburst_*.deb)
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    dpkg-deb -x "$deb" "$work/root"
    # Exactly what Debian's own tool finds the program needs: SDL 1.2, GL and GLU among it.
    mkdir -p "$work/shlibs/debian"
    printf 'Source: spriteburst\n\nPackage: spriteburst\nArchitecture: any\n' >"$work/shlibs/debian/control"
    found=$(cd "$work/shlibs" && dpkg-shlibdeps -O "$work/root/usr/libexec/spriteburst/spriteburst" 2>/dev/null |
        sed -n 's/^shlibs:Depends=//p')
    [[ $depends == "$found" ]] || { echo "the package's Depends are not what dpkg-shlibdeps finds: $found"; exit 1; }
    for needed in libsdl1.2debian libgl1 libglu1-mesa; do
        [[ ", $depends," == *", $needed"[,\ \(]* ]] || { echo "the package does not depend on $needed"; exit 1; }
    done
    check_layout "$work/root/usr"
    judge_package "$deb" "$work/root"
    run_from / "$work/root/usr/bin/spriteburst"
    run_menu_entry "$work/root/usr"
    ;;
*)
    echo "usage: $0 install|deb BUILD_DIR SOURCE_DIR" >&2
    exit 2
    ;;
esac
