# hbv_string_table(<target> MODULE <name> FILE <table.txt>...)
#   Compiles string tables in our text form (see tools/res_compile.cpp; several tables of one language
#   merge into one module) into a generated source of
#   <target> that defines the resource module <name>: registered by name when the program or library is
#   loaded, and reachable from code as `ResModule& ResModule_<name>()` (non-identifier characters of the
#   name become "_"), which also keeps a static library's linker from dropping the table.
function(hbv_string_table target)
  cmake_parse_arguments(A "" "MODULE" "FILE" ${ARGN})
  if(NOT A_MODULE OR NOT A_FILE)
    message(FATAL_ERROR "hbv_string_table(${target}) needs MODULE and FILE")
  endif()
  set(inputs)
  foreach(file IN LISTS A_FILE)
    get_filename_component(absolute ${file} ABSOLUTE)
    list(APPEND inputs ${absolute})
  endforeach()
  list(POP_FRONT inputs input)
  string(MAKE_C_IDENTIFIER ${A_MODULE} symbol)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/res_${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND hbv_res_compile ${input} ${output} ${A_MODULE} ${inputs}
    DEPENDS hbv_res_compile ${input} ${inputs}
    COMMENT "Compiling string table ${A_MODULE}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  target_link_libraries(${target} PRIVATE platform_res)
endfunction()
