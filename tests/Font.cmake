orbits_test(FontTest ${CMAKE_CURRENT_SOURCE_DIR}/FontTest.cpp)

# The font readers on their own, with any signed overflow or other undefined
# behaviour in them ending the test, whatever the build.
find_package(ZLIB REQUIRED)
add_executable(FontReaderTest ${CMAKE_CURRENT_SOURCE_DIR}/FontReaderTest.cpp
  ${PROJECT_SOURCE_DIR}/tools/FontFiles.cpp ${PROJECT_SOURCE_DIR}/tools/Psf.cpp
  ${PROJECT_SOURCE_DIR}/tools/Pcf.cpp)
target_include_directories(FontReaderTest PRIVATE ${PROJECT_SOURCE_DIR}/tools)
target_compile_definitions(FontReaderTest PRIVATE ORBITS_FONT_VGA="${ORBITS_FONT_VGA}"
  ORBITS_FONT_TERMINUS="${ORBITS_FONT_TERMINUS}" ORBITS_BAD_FONTS="${CMAKE_CURRENT_SOURCE_DIR}/fonts")
target_compile_options(FontReaderTest PRIVATE -fsanitize=undefined -fno-sanitize-recover=all)
target_link_options(FontReaderTest PRIVATE -fsanitize=undefined)
target_link_libraries(FontReaderTest PRIVATE ZLIB::ZLIB GTest::gtest GTest::gtest_main)
gtest_discover_tests(FontReaderTest DISCOVERY_TIMEOUT 60)
