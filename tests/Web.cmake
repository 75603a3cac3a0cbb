# The web front's key translation, which is plain C++ and runs natively; the page
# itself is tested in headless Chromium by tools/test-stages/web.sh.
add_executable(BrowserKeysTest ${CMAKE_CURRENT_SOURCE_DIR}/BrowserKeysTest.cpp)
target_link_libraries(BrowserKeysTest PRIVATE orbits_browser_keys GTest::gtest GTest::gtest_main)
gtest_discover_tests(BrowserKeysTest DISCOVERY_TIMEOUT 60)
