// The hand: its pattern, and the image of every colour as the drawing loop builds it,
// compared pixel by pixel; exclusive-or puts that leave the picture as it was.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "display/display.h"
#include "pc/machine.h"
#include "tests/step_host.h"

namespace {

using testing_support::run_steps;
using testing_support::StepHost;

// The painted area, 18 columns by 17 rows (X: a hand cell).
constexpr std::array<const char*, 17> kHand = {
    "XXXXXX............", "XXXXXX............", "XX..XX............", "XX..XX............", "XX..XX............",
    "XX..XX............", "XX..XXXXXXXXXXXXXX", "XX..XXXXXXXXXXXXXX", "XX..XX..XX..XX..XX", "XX..XX..XX..XX..XX",
    "XX..XX..XX..XX..XX", "XX..............XX", "XX..............XX", "XX..............XX", "XXXXXXXXXXXXXXXXXX",
    "XXXXXXXXXXXXXXXXXX", "..................",
};

bool hand_cell(int row, int col) { return row < 17 && col < 18 && kHand[row][col] == 'X'; }

TEST(HandPattern, HasItsHandCellsInTheColourAndTheRestInTheBackground) {
  struct Case {
    std::int16_t handtype, backcolor, colour, background;
  };
  for (const Case c : {Case{1, 7, 5, 7}, Case{1, 7, 0, 7}, Case{2, 7, 3, 0}, Case{2, 7, 0, 0}}) {
    dos::handtype = c.handtype;
    dos::backcolor = c.backcolor;
    for (auto& row : dos::handpattern)
      for (auto& cell : row) cell = -1;
    dos::drhand(c.colour);
    int hand = 0;
    for (int r = 0; r < 20; ++r) {
      for (int j = 0; j < 20; ++j) {
        const std::int16_t want = hand_cell(r, j) ? c.colour : c.background;
        ASSERT_EQ(dos::handpattern[r][j], want) << "handtype " << c.handtype << " cell (" << r << ", " << j << ")";
        hand += hand_cell(r, j);
      }
    }
    EXPECT_EQ(hand, 138);
  }
}

std::uint8_t at(const pc::Frame& f, int x, int y) {
  return f.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) + static_cast<std::size_t>(x)];
}

struct ModeCase {
  std::string name;
  pc::Adapter adapter;
  int colours;
  int background;  // what the background cells hold
};

class HandImages : public ::testing::TestWithParam<ModeCase> {};

// Each image put with exclusive-or onto a blank place shows the hand cells in its
// colour, the background value in the rest of the 18 by 17 area, 0 in the 19th column
// and the 18th row, and nothing outside; a second put leaves the place blank again.
TEST_P(HandImages, ShowEachColourPixelByPixel) {
  const ModeCase& c = GetParam();
  std::vector<std::string> faults;
  auto check = [&](pc::Machine& m) {
    EXPECT_LE(dos::imagesize(0, 0, dos::xsize, dos::ysize), sizeof dos::handimage[0]);
    const int left = 20, top = 20;  // blank: the hand is in the middle
    for (int k = 0; k < c.colours; ++k) {
      dos::putimage(left, top, dos::handimage[k], dos::XOR_PUT);
      const pc::Frame f = m.frame();
      for (int y = top - 1; y <= top + 18; ++y) {
        for (int x = left - 1; x <= left + 19; ++x) {
          const int row = y - top, col = x - left;
          int want = 0;
          if (row >= 0 && row < 17 && col >= 0 && col < 18) want = hand_cell(row, col) ? k : c.background;
          if (at(f, x, y) != want && faults.size() < 5)
            faults.push_back("colour " + std::to_string(k) + " cell (" + std::to_string(row) + ", " +
                             std::to_string(col) + "): " + std::to_string(at(f, x, y)) + ", expected " +
                             std::to_string(want));
        }
      }
      dos::putimage(left, top, dos::handimage[k], dos::XOR_PUT);
      const pc::Frame again = m.frame();
      for (int y = top; y < top + 18; ++y)
        for (int x = left; x < left + 19; ++x)
          if (at(again, x, y) != 0 && faults.size() < 5)
            faults.push_back("colour " + std::to_string(k) + ": second put left " + std::to_string(at(again, x, y)));
    }
  };
  StepHost host;
  host.script("x").probe(check).script("QU123456");
  pc::Settings settings;
  settings.adapter = c.adapter;
  ASSERT_EQ(run_steps(host, settings).status, 0);
  EXPECT_EQ(dos::maxnumcolors, c.colours);
  EXPECT_TRUE(faults.empty()) << faults.front();
}

// When the loop starts, the hand of the last colour is what its building left on the
// screen, at the pen: the same pixels as that image put onto a blank screen, with
// the pen pixel on a hand cell.
TEST_P(HandImages, LastColourIsShownAtThePenWhenTheLoopStarts) {
  const ModeCase& c = GetParam();
  pc::Frame f;
  StepHost host;
  host.script("x").probe([&](pc::Machine& m) { f = m.frame(); }).script("QU123456");
  pc::Settings settings;
  settings.adapter = c.adapter;
  ASSERT_EQ(run_steps(host, settings).status, 0);
  const int left = dos::cpx + dos::xoff, top = dos::cpy + dos::yoff;
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      const int row = y - top, col = x - left;
      int want = 0;
      if (row >= 0 && row < 17 && col >= 0 && col < 18) want = hand_cell(row, col) ? c.colours - 1 : c.background;
      ASSERT_EQ(at(f, x, y), want) << "at (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(at(f, dos::cpx, dos::cpy), c.colours - 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, HandImages,
                         ::testing::Values(ModeCase{"vga", pc::Adapter::vga, 16, 7},
                                           ModeCase{"ega64", pc::Adapter::ega64, 16, 7},
                                           ModeCase{"cga", pc::Adapter::cga, 4, 0}),
                         [](const auto& p) { return p.param.name; });

// Two puts of the same image at the same place leave the screen as it was, whatever
// was drawn there: lines, a flower, a figure, and the hand itself.
TEST(HandImages, TwoPutsRestoreADrawnPicture) {
  std::string fault;
  auto check = [&](pc::Machine& m) {
    const pc::Frame before = m.frame();
    for (int k = 0; k < dos::maxnumcolors; ++k) {
      for (const int dx : {-9, 0, 7}) {
        const int x = dos::cpx + dos::xoff + dx, y = dos::cpy + dos::yoff + dx;
        dos::putimage(x, y, dos::handimage[k], dos::XOR_PUT);
        dos::putimage(x, y, dos::handimage[k], dos::XOR_PUT);
      }
    }
    if (m.frame().pixels != before.pixels) fault = "the picture changed";
  };
  StepHost host;
  host.script("x<F2><Right><Down>R<Left>3<F9>").probe(check).script("QU123456");
  ASSERT_EQ(run_steps(host).status, 0);
  EXPECT_EQ(fault, "");
}

}  // namespace
