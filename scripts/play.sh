#!/usr/bin/env bash
# Installs what is missing, builds the Release flavour and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release
exe=build/release/bin/KreloCheckers
if [ ! -x "$exe" ]; then
  echo "Everything that exists is built, but the game program KreloCheckers is not built yet."
  exit 0
fi
exec "$exe" "$@"
