# The window front: its pace on a clock of the test's own, key presses through
# SDL's dummy video driver, and the real program in an X server of its own.
if(TARGET orbits_window)
  add_executable(WindowPaceTest ${CMAKE_CURRENT_SOURCE_DIR}/WindowPaceTest.cpp ${PROJECT_SOURCE_DIR}/display/Pace.cpp)
  target_include_directories(WindowPaceTest PRIVATE ${PROJECT_SOURCE_DIR}/display)
  target_link_libraries(WindowPaceTest PRIVATE GTest::gtest GTest::gtest_main)
  gtest_discover_tests(WindowPaceTest DISCOVERY_TIMEOUT 60)

  add_executable(WindowKeysTest ${CMAKE_CURRENT_SOURCE_DIR}/WindowKeysTest.cpp)
  target_link_libraries(WindowKeysTest PRIVATE orbits_window orbits_demo GTest::gtest GTest::gtest_main)
  gtest_discover_tests(WindowKeysTest DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT SDL_VIDEODRIVER=dummy)
endif()
