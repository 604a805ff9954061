# Script generation: template expansion, the generator and script files.
target_sources(blocks PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CodeGen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Variables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptFindings.cpp
)

if(M2200_TESTS)
  m2200_add_test(blocks_codegen_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/tests/codegen_template_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/codegen_generator_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/codegen_target_test.cpp
    LIBS blocks codegen_fixture veskcc_front)
  m2200_add_test(blocks_script_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/tests/script_golden_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/script_file_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/codegen_typing_test.cpp
    LIBS blocks codegen_fixture small_file_system test_text)
endif()
