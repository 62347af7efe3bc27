/*
 * Turns a PSF1 font into 256 glyphs in code page order, and those into C++ source text.
 * read_console_font checks the header, builds a map from code points to glyph numbers out of the
 * Unicode table, then fills each position from that map, trying the codes that wanted lists and
 * falling back on shape. console_font_source needs only the finished ConsoleFont; the two steps
 * share no changing state.
 */
#include "tools/console_font.h"

#include <cstdio>
#include <map>
#include <optional>

#include "pc/console/cp437.h"

namespace tools {
namespace {

constexpr std::size_t kHeaderBytes = 4;
constexpr std::uint8_t kMagic0 = 0x36, kMagic1 = 0x04;
constexpr std::uint8_t kMode512 = 0x01;           // 512 glyphs instead of 256
constexpr std::uint8_t kModeUnicodeTable = 0x06;  // either bit: a Unicode table follows
constexpr std::uint16_t kSequenceStart = 0xFFFE, kGlyphEnd = 0xFFFF;

// Characters the fonts often have only in another form: the first found is used.
struct LookAlikes {
  unsigned char byte;
  // In order of preference; 0 marks an unused place.
  std::array<char32_t, 2> others;
};
constexpr std::array<LookAlikes, 10> kLookAlikes = {{
    {0x10, {0x25B6, 0x25B8}},  // black right-pointing pointer: triangles
    {0x11, {0x25C0, 0x25C2}},  // black left-pointing pointer: triangles
    {0xE1, {0x03B2, 0}},       // sharp s: beta
    {0xE4, {0x2211, 0}},       // capital sigma: n-ary summation
    {0xE6, {0x03BC, 0}},       // micro sign: mu
    {0xEA, {0x2126, 0}},       // capital omega: ohm sign
    {0xEB, {0x00F0, 0}},       // delta: eth
    {0xED, {0x2205, 0x00F8}},  // phi: empty set, o with stroke
    {0xEE, {0x2208, 0}},       // epsilon: element of
    {0xF9, {0x00B7, 0}},       // bullet operator: middle dot
}};

// Block shapes drawn here when the font lacks them.
struct Shape {
  unsigned char byte;
  Glyph rows;
};
constexpr Glyph kUpperHalf = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr Glyph kLowerHalf = {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr Glyph kLeftHalf = {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0,
                             0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0};
constexpr Glyph kRightHalf = {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F,
                              0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F};
constexpr Glyph kDarkShade = {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD,
                              0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD};
constexpr std::array<Shape, 5> kShapes = {{
    {0xDF, kUpperHalf},
    {0xDC, kLowerHalf},
    {0xDD, kLeftHalf},
    {0xDE, kRightHalf},
    {0xB2, kDarkShade},
}};

// Lists the code points for a byte in the order they are tried, its own character first. For 0xED
// the look-alikes U+2205 and U+00F8 follow it.
std::vector<char32_t> wanted(unsigned char byte) {
  std::vector<char32_t> codes = {pc::cp437::to_unicode(byte)};
  for (const LookAlikes& l : kLookAlikes)
    if (l.byte == byte)
      for (const char32_t c : l.others)
        if (c != 0) codes.push_back(c);
  return codes;
}

std::optional<Glyph> shape(unsigned char byte) {
  for (const Shape& s : kShapes)
    if (s.byte == byte) return s.rows;
  return std::nullopt;
}

std::string hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, value);
  return text;
}

}  // namespace

