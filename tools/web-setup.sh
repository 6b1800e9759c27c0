#!/usr/bin/env bash
# Sets up the web build: the Debian packages it needs (emscripten; chromium, Firefox and
# WebKitGTK's WebDriver with a virtual X display for the browser checks; the font subsetter) and, once, Bullet built for WebAssembly from Debian's own source
# package into a sysroot under build/web-sysroot, beside links to the header-only libraries.
# Run by ./play web and ./test web only, so the native set-up stays lean.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten chromium firefox-esr webkit2gtk-driver xvfb python3-websocket fonttools dpkg-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core
  cmake make python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# Bullet's source comes from Debian's source package: that needs a deb-src line.
src_list=/etc/apt/sources.list.d/toyfactory-debian-src.sources
need_src=0
sysroot=build/web-sysroot
# Bullet is built with the same WebAssembly exceptions as the game: a sysroot of another kind is
# rebuilt.
marker=.bullet-3.24-wasm-exceptions
[ -f "$sysroot/$marker" ] || need_src=1
if [ "$need_src" -eq 1 ] && ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_src=2
fi

if [ ${#missing[@]} -gt 0 ] || [ "$need_src" -eq 2 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    as_root=()
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
  else
    echo "The web build needs root once. Run:" >&2
    [ "$need_src" -eq 2 ] && echo "  enable a deb-src line for Debian's main archive" >&2
    [ ${#missing[@]} -gt 0 ] && echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  if [ "$need_src" -eq 2 ]; then
    # The same archive and suites as the binary packages, for source packages.
    "${as_root[@]}" tee "$src_list" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  fi
  echo "Installing for the web build: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  [ ${#missing[@]} -eq 0 ] ||
    "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# This emscripten's optimiser needs Debian's node modules.
export NODE_PATH=/usr/share/nodejs

if [ ! -f "$sysroot/$marker" ]; then
  echo "Building Bullet for WebAssembly (once, into $sysroot)"
  work=build/web-deps
  rm -rf "$work" "$sysroot"
  mkdir -p "$work"
  (cd "$work" && apt-get source -qq bullet >/dev/null 2>&1)
  src="$(find "$work" -maxdepth 1 -type d -name 'bullet-*' | head -n 1)"
  [ -n "$src" ] || { echo "apt-get source bullet gave no source tree" >&2; exit 1; }
  # Single precision and the three libraries the game links, as Debian's libbullet-dev has them.
  emcmake cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PWD/$sysroot" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DBUILD_EGL=OFF -DINSTALL_LIBS=ON -DCMAKE_CXX_FLAGS=-fwasm-exceptions \
    >"$work/configure.log" 2>&1 || { tail -n 30 "$work/configure.log" >&2; exit 1; }
  jobs="${TF_JOBS:-$(nproc 2>/dev/null || echo 2)}"
  for t in LinearMath BulletCollision BulletDynamics; do
    cmake --build "$work/build" -j"$jobs" --target "$t" >"$work/build-$t.log" 2>&1 ||
      { tail -n 30 "$work/build-$t.log" >&2; exit 1; }
  done
  root="$PWD"
  mkdir -p "$sysroot/lib" "$sysroot/include/bullet"
  find "$work/build/src" -name '*.a' -exec cp {} "$sysroot/lib/" \;
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$root/$sysroot/include/bullet/" \;)
  touch "$sysroot/$marker"
fi
# The header-only libraries, without the rest of the native include directory.
ln -sfn /usr/include/nlohmann "$sysroot/include/nlohmann"
ln -sfn /usr/include/stb "$sysroot/include/stb"
