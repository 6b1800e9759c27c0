# The web page: the module with the web back end, its data package and the page's own files in
# build/web. Everything the page loads comes from its own origin.
set(TF_PAGE_DIR "${CMAKE_SOURCE_DIR}/build/web")
# Its own display, built in: no window module (cmake/Sources.cmake).
add_library(tf_web_backends OBJECT ${TF_WEB_BACKEND_SOURCES})
target_link_libraries(tf_web_backends PUBLIC tf_platform PRIVATE tf_warnings)
target_include_directories(tf_web_backends SYSTEM PRIVATE "${TF_WEB_SYSROOT}/include")
target_compile_definitions(tf_web_backends PRIVATE TF_DEFAULT_FONT="/fonts/Text.ttf")
# stb's own code is not ours to hold to our warnings.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/backends/web/StbImplementation.cpp
  PROPERTIES COMPILE_OPTIONS "-w")

add_executable(toyfactory src/app/WebMain.cpp src/app/Wiring.cpp)
target_link_libraries(toyfactory PRIVATE tf_core tf_web_backends tf_warnings)
target_compile_definitions(toyfactory PRIVATE TF_WEB_BACKENDS=1)
set_target_properties(toyfactory PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${TF_PAGE_DIR}" SUFFIX ".js")
target_link_options(toyfactory PRIVATE
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lopenal
  -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0 -sGL_PREINITIALIZED_CONTEXT=1
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
  # The C library's strtod, in WebMain.cpp, with an exact fast path first.
  -Wl,--wrap=strtod)
# -DTF_WEB_PROFILING=ON keeps the functions' names in the module, for the browser's profiler.
option(TF_WEB_PROFILING "Keep function names in the module for profiling" OFF)
if(TF_WEB_PROFILING)
  target_link_options(toyfactory PRIVATE --profiling-funcs)
endif()
# -DTF_WEB_DIAGNOSTICS=ON: a module that checks its own memory use, for hunting a fault the
# browser reports only as a bare trap. Every load and store is checked against the heap, the
# stack pointer against the stack's bounds, and the runtime's own calls against misuse; a fault
# then stops at its source with the function names on the stack. Slow: never the shipped page.
option(TF_WEB_DIAGNOSTICS "Link the page with memory, stack and runtime checks" OFF)
if(TF_WEB_DIAGNOSTICS)
  target_link_options(toyfactory PRIVATE -sASSERTIONS=2 -sSAFE_HEAP=1 -sSTACK_OVERFLOW_CHECK=2
    --profiling-funcs)
endif()
set_property(TARGET toyfactory APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)
# The page's folder comes back when it was removed, without a new configure.
add_custom_command(TARGET toyfactory PRE_LINK COMMAND ${CMAKE_COMMAND} -E make_directory "${TF_PAGE_DIR}")

# The data package (data/ and a font cut down to the glyphs the game draws), the page, its
# manifest and the service worker that lets it start offline.
file(GLOB_RECURSE TF_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
file(GLOB TF_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
add_custom_command(
  OUTPUT "${TF_PAGE_DIR}/game.data" "${TF_PAGE_DIR}/game-data.js" "${TF_PAGE_DIR}/sw.js"
         "${TF_PAGE_DIR}/index.html"
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web-page.py --data ${CMAKE_SOURCE_DIR}/data
          --font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf --page ${CMAKE_SOURCE_DIR}/web
          --out "${TF_PAGE_DIR}" --work "${CMAKE_BINARY_DIR}/page"
  DEPENDS ${TF_DATA_FILES} ${TF_PAGE_FILES} ${CMAKE_SOURCE_DIR}/tools/web-page.py toyfactory
  COMMENT "Packing the data and writing the page")
add_custom_target(web_page ALL DEPENDS "${TF_PAGE_DIR}/game.data" "${TF_PAGE_DIR}/sw.js")
