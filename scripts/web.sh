#!/usr/bin/env bash
# Installs what is missing, builds the web page and serves it on http://127.0.0.1:8000
# until Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset web
cmake --build --preset web --target site
echo "Lemvaro: http://127.0.0.1:8000"
exec python3 tests/web/serve.py 8000 build/web/site
