#!/usr/bin/env bash
# Installs the Debian package DEB with apt, as a user does on a machine that has never had
# spriteburst (scripts/test-fresh-machine runs it in a brand-new root), before anything else:
# its dependencies alone must bring an OpenGL driver (Mesa's). Then it starts the menu entry's
# command from / in a virtual X server of its own, as a desktop would, and ends it with a key
# press, which must give status 0. Then it purges the package and fails when any file the
# package installed, or any folder of its own, is left behind.
#   apt_install_test.sh DEB
set -euo pipefail
deb=$(readlink -f "${1:?usage: $0 DEB}")
cd "$(dirname "$0")/../.."
source scripts/lib/common.sh
APP_ID=org.example.spriteburst

echo "Installing $deb with apt"
log=$(mktemp)
at_exit 'rm -f "$log"'
as_root env DEBIAN_FRONTEND=noninteractive "${APT_GET[@]}" install -y -qq "$deb" >"$log" 2>&1 ||
    { cat "$log" >&2; echo "apt could not install $deb" >&2; exit 1; }
mapfile -t installed < <(dpkg-query -L spriteburst)
# Mesa's drivers, which libGL loads where no GPU driver is installed: checked before the X
# server's packages, which might bring them themselves.
driver=$(dpkg-query -W -f='${db:Status-Status} ${Version}' "libgl1-mesa-dri:$(dpkg --print-architecture)" 2>/dev/null) || true
[[ $driver == installed\ * ]] ||
    { echo "installing $deb brought no OpenGL driver: libgl1-mesa-dri is ${driver:-unknown}" >&2; exit 1; }
echo "Its dependencies brought Mesa's drivers, libgl1-mesa-dri ${driver#installed }"
install_missing_packages "${X_PACKAGES[@]}" xdotool

exec=$(sed -n 's/^Exec=//p' "/usr/share/applications/$APP_ID.desktop")
[[ $exec =~ ^[a-z]+$ ]] || { echo "the menu entry's Exec line is not one command: $exec" >&2; exit 1; }
start_xvfb
echo "Starting the menu entry's command, $exec, from / on $DISPLAY"
start_demo env --chdir=/ "$exec" >"$log" 2>&1 ||
    { echo "no window from the menu entry's command; it said: $(cat "$log")" >&2; exit 1; }
status=0
end_demo_with_key "The installed program" || status=$?
echo "The menu entry's command ended with status $status after a key press"
((status == 0)) || exit 1

as_root env DEBIAN_FRONTEND=noninteractive "${APT_GET[@]}" purge -y -qq spriteburst >"$log" 2>&1 ||
    { cat "$log" >&2; echo "apt could not purge spriteburst" >&2; exit 1; }
left=()
for path in "${installed[@]}"; do
    # Shared folders such as /usr/share stay; a file, or a folder named for us, must go.
    if [[ -e $path && (! -d $path || $path == *spriteburst*) ]]; then
        left+=("$path")
    fi
done
if ((${#left[@]} > 0)); then
    echo "The purge left behind: ${left[*]}" >&2
    exit 1
fi
echo "Purged: none of the package's ${#installed[@]} paths is left"
