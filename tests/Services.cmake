orbits_test(services_test unit ServicesTest.cpp)
