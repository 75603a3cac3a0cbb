orbits_test(font_test unit ${CMAKE_CURRENT_SOURCE_DIR}/FontTest.cpp)

# The font readers on their own, with any signed overflow or other undefined
# behaviour in them ending the test, whatever the build.
find_package(ZLIB REQUIRED)
add_executable(font_reader_test ${CMAKE_CURRENT_SOURCE_DIR}/FontReaderTest.cpp
  ${PROJECT_SOURCE_DIR}/tools/FontFiles.cpp ${PROJECT_SOURCE_DIR}/tools/Psf.cpp
  ${PROJECT_SOURCE_DIR}/tools/Pcf.cpp)
target_include_directories(font_reader_test PRIVATE ${PROJECT_SOURCE_DIR}/tools)
target_compile_definitions(font_reader_test PRIVATE ORBITS_FONT_VGA="${ORBITS_FONT_VGA}"
  ORBITS_FONT_TERMINUS="${ORBITS_FONT_TERMINUS}" ORBITS_BAD_FONTS="${CMAKE_CURRENT_SOURCE_DIR}/fonts")
target_compile_options(font_reader_test PRIVATE -fsanitize=undefined -fno-sanitize-recover=all)
target_link_options(font_reader_test PRIVATE -fsanitize=undefined)
target_link_libraries(font_reader_test PRIVATE ZLIB::ZLIB GTest::gtest GTest::gtest_main)
orbits_discover(font_reader_test unit)
