# Long runs and key floods through the program's entry, and the picture dump that the
# determinism stage compares between compilers and optimisation levels.
orbits_test(SoakTest ${CMAKE_CURRENT_SOURCE_DIR}/SoakTest.cpp)
orbits_test(FloodTest ${CMAKE_CURRENT_SOURCE_DIR}/FloodTest.cpp)

add_executable(PictureDump ${PROJECT_SOURCE_DIR}/tools/PictureDump.cpp)
target_link_libraries(PictureDump PRIVATE orbits_headless orbits_demo)

# Lines and circles against plain walks of the whole shapes, and the changes reported.
orbits_test(DrawingTest ${CMAKE_CURRENT_SOURCE_DIR}/DrawingTest.cpp)
