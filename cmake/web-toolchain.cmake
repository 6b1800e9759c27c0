# The web build: Debian's emscripten, with Bullet and the header-only libraries from the
# sysroot that tools/web-setup.sh makes under build/web-sysroot.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(TF_WEB_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build/web-sysroot" CACHE PATH
  "Bullet for WebAssembly and links to the header-only libraries")
