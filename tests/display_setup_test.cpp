// The display set-up: driver and mode per adapter and option, and every drawing
// parameter of each mode, including the sizes that truncate below a whole product.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "display/display.h"
#include "tests/support.h"

namespace {

using testing_support::run;

const std::string kWholeRun = "xQU123456";

struct ModeCase {
  const char* name;
  pc::Adapter adapter;
  std::vector<std::string> args;
  int driver, mode;
  int screenx, screeny, colours;
  int radius, radiusx, radiusy;
  int xmin, xmax, ymin, ymax, xmove, ymove;
  int linewidth, handtype, hs;
};

// clang-format off
const ModeCase kModes[] = {
    // name              adapter              args     drv mode sx   sy  col  R  RX RY  xmin xmax ymin ymax xm ym lw ht hs
    {"vga",              pc::Adapter::vga,     {},       9, 1, 640, 350, 16, 20, 25, 17, 1, 622, 1, 333, 6, 3, 2, 1, 15},
    {"ega",              pc::Adapter::ega,     {},       3, 1, 640, 350, 16, 20, 25, 17, 1, 622, 1, 333, 6, 3, 2, 1, 15},
    {"ega64",            pc::Adapter::ega64,   {},       4, 0, 640, 200, 16, 11, 25, 10, 1, 622, 1, 184, 6, 2, 2, 1, 15},
    {"ibm8514",          pc::Adapter::ibm8514, {},       9, 1, 640, 350, 16, 20, 25, 17, 1, 622, 1, 333, 6, 3, 2, 1, 15},
    {"cga",              pc::Adapter::cga,     {},       1, 0, 320, 200,  4, 10, 16, 10, 2, 302, 1, 183, 3, 2, 1, 2,  3},
    {"mcga",             pc::Adapter::mcga,    {},       2, 0, 320, 200,  4, 10, 16, 10, 2, 302, 1, 183, 3, 2, 1, 2,  3},
    {"att400",           pc::Adapter::att400,  {},       8, 0, 320, 200,  4, 10, 16, 10, 2, 302, 1, 183, 3, 2, 1, 2,  3},
    {"vga_dos",          pc::Adapter::vga,     {"DOS"},  9, 1, 640, 350, 16, 20, 25, 17, 1, 622, 1, 333, 6, 3, 2, 1, 15},
    {"vga_forced_cga",   pc::Adapter::vga,     {"CGA"},  1, 0, 320, 200,  4, 10, 16, 10, 2, 302, 1, 183, 3, 2, 1, 2,  3},
    {"cga_forced_ega",   pc::Adapter::cga,     {"egad"}, 3, 1, 640, 350, 16, 20, 25, 17, 1, 622, 1, 333, 6, 3, 2, 1, 15},
    {"ega64_forced_vga", pc::Adapter::ega64,   {"VGAD"}, 9, 1, 640, 350, 16, 20, 25, 17, 1, 622, 1, 333, 6, 3, 2, 1, 15},
};
// clang-format on

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ModeTable : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeTable, SetsEveryDrawingParameter) {
  const ModeCase& c = GetParam();
  pc::Settings settings;
  settings.adapter = c.adapter;
  const auto r = run(kWholeRun, c.args, settings);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(dos::graphdriver, c.driver);
  EXPECT_EQ(dos::graphmode, c.mode);
  EXPECT_EQ(dos::screenx, c.screenx);
  EXPECT_EQ(dos::screeny, c.screeny);
  EXPECT_EQ(dos::maxnumcolors, c.colours);
  EXPECT_EQ(dos::radius, c.radius);
  EXPECT_EQ(dos::radiusx, c.radiusx);
  EXPECT_EQ(dos::radiusy, c.radiusy);
  EXPECT_EQ(dos::xmin, c.xmin);
  EXPECT_EQ(dos::xmax, c.xmax);
  EXPECT_EQ(dos::ymin, c.ymin);
  EXPECT_EQ(dos::ymax, c.ymax);
  EXPECT_EQ(dos::xmove, c.xmove);
  EXPECT_EQ(dos::ymove, c.ymove);
  EXPECT_EQ(dos::linewidth, c.linewidth);
  EXPECT_EQ(dos::handtype, c.handtype);
  EXPECT_EQ(dos::hs, c.hs);
  EXPECT_EQ(dos::backcolor, 7);
  EXPECT_EQ(dos::xoff, -1);
  EXPECT_EQ(dos::yoff, -1);
  EXPECT_EQ(dos::xsize, 18);
  EXPECT_EQ(dos::ysize, 17);
}

// The pen starts in the middle of the screen: the drawing loop puts the library's
// position there, and the first step right draws the first stroke from there.
TEST_P(ModeTable, PenStartsAtTheCentre) {
  const ModeCase& c = GetParam();
  pc::Settings settings;
  settings.adapter = c.adapter;
  const auto r = run("x<Right>QU123456", c.args, settings);
  const auto calls = testing_support::lines_of(r.trace);
  const auto stroke =
      std::find_if(calls.begin(), calls.end(), [](const std::string& l) { return l.starts_with("lineto "); });
  ASSERT_NE(stroke, calls.end()) << "one step right drew nothing";
  const auto from = std::find_if(std::make_reverse_iterator(stroke), calls.rend(),
                                 [](const std::string& l) { return l.starts_with("moveto "); });
  ASSERT_NE(from, calls.rend()) << "the stroke has no starting point";
  const int x = c.screenx / 2, y = c.screeny / 2;
  EXPECT_EQ(*from, "moveto " + std::to_string(x) + " " + std::to_string(y));
  EXPECT_EQ(*stroke, "lineto " + std::to_string(x + c.xmove) + " " + std::to_string(y));
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeTable, ::testing::ValuesIn(kModes),
                         [](const auto& p) { return std::string(p.param.name); });

