#!/usr/bin/env bash
# Installs what is missing, builds the game and opens it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --target lemvaro
exec build/release/lemvaro
