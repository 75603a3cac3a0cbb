# One line and one circle across the viewport and far off it.
add_executable(drawing_bench ${CMAKE_CURRENT_SOURCE_DIR}/DrawingBench.cpp)
target_link_libraries(drawing_bench PRIVATE orbits_demo orbits_headless benchmark::benchmark)
