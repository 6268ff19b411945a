#!/usr/bin/env bash
# Builds the Debian package, installs it with apt, opens the installed program under Xvfb
# and checks its window, then removes the package again. Needs root (or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

if dpkg-query -W -f='${Status}' lemvaro 2>/dev/null | grep -q 'install ok installed'; then
    echo "lemvaro is installed on this machine already: leaving it alone, no package round trip."
    exit 0
fi

cmake --preset release
cmake --build --preset release
(cd build/release && cpack -G DEB)
deb=$(ls build/release/lemvaro_*.deb | head -n 1)

remove() { "${as_root[@]}" apt-get remove -y -q lemvaro >/dev/null || true; }
trap remove EXIT
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "./$deb"

for f in /usr/bin/lemvaro /usr/share/applications/org.lemvaro.Lemvaro.desktop \
    /usr/share/metainfo/org.lemvaro.Lemvaro.metainfo.xml \
    /usr/share/icons/hicolor/256x256/apps/org.lemvaro.Lemvaro.png; do
    [ -e "$f" ] || { echo "the package did not install $f"; exit 1; }
done
desktop-file-validate /usr/share/applications/org.lemvaro.Lemvaro.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.lemvaro.Lemvaro.metainfo.xml

(cd tests/e2e && LEMVARO_BIN=/usr/bin/lemvaro \
    LEMVARO_ASSETS_TOOL="$PWD/../../build/release/assets/lemvaro_assets_tool" \
    PYTHONDONTWRITEBYTECODE=1 \
    /usr/bin/python3 -m unittest -v \
        test_window.WindowTest.test_opens_with_the_solved_board_and_clock_at_zero \
        test_window.WindowTest.test_outer_frame_is_centred_on_the_screen)

trap - EXIT
"${as_root[@]}" apt-get remove -y -q lemvaro
if [ -e /usr/bin/lemvaro ]; then
    echo "removing the package left /usr/bin/lemvaro behind"
    exit 1
fi
echo "package round trip: installed, opened, removed"
