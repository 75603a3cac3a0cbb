orbits_test(screens_test program ${CMAKE_CURRENT_SOURCE_DIR}/ScreensTest.cpp)
orbits_test(scenes_test program ${CMAKE_CURRENT_SOURCE_DIR}/ScenesTest.cpp)
orbits_test(guides_test program ${CMAKE_CURRENT_SOURCE_DIR}/GuidesTest.cpp)
