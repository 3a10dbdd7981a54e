# shellcheck shell=bash disable=SC2034
# (a library: its variables are for the scripts that source it)
# Shared by the Windows scripts: where things go, and how to reach Debian's source packages.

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
