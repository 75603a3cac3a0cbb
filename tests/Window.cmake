# The window front: its pace on a clock of the test's own, key presses through
# SDL's dummy video driver, and the real program in an X server of its own.
if(TARGET orbits_window)
  add_executable(window_pace_test ${CMAKE_CURRENT_SOURCE_DIR}/WindowPaceTest.cpp)
  target_link_libraries(window_pace_test PRIVATE orbits_front GTest::gtest GTest::gtest_main)
  orbits_discover(window_pace_test unit)

  add_executable(window_keys_test ${CMAKE_CURRENT_SOURCE_DIR}/WindowKeysTest.cpp)
  target_link_libraries(window_keys_test PRIVATE orbits_window orbits_demo GTest::gtest GTest::gtest_main)
  orbits_discover(window_keys_test window ENVIRONMENT SDL_VIDEODRIVER=dummy)

  add_executable(terminal_test ${CMAKE_CURRENT_SOURCE_DIR}/TerminalTest.cpp)
  target_link_libraries(terminal_test PRIVATE orbits_terminal GTest::gtest GTest::gtest_main)
  orbits_discover(terminal_test window)

  # The front's waits under a real X server, in one of its own.
  add_executable(window_x_test ${CMAKE_CURRENT_SOURCE_DIR}/WindowXTest.cpp)
  target_link_libraries(window_x_test PRIVATE orbits_window orbits_demo GTest::gtest GTest::gtest_main)
  add_test(NAME WindowUnderX COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/under-x.sh $<TARGET_FILE:window_x_test>)
  set_tests_properties(WindowUnderX PROPERTIES TIMEOUT 60 LABELS window)

  # End to end: the real program in Xvfb, typed at with xdotool and seen with xwd;
  # xprobe sends the window manager's close request and bursts of keys, and reads
  # the screen dumps.
  find_package(X11 REQUIRED)
  add_executable(xprobe ${CMAKE_CURRENT_SOURCE_DIR}/e2e/XProbe.cpp)
  target_link_libraries(xprobe PRIVATE X11::X11 X11::Xtst)
  foreach(Case frame break breaklate close signals fullscreen expose terminal arguments lesson
               speed)
    add_test(NAME WindowEndToEnd.${Case}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/window.sh ${Case} $<TARGET_FILE:orbits> $<TARGET_FILE:xprobe>)
    set_tests_properties(WindowEndToEnd.${Case} PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77 LABELS window)
  endforeach()
  # The program against a hostile machine: outputs, terminals, signals, job control,
  # X faults, key bursts, messages.
  foreach(Case commandline xlost xerror hung mute memory authority burst altenterburst
               queuedwhilestopped signals ignored stop backandfore dumbterminal background
               descriptors depths nomanager messages)
    add_test(NAME Faults.${Case}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/faults.sh ${Case} $<TARGET_FILE:orbits> $<TARGET_FILE:xprobe>)
    set_tests_properties(Faults.${Case} PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77 LABELS window)
  endforeach()
endif()
