#!/usr/bin/env bash
# Installs what is missing, builds the web page and serves it on http://127.0.0.1:8000
# until Ctrl+C, with Python's own static file server (which serves .wasm as
# application/wasm), on this machine alone.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset web
cmake --build --preset web --target site
echo "Lemvaro: http://127.0.0.1:8000"
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build/web/site
