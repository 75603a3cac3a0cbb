orbits_test(IntegratorTest ${CMAKE_CURRENT_SOURCE_DIR}/IntegratorTest.cpp)
