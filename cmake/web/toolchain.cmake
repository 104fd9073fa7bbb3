# The toolchain of the browser build: Debian's emscripten, with the two things its own CMake
# toolchain gets wrong on this system.
#
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/web/toolchain.cmake \
#         -DBEAMFALL_WEB_PREFIX="$(scripts/web/build-libs.sh --prefix)"
#
# (or `emcmake cmake ...` with the same two settings: emcmake passes Emscripten.cmake, and this
# file adds nothing the game's build cannot also set itself). The libraries come from
# cmake/web/libraries.cmake, which the game's CMakeLists.txt includes when EMSCRIPTEN is set.

set(BEAMFALL_EMSCRIPTEN_ROOT "/usr/share/emscripten" CACHE PATH "Where Debian's emscripten lives")

# Test programs run under node. Without --no-experimental-fetch, node 18+ offers fetch and the
# loader of emscripten 3.1.6 uses it on a file path, which fails; emscripten's own default also
# passes a flag node 20 refuses, and CTest's discovery then fails and deletes the test programs.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(BEAMFALL_NODE node REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${BEAMFALL_NODE};--no-experimental-fetch" CACHE STRING
    "How CTest runs a WebAssembly test program")
endif()

include("${BEAMFALL_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

# emcc's optimizer at link time needs acorn, which Debian installs outside node's default paths.
# The configure checks link too, and the build's links go through this launcher, so neither
# depends on the caller's environment.
set(ENV{NODE_PATH} "/usr/share/nodejs")
set(CMAKE_C_LINKER_LAUNCHER "env;NODE_PATH=/usr/share/nodejs" CACHE STRING "")
set(CMAKE_CXX_LINKER_LAUNCHER "env;NODE_PATH=/usr/share/nodejs" CACHE STRING "")
