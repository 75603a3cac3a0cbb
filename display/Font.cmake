# The glyphs are generated at build time from two Debian console fonts, so no font
# data lives in the source tree: the classic VGA console font, with the characters it
# lacks or draws alike taken from Terminus in its code page 437 encoding. The
# generator is tools/font_gen; the result is ORBITS_FONT_SOURCE.
set(ORBITS_FONT_VGA /usr/share/consolefonts/Uni2-VGA14.psf.gz CACHE FILEPATH
    "8x14 PSF1 console font with a Unicode table (Debian package console-setup-linux)")
set(ORBITS_FONT_TERMINUS /usr/share/fonts/X11/misc/ter-u14n_ibm437.pcf.gz CACHE FILEPATH
    "8x14 PCF font in code page 437 (Debian package xfonts-terminus-dos)")

foreach(FontFile IN ITEMS "VGA;console-setup-linux" "TERMINUS;xfonts-terminus-dos")
  list(GET FontFile 0 FontName)
  list(GET FontFile 1 FontPackage)
  if(NOT EXISTS "${ORBITS_FONT_${FontName}}")
    message(FATAL_ERROR "Font file ${ORBITS_FONT_${FontName}} not found: install the Debian "
      "package ${FontPackage} (apt-get install ${FontPackage}), or set ORBITS_FONT_${FontName}.")
  endif()
endforeach()

if(CMAKE_CROSSCOMPILING)
  # A cross build (the web page) cannot run what it compiles: the generator comes
  # from a build of this same project for the build machine, made on the way.
  include(ExternalProject)
  set(NativeBuild ${CMAKE_BINARY_DIR}/native)
  set(FontGen ${NativeBuild}/tools/font_gen)
  ExternalProject_Add(orbits_native_font_gen
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${NativeBuild}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DORBITS_WINDOW=OFF -DORBITS_TESTS=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${NativeBuild} --target font_gen
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${FontGen}
    INSTALL_COMMAND ""
  )
  set(FontGenDepends orbits_native_font_gen ${FontGen})
else()
  set(FontGen font_gen)  # tools/CMakeLists.txt
  set(FontGenDepends font_gen)
endif()

# Rewritten only when the choice of fonts changes, so that pointing an option at an
# older file still regenerates the glyphs.
set(FontChoice ${CMAKE_CURRENT_BINARY_DIR}/FontFiles.txt)
file(CONFIGURE OUTPUT ${FontChoice} CONTENT "${ORBITS_FONT_VGA}\n${ORBITS_FONT_TERMINUS}\n")

set(ORBITS_FONT_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/Font.cpp)
add_custom_command(
  OUTPUT ${ORBITS_FONT_SOURCE}
  COMMAND ${FontGen} ${ORBITS_FONT_VGA} ${ORBITS_FONT_TERMINUS} ${ORBITS_FONT_SOURCE}
  DEPENDS ${FontGenDepends} ${ORBITS_FONT_VGA} ${ORBITS_FONT_TERMINUS} ${FontChoice}
  COMMENT "Generating the 8x14 glyphs from the console fonts"
  VERBATIM
)
