# The liquefied-gas statement, built in memory from real calculations.
add_executable(liquefied_statement_tests liquefied_statement_test.cpp)
target_link_libraries(liquefied_statement_tests PRIVATE valdoria::case GTest::gtest_main)
# The table's rows name only the fields they set.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(liquefied_statement_tests PRIVATE -Wno-missing-field-initializers)
endif()
gtest_discover_tests(liquefied_statement_tests)
