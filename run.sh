#!/usr/bin/env bash
# Installs what is missing, builds Valdoria in Release and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
# Only what building and running need; the test packages stay with ./test.sh.
valdoria_install_run_deps

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVALDORIA_BUILD_TESTS=OFF -DVALDORIA_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --parallel "$(nproc)" --target valdoria valdoria-calc

# The aliases for the Chinese face names of the statements, for this user, as an install turns
# them on (packaging/font-aliases.cmake): a word processor then shows statements in the Song
# and Kai faces.
aliases=${XDG_CONFIG_HOME:-$HOME/.config}/fontconfig/conf.d/65-valdoria-cjk-aliases.conf
if [ ! -e "$aliases" ] && [ ! -e /etc/fonts/conf.d/65-valdoria-cjk-aliases.conf ]; then
  install -D -m 644 packaging/65-valdoria-cjk-aliases.conf "$aliases"
  echo "Font aliases turned on: $aliases"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "The program is built: build/release/app/valdoria" >&2
  echo "To run it without a screen, use a virtual one (apt-get install xvfb):  xvfb-run -a build/release/app/valdoria" >&2
  exit 1
fi
exec build/release/app/valdoria
