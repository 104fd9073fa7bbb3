# The include fence (cmake/include_fence.cmake) on planted folders: each case writes one small
# checkout, runs the check the way the build does, and expects it to pass or to fail with the
# given message (a regular expression). Run by CTest (IncludeFence.PlantedFolders) with
#   -DFENCE_SCRIPT=<cmake/include_fence.cmake> -DFENCE_WORK=<a scratch folder>

if(NOT FENCE_SCRIPT OR NOT FENCE_WORK)
  message(FATAL_ERROR "pass -DFENCE_SCRIPT=<include_fence.cmake> and -DFENCE_WORK=<scratch folder>")
endif()
file(REMOVE_RECURSE "${FENCE_WORK}")
set(failures 0)

# Plants a checkout holding src/stages/stage_box.h, src/field/rock_parts.h and `file` with
# `text`, checks `mode` (a folder such as src/field, or TREE for the whole checkout) and compares
# with `expect` (PASS, or a regular expression the failure's output must match).
function(fence_case name file text mode expect)
  set(root "${FENCE_WORK}/${name}")
  file(WRITE "${root}/src/stages/stage_box.h" "#pragma once\n")
  file(WRITE "${root}/src/field/rock_parts.h" "#pragma once\n")
  string(REPLACE "@ROOT@" "${root}" text "${text}")
  file(WRITE "${root}/${file}" "${text}")
  set(stamp "${root}/checked.stamp")
  if(mode STREQUAL "TREE")
    set(args -DFENCE_TREE=ON)
  else()
    set(args -DFENCE_DIR=${mode} -DFENCE_TARGET=beamfall_field)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DFENCE_SOURCE_DIR=${root} ${args} -DFENCE_STAMP=${stamp} -P ${FENCE_SCRIPT}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REPLACE "@ROOT@" "${root}" expect "${expect}")
  set(wrong "")
  if(expect STREQUAL "PASS")
    if(NOT rc EQUAL 0 OR NOT EXISTS "${stamp}")
      set(wrong "expected to pass (and write its stamp), got ${rc}:\n${out}")
    endif()
  elseif(rc EQUAL 0 OR EXISTS "${stamp}")
    set(wrong "expected to fail, but it passed")
  elseif(NOT out MATCHES "${expect}")
    set(wrong "the message does not match\n  ${expect}\n${out}")
  endif()
  if(wrong)
    message(NOTICE "FAILED ${name}: ${wrong}")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  else()
    message(NOTICE "ok ${name}")
  endif()
endfunction()

set(head "#include \"field/rock.h\"\n#include <vector>\n")
set(fix_stages "write #include \"stages/stage_box.h\" and, if the folder may build on that one, add beamfall_stages to beamfall_field's DEPS")

# Out of the folder, every way a path can step out.
fence_case(UpToAnotherFolder src/field/rock.cpp "${head}#include \"../stages/stage_box.h\"\n" src/field
  "src/field/rock.cpp:3: error: #include \"../stages/stage_box.h\" steps out of src/field/ by a relative path.*${fix_stages}")
fence_case(SpacedAndCommented src/field/rock.cpp "${head}  #  include   \"../stages/stage_box.h\"  // the box\n" src/field
  "src/field/rock.cpp:3: error: .*${fix_stages}")
fence_case(ThroughItsOwnName src/field/rock.h "${head}#include \"field/../stages/stage_box.h\"\n" src/field
  "src/field/rock.h:3: error: #include \"field/../stages/stage_box.h\".*${fix_stages}")
fence_case(AngleBrackets src/field/rock.cpp "${head}#include <../stages/stage_box.h>\n" src/field
  "src/field/rock.cpp:3: error: .*${fix_stages}")
fence_case(AbsolutePath src/field/rock.cpp "${head}#include \"@ROOT@/src/stages/stage_box.h\"\n" src/field
  "src/field/rock.cpp:3: error: #include \"@ROOT@/src/stages/stage_box.h\" steps out of src/field/ by an absolute path.*${fix_stages}")
fence_case(IntoTheEngine src/field/rock.cpp "${head}#include \"../engine/core/component.h\"\n" src/field
  "write #include \"engine/core/component.h\" and, if the folder may build on that one, add beamfall_engine_core to beamfall_field's DEPS")
# Back into its own folder: refused all the same (the folder's own name says it), with no DEPS to add.
fence_case(BackIntoItself src/field/rock.cpp "${head}#include \"../field/rock_parts.h\"\n" src/field
  "src/field/rock.cpp:3: error: .*write #include \"field/rock_parts.h\" \\(docs")
# Every offence of a file, each on its own line number (blank lines and code between them).
fence_case(EveryOffenceCounted src/field/rock.cpp
  "${head}\n\nint a = 1;\n#include \"../stages/stage_box.h\"\n\n#include \"../field/rock_parts.h\"\n" src/field
  "rock.cpp:6: error: .*rock.cpp:8: error: .*2 include\\(s\\) step out")
# The whole tree: a test's folder names the fixture from the tests' root.
fence_case(TestsFolder tests/boss/fight_test.cpp "${head}#include \"../support/game_fixture.h\"\n" TREE
  "tests/boss/fight_test.cpp:3: error: .*write #include \"support/game_fixture.h\" \\(docs")

# What the fence leaves to the include roots (or is no include at all).
fence_case(FromAnIncludeRoot src/field/rock.cpp "${head}#include \"stages/stage_box.h\"\n" src/field PASS)
fence_case(OwnFolderByBareName src/field/rock.cpp "${head}#include \"rock_parts.h\"\n" src/field PASS)
fence_case(CommentedOut src/field/rock.cpp "${head}// #include \"../stages/stage_box.h\"\n" src/field PASS)
fence_case(DotsInAName src/field/rock.cpp "${head}#include \"field/rock..h\"\n" src/field PASS)
# Only the folder itself: a folder below it is another folder's check.
fence_case(NotBelowTheFolder src/field/deep/rock.cpp "#include \"../../stages/stage_box.h\"\n" src/field PASS)

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include-fence case(s) failed (above)")
endif()