// The colour keys, and the stem and centre of a flower, show in the colour they name on
// the sixteen-colour screens and on the four-colour one, where B and W do nothing and
// the pen keeps the colour it starts with. Each case draws and then looks at one pixel
// (relative to the screen centre) with the hand moved out of the way.
struct ShownColourCase {
  const char* name;
  pc::Adapter adapter;
  std::string script;
  int dx, dy;
  pc::Rgb shown;
};
void PrintTo(const ShownColourCase& c, std::ostream* os) { *os << c.name; }

constexpr pc::Rgb kYellow{0xFF, 0xFF, 0x55}, kBlue{0x00, 0x00, 0xAA}, kGreen{0x00, 0xAA, 0x00}, kRed{0xAA, 0x00, 0x00},
    kWhite{0xFF, 0xFF, 0xFF}, kLightGreen{0x55, 0xFF, 0x55}, kLightRed{0xFF, 0x55, 0x55};

// A stroke three steps right from the centre, in the colour of `key`.
std::string stroke(const std::string& key) {
  return "x" + key + "<Right><Right><Right>z<Down><Down><Down><Down><Down><Down><Down><Down>";
}
// Flower F1 at the centre, then the hand moved away.
const std::string kFlower = "x<F1>z<Up><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up>";

const ShownColourCase kShownColours[] = {
    {"vga_y_yellow", pc::Adapter::vga, stroke("y"), 1, 0, kYellow},
    {"vga_b_blue", pc::Adapter::vga, stroke("b"), 1, 0, kBlue},
    {"vga_g_green", pc::Adapter::vga, stroke("g"), 1, 0, kGreen},
    {"vga_r_red", pc::Adapter::vga, stroke("r"), 1, 0, kRed},
    {"vga_w_white", pc::Adapter::vga, stroke("w"), 1, 0, kWhite},
    {"vga_stem_green", pc::Adapter::vga, kFlower, 0, 60, kGreen},
    {"vga_centre_blue", pc::Adapter::vga, kFlower, 0, 0, kBlue},
    {"ega64_r_red", pc::Adapter::ega64, stroke("r"), 1, 0, kRed},
    {"cga_y_yellow", pc::Adapter::cga, stroke("y"), 1, 0, kYellow},
    {"cga_g_light_green", pc::Adapter::cga, stroke("g"), 1, 0, kLightGreen},
    {"cga_r_light_red", pc::Adapter::cga, stroke("r"), 1, 0, kLightRed},
    {"cga_b_keeps_the_starting_colour", pc::Adapter::cga, stroke("b"), 1, 0, kYellow},
    {"cga_w_keeps_the_starting_colour", pc::Adapter::cga, stroke("w"), 1, 0, kYellow},
    {"cga_stem_light_green", pc::Adapter::cga, kFlower, 0, 30, kLightGreen},
    {"cga_centre_light_red", pc::Adapter::cga, kFlower, 0, 0, kLightRed},
};

class ShownColour : public ::testing::TestWithParam<ShownColourCase> {};

TEST_P(ShownColour, IsTheColourNamed) {
  const ShownColourCase& c = GetParam();
  pc::Settings settings;
  settings.adapter = c.adapter;
  // No Q U: the run ends waiting for more, with the picture still on the screen.
  const auto r = run(c.script, {}, settings);
  ASSERT_FALSE(r.frame.text);
  const int x = r.frame.width / 2 + c.dx, y = r.frame.height / 2 + c.dy;
  const std::uint8_t colour = r.frame.pixels[static_cast<std::size_t>(y * r.frame.width + x)];
  const pc::Rgb shown = r.frame.palette[colour];
  EXPECT_TRUE(shown == c.shown) << "colour " << int{colour} << " shows as " << int{shown.r} << ", " << int{shown.g}
                                << ", " << int{shown.b};
}

INSTANTIATE_TEST_SUITE_P(Keys, ShownColour, ::testing::ValuesIn(kShownColours),
                         [](const auto& p) { return std::string(p.param.name); });

// The trace of the set-up: detection only without an option, the detected mode
// replaced by the one the program draws in, and a forced driver without detection.
TEST(DriverChoice, DetectsOnlyWithoutAForcingOption) {
  pc::Settings settings;
  settings.adapter = pc::Adapter::ibm8514;
  auto r = run(kWholeRun, {}, settings);
  EXPECT_NE(r.trace.find("detectgraph"), std::string::npos);
  EXPECT_NE(r.trace.find("initgraph 9 1\n"), std::string::npos) << r.trace.substr(0, 300);
  r = run(kWholeRun, {"EGA"}, settings);
  EXPECT_EQ(r.trace.find("detectgraph"), std::string::npos);
  EXPECT_NE(r.trace.find("initgraph 3 1\n"), std::string::npos);
}

struct RefusalCase {
  const char* name;
  pc::Adapter adapter;
  int status;
  bool entered_graphics;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// Monochrome adapters are refused after graphics started; no adapter before.
TEST_P(Refusals, EndWithTheErrorNumber) {
  const RefusalCase& c = GetParam();
  pc::Settings settings;
  settings.adapter = c.adapter;
  const auto r = run("", {}, settings);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.trace.find("initgraph") != std::string::npos, c.entered_graphics);
  EXPECT_TRUE(r.frame.text) << "the run must end in text mode";
}

INSTANTIATE_TEST_SUITE_P(Adapters, Refusals,
                         ::testing::Values(RefusalCase{"none", pc::Adapter::none, 254, false},
                                           RefusalCase{"egamono", pc::Adapter::egamono, 10, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
