# Window, GL and audio back ends: linked into the game binary only, so the core and its tests
# build and run without them. Without the packages the binary stays headless.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(TF_GLFW IMPORTED_TARGET glfw3)
  pkg_check_modules(TF_GLES IMPORTED_TARGET glesv2)
  pkg_check_modules(TF_OPENAL IMPORTED_TARGET openal)
  pkg_check_modules(TF_STB IMPORTED_TARGET stb)
endif()

if(TF_GLFW_FOUND AND TF_GLES_FOUND AND TF_OPENAL_FOUND AND TF_STB_FOUND)
  file(GLOB TF_BACKEND_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/backends/*.cpp)
  add_library(tf_backends OBJECT ${TF_BACKEND_SOURCES})
  target_link_libraries(tf_backends PUBLIC tf_platform PkgConfig::TF_GLFW PkgConfig::TF_GLES
    PkgConfig::TF_OPENAL PkgConfig::TF_STB PRIVATE tf_warnings)
  target_compile_definitions(tf_backends PRIVATE
    TF_DEFAULT_FONT="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
else()
  message(STATUS "Window back ends off: need glfw3, glesv2, openal and stb (tools/setup.sh)")
endif()
