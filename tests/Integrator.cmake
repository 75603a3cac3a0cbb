orbits_test(integrator_test unit ${CMAKE_CURRENT_SOURCE_DIR}/IntegratorTest.cpp)
orbits_test(options_test unit ${CMAKE_CURRENT_SOURCE_DIR}/OptionsTest.cpp)
