#!/usr/bin/env bash
# Builds the Debian package and checks it with lintian (any error or warning fails), installs
# it with apt, checks what it installed, opens the installed program under Xvfb and checks
# its window, reads its manual page, then purges the package again. Needs root (or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! sudo -n true 2>/dev/null; then
        echo "The package round trip installs the package system-wide: it needs root or"
        echo "sudo without a password, so it is skipped here (CI runs it as root)."
        exit 0
    fi
    as_root=(sudo)
fi

cmake --preset release
cmake --build --preset release
rm -f build/release/lemvaro_*.deb
(cd build/release && cpack -G DEB)
deb=$(ls build/release/lemvaro_*.deb | head -n 1)

# Every tag is shown, the informational ones too; an error or a warning fails the run.
lintian --pedantic --display-info --fail-on error,warning "$deb"

if dpkg-query -W -f='${Status}' lemvaro 2>/dev/null | grep -q 'install ok installed'; then
    echo "lemvaro is installed on this machine already: leaving it alone, no install round trip."
    exit 0
fi

remove() { "${as_root[@]}" apt-get purge -y -q lemvaro >/dev/null || true; }
trap remove EXIT
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "./$deb"

files=(/usr/games/lemvaro /usr/share/applications/org.lemvaro.Lemvaro.desktop
    /usr/share/metainfo/org.lemvaro.Lemvaro.metainfo.xml
    /usr/share/icons/hicolor/256x256/apps/org.lemvaro.Lemvaro.png)
# Slim Debian images tell dpkg to leave out manual pages and documents (path-exclude).
if grep -qs '^path-exclude=/usr/share/man' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/*; then
    echo "dpkg leaves out manual pages on this machine: the manual page is not checked"
    man_page_kept=false
else
    files+=(/usr/share/man/man6/lemvaro.6.gz)
    man_page_kept=true
fi
if ! grep -qs '^path-exclude=/usr/share/doc' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/*; then
    files+=(/usr/share/doc/lemvaro/copyright /usr/share/doc/lemvaro/changelog.gz)
fi
for f in "${files[@]}"; do
    [ -e "$f" ] || { echo "the package did not install $f"; exit 1; }
done
[ ! -e /usr/bin/lemvaro ] || { echo "the package installed /usr/bin/lemvaro"; exit 1; }
desktop-file-validate /usr/share/applications/org.lemvaro.Lemvaro.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.lemvaro.Lemvaro.metainfo.xml

# The desktop file says Exec=lemvaro: Debian's PATH for every login has /usr/games.
debian_path=$(sed -n 's/^ENV_PATH[[:space:]]*PATH=//p' /etc/login.defs)
found=$(PATH="$debian_path" command -v lemvaro || true)
if [ "$found" != /usr/games/lemvaro ]; then
    echo "lemvaro is not /usr/games/lemvaro on Debian's PATH ($debian_path): '$found'"
    exit 1
fi

if $man_page_kept; then
    [ "$(man -w 6 lemvaro)" = /usr/share/man/man6/lemvaro.6.gz ]
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 6 lemvaro 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "man 6 lemvaro: $warnings"; exit 1; }
    page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man 6 lemvaro)
    grep -q 'lemvaro - letter-sliding puzzle' <<<"$page" || { echo "man 6 lemvaro: $page"; exit 1; }
fi

(cd tests/e2e && LEMVARO_BIN=/usr/games/lemvaro \
    LEMVARO_LAYOUT="$PWD/../../build/release/tests/e2e/layout.json" \
    LEMVARO_ASSETS_TOOL="$PWD/../../build/release/assets/lemvaro_assets_tool" \
    PYTHONDONTWRITEBYTECODE=1 \
    /usr/bin/python3 -m unittest -v \
        test_window.WindowTest.test_opens_with_the_solved_board_and_clock_at_zero \
        test_window.WindowTest.test_outer_frame_is_centred_on_the_screen)

trap - EXIT
"${as_root[@]}" apt-get purge -y -q lemvaro
for f in /usr/games/lemvaro /usr/share/doc/lemvaro /usr/share/man/man6/lemvaro.6.gz; do
    if [ -e "$f" ]; then
        echo "purging the package left $f behind"
        exit 1
    fi
done
echo "package round trip: lintian clean, installed, opened, purged"
