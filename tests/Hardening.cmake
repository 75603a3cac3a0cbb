# Long runs and key floods through the program's entry.
orbits_test(soak_test soak ${CMAKE_CURRENT_SOURCE_DIR}/SoakTest.cpp)
orbits_test(flood_test program ${CMAKE_CURRENT_SOURCE_DIR}/FloodTest.cpp)
