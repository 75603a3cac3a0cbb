# The window's cost in Xvfb beside a floor of its own: a tool that prints figures,
# run by hand. It sends X test key events and watches the window's damage.
if(TARGET orbits_window)
  find_package(X11 REQUIRED)
  if(X11_Xtst_FOUND AND X11_Xdamage_FOUND)
    add_executable(window_bench ${CMAKE_CURRENT_SOURCE_DIR}/WindowBench.cpp)
    target_link_libraries(window_bench PRIVATE orbits_window orbits_program_path X11::X11 X11::Xtst X11::Xdamage)
  else()
    message(STATUS "window_bench not built: it needs libxtst-dev and libxdamage-dev")
  endif()
endif()
