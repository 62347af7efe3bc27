// The text screen: how written bytes land in the character cells (line breaks, wrap,
// scrolling, control bytes), how the screen is drawn with the console font, and
// that the font converted at build time has its glyphs at their code page positions.
#include "pc/console/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <set>
#include <string>
#include <vector>

#include "pc/console/font.h"

namespace {

using pc::Console;
using pc::TextMode;

struct WriteCase {
  std::string name;
  TextMode mode;
  std::string bytes;
  std::vector<std::string> top;  // the first screen lines
  int cursor_x, cursor_y;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class ConsoleWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ConsoleWrite, PutsTheTextWhereTheConsoleDeviceWould) {
  const WriteCase& c = GetParam();
  Console con(c.mode);
  con.write(c.bytes);
  const std::vector<std::string> lines = con.lines();
  for (std::size_t i = 0; i < c.top.size(); ++i) EXPECT_EQ(lines[i], c.top[i]) << "line " << i;
  for (std::size_t i = c.top.size(); i < lines.size(); ++i) EXPECT_EQ(lines[i], "") << "line " << i;
  EXPECT_EQ(con.cursor_x(), c.cursor_x);
  EXPECT_EQ(con.cursor_y(), c.cursor_y);
}

std::string many(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// Lines "L0" to "L<count - 1>", each ended by a line break.
std::string numbered_lines(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "L" + std::to_string(i) + "\n";
  return s;
}

std::vector<std::string> numbered(int from, int to) {
  std::vector<std::string> v;
  for (int i = from; i <= to; ++i) v.push_back("L" + std::to_string(i));
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, ConsoleWrite,
    ::testing::Values(
        WriteCase{"line_break_returns_to_the_first_column", TextMode::c80, "ab\ncd", {"ab", "cd"}, 2, 1},
        WriteCase{"carriage_return_overwrites", TextMode::c80, "abc\rX", {"Xbc"}, 1, 0},
        WriteCase{"backspace_moves_back", TextMode::c80, "abc\b\bX", {"aXc"}, 2, 0},
        WriteCase{"backspace_stops_at_the_first_column", TextMode::c80, "\b\bX", {"X"}, 1, 0},
        WriteCase{"tab_to_the_next_multiple_of_8", TextMode::c80, "a\tb\tc", {"a       b       c"}, 17, 0},
        WriteCase{"bell_shows_nothing", TextMode::c80, "a\ab", {"ab"}, 2, 0},
        WriteCase{"full_line_wraps", TextMode::c80, many('x', 80) + "y", {many('x', 80), "y"}, 1, 1},
        // The cursor has already wrapped, so the line break leaves an empty line.
        WriteCase{"full_line_then_break", TextMode::c80, many('x', 80) + "\ny", {many('x', 80), "", "y"}, 1, 2},
        WriteCase{"forty_columns_wrap_at_40", TextMode::bw40, many('x', 41), {many('x', 40), "x"}, 1, 1},
        WriteCase{"tab_at_the_last_column_wraps", TextMode::c80, many('x', 79) + "\ty", {many('x', 79), "y"}, 1, 1},
        // 25 lines fit; each line break at the bottom scrolls up by one.
        WriteCase{"fills_the_screen", TextMode::c80, numbered_lines(24) + "L24", numbered(0, 24), 3, 24},
        WriteCase{"scrolls_at_the_bottom", TextMode::c80, numbered_lines(26), numbered(2, 25), 0, 24},
        WriteCase{"scrolls_many_times", TextMode::c80, numbered_lines(100) + "end",
                  [] {
                    auto v = numbered(76, 99);
                    v.push_back("end");
                    return v;
                  }(),
                  3, 24},
        WriteCase{"wrap_at_the_bottom_scrolls", TextMode::c80, numbered_lines(24) + many('x', 81),
                  [] {
                    auto v = numbered(1, 23);
                    v.push_back(many('x', 80));
                    v.push_back("x");
                    return v;
                  }(),
                  1, 24}),
    [](const ::testing::TestParamInfo<WriteCase>& param) { return param.param.name; });

TEST(ConsoleCells, ControlBytesOtherThanTheDevicesOwnAreShownAsGlyphs) {
  Console con(TextMode::c80);
  con.write(std::string("\x01\x1b\x7f\xdb", 4));
  EXPECT_EQ(con.char_at(0, 0), 0x01);
  EXPECT_EQ(con.char_at(1, 0), 0x1b);
  EXPECT_EQ(con.char_at(2, 0), 0x7f);
  EXPECT_EQ(con.char_at(3, 0), 0xdb);
  EXPECT_EQ(con.char_at(-1, 0), ' ') << "outside the screen reads as blank";
  EXPECT_EQ(con.char_at(80, 0), ' ');
  EXPECT_EQ(con.char_at(0, 25), ' ');
}

TEST(ConsoleCells, SetModeClearsAndSendsTheCursorHome) {
  Console con(TextMode::c80);
  con.write(numbered_lines(30));
  con.set_mode(TextMode::bw40);
  EXPECT_EQ(con.columns(), 40);
  EXPECT_EQ(con.cursor_x(), 0);
  EXPECT_EQ(con.cursor_y(), 0);
  for (const std::string& line : con.lines()) EXPECT_EQ(line, "");
}

// Each cell is drawn as its glyph, light grey on black, at column * 8, line * 16.
TEST(ConsoleFrame, DrawsEachCellWithItsGlyph) {
  for (const TextMode mode : {TextMode::c80, TextMode::bw40}) {
    Console con(mode);
    con.write("\n\nx  A");
    const pc::Frame f = con.frame();
    EXPECT_TRUE(f.text);
    ASSERT_EQ(f.width, con.columns() * 8);
    ASSERT_EQ(f.height, 400);
    ASSERT_EQ(f.pixels.size(), static_cast<std::size_t>(f.width * f.height));
    EXPECT_EQ(f.palette[7], (pc::Rgb{0xAA, 0xAA, 0xAA}));
    for (int row = 0; row < 16; ++row) {
      for (int bit = 0; bit < 8; ++bit) {
        const bool ink = (pc::console_font[u8'A'][row] >> (7 - bit)) & 1;
        EXPECT_EQ(f.pixels[static_cast<std::size_t>((2 * 16 + row) * f.width + 3 * 8 + bit)], ink ? 7 : 0)
            << "row " << row << ", bit " << bit;
      }
    }
    // Only the two glyphs have ink.
    const long ink = std::count(f.pixels.begin(), f.pixels.end(), 7);
    long expected = 0;
    for (int row = 0; row < 16; ++row)
      expected += static_cast<long>(std::bitset<8>(pc::console_font[u8'A'][row]).count() +
                                    std::bitset<8>(pc::console_font[u8'x'][row]).count());
    EXPECT_EQ(ink, expected);
  }
}

// ---------------------------------------------------------------------------------
// The font, as converted at build time.

int ink_of(unsigned char ch) {
  int n = 0;
  for (const std::uint8_t row : pc::console_font[ch]) n += static_cast<int>(std::bitset<8>(row).count());
  return n;
}

// Rows [from, to) of a glyph that have any ink.
bool ink_in_rows(unsigned char ch, int from, int to) {
  for (int row = from; row < to; ++row)
    if (pc::console_font[ch][row] != 0) return true;
  return false;
}

TEST(ConsoleFont, PrintableCharactersHaveDistinctGlyphs) {
  std::set<std::vector<std::uint8_t>> seen;
  for (int ch = 0x21; ch <= 0x7E; ++ch) {
    EXPECT_GT(ink_of(static_cast<unsigned char>(ch)), 0) << "character " << ch;
    seen.insert(std::vector<std::uint8_t>(pc::console_font[ch], pc::console_font[ch] + 16));
  }
  EXPECT_EQ(seen.size(), 0x7Eu - 0x21u + 1u);
  EXPECT_EQ(ink_of(' '), 0);
  EXPECT_EQ(ink_of(0x00), 0);
  EXPECT_EQ(ink_of(0xFF), 0) << "the no-break space";
}

// Shapes whose place in the cell is the same in every console font: these catch a
// glyph taken from the wrong position of the font file or rows shifted within it.
TEST(ConsoleFont, GlyphsSitAtTheirCodePagePositions) {
  // Underscore low in the cell, caret and grave accent high.
  EXPECT_FALSE(ink_in_rows('_', 0, 10));
  EXPECT_TRUE(ink_in_rows('_', 10, 16));
  EXPECT_FALSE(ink_in_rows('^', 8, 16));
  EXPECT_FALSE(ink_in_rows('`', 8, 16));
  // Full block, vertical and horizontal box lines.
  for (const std::uint8_t row : pc::console_font[0xDB]) EXPECT_EQ(row, 0xFF);
  for (int row = 1; row < 16; ++row) EXPECT_EQ(pc::console_font[0xB3][row], pc::console_font[0xB3][0]);
  EXPECT_NE(pc::console_font[0xB3][0], 0);
  for (const std::uint8_t row : pc::console_font[0xC4]) EXPECT_TRUE(row == 0 || row == 0xFF);
  EXPECT_GT(ink_of(0xC4), 0);
  // Half blocks (composed when the font lacks them).
  for (int row = 0; row < 16; ++row) {
    EXPECT_EQ(pc::console_font[0xDF][row], row < 8 ? 0xFF : 0x00) << "upper half, row " << row;
    EXPECT_EQ(pc::console_font[0xDC][row], row < 8 ? 0x00 : 0xFF) << "lower half, row " << row;
    EXPECT_EQ(pc::console_font[0xDD][row], 0xF0) << "left half, row " << row;
    EXPECT_EQ(pc::console_font[0xDE][row], 0x0F) << "right half, row " << row;
  }
  // The three shades grow darker.
  EXPECT_LT(ink_of(0xB0), ink_of(0xB1));
  EXPECT_LT(ink_of(0xB1), ink_of(0xB2));
  // Accented capitals of the upper half differ from their plain letters but share
  // the letter's lower part.
  EXPECT_NE(ink_of(0x90), ink_of('E'));  // E acute
  EXPECT_TRUE(std::equal(pc::console_font[0x90] + 12, pc::console_font[0x90] + 16, pc::console_font[u8'E'] + 12));
  EXPECT_NE(ink_of(0x8E), ink_of('A'));  // A diaeresis
}

}  // namespace
