#!/usr/bin/env bash
# Installs the build the way a user does and checks the layout the README gives, then starts
# the installed command in a virtual X server of its own and ends it with a key press, each
# time from elsewhere: from / by its full path, and for an install also by a relative path
# from the prefix and through a symlink to it in another folder. It must show its window and
# end with status 0 each time. Every wait is bounded and says what hung, well inside ctest's
# timeout, and the X server dies with the script even when ctest kills it.
#   run_installed.sh install BUILD_DIR SOURCE_DIR   cmake --install into a fresh prefix
#   run_installed.sh deb BUILD_DIR SOURCE_DIR       cpack -G DEB, unpacked into a fresh root
set -euo pipefail
how=$1
build=$(readlink -f "$2")
source "$3/scripts/lib/common.sh"

work=$(mktemp -d)
at_exit 'rm -rf "$work"'

# The layout under PREFIX: the program, its picture, the launcher and the README.
check_layout() {
    local prefix=$1 file
    for file in libexec/spriteburst/spriteburst share/spriteburst/particle.bmp bin/spriteburst \
        share/doc/spriteburst/README.md; do
        [[ -f $prefix/$file ]] || { echo "nothing installed as $file under $prefix"; exit 1; }
    done
    [[ -x $prefix/bin/spriteburst && -x $prefix/libexec/spriteburst/spriteburst ]] ||
        { echo "the launcher or the program is not executable"; exit 1; }
}

# Starts COMMAND in the folder FROM and ends it with a key press: run_from FROM COMMAND.
run_from() {
    local from=$1 command=$2 status=0
    if ! start_demo env --chdir="$from" "$command" >"$work/output" 2>&1; then
        echo "no window from $from as $command; the program said: $(cat "$work/output")"
        exit 1
    fi
    end_demo_with_key "The installed program" || status=$?
    echo "started from $from as $command, ended with status $status"
    ((status == 0)) || exit "$status"
}

start_xvfb
export SDL_VIDEODRIVER=x11
case $how in
install)
    prefix=$work/prefix
    cmake --install "$build" --prefix "$prefix" >/dev/null
    check_layout "$prefix"
    run_from / "$prefix/bin/spriteburst"
    run_from "$prefix" bin/spriteburst
    mkdir "$work/elsewhere"
    ln -s "$prefix/bin/spriteburst" "$work/elsewhere/spriteburst"
    run_from / "$work/elsewhere/spriteburst"
    ;;
deb)
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
    deb=$(ls "$work"/package/spriteburst_*.deb)
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for needed in libsdl1.2debian libgl1 libglu1-mesa "libgl1-mesa-dri | libgl1-nvidia-glvnd-glx"; do
        [[ ", $depends," == *", $needed"[,\ \(]* ]] || { echo "the package does not depend on $needed"; exit 1; }
    done
    dpkg-deb -x "$deb" "$work/root"
    check_layout "$work/root/usr"
    run_from / "$work/root/usr/bin/spriteburst"
    ;;
*)
    echo "usage: $0 install|deb BUILD_DIR SOURCE_DIR" >&2
    exit 2
    ;;
esac
