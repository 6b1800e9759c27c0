# Window, GL and audio back ends: a module beside the game binary (toyfactory-window.so) that
# only a window run loads, so a headless run, the core and its tests load none of their
# libraries. Without the packages the binary stays headless.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(TF_GLFW IMPORTED_TARGET glfw3)
  pkg_check_modules(TF_GLES IMPORTED_TARGET glesv2)
  pkg_check_modules(TF_OPENAL IMPORTED_TARGET openal)
  pkg_check_modules(TF_STB IMPORTED_TARGET stb)
endif()

if(TF_GLFW_FOUND AND TF_GLES_FOUND AND TF_OPENAL_FOUND AND TF_STB_FOUND)
  # Built in this directory, as the binary is: it looks for the module in its own.
  add_library(toyfactory-window MODULE ${TF_BACKEND_SOURCES})
  set_target_properties(toyfactory-window PROPERTIES PREFIX "")
  # Self-contained: it compiles its own copy of the few engine helpers it uses and calls nothing
  # in the binary, which exports nothing; only its entry is visible.
  target_sources(toyfactory-window PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/base/Files.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/render/Font.cpp)
  set_target_properties(toyfactory-window PROPERTIES CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(toyfactory-window PRIVATE -Wl,--no-undefined)
  target_include_directories(toyfactory-window PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(toyfactory-window PRIVATE PkgConfig::TF_GLFW PkgConfig::TF_GLES
    PkgConfig::TF_OPENAL PkgConfig::TF_STB tf_warnings)
  target_compile_definitions(toyfactory-window PRIVATE
    TF_DEFAULT_FONT="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
else()
  message(STATUS "Window back ends off: need glfw3, glesv2, openal and stb (tools/setup.sh)")
endif()
