#!/usr/bin/env bash
# The Windows zip as a user unpacks it into an empty folder: one folder inside, named for the
# version, holding the .exe and its picture, the licence, the read-me and the licences of what
# is linked into the .exe; and the .exe carries its icon and the changelog's version.
#   windows_zip_test.sh BUILD_DIR SOURCE_DIR    BUILD_DIR: the windows preset's folder
set -euo pipefail
build=$(readlink -f "$1")
source_dir=$(readlink -f "$2")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(sed -n 's/^## \([0-9.]*\) - .*/\1/p' "$source_dir/CHANGELOG.md" | head -n 1)
TZ=UTC cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
zip=$work/package/spriteburst-$version-win32.zip
[[ -f $zip ]] || { echo "no spriteburst-$version-win32.zip: $(ls "$work/package")"; exit 1; }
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

exe=$work/unpacked/$folder/spriteburst.exe
resources=$(wrestool -l "$exe")
for type in icon group_icon version; do
    grep -q "type=$type " <<<"$resources" || { echo "spriteburst.exe has no $type resource: $resources"; exit 1; }
done
# The name that SDL 1.2 loads its window's icon by, for the title bar, the taskbar and Alt+Tab
# (resource names are stored in capitals, and found whatever their case).
grep -qi "^--type=14 --name='SDL_app' " <<<"$resources" ||
    { echo "spriteburst.exe's icon is not named SDL_app, the one SDL gives its window: $resources"; exit 1; }
# SDL linked in, not a DLL: the program exports nothing.
exports=$(i686-w64-mingw32-objdump -p "$exe" | sed -n '/^The Export Tables/,/^$/p')
[[ -z $exports ]] || { echo "spriteburst.exe exports functions: $exports"; exit 1; }
file_version=$(wrestool -x --raw --type=version "$exe" | strings -el | sed -n '/^FileVersion$/{n;p}')
[[ $file_version == "$version" ]] ||
    { echo "spriteburst.exe's version resource says ${file_version:-nothing}, the changelog $version"; exit 1; }
echo "spriteburst-$version-win32.zip holds what it must, and spriteburst.exe its icon and version $file_version"
