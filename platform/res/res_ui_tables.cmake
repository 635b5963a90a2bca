# hbv_ui_resources(<target> MODULE <name> FILE <table.txt>)
#   Compiles a table of tool bars, bitmaps, icons and dialogs in our text form (see
#   tools/res_ui_compile.cpp) into a generated source of <target>: the tables join the resource module
#   <name> (res_ui.h) while the program or library is loaded, and are reachable from code as
#   `const ResUiTables& ResUiTables_<name>()`. Files the table names are dependencies of the build.
function(hbv_ui_resources target)
  cmake_parse_arguments(A "" "MODULE;FILE" "" ${ARGN})
  if(NOT A_MODULE OR NOT A_FILE)
    message(FATAL_ERROR "hbv_ui_resources(${target}) needs MODULE and FILE")
  endif()
  get_filename_component(input ${A_FILE} ABSOLUTE)
  get_filename_component(directory ${input} DIRECTORY)
  file(GLOB pictures CONFIGURE_DEPENDS ${directory}/*.bmp)
  string(MAKE_C_IDENTIFIER ${A_MODULE} symbol)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/res_ui_${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND hbv_res_ui_compile ${input} ${output} ${A_MODULE}
    DEPENDS hbv_res_ui_compile ${input} ${pictures}
    COMMENT "Compiling resource tables ${A_MODULE}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  target_link_libraries(${target} PRIVATE platform_res)
endfunction()
