# The libraries of the browser build, from the cache that scripts/web/build-libs.sh fills
# (`make web-libs`). It defines the targets that the native build gets from Debian's -dev
# packages, under the same names, so the game's modules keep their DEPS as they are:
#
#   SDL2::SDL2  SDL2_ttf::SDL2_ttf  SDL2_image::SDL2_image  SDL2_mixer::SDL2_mixer  box2d::box2d
#   SQLite::SQLite3  PkgConfig::GMP (gmpxx and gmp)  nlohmann_json::nlohmann_json  CLI11::CLI11
#   spdlog::spdlog (header-only, with fmt header-only: fmt::fmt)  Threads::Threads
#   TWEENY_INCLUDE_DIR  GLM_INCLUDE_DIR  FAST_FLOAT_INCLUDE_DIR
#   GTest_DIR, so that the game's own find_package(GTest) gives GTest::gtest, GTest::gmock and
#   GTest::gtest_main built for wasm32 (the test programs run under node through CTest)
#
# and nothing for fontconfig or PLplot, which the page has no use for (fonts are preloaded and
# opened by path; the plots are a desktop tool). How the game's CMakeLists.txt uses it:
#
#   if(EMSCRIPTEN)
#     include(cmake/web/libraries.cmake)      # configured with cmake/web/toolchain.cmake and
#   else()                                    # -DBEAMFALL_WEB_PREFIX=$(scripts/web/build-libs.sh --prefix)
#     find_package(SDL2 REQUIRED CONFIG) ...  # the native block as it is
#   endif()
#
# and, for the page's program, beamfall_web_preload(target file@/path ...) for its fonts and data.
#
# It also turns C++ exceptions on for every compile and link of the project: emscripten leaves
# them off by default, and then a throw aborts the page (a bad argument would not exit 2).
#
# Why no plain find_package: emscripten's toolchain searches only below its sysroot, whose
# lib/cmake/SDL2 is emscripten's own SDL2 port (it adds -sUSE_SDL=2 to every compile, and that
# port downloads from the internet). So each package's config is named by path (<Pkg>_DIR), and
# the prefix goes first in CMAKE_FIND_ROOT_PATH for the searches that remain (FreeType, from
# SDL2_ttf's config).

set(BEAMFALL_WEB_PREFIX "" CACHE PATH
  "The web libraries' prefix: the output of scripts/web/build-libs.sh --prefix")
if(NOT BEAMFALL_WEB_PREFIX OR NOT EXISTS "${BEAMFALL_WEB_PREFIX}/KEY")
  message(FATAL_ERROR "No built web libraries at BEAMFALL_WEB_PREFIX='${BEAMFALL_WEB_PREFIX}'. "
    "Run `make web-libs`, then configure with "
    "-DBEAMFALL_WEB_PREFIX=$(scripts/web/build-libs.sh --prefix).")
endif()
set(_web "${BEAMFALL_WEB_PREFIX}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${_web}")
# Rebuilding the libraries (a new key) changes the prefix: reconfigure when the key file moves.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_web}/KEY")

add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(GTest_DIR "${_web}/lib/cmake/GTest" CACHE PATH "" FORCE)
foreach(_pkg SDL2 SDL2_ttf SDL2_image SDL2_mixer box2d)
  set(${_pkg}_DIR "${_web}/lib/cmake/${_pkg}" CACHE PATH "" FORCE)
  find_package(${_pkg} REQUIRED CONFIG)
  # A static-only SDL2_* exports only <Pkg>::<Pkg>-static; the game links <Pkg>::<Pkg>.
  if(NOT TARGET ${_pkg}::${_pkg} AND TARGET ${_pkg}::${_pkg}-static)
    add_library(${_pkg}::${_pkg} INTERFACE IMPORTED)
    set_target_properties(${_pkg}::${_pkg} PROPERTIES INTERFACE_LINK_LIBRARIES ${_pkg}::${_pkg}-static)
  endif()
endforeach()

# SDL2_ttf's config finds FreeType with CMake's FindFreetype, which knows nothing of the static
# FreeType's own need for zlib (it reads gzip-compressed fonts).
if(TARGET Freetype::Freetype)
  set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_LINK_LIBRARIES "${_web}/lib/libz.a")
endif()

# SDL2 built from source (not emscripten's port) needs two JavaScript helpers that the port would
# have pulled in, and its JavaScript calls _htons/_ntohs. `$` does not survive CMake's quoting,
# so the helpers' names come from a file. The options go with SDL2::SDL2, since every program
# that links SDL needs them.
set(BEAMFALL_WEB_EXPORTED_FUNCTIONS _main _htons _ntohs CACHE STRING
  "The C functions a web program exports (add _malloc etc. when the page's script calls them)")
list(JOIN BEAMFALL_WEB_EXPORTED_FUNCTIONS "," _exports)
get_target_property(_sdl2 SDL2::SDL2 ALIASED_TARGET)  # SDL2::SDL2-static for a static-only SDL2
if(NOT _sdl2)
  set(_sdl2 SDL2::SDL2)
endif()
set_property(TARGET ${_sdl2} APPEND PROPERTY INTERFACE_LINK_OPTIONS
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/sdl2-library-funcs.json"
  "-sEXPORTED_FUNCTIONS=${_exports}")

find_package(SQLite3 REQUIRED)  # FindSQLite3 finds include/sqlite3.h and lib/libsqlite3.a first

add_library(PkgConfig::GMP INTERFACE IMPORTED)
set_target_properties(PkgConfig::GMP PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_web}/include"
  INTERFACE_LINK_LIBRARIES "${_web}/lib/libgmpxx.a;${_web}/lib/libgmp.a")

# The header-only libraries, copied from Debian's -dev packages into the prefix. spdlog is used
# header-only (no SPDLOG_COMPILED_LIB) over fmt header-only; Debian's tweakme.h already sets
# spdlog for an external fmt.
add_library(fmt::fmt INTERFACE IMPORTED)
set_target_properties(fmt::fmt PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_web}/include" INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
add_library(spdlog::spdlog INTERFACE IMPORTED)
set_target_properties(spdlog::spdlog PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_web}/include" INTERFACE_LINK_LIBRARIES fmt::fmt)
foreach(_target nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${_target} INTERFACE IMPORTED)
  set_target_properties(${_target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_web}/include")
endforeach()
set(TWEENY_INCLUDE_DIR "${_web}/include" CACHE PATH "" FORCE)
set(GLM_INCLUDE_DIR "${_web}/include" CACHE PATH "" FORCE)
set(FAST_FLOAT_INCLUDE_DIR "${_web}/include" CACHE PATH "" FORCE)

# No threads on the page (no SharedArrayBuffer): emscripten's libc answers the pthread checks,
# and Threads::Threads carries no flag.
find_package(Threads REQUIRED)

# beamfall_web_preload(<target> <host file or folder>@<path in the page> ...): files the page's
# program finds in its file system at start. Each is written as its own "SHELL:" option, since
# CMake would merge repeated --preload-file flags into one.
function(beamfall_web_preload target)
  foreach(_item IN LISTS ARGN)
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${_item}")
  endforeach()
endfunction()
