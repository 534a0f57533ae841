#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice (Release, and
# AddressSanitizer + UndefinedBehaviorSanitizer), then runs each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

export SDL_AUDIODRIVER=dummy
fuzz_seconds=${KC_FUZZ_SECONDS:-20}

for flavour in release asan; do
  echo "== $flavour build"
  bash scripts/build.sh "$flavour"
  echo "== $flavour tests"
  ctest --test-dir "build/$flavour" --output-on-failure -j "$(nproc)" --timeout 600
done

echo "== fuzz targets (${fuzz_seconds} s each)"
bash scripts/build.sh fuzz
shopt -s nullglob
for f in build/fuzz/bin/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds=$(find tests -type d -path "*/fuzz/corpus/${name#fuzz_}" -print -quit)
  echo "-- $name"
  log="build/fuzz/$name.log"
  if ! "$f" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
       "$corpus" ${seeds:+"$seeds"} >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz target $name failed"
    exit 1
  fi
  tail -n 1 "$log"
done
echo "All builds and tests passed."
