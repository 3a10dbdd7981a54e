# shellcheck shell=bash disable=SC2034
# (a library: its variables are for the scripts that source it)
# What the project's scripts share: running as root, clean-up on exit, installing Debian
# packages, a virtual X server, and waiting for the demo. Sourced by the scripts.

# The caption the demo's window must have, as the tests expect it too.
DEMO_CAPTION=$(<"$(dirname "${BASH_SOURCE[0]}")/../../tests/support/window_caption.txt")

# Runs a command as root: directly when the script already is root, else through sudo.
as_root() {
    if [[ $(id -u) -eq 0 ]]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Commands to run when the script exits, however it exits, short of a kill: at_exit 'COMMAND'
# adds one, and they run last one first.
EXIT_ACTIONS=()
run_exit_actions() {
    local status=$? i
    for ((i = ${#EXIT_ACTIONS[@]} - 1; i >= 0; i--)); do
        eval "${EXIT_ACTIONS[i]}" || true
    done
    exit "$status"
}
at_exit() {
    EXIT_ACTIONS+=("$1")
    trap run_exit_actions EXIT
}

# Builds on all cores: the build and test presets take their parallelism from these.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

# apt-get, waiting up to ten minutes for the package lock when another apt or dpkg holds it.
APT_GET=(apt-get -o DPkg::Lock::Timeout=600)

# Installs the Debian packages it is given that are not installed yet, saying which.
install_missing_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    echo "Installing Debian packages: ${missing[*]}"
    # apt's chatter (debconf's notes among it) is shown only when something fails.
    local log status=0
    log=$(mktemp)
    { as_root "${APT_GET[@]}" update -qq &&
        as_root env DEBIAN_FRONTEND=noninteractive "${APT_GET[@]}" install -y -qq --no-install-recommends \
            "${missing[@]}"; } >"$log" 2>&1 || status=$?
    if ((status != 0)); then
        cat "$log" >&2
        echo "Installing ${missing[*]} failed (status $status)" >&2
    fi
    rm -f "$log"
    return "$status"
}

# The committed HEAD's sources as a gzipped tar, the same bytes for every builder: git's own
# defaults, whatever the builder's git settings say (a umask for archives, or line ends changed
# on the way out, would change them). source_archive VERSION FILE
source_archive() {
    GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 git -c tar.umask=0002 -c core.autocrlf=false \
        archive --format=tar --prefix="spriteburst-$1/" HEAD | gzip -9n >"$2"
}

# What building the demo needs.
BUILD_PACKAGES=(cmake make g++ pkg-config libsdl1.2-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri)

# What driving the web page in the browsers needs; npm only where Node.js does not bring its own.
install_browser_packages() {
    install_missing_packages chromium firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0 nodejs
    command -v npm >/dev/null || install_missing_packages npm
}

# The web servers that the README's examples of publishing are tested on. Apache's program
# comes in a package of its own; nginx's does not, and installing it would start a server on
# port 80, so Debian's package is unpacked into the user's cache instead, and the libraries it
# depends on installed. Prints the path of nginx's program, and nothing else, as the caller
# takes all it prints for that path: what it installs is said on stderr. Returns non-zero,
# having said why, when any of it fails (as the caller's command substitution does not stop
# on its own).
install_web_servers() {
    install_missing_packages apache2-bin >&2 || return
    local version cache
    version=$(apt-cache policy nginx | sed -n 's/^  Candidate: //p')
    if [[ -z $version || $version == "(none)" ]]; then
        echo "apt knows of no nginx package: run apt-get update" >&2
        return 1
    fi
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/spriteburst/nginx-${version//:/_}
    if [[ ! -x $cache/usr/sbin/nginx ]]; then
        local partial
        mkdir -p "$(dirname "$cache")"
        partial=$(mktemp -d "$cache.XXXXXX")
        if ! (cd "$partial" && apt-get download -q "nginx=$version" >/dev/null 2>&1); then
            rm -rf "$partial"
            echo "Could not download Debian's nginx $version" >&2
            return 1
        fi
        dpkg-deb -x "$partial"/nginx_*.deb "$partial" || { rm -rf "$partial"; return 1; }
        rm "$partial"/nginx_*.deb
        mv -T "$partial" "$cache" 2>/dev/null || rm -rf "$partial"  # another run's, the same
    fi
    local libraries
    mapfile -t libraries < <(apt-cache depends "nginx=$version" | sed -n 's/^  Depends: \(lib[^ <>]*\|zlib[^ <>]*\)$/\1/p')
    install_missing_packages "${libraries[@]}" >&2 || return
    echo "$cache/usr/sbin/nginx"
}

# What start_xvfb needs: the server, and the keyboard layouts and compiler it loads.
X_PACKAGES=(xvfb xauth xkb-data x11-xkb-utils)

# What the tests need besides. libegl1 and libegl-mesa0 give SDL 2 (under sdl12-compat) the
# OpenGL of its offscreen video driver, which the program must refuse when SDL falls back to it.
TEST_PACKAGES=(googletest libgtest-dev "${X_PACKAGES[@]}" xdotool libx11-dev libsdl1.2-compat libegl1 libegl-mesa0
    libstb-dev apitrace apitrace-tracers dpkg-dev file zip unzip imagemagick tmux clang-format shellcheck python3 git
    lintian python3-debian desktop-file-utils appstream man-db mesa-vulkan-drivers flake8 nodejs ccache)

# The tests count each wait of these helpers against their time limit: allow_for SECONDS WHAT
# (tests/scripts/check.sh) declares one. For the scripts it does nothing.
declare -F allow_for >/dev/null || allow_for() { :; }

# Starts Xvfb on a free display and sets DISPLAY and XVFB_PID: start_xvfb [SECONDS]. The
# server does not reset when its last client leaves, so a program that connects just then
# still finds it. It ends when the script exits, and dies with the script even when the
# script is killed. A server that does not report its display within SECONDS (30 unless
# told) is killed and started once more; when that one is silent too, it says so and fails.
start_xvfb() {
    local seconds=${1:-30} attempt fifo number
    allow_for $((2 * seconds)) "the X server to report its display, twice"
    at_exit 'kill "$XVFB_PID" 2>/dev/null'
    for attempt in 1 2; do
        fifo=$(mktemp -u)
        mkfifo "$fifo"
        setpriv --pdeathsig TERM -- Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$fifo" 2>/dev/null &
        XVFB_PID=$!
        number=
        read -r -t "$seconds" number <"$fifo" || true
        rm -f "$fifo"
        if [[ $number =~ ^[0-9]+$ ]]; then
            export DISPLAY=":$number"
            return 0
        fi
        kill -KILL "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null || true
        echo "Xvfb did not report its display within $seconds s (try $attempt of 2)" >&2
    done
    return 1
}

# Prints the share of a screenshot's pixels that are lit (brighter than 5 % grey), in
# thousandths: how far the burst has spread. Every sprite starts at the centre, so the first
# frames light little; spread out, the sprites cover most of the window.
lit_share() {
    convert "$1" -colorspace Gray -threshold 5% -format '%[fx:int(1000*mean)]' info:
}

# Presses Escape in the demo's window WINDOW, with the pointer over it so that it has the
# keyboard.
press_key_in() {
    xdotool mousemove --window "$1" 400 300 key Escape
}

# Waits up to a minute for the demo's window and sets WINDOW to it. Fails when the process
# PID ends first, or when time runs out.
wait_for_demo_window() {
    local pid=$1
    allow_for 60 "the demo's window"
    local deadline=$((SECONDS + 60))
    WINDOW=
    until ((SECONDS >= deadline)); do
        WINDOW=$(xdotool search --name "^$DEMO_CAPTION\$" 2>/dev/null | head -n 1) && [[ -n $WINDOW ]] && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Starts the demo, COMMAND [ARG...], in the background and waits for its window, as a person
# would: sets DEMO_PID and WINDOW, and the demo is killed when the script exits. Fails saying
# so when no window comes within a minute; a demo that ends first gives its own status.
start_demo() {
    "$@" &
    DEMO_PID=$!
    at_exit 'kill "$DEMO_PID" 2>/dev/null'
    wait_for_demo_window "$DEMO_PID" && return 0
    if kill -0 "$DEMO_PID" 2>/dev/null; then
        echo "The demo's window did not appear within a minute." >&2
        return 1
    fi
    local status=0
    wait "$DEMO_PID" || status=$?
    echo "The demo ended with status $status before its window appeared." >&2
    return $((status == 0 ? 1 : status))
}

# Ends the demo started by start_demo with a key press in its window and returns its status;
# WHAT names it in the message when it does not end within 30 s: end_demo_with_key WHAT.
end_demo_with_key() {
    press_key_in "$WINDOW"
    wait_for_exit "$DEMO_PID" 30 "$1, after a key press,"
}

# Watches the demo started by start_demo until its sprites light SPREAD thousandths of the
# window, for LIMIT seconds at most, saving each look at the window as SCREENSHOT, then ends
# it with a key: watch_the_burst SCREENSHOT SPREAD LIMIT PATIENCE. It says what it saved, and
# returns 0 once the burst has spread out, or when the limit came first (a slow machine). It
# fails, saying so, when the window stays black or shows the same picture for PATIENCE
# seconds (the demo is ended with a key all the same), and when the demo ends first, with the
# demo's own status (1 for 0).
watch_the_burst() {
    local screenshot=$1 spread=$2 limit=$3 patience=$4
    allow_for "$limit" "the burst to spread out"
    local deadline=$((SECONDS + limit)) lit=0 picture='' previous shown status=0
    local changed=$SECONDS  # when the window last showed something new
    local stuck=false       # true once it has shown nothing new for the patience's length
    local ended=false       # true once the demo or its window is gone
    shown=$(realpath -m "$screenshot")
    while ((SECONDS < deadline)); do
        # A demo that ends takes its window with it, and ImageMagick's import waits for ever
        # on a window that is gone: so it is looked for first, and import given 20 s.
        if ! kill -0 "$DEMO_PID" 2>/dev/null || ! xdotool getwindowname "$WINDOW" >/dev/null 2>&1; then
            ended=true
            break
        fi
        if ! timeout 20 import -display "$DISPLAY" -window "$WINDOW" "$screenshot" 2>/dev/null; then
            xdotool getwindowname "$WINDOW" >/dev/null 2>&1 || { ended=true; break; }
            echo "ImageMagick's import could not take a picture of the demo's window $WINDOW" >&2
            end_demo_with_key "The demo" || true
            return 1
        fi
        lit=$(lit_share "$screenshot")
        ((lit >= spread)) && break
        previous=$picture
        picture=$(identify -format '%#' "$screenshot")  # a digest of the pixels alone
        if ((lit > 0)) && [[ $picture != "$previous" ]]; then
            changed=$SECONDS
        elif ((SECONDS - changed >= patience)); then
            stuck=true
            break
        fi
        sleep 0.5
    done
    if ((lit >= spread)); then
        echo "Saved a screenshot of the burst spread out, lighting $((lit / 10)) % of the window, as $shown"
    elif $ended; then
        echo "The demo ended before its burst had spread out; its last picture is $shown" >&2
        wait_for_exit "$DEMO_PID" 30 "The demo, its window gone," || status=$?
        return $((status == 0 ? 1 : status))
    elif $stuck; then
        if ((lit == 0)); then
            echo "The demo's window stayed black for $patience s: nothing it drew reached the window" \
                "(a driver that does not show its frames on this X server?); saved it as $shown" >&2
        else
            echo "The demo's window showed the same picture, lighting $((lit / 10)) % of it, for $patience s:" \
                "the demo is not moving; saved it as $shown" >&2
        fi
        end_demo_with_key "The demo" || true
        return 1
    else
        echo "Saved a screenshot as $shown; in $limit s the burst had spread over only" \
            "$((lit / 10)) % of the window (a slow machine)"
    fi
    end_demo_with_key "The demo"
}

# Waits up to SECONDS for the process PID, a child of the script, to end, and returns its
# status. When it does not end in time it says so, naming WHAT, kills it and fails: a hung
# program is reported here, well before a test runner's own timeout would end the script.
wait_for_exit() {
    local pid=$1 seconds=$2 what=$3
    allow_for "$seconds" "$what to end"
    local deadline=$((SECONDS + seconds))
    while kill -0 "$pid" 2>/dev/null; do
        if ((SECONDS >= deadline)); then
            echo "$what did not end within $seconds s; killing it" >&2
            kill -KILL "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            return 124
        fi
        sleep 0.1
    done
    wait "$pid"
}
