#!/usr/bin/env bash
# Installs what building, running and testing Lemvaro needs on Debian 12 or Ubuntu.
# Runs apt-get as root, or through sudo when started by another user.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkgconf
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libxkbcommon-x11-dev libxcb-xkb-dev
    libgtest-dev libbenchmark-dev
    fonts-ipafont-gothic
    xvfb openbox xdotool x11-utils x11-xkb-utils imagemagick python3 python3-xlib
    dbus at-spi2-core python3-pyatspi
    desktop-file-utils appstream dpkg-dev file lintian man-db
    clang libclang-rt-14-dev valgrind strace
    g++-mingw-w64-x86-64-posix googletest wine wine64
    emscripten
)
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${packages[@]}"
