add_executable(integrator_bench ${CMAKE_CURRENT_SOURCE_DIR}/IntegratorBench.cpp)
target_link_libraries(integrator_bench PRIVATE orbits_demo benchmark::benchmark)
