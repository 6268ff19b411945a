#!/bin/sh
# A throwaway Wine prefix for one test run.
#   wineprefix.sh make DIR     a fresh prefix in DIR (about 10 to 20 seconds)
#   wineprefix.sh remove DIR   stops that prefix's wineserver and deletes it
set -eu
WINEPREFIX=$2
WINEDEBUG=-all
# The prefix's locale is the tests' (tests/support/xsession.py), not the machine user's.
LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_CTYPE LC_MESSAGES LC_NUMERIC LC_TIME LC_COLLATE LC_MONETARY
# No Mono or Gecko installers, no desktop entries written.
WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES LANG
case $1 in
make)
    [ ! -e "$WINEPREFIX" ] || { wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"; }
    mkdir -p "$(dirname "$WINEPREFIX")"
    DISPLAY= wineboot -i
    # The caption's height, which Windows' frame metrics follow (its caption 18 pixels and
    # a border line, the dialog frame 3 pixels round), written down rather than left to
    # Wine's default: its frame then stands 19 pixels more above the client area than below,
    # as the tests' openbox frame does (20 above, 1 below; tests/support/openbox-rc.xml), so a
    # window centred by the one frame is centred by the other.
    DISPLAY= wine reg add 'HKCU\Control Panel\Desktop\WindowMetrics' /v CaptionHeight \
        /t REG_SZ /d -270 /f >/dev/null
    # Windows for the tests run without an X display (the unit tests) go to Wine's null
    # driver; with one (the end-to-end tests), to X as ever.
    DISPLAY= wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d x11,null \
        /f >/dev/null
    wineserver -w
    test -f "$WINEPREFIX/system.reg"
    ;;
remove)
    [ ! -e "$WINEPREFIX" ] || wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    ;;
*)
    echo "usage: $0 make|remove DIR" >&2
    exit 2
    ;;
esac
