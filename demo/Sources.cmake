# The demonstration's own logic, the same in every build of the program.
set(ORBITS_DEMO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Integrator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scenes.cpp
)
