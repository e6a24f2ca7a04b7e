#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, skipping the ones
# already installed so that a second run costs nothing. Sourced by run.sh (what building and
# running need) and test.sh (everything).
set -euo pipefail

# What building and running the programs need (./run.sh installs only these).
VALDORIA_RUN_PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libzip-dev zlib1g-dev
  nlohmann-json3-dev
  fonts-arphic-ukai fonts-arphic-uming
  xdg-utils
)
# What the tests, the benchmarks, the fuzzers and the packaging checks need besides.
VALDORIA_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-docx python3-iapws python3-fluids
  poppler-utils qpdf
  xvfb xauth
  libx11-dev unzip
  libsimdjson-dev
  clang-14 libclang-rt-14-dev
  desktop-file-utils appstream groff-base
  dpkg-dev file
)
VALDORIA_PACKAGES=("${VALDORIA_RUN_PACKAGES[@]}" "${VALDORIA_TEST_PACKAGES[@]}")

# Everything, and the packages named.
valdoria_install_deps() {
  valdoria_install_packages "${VALDORIA_PACKAGES[@]}" "$@"
}

# What building and running need, and the packages named.
valdoria_install_run_deps() {
  valdoria_install_packages "${VALDORIA_RUN_PACKAGES[@]}" "$@"
}

valdoria_install_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "error: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
      return 1
    fi
  fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
