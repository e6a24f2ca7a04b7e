# The gas statement: built in memory after a real calculation, and read back once by
# python-docx.
add_executable(gas_statement_tests gas_statement_test.cpp)
target_link_libraries(gas_statement_tests PRIVATE valdoria::case valdoria::test_support
                                                  GTest::gtest_main)
gtest_discover_tests(gas_statement_tests)
