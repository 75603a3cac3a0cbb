# The window's cost in Xvfb: a tool that prints figures, run by hand.
if(TARGET orbits_window)
  add_executable(window_bench ${CMAKE_CURRENT_SOURCE_DIR}/WindowBench.cpp)
  target_link_libraries(window_bench PRIVATE orbits_window orbits_program_path)
endif()
