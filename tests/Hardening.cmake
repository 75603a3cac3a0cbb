# Long runs and key floods through the program's entry.
orbits_test(soak_test soak ${CMAKE_CURRENT_SOURCE_DIR}/SoakTest.cpp)
orbits_test(flood_test program ${CMAKE_CURRENT_SOURCE_DIR}/FloodTest.cpp)

# Lines, circles and fills against plain walks of the whole shapes, and the changes
# they report.
orbits_test(drawing_test unit ${CMAKE_CURRENT_SOURCE_DIR}/DrawingTest.cpp)
