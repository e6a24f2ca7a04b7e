#!/usr/bin/env bash
# Installs what is missing, builds Valdoria in Release and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
valdoria_install_deps

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVALDORIA_BUILD_TESTS=OFF -DVALDORIA_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --parallel "$(nproc)" --target valdoria valdoria-calc

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "The program is built: build/release/app/valdoria" >&2
  echo "To run it without a screen, use a virtual one:  xvfb-run -a build/release/app/valdoria" >&2
  exit 1
fi
exec build/release/app/valdoria
