#!/usr/bin/env bash
# The Windows zip as a user unpacks it into an empty folder: one folder inside, named for the
# version, holding the .exe and its picture, the licence and the read-me with Windows' line
# ends, and the licences of what is linked into the .exe (MinGW-w64's as Debian's package of
# it gives them); every member stamped with the sources' day; and the .exe carries its icon
# (16 to 256 pixels, the largest as PNG) and the changelog's version, and needs no DLL but
# Windows' own. The installer, as 7-Zip reads it, holds the same files, byte for byte, and its
# uninstaller.
#   windows_zip_test.sh BUILD_DIR SOURCE_DIR    BUILD_DIR: the windows preset's folder
set -euo pipefail
build=$(readlink -f "$1")
source_dir=$(readlink -f "$2")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(sed -n 's/^## \([0-9.]*\) - .*/\1/p' "$source_dir/CHANGELOG.md" | head -n 1)
zip=$build/spriteburst-$version-win32.zip
[[ -f $zip ]] || { echo "no spriteburst-$version-win32.zip in $build"; exit 1; }
# The same bytes from any builder: its members in name order, with no extra fields (which
# would carry the builder's user and group ids), every one stamped with the sources' day.
members=$(unzip -Z1 "$zip")
[[ $members == "$(LC_ALL=C sort <<<"$members")" ]] || { echo "the zip's members are not in name order:"$'\n'"$members"; exit 1; }
extras=$(zipinfo -v "$zip" | grep -c 'length of extra field: *[1-9]') || true
((extras == 0)) || { echo "$extras of the zip's members carry extra fields (the builder's ids, times)"; exit 1; }
day=$(sed -n 's/^## [0-9.]* - \([0-9]*\)-\([0-9]*\)-\([0-9]*\)$/\1\2\3/p' "$source_dir/CHANGELOG.md" | head -n 1)
stamps=$(zipinfo -T "$zip" | awk 'NF == 8 && $1 ~ /^[-d]/ { print $7 }' | sort -u)
[[ $stamps == "$day.000000" ]] || { echo "the zip's members are stamped $stamps, not $day.000000, the sources' day"; exit 1; }
mkdir "$work/unpacked"
unzip -q "$zip" -d "$work/unpacked"

folder=spriteburst-$version-win32
expected=$(printf "$folder/%s\n" LICENSE.txt README.txt licences/SDL-1.2-LGPL-2.1.txt licences/SDL-1.2-source.txt \
    licences/mingw-w64-runtime.txt particle.bmp spriteburst.exe | sort)
listed=$(cd "$work/unpacked" && find . -type f | sed 's|^\./||' | sort)
if [[ $listed != "$expected" ]]; then
    echo "the zip holds:"$'\n'"$listed"$'\n'"expected:"$'\n'"$expected"
    exit 1
fi
grep -q "GNU LESSER GENERAL PUBLIC LICENSE" "$work/unpacked/$folder/licences/SDL-1.2-LGPL-2.1.txt" ||
    { echo "SDL's licence is not the LGPL's text"; exit 1; }
# The notices of the MinGW-w64 runtime linked into the .exe: those of Debian's package of it.
cmp <(sed 's/$/\r/' /usr/share/doc/mingw-w64-i686-dev/copyright) "$work/unpacked/$folder/licences/mingw-w64-runtime.txt" ||
    { echo "mingw-w64-runtime.txt is not the copyright file of Debian's mingw-w64-i686-dev"; exit 1; }
# The texts as Notepad shows them, with Windows' line ends: our licence, and the read-me of this
# version, which says what the demo is.
cmp <(sed 's/$/\r/' "$source_dir/LICENSE") "$work/unpacked/$folder/LICENSE.txt" ||
    { echo "LICENSE.txt is not LICENSE with Windows' line ends"; exit 1; }
readme=$work/unpacked/$folder/README.txt
[[ $(head -n 1 "$readme") == "spriteburst $version for Windows"$'\r' ]] ||
    { echo "README.txt does not begin with spriteburst $version for Windows, a Windows line: $(head -n 1 "$readme")"; exit 1; }
! grep -qv $'\r$' "$readme" || { echo "README.txt has lines without Windows' line end"; exit 1; }
! grep -q '@' "$readme" || { echo "README.txt has a placeholder left: $(grep '@' "$readme")"; exit 1; }

exe=$work/unpacked/$folder/spriteburst.exe
resources=$(wrestool -l "$exe")
for type in icon group_icon version; do
    grep -q "type=$type " <<<"$resources" || { echo "spriteburst.exe has no $type resource: $resources"; exit 1; }
