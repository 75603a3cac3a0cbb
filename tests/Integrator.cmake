orbits_test(integrator_test unit ${CMAKE_CURRENT_SOURCE_DIR}/IntegratorTest.cpp)
