# The unit tests, each one a ctest test of its own name.
# Registered here, where the test binary was made, once every folder has added its test sources.
include(GoogleTest)
if(CMAKE_CROSSCOMPILING AND WIN32)
  # Listing the binary's tests would need Wine at build time: the names come from the test
  # sources instead, read again whenever one of them changes. A check compares them with the
  # binary's own list, so that a test the reading misses (or one compiled out) cannot go unseen.
  # The tests run through tools/wine-test, which starts the program again when Wine ended it before
  # any test ran.
  set_target_properties(soundsetup_tests PROPERTIES CROSSCOMPILING_EMULATOR
                        "${CMAKE_SOURCE_DIR}/tools/wine-test;${CMAKE_BINARY_DIR}/wineprefix")
  gtest_add_tests(TARGET soundsetup_tests TEST_LIST unit_tests)
  set_tests_properties(${unit_tests} PROPERTIES FIXTURES_REQUIRED wine_prefix
                       SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  string(REPLACE ";" "\n" unit_test_names "${unit_tests}")
  file(WRITE ${CMAKE_BINARY_DIR}/unit-test-names.txt "${unit_test_names}\n")
  string(REPLACE ";" "|" emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
  add_test(NAME unit_test_names
           COMMAND ${CMAKE_COMMAND} "-DRUN=${emulator}"
                   -DPROGRAM=$<TARGET_FILE:soundsetup_tests>
                   -DNAMES=${CMAKE_BINARY_DIR}/unit-test-names.txt -DMUST_MATCH=*DoubleByte*
                   -P ${CMAKE_SOURCE_DIR}/cmake/check-unit-test-names.cmake)
  set_tests_properties(unit_test_names PROPERTIES FIXTURES_REQUIRED wine_prefix)
else()
  # The list comes from the built binary itself.
  gtest_discover_tests(soundsetup_tests DISCOVERY_TIMEOUT 120)
endif()
