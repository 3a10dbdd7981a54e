#!/usr/bin/env bash
# The packaging's refusals, as its files' comments promise them: cpack -G DEB on a machine
# without the file utility or dpkg-shlibdeps, and make_zip.cmake without one of its variables
# or without Info-ZIP's zip, stop with status 1, naming what to install or to give; the
# installed launcher, its picture's folder gone, ends with status 1 and never starts the
# program. Beside them, make_zip.cmake and the install with nothing missing: the zip holds no
# entries for folders, and a stripped install drops the compilers' names (.comment), which a
# plain one keeps.
#   packaging_refusals_test.sh SOURCE_DIR BUILD_DIR    BUILD_DIR: a Linux build, built
set -euo pipefail
source_dir=$(readlink -f "$1")
build=$(readlink -f "$2")
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# path_without TOOL: the folder of a PATH that has everything this machine's has but TOOL,
# made once; a command is run as on a machine without TOOL with that PATH and with CMake told
# not to look in the system's own folders, where CPack's find_program finds a tool whatever
# the PATH.
path_without() {
    local bin=$work/without-$1 dir entry
    local -A linked=()
    if [[ ! -d $bin ]]; then
        IFS=: read -ra dirs <<<"$PATH"
        for dir in "${dirs[@]}"; do
            for entry in "$dir"/*; do
                if [[ -x $entry && ! -d $entry && ${entry##*/} != "$1" && -z ${linked[${entry##*/}]:-} ]]; then
                    linked[${entry##*/}]=$entry
                fi
            done
        done
        mkdir "$bin"
        ln -s -t "$bin" "${linked[@]}"
    fi
    echo "$bin"
}
no_system_folders=(-D CMAKE_FIND_USE_CMAKE_SYSTEM_PATH=FALSE)

# expect STATUS PATTERN WHAT COMMAND...: runs COMMAND, within 20 s, and checks its status and
# that its output, its lines joined as CMake wraps a message, matches PATTERN (grep -E).
expect() {
    local status=$1 pattern=$2 what=$3 actual=0
    shift 3
    allow_for 20 "$what"
    output=$(timeout 20 "$@" 2>&1 </dev/null) || actual=$?
    output=$(tr -s ' \n' '  ' <<<"$output")
    output=${output% }
    check '((actual == status))' "$what ended with status $actual, not $status: $output"
    check 'grep -qE -- "$pattern" <<<"$output"' "$what did not say /$pattern/: $output"
}

# make_zip MISSING OPTION...: make_zip.cmake's command, with every variable but MISSING ("":
# none) and the OPTIONs, in `command`.
make_zip() {
    local missing=$1 variable
    shift
    command=(cmake "$@")
    for variable in BUILD_DIR="$build" SOURCE_DIR="$source_dir" FOLDER=spriteburst ZIP="$work/spriteburst.zip"; do
        [[ ${variable%%=*} == "$missing" ]] || command+=("-D$variable")
    done
    command+=(-P "$source_dir/packaging/make_zip.cmake")
}

# A machine without a tool that cpack's Debian generator or make_zip.cmake needs.
deb=(cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" "${no_system_folders[@]}")
expect 1 "Making the Debian package needs the file utility: apt-get install file" \
    "cpack -G DEB without the file utility" env PATH="$(path_without file)" "${deb[@]}"
expect 1 "Making the Debian package needs dpkg-shlibdeps: apt-get install dpkg-dev" \
    "cpack -G DEB without dpkg-shlibdeps" env PATH="$(path_without dpkg-shlibdeps)" "${deb[@]}"
make_zip "" "${no_system_folders[@]}"
expect 1 "Making the Windows zip needs Info-ZIP's zip: apt-get install zip" \
    "make_zip.cmake without zip" env PATH="$(path_without zip)" "${command[@]}"
check '[[ ! -e $work/deb && ! -e $work/spriteburst.zip ]]' "a refused command left something behind: $(ls -d "$work/deb" "$work/spriteburst.zip" 2>/dev/null)"

# make_zip.cmake given all its variables but one, then all of them: the zip of the build's
# installed tree, in folders two deep, with an entry for each file and for no folder.
for missing in BUILD_DIR SOURCE_DIR FOLDER ZIP; do
    make_zip "$missing"
    expect 1 "make_zip\.cmake needs -D$missing=\.\.\." "make_zip.cmake without $missing" "${command[@]}"
done
make_zip ""
expect 0 "" "make_zip.cmake" "${command[@]}"
members=$(unzip -Z1 "$work/spriteburst.zip")
check 'grep -qx "spriteburst/libexec/spriteburst/spriteburst" <<<"$members"' \
    "the zip does not hold spriteburst/libexec/spriteburst/spriteburst: $members"
check '! grep -q "/$" <<<"$members"' "the zip has entries for folders: $(grep '/$' <<<"$members" | tr '\n' ' ')"

# The compilers' names, which the stripped install drops, are in the plain one's program.
comment_in() {
    [[ $(readelf -S -W "$1/libexec/spriteburst/spriteburst") == *" .comment "* ]]
}
allow_for 40 "the plain and the stripped install"
timeout 20 cmake --install "$build" --prefix "$work/plain" >/dev/null
timeout 20 cmake --install "$build" --prefix "$work/stripped" --strip >/dev/null
check 'comment_in "$work/plain"' "the plain install's program has no .comment, for the stripped one to drop"
check '! comment_in "$work/stripped"' "the stripped install's program keeps the compilers' names, in .comment"

# The installed launcher, with the program replaced by one that says where it started: in the
# picture's folder; then, with that folder gone, not at all.
prefix=$work/stripped
stand_in "$prefix/libexec/spriteburst/spriteburst" 'echo "started in $PWD"'
expect 0 "^started in $prefix/share/spriteburst$" "the launcher" "$prefix/bin/spriteburst"
mv "$prefix/share/spriteburst" "$prefix/share/elsewhere"
expect 1 "cd: .*/share/spriteburst" "the launcher without its picture's folder" "$prefix/bin/spriteburst"
check '! grep -q started <<<"$output"' "the launcher started the program without its picture's folder: $output"
((failures == 0))
