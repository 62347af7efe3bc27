# Produces CONSOLE_FONT_SOURCE: a C++ source that defines pc::console_font, the 8 by 16
# glyphs of code page 437, taken from a Debian console font at build time.
# (Placeholder until the converter lands: blank glyphs.)
set(CONSOLE_FONT_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/console_font.cpp)
file(WRITE ${CONSOLE_FONT_SOURCE}
  "#include \"pc/console/font.h\"\nnamespace pc {\nconst std::uint8_t console_font[256][16] = {};\n}\n")
