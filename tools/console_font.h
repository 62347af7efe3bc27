// The console font conversion, a build step: from a PSF1 console font of 8 by 16
// glyphs with a Unicode table (as Debian ships them, once unpacked) to the 256 glyphs
// of code page 437 in their code page order, as a C++ source defining pc::console_font.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tools {

// No PSF1 font of 8 by 16 glyphs comes near this: 512 glyphs and a Unicode table that
// names every code point of the Basic Multilingual Plane once take about 140 KiB.
inline constexpr std::size_t kMaxConsoleFontBytes = 256 * 1024;

using Glyph = std::array<std::uint8_t, 16>;  // 16 rows, the leftmost pixel in the high bit

struct ConsoleFont {
  std::array<Glyph, 256> glyphs{};  // by code page 437 byte
  std::vector<char32_t> missing;    // characters the font lacks: their glyphs stay blank
};

// Reads the unpacked font from `in`, never more than kMaxConsoleFontBytes + 1 bytes.
// Each code page position takes the glyph the Unicode table gives its character, else
// a look-alike's, else (for the block shapes) a composed one, else a blank. On failure
// the result is a one-line reason.
std::variant<ConsoleFont, std::string> read_console_font(std::istream& in);

// The C++ source defining pc::console_font; `origin` names the font in its first line.
std::string console_font_source(const ConsoleFont& font, std::string_view origin);

}  // namespace tools
