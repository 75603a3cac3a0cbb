orbits_test(font_test unit ${CMAKE_CURRENT_SOURCE_DIR}/FontTest.cpp)
