#!/usr/bin/env bash
# Installs the build the way a user does, then starts the installed command from / in a
# virtual X server of its own and ends it with a key press; it must show its window and
# end with status 0. Every wait is bounded and says what hung, well inside ctest's timeout,
# and the X server dies with the script even when ctest kills it.
#   run_installed.sh install BUILD_DIR SOURCE_DIR   cmake --install into a fresh prefix
#   run_installed.sh deb BUILD_DIR SOURCE_DIR       cpack -G DEB, unpacked into a fresh root
set -euo pipefail
how=$1
build=$(readlink -f "$2")
source "$3/scripts/lib/common.sh"

work=$(mktemp -d)
at_exit 'rm -rf "$work"'

case $how in
install)
    cmake --install "$build" --prefix "$work/prefix" >/dev/null
    command=$work/prefix/bin/spriteburst
    ;;
deb)
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
    deb=$(ls "$work"/package/spriteburst_*.deb)
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for needed in libsdl1.2debian libgl1 libglu1-mesa; do
        [[ $depends == *"$needed"* ]] || { echo "the package does not depend on $needed"; exit 1; }
    done
    dpkg-deb -x "$deb" "$work/root"
    command=$work/root/usr/bin/spriteburst
    ;;
*)
    echo "usage: $0 install|deb BUILD_DIR SOURCE_DIR" >&2
    exit 2
    ;;
esac

start_xvfb
export SDL_VIDEODRIVER=x11
if ! start_demo env --chdir=/ "$command" >"$work/output"; then
    echo "no window; the program said: $(cat "$work/output")"
    exit 1
fi
status=0
end_demo_with_key "The installed program" || status=$?
echo "started from / as $command, ended with status $status"
exit "$status"
