# The web build's libraries: Bullet built for WebAssembly and the header-only ones, from the
# sysroot tools/web-setup.sh makes, in place of the system packages the native build finds.
get_filename_component(TF_WEB_SYSROOT "${TF_WEB_SYSROOT}" ABSOLUTE)
if(NOT EXISTS "${TF_WEB_SYSROOT}/.bullet-3.24-wasm-exceptions")
  message(FATAL_ERROR "No Bullet for WebAssembly with its own exceptions in ${TF_WEB_SYSROOT}: "
    "run tools/web-setup.sh")
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${TF_WEB_SYSROOT}/include")
set(BULLET_INCLUDE_DIRS "${TF_WEB_SYSROOT}/include/bullet")
set(BULLET_LIBRARIES "${TF_WEB_SYSROOT}/lib/libBulletDynamics.a"
  "${TF_WEB_SYSROOT}/lib/libBulletCollision.a" "${TF_WEB_SYSROOT}/lib/libLinearMath.a")
# Without exceptions a data error would abort the module instead of ending the run with 3.
# WebAssembly's own exceptions cost nothing until one is thrown; emscripten's JavaScript ones
# send every call that may throw through JavaScript, which made loading the data many times
# slower than natively (docs/web.md). Every browser with WebGL2 that phones run has them.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Optimised across translation units at the link, and for size first: the module is smaller,
# for a page that must stay within its size budget.
add_compile_options(-flto -Oz)
add_link_options(-flto -Oz)
# The page never writes the data format's schema (--schema): its settings keep no schema makers.
add_compile_definitions(TF_DATA_SCHEMAS=0)
