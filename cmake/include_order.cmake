# Fails when a source includes a header of a folder above its own. Run as a CTest script test:
#   cmake -DROOT=<repository> -P cmake/include_order.cmake
#
# Levels, lowest first; a folder may include its own level's group and anything below it. Folders of one
# level but different groups (model and graphics) may not include each other. The figures folders call
# each other in cycles and form one group; model/* is one group above the figures, beside graphics.
# tests/ and fuzz/ folders may also include testing/ (the shared test support). testing/, demo/, bench/
# and resources/ stand above everything and are not checked.
set(HBV_LEVELS
  "0 platform platform"
  "1 foundation foundation"
  "2 objectdb objectdb"
  "3 figures geometry"
  "3 figures pattern"
  "3 figures relations/crossing"
  "3 figures relations/proximity"
  "3 figures drawmodes"
  "4 model model"
  "4 graphics graphics"
  "5 toolkit toolkit"
  "6 toolkit/qt toolkit/qt"
  "7 toolkit/grid toolkit/grid"
  "8 scheme scheme"
  "9 plot/manager plot/manager"
  "10 plot plot"
  "11 ui ui"
  "12 viewer/core viewer/core"
  "13 viewer/control viewer/control"
  "14 viewer/container viewer/container")

if(NOT ROOT)
  message(FATAL_ERROR "ROOT not given")
endif()

# The level and group of a path relative to ROOT (the longest folder prefix wins); empty when unchecked.
function(hbv_level_of path out_level out_group)
  set(best_length 0)
  set(level "")
  set(group "")
  foreach(entry IN LISTS HBV_LEVELS)
    separate_arguments(fields UNIX_COMMAND "${entry}")
    list(GET fields 0 entry_level)
    list(GET fields 1 entry_group)
    list(GET fields 2 folder)
    string(LENGTH "${folder}" length)
    string(FIND "${path}/" "${folder}/" at)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best_length ${length})
      set(level ${entry_level})
      set(group ${entry_group})
    endif()
  endforeach()
  set(${out_level} "${level}" PARENT_SCOPE)
  set(${out_group} "${group}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/*.h" "${ROOT}/*.cpp")
set(faults 0)
foreach(source IN LISTS sources)
  if(source MATCHES "^build/|^\\.")
    continue()
  endif()
  hbv_level_of("${source}" level group)
  if(level STREQUAL "")
    continue()
  endif()
  set(test_source FALSE)
  if(source MATCHES "/(tests|fuzz)/")
    set(test_source TRUE)
  endif()
  file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    if(test_source AND header MATCHES "^testing/")
      continue()
    endif()
    hbv_level_of("${header}" header_level header_group)
    if(header_level STREQUAL "" AND header MATCHES "^(testing|demo|bench|resources)/")
      set(header_level 99)
      set(header_group top)
    endif()
    if(header_level STREQUAL "" OR header_group STREQUAL group)
      continue()
    endif()
    if(NOT header_level LESS level)
      message(SEND_ERROR "${source}: includes ${header}, a folder at or above its own (${group})")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the folder order")
endif()
message(STATUS "include order: ${CMAKE_CURRENT_LIST_FILE}: every include points downwards")
