#!/usr/bin/env bash
# Installs what is missing, then cross-builds the Windows program with mingw-w64, runs its unit
# tests and end-to-end suites under Wine and packs it: build/windows/ holds the .msi, the zip
# and the winget manifest, build/windows/ui/win32/lemvaro.exe the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --workflow --preset windows
