# The liquid statement: its sentence table from real calculations, and the saved file read back
# by python-docx.
add_executable(liquid_statement_tests liquid_statement_test.cpp)
target_link_libraries(liquid_statement_tests PRIVATE valdoria::case valdoria::test_support
                                                     GTest::gtest_main)
gtest_discover_tests(liquid_statement_tests)
