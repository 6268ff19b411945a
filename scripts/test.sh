#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the debug build, the same tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, a minute of fuzzing, the
# Windows program and its tests cross-built and run under Wine, the web page built with
# emscripten (its unit tests under Node, the page in headless Chromium), a round trip
# of the Debian package, and a second build of what is shipped in another folder, which
# must give the same bytes. The commands README gives a user (play, the page, Windows) run
# as README writes them, each judged as a user would see it (tests/readme).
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
