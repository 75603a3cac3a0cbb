orbits_test(frame_test program ${CMAKE_CURRENT_SOURCE_DIR}/FrameTest.cpp)
orbits_test(scenes_test program ${CMAKE_CURRENT_SOURCE_DIR}/ScenesTest.cpp)
orbits_test(guides_test program ${CMAKE_CURRENT_SOURCE_DIR}/GuidesTest.cpp)