std::variant<ConsoleFont, std::string> read_console_font(std::istream& in) {
  // One byte more than allowed, so a font that is too large shows itself by filling the buffer. A
  // shorter font ends the read early and sets the stream's fail state, which is why only bad()
  // counts as an error and gcount() gives the size.
  std::vector<std::uint8_t> data(kMaxConsoleFontBytes + 1);
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (in.bad()) return std::string("the font could not be read");
  data.resize(static_cast<std::size_t>(in.gcount()));
  if (data.size() > kMaxConsoleFontBytes)
    return "the font is larger than " + std::to_string(kMaxConsoleFontBytes / 1024) +
           " KiB, far more than any 8x16 console font";
  if (data.size() < kHeaderBytes) return std::string("the font is too short to be a PSF1 font");
  if (data[0] != kMagic0 || data[1] != kMagic1 || data[3] != 16)
    return std::string("the font is not a PSF1 font of 8x16 glyphs");
  const std::uint8_t mode = data[2];
  if ((mode & kModeUnicodeTable) == 0)
    return std::string(
        "the font has no Unicode table, so its glyphs cannot be placed at their code page 437 positions");
  const std::size_t glyph_count = (mode & kMode512) != 0 ? 512 : 256;
  // Each glyph takes 16 bytes, one per row, so the table starts at 4 + 4096 = 4100 for 256 glyphs
  // and at 8196 for 512.
  const std::size_t table_at = kHeaderBytes + glyph_count * 16;
  if (data.size() < table_at) return std::string("the font is cut short");

  // The Unicode table: for each glyph in turn, 16-bit little-endian code points, then
  // optionally 0xFFFE and combining sequences (not used here), ended by 0xFFFF. The
  // first glyph that claims a code point gives it.
  std::map<char32_t, std::size_t> glyph_of;
  std::size_t glyph = 0;
  bool in_sequence = false;
  // Stops after the last glyph or when no whole word is left: a single byte at the end is ignored,
  // and glyphs the table does not reach have no code points.
  for (std::size_t at = table_at; at + 1 < data.size() && glyph < glyph_count; at += 2) {
    const auto word = static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
    if (word == kGlyphEnd) {
      ++glyph;
      in_sequence = false;
    } else if (word == kSequenceStart) {
      in_sequence = true;
    } else if (!in_sequence) {
      // emplace leaves an existing entry alone, which is what makes the first glyph win.
      glyph_of.emplace(word, glyph);
    }
  }

  ConsoleFont font;
  for (unsigned byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<unsigned char>(byte);
    const std::vector<char32_t> codes = wanted(b);
    Glyph& out = font.glyphs[byte];
    bool found = false;
    for (const char32_t code : codes) {
      const auto it = glyph_of.find(code);
      if (code == 0 || it == glyph_of.end()) continue;
      // Glyph numbers in the map are below glyph_count, so these bytes lie before table_at, which
      // the size check covered. Glyph 65 starts at 4 + 65 * 16 = 1044.
      for (std::size_t row = 0; row < 16; ++row) out[row] = data[kHeaderBytes + it->second * 16 + row];
      found = true;
      break;
    }
    if (found) continue;
    if (const auto rows = shape(b)) {
      out = *rows;
    } else if (byte != 0) {
      // Reports the character itself, not a look-alike; out keeps its zero rows. Byte 0 may stay
      // blank without being reported.
      font.missing.push_back(codes.front());
    }
  }
  return font;
}

// Writes one line per glyph in code page order, its 16 row bytes followed by the byte's number and
// code point as a comment.
std::string console_font_source(const ConsoleFont& font, std::string_view origin) {
  std::string out =
      "// Generated by the console font tool (tools/console_font.cpp) from " + std::string(origin) + ".\n";
  out += "#include \"pc/console/font.h\"\n\nnamespace pc {\n";
  out += "const std::uint8_t console_font[256][16] = {\n";
  for (unsigned byte = 0; byte < 256; ++byte) {
    out += "    {";
    for (std::size_t row = 0; row < 16; ++row) out += (row > 0 ? ", 0x" : "0x") + hex(font.glyphs[byte][row], 2);
    out += "},  // " + std::to_string(byte) + ": U+" + hex(pc::cp437::to_unicode(static_cast<unsigned char>(byte)), 4);
    out += "\n";
  }
  out += "};\n}  // namespace pc\n";
  return out;
}

}  // namespace tools
