orbits_test(services_test unit ServicesTest.cpp)
orbits_test(changed_area_test unit ${CMAKE_CURRENT_SOURCE_DIR}/ChangedAreaTest.cpp)
