#!/usr/bin/env bash
# The Windows installer as a user meets it, under Wine: a silent install (/S) puts the zip's
# files and an uninstaller in Program Files, a Start-menu entry whose target and "Start in" are
# the installed program and its folder, and an entry in "Apps & features" with our name,
# version and icon; the program, started as that entry starts it, shows its window with its
# own icon and ends on a key with status 0, writing no file anywhere on the Windows drive; the
# silent uninstall then leaves nothing of ours behind, and takes nothing of the user's: a file
# of theirs in the install folder stays.
#   windows_installer_test.sh PROGRAM_TEST_WINE TEST_LIMIT
# PROGRAM_TEST_WINE: the whole-program tests built for the Windows build, each of which waits
# for at most TEST_LIMIT seconds in all (its ctest limit). The installer is the
# one that SPRITEBURST_WINDOWS_SETUP names, spriteburst-VERSION-win32-setup.exe; with none,
# the test is skipped (status 77). Wine's prefix, display and settings are the caller's
# (scripts/test-windows).
set -euo pipefail
program_test=$1
test_limit=$2
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/../scripts/check.sh"  # allow_for SECONDS WHAT
setup=${SPRITEBURST_WINDOWS_SETUP:-}
if [[ -z $setup ]]; then
    echo "no installer named in SPRITEBURST_WINDOWS_SETUP (scripts/test-windows names it)"
    exit 77
fi
setup=$(readlink -f "$setup")
: "${WINEPREFIX:?the Wine prefix to install into}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d"  # no menu entries on the host

drive_c=$WINEPREFIX/drive_c
folder_windows='C:\Program Files\spriteburst'
folder=$drive_c/Program\ Files/spriteburst
shortcut=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/spriteburst.lnk
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\spriteburst'
fail() {
    echo "$*"
    exit 1
}
# Every file and folder of the Windows drive but the users' Temp folders, where NSIS's
# uninstaller runs from a copy of itself that Windows, not the uninstaller, clears.
drive_contents() {
    (cd "$drive_c" && find . -path './users/*/Temp' -prune -o -print | sort)
}
if [[ -e $folder || -e $shortcut ]]; then
    fail "spriteburst is already installed in $WINEPREFIX: the test needs a prefix without it"
fi
# A failed run takes what the installer wrote away with it, so that the next run starts clean.
remove_install() {
    (($? == 0)) && return
    rm -rf "$folder" "$shortcut"
    wine reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
}
trap remove_install EXIT
before=$(drive_contents)

allow_for 180 "the silent install"
timeout 120 wine "$setup" /S || fail "the silent install ended with status $? (124: not within 120 s)"
timeout 60 wineserver -w

expected=$(printf '%s\n' LICENSE.txt README.txt licences/SDL-1.2-LGPL-2.1.txt licences/SDL-1.2-source.txt \
    licences/mingw-w64-runtime.txt particle.bmp spriteburst.exe uninstall.exe | sort)
installed=$(cd "$folder" 2>/dev/null && find . -type f | sed 's|^\./||' | sort) || true
[[ $installed == "$expected" ]] ||
    fail "the install folder holds:"$'\n'"${installed:-nothing}"$'\n'"expected:"$'\n'"$expected"

# The entry in "Apps & features", as Windows reads it from the registry.
allow_for 60 "Wine's registry"
registered=$(timeout 60 wine reg query "$uninstall_key" | tr -d '\r') ||
    fail "no $uninstall_key in the registry"
value() {
    sed -n "s/^ *$1 *REG_[A-Z]* *//p" <<<"$registered"
}
version=$(basename "$setup" | sed -n 's/^spriteburst-\(.*\)-win32-setup\.exe$/\1/p')
[[ -n $version ]] || fail "$setup is not named spriteburst-VERSION-win32-setup.exe"
for check in "DisplayName=spriteburst" "DisplayVersion=$version" "DisplayIcon=$folder_windows\\spriteburst.exe,0" \
    "UninstallString=\"$folder_windows\\uninstall.exe\"" "QuietUninstallString=\"$folder_windows\\uninstall.exe\" /S"; do
    [[ $(value "${check%%=*}") == "${check#*=}" ]] ||
        fail "Apps & features has ${check%%=*} \"$(value "${check%%=*}")\", not \"${check#*=}\":"$'\n'"$registered"
done

# The Start-menu entry, read by lnkinfo, a reader of shortcuts that is not Windows'.
[[ -f $shortcut ]] || fail "no Start-menu entry: $(cd "$drive_c" && find . -name '*.lnk')"
link=$(lnkinfo "$shortcut")
field() {
    sed -n "s/^\t$1\t*: //p" <<<"$link"
}
[[ $(field 'Local path') == "$folder_windows\\spriteburst.exe" ]] ||
    fail "the Start-menu entry starts $(field 'Local path'), not the installed spriteburst.exe"
[[ $(field 'Working directory') == "$folder_windows" ]] ||
    fail "the Start-menu entry starts in \"$(field 'Working directory')\", not the install folder"
[[ $(field 'Icon location') == "$folder_windows\\spriteburst.exe" && $(field 'Icon index') == 0 ]] ||
    fail "the Start-menu entry's icon is $(field 'Icon location'),$(field 'Icon index'), not the program's own"

# The program, as the entry starts it: its target, in its "Start in" folder. It writes no file
# anywhere on the Windows drive.
drive_installed=$(drive_contents)
allow_for $((2 * test_limit)) "two whole-program tests under Wine"
SPRITEBURST_WINDOWS_EXE=$(winepath -u "$(field 'Local path')") \
    SPRITEBURST_WINDOWS_START_IN=$(winepath -u "$(field 'Working directory')") \
    "$program_test" --gtest_filter='Sdl/WholeProgram.ItsWindowShowsItsOwnIcon/wine:Sdl/WholeProgram.KeyPressEndsItWithStatusZero/wine' ||
    fail "the program, started as its Start-menu entry starts it, failed the tests above"
written=$(comm -13 <(printf '%s\n' "$drive_installed") <(drive_contents))
[[ -z $written ]] || fail "the program wrote these on the Windows drive:"$'\n'"$written"

# A file of the user's own in the install folder, which the uninstaller must leave, and the
# folder with it.
printf 'my own notes\r\n' >"$folder/my notes.txt"
# The uninstaller, as "Apps & features" runs it, quietly: its command line.
uninstall=$(value QuietUninstallString)
uninstaller=$(sed -n 's/^"\([^"]*\)" .*/\1/p' <<<"$uninstall")
allow_for 240 "the silent uninstall, and Wine's registry after it"
timeout 120 wine "$uninstaller" "${uninstall##*\" }" ||
    fail "the silent uninstall ended with status $? (124: not within 120 s)"
timeout 60 wineserver -w
status=0
timeout 60 wine reg query "$uninstall_key" >/dev/null 2>&1 || status=$?
((status != 0)) || fail "the uninstall left $uninstall_key in the registry"
((status != 124)) || fail "Wine's registry did not answer within 60 s"
after=$(drive_contents)
left=$(comm -13 <(printf '%s\n' "$before") <(printf '%s\n' "$after"))
[[ $left == $'./Program Files/spriteburst\n./Program Files/spriteburst/my notes.txt' ]] ||
    fail "the uninstall ($uninstall) left, or took, these; only the user's file and its folder should stay:"$'\n'"$left"
rm -r "$folder"
echo "installed, started from the Start menu, ended by a key and uninstalled, leaving the user's file alone"
