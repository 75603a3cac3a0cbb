orbits_test(FrameTest ${CMAKE_CURRENT_SOURCE_DIR}/FrameTest.cpp)
orbits_test(ScenesTest ${CMAKE_CURRENT_SOURCE_DIR}/ScenesTest.cpp)
