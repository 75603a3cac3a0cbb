orbits_test(integrator_test unit ${CMAKE_CURRENT_SOURCE_DIR}/IntegratorTest.cpp)
orbits_test(options_test unit ${CMAKE_CURRENT_SOURCE_DIR}/OptionsTest.cpp)
# The manual page's scenes and bounds are checked against the program's.
target_compile_definitions(options_test PRIVATE
                           ORBITS_MANUAL_PAGE="${PROJECT_SOURCE_DIR}/packaging/orbits.6")