done
# The name that SDL 1.2 loads its window's icon by, for the title bar, the taskbar and Alt+Tab
# (resource names are stored in capitals, and found whatever their case).
grep -qi "^--type=14 --name='SDL_app' " <<<"$resources" ||
    { echo "spriteburst.exe's icon is not named SDL_app, the one SDL gives its window: $resources"; exit 1; }
# The icon in the sizes that Windows shows (title bar, taskbar, Explorer's views up to its
# largest), the largest stored as PNG, as Windows Vista and later read it; read from the .ico
# that icoutils makes of the resources.
wrestool -x --type=group_icon "$exe" >"$work/icon.ico"
python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read()
count = struct.unpack("<3H", data[:6])[2]
icons = []
for i in range(count):
    width, height, _, _, _, _, size, offset = struct.unpack("<4B2H2I", data[6 + 16 * i:22 + 16 * i])
    icons.append((width or 256, height or 256, data[offset:offset + 8] == b"\x89PNG\r\n\x1a\n"))
wanted = [(16, 16, False), (24, 24, False), (32, 32, False), (48, 48, False), (256, 256, True)]
sys.exit(f"spriteburst.exe'"'"'s icon holds (width, height, PNG) {icons}, not {wanted}" if icons != wanted else 0)' \
    "$work/icon.ico" || exit 1
# The manifest Windows reads before it runs the program, read as XML: no administrator rights,
# Windows 7 to 11 (their compatibility ids, as Microsoft publishes them), aware of the DPI.
wrestool -x --raw --type=24 --name=1 "$exe" | python3 -c 'import sys
import xml.etree.ElementTree as ET
root = ET.fromstring(sys.stdin.buffer.read())
v1, v3 = "urn:schemas-microsoft-com:asm.v1", "urn:schemas-microsoft-com:asm.v3"
compat = "urn:schemas-microsoft-com:compatibility.v1"
settings = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
levels = [e.get("level") for e in root.iter(f"{{{v3}}}requestedExecutionLevel")]
systems = {e.get("Id").lower() for e in root.iter(f"{{{compat}}}supportedOS")}
dpi = [e.text for e in root.iter(f"{{{settings}}}dpiAware")]
wanted = {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "7", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "8",
          "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "8.1", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "10 and 11"}
faults = [] if root.tag == f"{{{v1}}}assembly" else ["it is not an assembly"]
faults += [] if levels == ["asInvoker"] else [f"its execution level is {levels}"]
faults += [f"Windows {name} is not among its systems" for id, name in wanted.items() if id not in systems]
faults += [] if dpi == ["true"] else [f"it declares DPI awareness {dpi}"]
sys.exit("spriteburst.exe'"'"'s manifest: " + "; ".join(faults) if faults else 0)' || exit 1

# Only Windows' own DLLs, which every Windows has: SDL and the C++ runtime are linked in.
imports=$(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr '[:lower:]' '[:upper:]' | sort)
others=$(grep -vxE '(ADVAPI32|GDI32|GLU32|KERNEL32|MSVCRT|OPENGL32|USER32|WINMM)\.DLL' <<<"$imports") || true
[[ -z $others ]] || { echo "spriteburst.exe needs DLLs that Windows does not have: $others"; exit 1; }
# SDL linked in, not a DLL: the program exports nothing.
exports=$(i686-w64-mingw32-objdump -p "$exe" | sed -n '/^The Export Tables/,/^$/p')
[[ -z $exports ]] || { echo "spriteburst.exe exports functions: $exports"; exit 1; }
file_version=$(wrestool -x --raw --type=version "$exe" | strings -el | sed -n '/^FileVersion$/{n;p}')
[[ $file_version == "$version" ]] ||
    { echo "spriteburst.exe's version resource says ${file_version:-nothing}, the changelog $version"; exit 1; }

setup=$build/spriteburst-$version-win32-setup.exe
[[ -f $setup ]] || { echo "no installer spriteburst-$version-win32-setup.exe in $build"; exit 1; }
mkdir "$work/setup"
7z x -bd -o"$work/setup" "$setup" >/dev/null || { echo "7-Zip cannot unpack $setup"; exit 1; }
in_setup=$(cd "$work/setup" && find . -type f | sed 's|^\./||' | sort)
expected_setup=$(sed "s|^$folder/||" <<<"$expected"$'\n'"$folder/uninstall.exe" | sort)
if [[ $in_setup != "$expected_setup" ]]; then
    echo "the installer holds:"$'\n'"$in_setup"$'\n'"expected:"$'\n'"$expected_setup"
    exit 1
fi
diff -r -x uninstall.exe "$work/unpacked/$folder" "$work/setup" ||
    { echo "the installer's files are not the zip's"; exit 1; }
echo "spriteburst-$version-win32.zip holds what it must, and spriteburst.exe its icon and version" \
    "$file_version; the installer holds the same files"
