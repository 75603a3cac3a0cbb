orbits_test(ServicesTest ServicesTest.cpp)
orbits_test(ChangedAreaTest ${CMAKE_CURRENT_SOURCE_DIR}/ChangedAreaTest.cpp)
