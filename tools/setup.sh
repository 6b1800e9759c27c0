#!/usr/bin/env bash
# Installs the Debian packages the project builds with, when they are missing.
# Sourced by ./play and ./test; exits non-zero with the one install line when it may not install.
set -euo pipefail

packages=(cmake g++ make ninja-build pkg-config nlohmann-json3-dev libbullet-dev libgtest-dev libgmock-dev
  libbenchmark-dev libglfw3-dev libgles-dev libegl-dev libopenal-dev libstb-dev
  fonts-dejavu-core xvfb xauth
  # clicks in the window for the recording test
  xdotool
  # the raise benchmark's peers; clang with libFuzzer for fuzz/
  libboost1.81-dev libsigc++-3.0-dev clang libclang-rt-14-dev
  # the format check in CI
  clang-format
  # an independent validator for the data format's schema in the tests
  python3 python3-jsonschema)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi

if [ "$(id -u)" -eq 0 ]; then
  apt_get=(apt-get)
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  apt_get=(sudo -n apt-get)
else
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${apt_get[@]}" update -qq
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
