# The libraries of the web build, from the prefix that scripts/web fills (SDL2 and Bullet built for
# WebAssembly, the header-only libraries copied from their packages). Defines the same names that the
# desktop build gets from find_package, so the targets link alike.
set(HOPPING_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "SDL2, Bullet and headers for the web build")
if(NOT EXISTS "${HOPPING_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No SDL2 for the web in ${HOPPING_WEB_PREFIX}: build with scripts/web")
endif()

set(HOPPING_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
# Link options that the toolchain at hand needs (scripts/web sets them), as one command-line string.
set(HOPPING_WEB_LINK_FLAGS "" CACHE STRING "Extra link options of the web build")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${HOPPING_WEB_LINK_FLAGS}")
set(BULLET_INCLUDE_DIRS "${HOPPING_WEB_PREFIX}/include/bullet")
set(BULLET_LIBRARIES
    "${HOPPING_WEB_PREFIX}/lib/libBulletDynamics.a" "${HOPPING_WEB_PREFIX}/lib/libBulletCollision.a"
    "${HOPPING_WEB_PREFIX}/lib/libLinearMath.a")
set(STB_INCLUDE_DIR "${HOPPING_WEB_PREFIX}/include/stb")

add_library(SDL2::SDL2 INTERFACE IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${HOPPING_WEB_PREFIX}/include/SDL2"
                      INTERFACE_LINK_LIBRARIES "${HOPPING_WEB_PREFIX}/lib/libSDL2.a")
# WebGL 2 comes with the toolchain's own GLES3 headers and library.
add_library(OpenGL::GL INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                      "${HOPPING_WEB_PREFIX}/include")

# The standard headers that emscripten's libc++ lacks; the engine catches exceptions, so they are on.
add_compile_options(-fexceptions)
include_directories(SYSTEM ${HOPPING_WEB_DIR}/shim)
add_compile_definitions(HOPPING_WEB=1)

# Adds the browser's link settings and the packaged data to the executable, and puts the page beside it.
function(hopping_web_page target)
  set(out "${CMAKE_SOURCE_DIR}/build/web")
  set(data "${CMAKE_BINARY_DIR}/web-data")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${out}")
  target_link_options(${target} PRIVATE
    -fexceptions
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=0
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
    -lidbfs.js
    --shell-file "${HOPPING_WEB_DIR}/page/index.html"
    --pre-js "${HOPPING_WEB_DIR}/page/pre.js"
    "--preload-file" "${data}@/assets")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               "${HOPPING_WEB_DIR}/page/index.html" "${HOPPING_WEB_DIR}/page/pre.js")
  # The manifest, the icons and the service worker (named after this build) beside the page.
  file(GLOB icons CONFIGURE_DEPENDS "${HOPPING_WEB_DIR}/page/icons/*.png")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${HOPPING_WEB_DIR}/page/manifest.webmanifest"
               "${HOPPING_WEB_DIR}/page/sw.js.in" "${HOPPING_WEB_DIR}/PageFiles.cmake" ${icons})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DPAGE=${HOPPING_WEB_DIR}/page -P ${HOPPING_WEB_DIR}/PageFiles.cmake
    COMMENT "Adding the manifest, the icons and the service worker to the page")
  # The data folder: the resources (sounds as Ogg Vorbis), and the fonts cut to the characters the game's
  # texts use (tools/subset_fonts.py; the desktop build keeps the full fonts).
  file(GLOB_RECURSE resources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/Resources/*")
  find_program(OGGENC oggenc)
  set(pack_sounds "")
  if(OGGENC)
    set(pack_sounds COMMAND ${CMAKE_COMMAND} -DOGGENC=${OGGENC} -DDIR=${data}/Resources -P
                    ${HOPPING_WEB_DIR}/PackSounds.cmake)
  else()
    message(WARNING "oggenc (vorbis-tools) not found: the web data keeps its sounds as WAV, a larger download")
  endif()
  file(GLOB fonts CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/Fonts/*" "${CMAKE_SOURCE_DIR}/assets/Fonts/web/*")
  add_custom_command(
    OUTPUT "${data}/stamp"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${data}"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/assets/Resources" "${data}/Resources"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/assets/Fonts" "${data}/Fonts"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/assets/Fonts/web" "${data}/Fonts"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${data}/Fonts/web"
    ${pack_sounds}
    COMMAND ${CMAKE_COMMAND} -E touch "${data}/stamp"
    DEPENDS ${resources} ${fonts} ${HOPPING_WEB_DIR}/PackSounds.cmake
    COMMENT "Packing the web data folder")
  add_custom_target(${target}-web-data DEPENDS "${data}/stamp")
  add_dependencies(${target} ${target}-web-data)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${data}/stamp")
endfunction()
