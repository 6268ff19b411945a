#!/usr/bin/env bash
# Installs what is missing for the game alone, builds it and opens it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --play
cmake --preset play
cmake --build --preset play --target lemvaro
exec build/play/lemvaro
