// The window's notices: drawn over the picture, readable and whole at every size.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hosts/sdl/notices.h"

namespace {

using hosts::sdl::draw_notice;
using hosts::sdl::NoticeImage;
using hosts::sdl::wrap_notice;

TEST(WrapNotice, BreaksAtSpacesAndMarksWhatDoesNotFit) {
  struct Case {
    std::string text;
    int columns, max_lines;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {"Picture saved", 40, 3, {"Picture saved"}},
      {"Picture saved: ~/Pictures/a.png", 20, 3, {"Picture saved:", "~/Pictures/a.png"}},
      {"one two three", 7, 3, {"one two", "three"}},
      {"abcdefghij", 4, 3, {"abcd", "efgh", "ij"}},          // a word longer than a line is cut
      {"abcdefghijklmnop", 4, 3, {"abcd", "efgh", "i..."}},  // and what does not fit ends in ...
      {"aa bb cc dd", 2, 2, {"aa", ".."}},
      {"  padded  ", 10, 1, {"padded  "}},
      {"", 10, 3, {}},
      {"text", 0, 3, {}},
      {"text", 10, 0, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wrap_notice(c.text, c.columns, c.max_lines), c.want)
        << '"' << c.text << "\" in " << c.columns << " columns, " << c.max_lines << " lines";
}

TEST(DrawNotice, InsideThePictureAndReadableAtEverySize) {
  const std::string text = "Picture not saved: cannot use the folder /home/someone/Pictures: Not a directory";
  struct Size {
    int w, h;
  };
  for (const Size& p : std::vector<Size>{{320, 240}, {640, 480}, {960, 720}, {1280, 960}, {1440, 1080}, {2880, 2160}}) {
    SCOPED_TRACE(std::to_string(p.w) + "x" + std::to_string(p.h));
    const NoticeImage n = draw_notice(text, p.w, p.h, std::nullopt);
    ASSERT_FALSE(n.pixels.empty());
    EXPECT_GE(n.at.x, 0);
    EXPECT_GE(n.at.y, 0);
    EXPECT_LE(n.at.x + n.at.w, p.w);
    EXPECT_LE(n.at.y + n.at.h, p.h);
    EXPECT_EQ(n.pixels.size(), static_cast<std::size_t>(n.at.w) * static_cast<std::size_t>(n.at.h));
    EXPECT_GT(n.at.y, p.h / 2) << "a notice belongs low on the picture";
    // Letters of at least the console font's 16 rows, growing with the picture: the box
    // holds at least one text line of that height.
    const int min_letter = 16 * std::max(1, p.h / 480);
    EXPECT_GE(n.at.h, min_letter);
    const long lit = std::count(n.pixels.begin(), n.pixels.end(), 0xFFFFFFu);
    EXPECT_GT(lit, 0);
  }
  // Too small a picture for a single letter: nothing is drawn rather than something cut.
  EXPECT_TRUE(draw_notice(text, 20, 15, std::nullopt).pixels.empty());
  EXPECT_TRUE(draw_notice(text, 0, 0, std::nullopt).pixels.empty());
}

TEST(DrawNotice, ProgressBarGrows) {
  const auto bar = [](double progress) {
    const NoticeImage n = draw_notice("Keep holding Ctrl+Alt+Q to leave", 640, 480, progress);
    return std::count(n.pixels.begin(), n.pixels.end(), 0x55FF55u);
  };
  EXPECT_EQ(bar(0), 0);
  EXPECT_GT(bar(0.5), 0);
  EXPECT_GT(bar(1), bar(0.5));
  EXPECT_EQ(bar(2), bar(1));
  const NoticeImage plain = draw_notice("x", 640, 480, std::nullopt);
  EXPECT_EQ(std::count(plain.pixels.begin(), plain.pixels.end(), 0x55FF55u), 0);
}

}  // namespace
