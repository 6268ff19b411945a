#!/usr/bin/env bash
# Installs what building and testing Lemvaro needs on Debian 12 or Ubuntu, and is missing:
# apt-get runs (as root, or through sudo for another user) only when a package is.
#   scripts/install-deps.sh          everything the tests need
#   scripts/install-deps.sh --play   only what building and playing the game needs
set -euo pipefail
# Building and playing.
packages=(
    build-essential cmake ninja-build pkgconf
    qt6-base-dev qt6-base-dev-tools qt6-wayland libgl-dev libxcb1-dev libxkbcommon-x11-dev
    libxcb-xkb-dev libstb-dev libwayland-dev libcanberra-dev libcanberra-pulse libglib2.0-dev
    sound-theme-freedesktop
    fonts-ipafont-gothic
)
if [ "${1:-}" != "--play" ]; then
    # Testing, checking and packaging; the Windows and the web builds.
    packages+=(
        libgtest-dev libbenchmark-dev
        xvfb openbox fonts-dejavu-core xdotool x11-utils x11-xkb-utils imagemagick python3 python3-xlib
        dbus at-spi2-core python3-pyatspi gsettings-desktop-schemas
        xfwm4 metacity icewm fluxbox i3-wm x11-xserver-utils weston xwayland
        mutter kwin-x11 kwin-wayland kwin-style-breeze
        orca speech-dispatcher speech-dispatcher-espeak-ng pulseaudio pulseaudio-utils
        desktop-file-utils appstream dpkg-dev file lintian man-db
        clang libclang-rt-14-dev valgrind strace
        g++-mingw-w64-x86-64-posix googletest wine wine64
        wixl msitools gir1.2-libmsi-1.0 python3-gi python3-yaml python3-liblnk
        fonts-dejavu-core
        emscripten chromium chromium-driver python3-selenium python3-trio-websocket
        firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0
    )
    # npm installs the Firefox tests' driver (puppeteer-core); a Node.js from elsewhere
    # may bring its own npm.
    command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q ' installed$' ||
        missing+=("$package")
done
# With everything installed there is nothing to do, and no need for root.
[ "${#missing[@]}" -eq 0 ] && exit 0
echo "Installing ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "These packages are missing; as root, run:" >&2
        echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
