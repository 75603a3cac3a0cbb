orbits_test(ServicesTest ServicesTest.cpp)
