# One line and one circle across the viewport and far off it, and a pass of scene
# 3 along the comet's own orbit (so the integrator too).
add_executable(drawing_bench ${CMAKE_CURRENT_SOURCE_DIR}/DrawingBench.cpp)
target_link_libraries(drawing_bench PRIVATE orbits_demo orbits_headless benchmark::benchmark)
