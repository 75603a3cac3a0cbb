# Long runs and key floods through the program's entry.
orbits_test(soak_test soak ${CMAKE_CURRENT_SOURCE_DIR}/SoakTest.cpp)
orbits_test(flood_test program ${CMAKE_CURRENT_SOURCE_DIR}/FloodTest.cpp)

# Lines, circles and fills against plain walks of the whole shapes, and the changes
# they report.
orbits_test(drawing_test unit ${CMAKE_CURRENT_SOURCE_DIR}/DrawingTest.cpp)
# A pass that repeats one which left the picture as it was, not drawn: the pictures
# against the same drawing without the key polls that end passes.
orbits_test(passes_test unit ${CMAKE_CURRENT_SOURCE_DIR}/PassesTest.cpp)
