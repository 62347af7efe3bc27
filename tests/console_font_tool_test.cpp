// The console font conversion run at build time: which glyph lands at each code page
// position, the fonts it refuses with a reason, and that it never reads more than a
// console font can hold, however long its input.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <variant>
#include <vector>

#include "tests/support.h"
#include "tools/console_font.h"

namespace {

using tools::ConsoleFont;
using tools::Glyph;
using tools::kMaxConsoleFontBytes;

// A PSF1 font whose glyph i has every row i % 256 (glyph 256 + i of a 512-glyph font:
// rows 255 - i), with a Unicode table of the given code points per glyph. A code
// point 0xFFFE in a list starts a combining sequence, as in the file format.
std::string psf1(const std::vector<std::vector<std::uint16_t>>& table, int glyphs = 256, std::uint8_t height = 16,
                 bool with_table = true) {
  std::string font = {'\x36', '\x04', static_cast<char>((glyphs == 512 ? 1 : 0) | (with_table ? 2 : 0)),
                      static_cast<char>(height)};
  for (int g = 0; g < glyphs; ++g) font.append(height, static_cast<char>(g < 256 ? g : 255 - (g - 256)));
  for (int g = 0; g < glyphs && with_table; ++g) {
    if (static_cast<std::size_t>(g) < table.size())
      for (const std::uint16_t code : table[static_cast<std::size_t>(g)]) {
        font.push_back(static_cast<char>(code & 0xFF));
        font.push_back(static_cast<char>(code >> 8));
      }
    font += "\xFF\xFF";
  }
  return font;
}

std::variant<ConsoleFont, std::string> convert(const std::string& bytes) {
  std::istringstream in(bytes);
  return tools::read_console_font(in);
}

Glyph rows_of(std::uint8_t value) {
  Glyph g;
  g.fill(value);
  return g;
}

TEST(ConsoleFontTool, PlacesEachGlyphByItsCharacter) {
  std::vector<std::vector<std::uint16_t>> table(256);
  table[7] = {U'A'};
  table[8] = {U'A', U'B'};       // A again: the first glyph that claims it keeps it
  table[9] = {0xFFFE, U'C'};     // C only in a combining sequence: not used
  table[10] = {0x25B6};          // a look-alike of the right-pointing pointer (0x10)
  table[11] = {0x03B2};          // beta for sharp s (0xE1)
  table[12] = {0x2580, 0x00E9};  // upper half block (0xDF) and e acute (0x82)
  table[13] = {0x0000, 0x263A};  // U+0000 never gives a glyph; the smiling face (0x01)
  const auto font = convert(psf1(table));
  ASSERT_TRUE(std::holds_alternative<ConsoleFont>(font)) << std::get<std::string>(font);
  const ConsoleFont& f = std::get<ConsoleFont>(font);
  EXPECT_EQ(f.glyphs['A'], rows_of(7));
  EXPECT_EQ(f.glyphs['B'], rows_of(8));
  EXPECT_EQ(f.glyphs['C'], rows_of(0)) << "blank";
  EXPECT_EQ(f.glyphs[0x10], rows_of(10));
  EXPECT_EQ(f.glyphs[0xE1], rows_of(11));
  EXPECT_EQ(f.glyphs[0xDF], rows_of(12));
  EXPECT_EQ(f.glyphs[0x82], rows_of(12));
  EXPECT_EQ(f.glyphs[0x01], rows_of(13));
  EXPECT_EQ(f.glyphs[0x00], rows_of(0));
  // Block shapes the font lacks are composed.
  EXPECT_EQ(f.glyphs[0xDC], (Glyph{0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(f.glyphs[0xDD], rows_of(0xF0));
  EXPECT_EQ(f.glyphs[0xDE], rows_of(0x0F));
  EXPECT_EQ(f.glyphs[0xB2][0], 0x77);
  EXPECT_EQ(f.glyphs[0xB2][1], 0xDD);
  // Everything else is missing: 256 positions, less byte 0, the seven found above and
  // the four composed shapes.
  EXPECT_EQ(f.missing.size(), 256U - 1 - 7 - 4);
  EXPECT_EQ(f.missing.front(), 0x263BU) << "missing characters are named by their own code point";
}

TEST(ConsoleFontTool, ReadsTheSecondHalfOfA512GlyphFont) {
  std::vector<std::vector<std::uint16_t>> table(512);
  table[300] = {U'Q'};
  const auto font = convert(psf1(table, 512));
  ASSERT_TRUE(std::holds_alternative<ConsoleFont>(font)) << std::get<std::string>(font);
  EXPECT_EQ(std::get<ConsoleFont>(font).glyphs['Q'], rows_of(255 - 44));
}

TEST(ConsoleFontTool, RefusesWhatIsNoUsableFont) {
  const std::vector<std::vector<std::uint16_t>> table(256, std::vector<std::uint16_t>{U'x'});
  std::string wrong_magic = psf1(table);
  wrong_magic[0] = '\x72';
  std::string followed_by_zeros = psf1(table);
  followed_by_zeros.resize(kMaxConsoleFontBytes + 1, '\0');
  std::string just_fits = psf1(table);
  just_fits.resize(kMaxConsoleFontBytes, '\0');

  struct Case {
    const char* what;
    std::string bytes;
    std::string reason;  // empty: converted
  };
  const Case cases[] = {
      {"empty", "", "too short to be a PSF1 font"},
      {"other file", wrong_magic, "not a PSF1 font of 8x16 glyphs"},
      {"8x8 glyphs", psf1(table, 256, 8), "not a PSF1 font of 8x16 glyphs"},
      {"no Unicode table", psf1(table, 256, 16, false), "has no Unicode table"},
      {"cut short", psf1(table).substr(0, 4 + 255 * 16), "cut short"},
      {"followed by zeros", followed_by_zeros, "larger than 256 KiB"},
      {"zeros up to the limit", just_fits, ""},
  };
  for (const Case& c : cases) {
    const auto font = convert(c.bytes);
    if (c.reason.empty()) {
      EXPECT_TRUE(std::holds_alternative<ConsoleFont>(font)) << c.what;
    } else if (const auto* reason = std::get_if<std::string>(&font)) {
      EXPECT_NE(reason->find(c.reason), std::string::npos) << c.what << ": " << *reason;
    } else {
      ADD_FAILURE() << c.what << ": converted";
    }
  }
}

// Zeros without end, counting how many were taken.
class EndlessZeros : public std::streambuf {
 public:
  std::size_t handed_out = 0;

 protected:
  int_type underflow() override {
    handed_out += buffer_.size();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
    return traits_type::to_int_type(buffer_[0]);
  }

 private:
  std::vector<char> buffer_ = std::vector<char>(4096, '\0');
};

TEST(ConsoleFontTool, StopsReadingPastTheLargestFont) {
  EndlessZeros zeros;
  std::istream in(&zeros);
  const auto font = tools::read_console_font(in);
  ASSERT_TRUE(std::holds_alternative<std::string>(font));
  EXPECT_NE(std::get<std::string>(font).find("larger than"), std::string::npos);
  EXPECT_LE(zeros.handed_out, kMaxConsoleFontBytes + 4096 + 1);
}

// The build step as CMake runs it: the gzipped font unpacked into the tool.
int build_step(const std::filesystem::path& font, const std::filesystem::path& out, const std::filesystem::path& log) {
  const std::string cmd = std::string("'") + TOBRELIN_CMAKE + "' -DGZIP=gzip '-DFONT=" + font.string() +
                          "' -DEMULATOR= '-DTOOL=" + TOBRELIN_CONSOLE_FONT_TOOL + "' '-DOUT=" + out.string() +
                          "' -P '" + TOBRELIN_CONSOLE_FONT_SCRIPT + "' >'" + log.string() + "' 2>&1";
  return std::system(cmd.c_str());
}

std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text with each run of blanks and line breaks as one space (CMake wraps its
// messages).
std::string one_line(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (!blank || (!out.empty() && out.back() != ' ')) out.push_back(blank ? ' ' : c);
  }
  return out;
}

TEST(ConsoleFontTool, BuildStepRefusesAGzippedFontFollowedByZeros) {
  const std::filesystem::path dir = testing_support::fresh_temp_dir("console_font_step");
  const std::vector<std::vector<std::uint16_t>> table(256, std::vector<std::uint16_t>{U'x'});
  {
    std::ofstream(dir / "font.psf", std::ios::binary) << psf1(table);
    std::string padded = psf1(table);
    padded.resize(8 * kMaxConsoleFontBytes, '\0');
    std::ofstream(dir / "padded.psf", std::ios::binary) << padded;
  }
  ASSERT_EQ(
      std::system(("gzip -f '" + (dir / "font.psf").string() + "' '" + (dir / "padded.psf").string() + "'").c_str()),
      0);

  EXPECT_EQ(build_step(dir / "font.psf.gz", dir / "font.cpp", dir / "font.log"), 0) << read_all(dir / "font.log");
  EXPECT_NE(read_all(dir / "font.cpp").find("const std::uint8_t console_font[256][16]"), std::string::npos);

  EXPECT_NE(build_step(dir / "padded.psf.gz", dir / "padded.cpp", dir / "padded.log"), 0);
  const std::string message = one_line(read_all(dir / "padded.log"));
  EXPECT_NE(message.find("padded.psf.gz: the font is larger than 256 KiB"), std::string::npos) << message;
  EXPECT_FALSE(std::filesystem::exists(dir / "padded.cpp"));
}

}  // namespace
