// The console font: 256 glyphs of 8 by 16 pixels in code page 437 order, one byte per
// row, the leftmost pixel in the high bit. Generated at build time from a Debian
// console font (tools/console_font.cpp; the font is chosen in cmake/ConsoleFont.cmake).
#pragma once

#include <cstdint>

namespace pc {
inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;
extern const std::uint8_t console_font[256][16];
}  // namespace pc
