# shellcheck shell=bash disable=SC2034
# (a library: its variables are for the scripts that source it)
# Shared by the Windows scripts: where things go, how to reach Debian's source packages, and the
# Wine that runs the Windows build.

WINDOWS_BUILD=build-windows
WINDOWS_HOST=i686-w64-mingw32

# Adds deb-src entries for the Debian archive the machine already uses, when it has none.
ensure_deb_src() {
    if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return 0
    fi
    echo "Adding deb-src entries for the machine's Debian archive"
    if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            as_root tee /etc/apt/sources.list.d/spriteburst-deb-src.sources >/dev/null
    else
        grep -hE '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | sed 's/^deb /deb-src /' |
            as_root tee /etc/apt/sources.list.d/spriteburst-deb-src.list >/dev/null
    fi
    as_root "${APT_GET[@]}" update -qq
}

# What Wine needs to run the Windows build, and 32-bit Wine itself, which loads them itself, so
# that the package manager does not know it needs them.
WINE_PACKAGES=(unzip icoutils liblnk-utils p7zip-full wine wine32:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386
    libgl1:i386 libxrandr2:i386 libxinerama1:i386 libxcursor1:i386 libxi6:i386 libxrender1:i386
    libxcomposite1:i386 libxxf86vm1:i386 libfontconfig1:i386 libfreetype6:i386)
install_wine() {
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        echo "Adding the i386 architecture for 32-bit Wine"
        as_root dpkg --add-architecture i386
    fi
    install_missing_packages "${WINE_PACKAGES[@]}" "${X_PACKAGES[@]}"
}

# Readies a 32-bit Wine prefix in the folder PREFIX, made once, for the Windows build's tests:
# use_wine_prefix PREFIX. The caller stops its server with stop_wine.
use_wine_prefix() {
    export WINEPREFIX=$1 WINEARCH=win32 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree=;mshtml="  # no Mono or Gecko installer prompts
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        echo "Preparing a 32-bit Wine prefix in $WINEPREFIX"
        wineboot --init >/dev/null 2>&1
        wineserver -w
    fi
}
# Stops the prefix's Wine server. Wine keeps the server's socket in a folder of its own under
# /tmp, named for the prefix's device and inode; it goes too.
stop_wine() {
    [[ -d ${WINEPREFIX:-} ]] || return 0
    local id dir
    id=server-$(stat -c %D "$WINEPREFIX")-$(printf '%x' "$(stat -c %i "$WINEPREFIX")")
    wineserver -k 2>/dev/null || true
    for dir in /tmp/wine-*/"$id" /tmp/.wine-"$(id -u)"/"$id"; do
        [[ -e $dir ]] || continue
        rm -rf "$dir"
        rmdir "$(dirname "$dir")" 2>/dev/null || true
    done
}
