# The web front's key translation, which is plain C++ and runs natively; the page
# itself is tested in headless Chromium by tools/test-stages/web.sh.
add_executable(browser_keys_test ${CMAKE_CURRENT_SOURCE_DIR}/BrowserKeysTest.cpp)
target_link_libraries(browser_keys_test PRIVATE orbits_browser_keys GTest::gtest GTest::gtest_main)
orbits_discover(browser_keys_test unit)
