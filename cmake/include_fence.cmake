# The include fence: refuses an #include that steps out of its folder by a relative path.
#
# A module sees other folders only through its include roots (beamfall_module in
# CMakeLists.txt), but the compiler looks for a quoted include in the including file's own
# directory first, so `#include "../stages/stage_box.h"` from src/field/ would compile whatever
# field builds on. This check closes that hole: no include path may hold a `..` step or be
# absolute. A folder names its own headers and those of other folders from an include root
# ("field/rock.h", "stages/stage_box.h"), and the roots decide whether it may.
#
# Run with `cmake -P`:
#   -DFENCE_SOURCE_DIR=<the checkout>  paths in the messages are relative to it
#   one module's folder (the build runs this before compiling a module):
#     -DFENCE_DIR=<folder under the checkout, e.g. src/field>  its *.h and *.cpp, not below
#     -DFENCE_TARGET=<the module's target, named in the fix>   (optional)
#     -DFENCE_STAMP=<file written when the folder passes>       (optional)
#   or the whole tree (a test): -DFENCE_TREE=ON, every *.h and *.cpp under src/, tests/, bench/
#     and fuzz/.
# Each refused include is one line `<file>:<line>: error: ...` naming the fix; the run then fails.

if(NOT FENCE_SOURCE_DIR)
  message(FATAL_ERROR "include_fence.cmake: pass -DFENCE_SOURCE_DIR=<the checkout>")
endif()
get_filename_component(FENCE_SOURCE_DIR "${FENCE_SOURCE_DIR}" ABSOLUTE)

if(FENCE_TREE)
  set(globs)
  foreach(top src tests bench fuzz)
    list(APPEND globs ${FENCE_SOURCE_DIR}/${top}/*.h ${FENCE_SOURCE_DIR}/${top}/*.cpp)
  endforeach()
  file(GLOB_RECURSE files LIST_DIRECTORIES false ${globs})
elseif(FENCE_DIR)
  file(GLOB files LIST_DIRECTORIES false ${FENCE_SOURCE_DIR}/${FENCE_DIR}/*.h ${FENCE_SOURCE_DIR}/${FENCE_DIR}/*.cpp)
else()
  message(FATAL_ERROR "include_fence.cmake: pass -DFENCE_DIR=<folder> or -DFENCE_TREE=ON")
endif()
list(SORT files)

# The fix for `path` included from `dir`: the same header named from an include root
# (`out`), and the module that folder is (`out_module`, empty outside src/).
function(fence_fix dir path out out_module)
  # The header the compiler would find: beside the including file, else under a root (through
  # a root's link to its folder, "field/../stages" is src/stages).
  if(IS_ABSOLUTE "${path}")
    set(target "${path}")
  else()
    get_filename_component(target "${dir}/${path}" ABSOLUTE)
    foreach(root src tests)
      if(NOT EXISTS "${target}")
        get_filename_component(target "${FENCE_SOURCE_DIR}/${root}/${path}" ABSOLUTE)
      endif()
    endforeach()
    if(NOT EXISTS "${target}")
      get_filename_component(target "${dir}/${path}" ABSOLUTE)
    endif()
  endif()
  set(${out_module} "" PARENT_SCOPE)
  foreach(root src tests)
    file(RELATIVE_PATH rel "${FENCE_SOURCE_DIR}/${root}" "${target}")
    if(NOT rel MATCHES "^\\.\\.")
      set(${out} "#include \"${rel}\"" PARENT_SCOPE)
      if(root STREQUAL "src")
        get_filename_component(folder "${rel}" DIRECTORY)
        string(REPLACE "/" "_" module "beamfall_${folder}")
        set(${out_module} "${module}" PARENT_SCOPE)
      endif()
      return()
    endif()
  endforeach()
  set(${out} "the header's path from an include root" PARENT_SCOPE)
endfunction()

set(include_line "(^|\n)[ \t]*#[ \t]*include[ \t]*[\"<]([^\">\n]*)[\">]")
set(refused 0)
foreach(file ${files})
  file(READ "${file}" text)
  # The quick test first: most files hold no `..` and no absolute path in any include.
  if(NOT text MATCHES "#[ \t]*include[ \t]*[\"<](/|[A-Za-z]:|[^\">\n]*\\.\\.)")
    continue()
  endif()
  file(RELATIVE_PATH shown "${FENCE_SOURCE_DIR}" "${file}")
  get_filename_component(dir "${file}" DIRECTORY)
  file(RELATIVE_PATH shown_dir "${FENCE_SOURCE_DIR}" "${dir}")
  set(line 1)
  set(rest "${text}")
  while(rest MATCHES "${include_line}")
    set(whole "${CMAKE_MATCH_0}")
    set(path "${CMAKE_MATCH_2}")
    string(FIND "${rest}" "${whole}" at)
    string(SUBSTRING "${rest}" 0 ${at} before)
    string(LENGTH "${whole}" whole_length)
    math(EXPR after "${at} + ${whole_length}")
    string(SUBSTRING "${rest}" ${after} -1 rest)
    # Count the lines up to the include itself (the match starts with the newline before it).
    string(REGEX MATCHALL "\n" breaks "${before}${whole}")
    list(LENGTH breaks n)
    math(EXPR at_line "${line} + ${n}")
    set(line ${at_line})  # `rest` now starts on the include's line, after it
    if(path MATCHES "(^|[/\\\\])\\.\\.([/\\\\]|$)" OR path MATCHES "^(/|[A-Za-z]:)")
      fence_fix("${dir}" "${path}" fix module)
      set(how "a relative")
      if(path MATCHES "^(/|[A-Za-z]:)")
        set(how "an absolute")
      endif()
      set(deps "")
      if(FENCE_TARGET AND module AND NOT module STREQUAL FENCE_TARGET)
        set(deps " and, if the folder may build on that one, add ${module} to ${FENCE_TARGET}'s DEPS")
      endif()
      message(NOTICE "${shown}:${at_line}: error: #include \"${path}\" steps out of ${shown_dir}/ by ${how} path, "
                     "around the include roots that keep the direction; write ${fix}${deps} "
                     "(docs/architecture.md, \"How the build keeps the direction\")")
      math(EXPR refused "${refused} + 1")
    endif()
  endwhile()
endforeach()

if(refused GREATER 0)
  message(FATAL_ERROR "${refused} include(s) step out of their folder (above)")
endif()
if(FENCE_STAMP)
  get_filename_component(stamp_dir "${FENCE_STAMP}" DIRECTORY)
  file(MAKE_DIRECTORY "${stamp_dir}")
  file(TOUCH "${FENCE_STAMP}")
endif()
