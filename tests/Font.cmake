orbits_test(FontTest ${CMAKE_CURRENT_SOURCE_DIR}/FontTest.cpp)
