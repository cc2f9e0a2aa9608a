# The rules alone, with the real chance: its sequences, and every recorded game
# checked on many threads at once. Built in the test build, and on its own
# under ThreadSanitizer (tests/replays/parallel.sh).
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)
include(GoogleTest)
add_executable(rules_tests ${CMAKE_CURRENT_LIST_DIR}/rules/chance_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replays/parallel_test.cpp)
target_compile_options(rules_tests PRIVATE ${NEMORIS_WARNINGS})
target_compile_definitions(rules_tests PRIVATE NEMORIS_CORPUS="${CMAKE_CURRENT_LIST_DIR}/replays")
target_link_libraries(rules_tests PRIVATE nemoris_rules nemoris_chance GTest::gtest GTest::gtest_main Threads::Threads)
