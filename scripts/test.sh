#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test (docs/TESTING.md lists them):
#   debug  the unit tests, the Qt window offscreen, the end-to-end suites under Xvfb, Wayland
#          compositors, AT-SPI and Orca;
#   asan   the same under AddressSanitizer and UndefinedBehaviorSanitizer (fewer desktops);
#   fuzz   a minute of libFuzzer on the puzzle;
#   web    the page built with emscripten: its unit tests under Node, the page in Chromium,
#          Firefox ESR and WebKitGTK, and with Orca in Chromium.
# Then README's own commands as a user types them (tests/readme: play, the page, and Windows,
# whose command cross-builds the Windows program, runs its tests under Wine and packs it);
# a round trip of the Debian package; and a second build of what is shipped, in another
# folder, which must give the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
for preset in debug asan fuzz web; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
tests/readme/readme_commands.py check test play web windows
scripts/package-roundtrip.sh
scripts/reproducible.sh
