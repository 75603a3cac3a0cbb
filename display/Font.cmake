# Placeholder until the glyphs are generated from the console fonts.
set(ORBITS_FONT_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/FontPlaceholder.cpp)
