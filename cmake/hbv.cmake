# Helpers shared by every folder's CMakeLists.txt.
#
#   hbv_library(<target> [DIRS <dir>...] [DEPS <lib>...])
#       A static library of every *.cpp directly in the given folders (default: the current one).
#       Includes are written from the repository root: #include "foundation/k_string.h".
#   hbv_tests(<target> [DEPS <lib>...] [OPTIMIZED <file>...])
#       One GoogleTest program of tests/*.cpp, each test registered with CTest. In the sanitizer build the
#       test sources compile without optimisation (they are most of the build's time and run little code of
#       their own); a test that runs header-only oracle code (Boost.Geometry, CGAL) names its file under
#       OPTIMIZED to keep the build's optimisation, or the oracle would take minutes.
#   hbv_fuzzers(<prefix> [DEPS <lib>...])
#       One program per fuzz/*.cpp (each defines LLVMFuzzerTestOneInput). With HBV_FUZZ it is a libFuzzer
#       target; otherwise it links testing/replay/fuzz_replay_main.cpp, which runs the target over files given on the
#       command line, and tests/corpus/<name>/ (when present) is replayed as a CTest test.

function(hbv_library target)
  cmake_parse_arguments(A "" "" "DIRS;DEPS" ${ARGN})
  if(NOT A_DIRS)
    set(A_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(srcs)
  foreach(dir IN LISTS A_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${A_DEPS})
  else()
    # A folder whose code is headers only (or not written yet).
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${A_DEPS})
  endif()
endfunction()

function(hbv_tests target)
  cmake_parse_arguments(A "" "DIR" "DEPS;OPTIMIZED" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR tests)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${A_DEPS} GTest::gmock GTest::gtest_main)
  if(HBV_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
    # Source options come after the target's on the command line, so these files keep -O1.
    foreach(file IN LISTS A_OPTIMIZED)
      set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS -O1)
    endforeach()
  endif()
  # Tests run with a home folder of the build's own: files a session keeps there (the panel placement
  # store) are neither read from nor written to the user's home.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-home)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "HOME=set:${CMAKE_BINARY_DIR}/test-home")
endfunction()

function(hbv_fuzzers prefix)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
  foreach(src IN LISTS srcs)
    get_filename_component(name ${src} NAME_WE)
    set(target ${prefix}_${name})
    if(HBV_FUZZ)
      add_executable(${target} ${src})
      target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    else()
      add_executable(${target} ${src} ${PROJECT_SOURCE_DIR}/testing/replay/fuzz_replay_main.cpp)
      set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/tests/corpus/${name})
      if(IS_DIRECTORY ${corpus})
        add_test(NAME ${target}.replay COMMAND ${target} ${corpus})
      endif()
    endif()
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE ${A_DEPS})
  endforeach()
endfunction()
