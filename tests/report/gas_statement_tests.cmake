# The gas statement: built in memory after a real calculation, and read back once by
# python-docx.
add_executable(gas_statement_tests gas_statement_test.cpp read_docx.cpp)
target_link_libraries(gas_statement_tests PRIVATE report Qt6::Core nlohmann_json::nlohmann_json
                                                  GTest::gtest_main)
target_compile_definitions(gas_statement_tests PRIVATE
  VALDORIA_PYTHON3="${VALDORIA_PYTHON3}"
  VALDORIA_READ_DOCX="${CMAKE_CURRENT_SOURCE_DIR}/read_docx.py")
set_target_properties(gas_statement_tests PROPERTIES AUTOMOC OFF)
gtest_discover_tests(gas_statement_tests)
