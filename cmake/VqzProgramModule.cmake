# vqz_add_program_module(NAME name PROGRAM program SOURCES ... LIBS ...)
# A module that lives beside a window program in bin/ as NAME.so and exports only what it marks
# as such: the program loads it on first need, so that the module's libraries are not loaded
# at start. Building the program builds the module.
function(vqz_add_program_module)
  cmake_parse_arguments(M "" "NAME;PROGRAM" "SOURCES;LIBS" ${ARGN})
  add_library(${M_NAME} MODULE ${M_SOURCES})
  target_link_libraries(${M_NAME} PRIVATE ${M_LIBS})
  set_target_properties(${M_NAME} PROPERTIES
    PREFIX ""
    SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${VQZ_BIN_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  add_dependencies(${M_PROGRAM} ${M_NAME})
endfunction()
