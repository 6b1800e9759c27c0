# The web build's libraries: Bullet built for WebAssembly and the header-only ones, from the
# sysroot tools/web-setup.sh makes, in place of the system packages the native build finds.
get_filename_component(TF_WEB_SYSROOT "${TF_WEB_SYSROOT}" ABSOLUTE)
if(NOT EXISTS "${TF_WEB_SYSROOT}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "No Bullet for WebAssembly in ${TF_WEB_SYSROOT}: run tools/web-setup.sh")
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${TF_WEB_SYSROOT}/include")
set(BULLET_INCLUDE_DIRS "${TF_WEB_SYSROOT}/include/bullet")
set(BULLET_LIBRARIES "${TF_WEB_SYSROOT}/lib/libBulletDynamics.a"
  "${TF_WEB_SYSROOT}/lib/libBulletCollision.a" "${TF_WEB_SYSROOT}/lib/libLinearMath.a")
# Without exceptions a data error would abort the module instead of ending the run with 3.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
