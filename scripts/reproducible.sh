#!/usr/bin/env bash
# Checks that one commit builds to the same bytes wherever it is built: the Debian package,
# the Windows program, its zip, its .msi and winget manifest, and the page's files are built
# a second time from a copy of the sources in another folder, and compared with the first
# build's (build/release, build/windows, build/web: scripts/test.sh has built them, so only
# the packing runs again there). The second build makes the shipped things alone, without
# tests or benchmarks.
#   scripts/reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
# Both builds take their times from the commit, as a build where SOURCE_DATE_EPOCH is not
# given does (cmake/CommitTime.cmake, which says why where there is none).
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(cmake -DSOURCE="$PWD" -P cmake/CommitTime.cmake)
    if [ -z "$SOURCE_DATE_EPOCH" ]; then
        echo "reproducible.sh: cannot check: without the commit's time (above) no two builds" \
            "are the same; set SOURCE_DATE_EPOCH to give it" >&2
        exit 1
    fi
    export SOURCE_DATE_EPOCH
fi

# The copy: every file git would commit (read only, so in a checkout another user owns
# too), or every file but the builds in sources unpacked from an archive; in a folder of
# another name and depth.
again=build/reproducible/sources/lemvaro
rm -rf build/reproducible
mkdir -p "$again"
if git -c safe.directory='*' rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -c safe.directory='*' ls-files -z --cached --others --exclude-standard |
        tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$again"
else
    tar --exclude=./build -cf - . | tar -xf - -C "$again"
fi

# What each preset ships, and how it is packed.
pack() { # folder preset
    case $2 in
    release)
        cmake --build "$1" --target lemvaro package_documents
        (cd "$1" && rm -f lemvaro_*.deb && cpack -G DEB >/dev/null)
        ;;
    windows)
        rm -f "$1"/lemvaro-*-win64.msi # its time is the commit's, which the build does not track
        cmake --build "$1" --target lemvaro msi
        (cd "$1" && rm -f lemvaro-*.zip && cpack -G ZIP >/dev/null)
        ;;
    web)
        cmake --build "$1" --target site
        ;;
    esac
}
shipped() { # folder preset: the files to compare, relative to the folder
    case $2 in
    release) (cd "$1" && ls lemvaro_*.deb) ;;
    windows) (cd "$1" && ls ui/win32/lemvaro.exe lemvaro-*-win64.zip lemvaro-*-win64.msi winget/*.yaml) ;;
    web) (cd "$1" && find site -type f | sort) ;;
    esac
}

different=0
for preset in release windows web; do
    [ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
    pack "build/$preset" "$preset"
    (cd "$again" && cmake --preset "$preset" -DLEMVARO_BUILD_TESTS=OFF \
        -DLEMVARO_BUILD_BENCH=OFF >/dev/null)
    pack "$again/build/$preset" "$preset"
    # The files the fresh build made (a folder built for a while may hold old ones too).
    for file in $(shipped "$again/build/$preset" "$preset"); do
        first=$(sha256sum 2>/dev/null <"build/$preset/$file" | cut -d' ' -f1 || true)
        second=$(sha256sum <"$again/build/$preset/$file" | cut -d' ' -f1)
        if [ "$first" = "$second" ]; then
            echo "same bytes  $first  $preset/$file"
        else
            echo "DIFFERENT   $preset/$file: ${first:-nothing} here, $second in $again"
            cmp "build/$preset/$file" "$again/build/$preset/$file" | head -n 1 || true
            different=1
        fi
    done
done
rm -rf build/reproducible
echo "reproducible builds checked in $((SECONDS - start)) s"
exit "$different"
