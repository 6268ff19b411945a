#!/bin/sh
# A throwaway Wine prefix for one test run.
#   wineprefix.sh make DIR     a fresh prefix in DIR (about 10 to 20 seconds)
#   wineprefix.sh remove DIR   stops that prefix's wineserver and deletes it
set -eu
WINEPREFIX=$2
WINEDEBUG=-all
# No Mono or Gecko installers, no desktop entries written.
WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
case $1 in
make)
    [ ! -e "$WINEPREFIX" ] || { wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"; }
    mkdir -p "$(dirname "$WINEPREFIX")"
    DISPLAY= wineboot -i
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
