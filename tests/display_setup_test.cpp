// The display set-up: driver and mode per adapter and option, and every drawing
// parameter of each mode, including the sizes that truncate below a whole product.
#include <gtest/gtest.h>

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
  int cpx, cpy, radius, radiusx, radiusy;
  int xmin, xmax, ymin, ymax, xmove, ymove;
  int linewidth, handtype, hs;
};

const ModeCase kModes[] = {
    // name       adapter              args     drv mode  sx   sy  col  cpx  cpy  R  RX RY xmin xmax ymin ymax xm ym lw
    // ht hs
    {"vga", pc::Adapter::vga, {}, 9, 1, 640, 350, 16, 320, 175, 20, 25, 17, 1, 622, 1, 333, 6, 3, 2, 1, 15},
    {"ega", pc::Adapter::ega, {}, 3, 1, 640, 350, 16, 320, 175, 20, 25, 17, 1, 622, 1, 333, 6, 3, 2, 1, 15},
    {"ega64", pc::Adapter::ega64, {}, 4, 0, 640, 200, 16, 320, 100, 11, 25, 10, 1, 622, 1, 184, 6, 2, 2, 1, 15},
    {"ibm8514", pc::Adapter::ibm8514, {}, 9, 1, 640, 350, 16, 320, 175, 20, 25, 17, 1, 622, 1, 333, 6, 3, 2, 1, 15},
    {"cga", pc::Adapter::cga, {}, 1, 0, 320, 200, 4, 160, 100, 10, 16, 10, 2, 302, 1, 183, 3, 2, 1, 2, 3},
    {"mcga", pc::Adapter::mcga, {}, 2, 0, 320, 200, 4, 160, 100, 10, 16, 10, 2, 302, 1, 183, 3, 2, 1, 2, 3},
    {"att400", pc::Adapter::att400, {}, 8, 0, 320, 200, 4, 160, 100, 10, 16, 10, 2, 302, 1, 183, 3, 2, 1, 2, 3},
    {"vga_dos", pc::Adapter::vga, {"DOS"}, 9, 1, 640, 350, 16, 320, 175, 20, 25, 17, 1, 622, 1, 333, 6, 3, 2, 1, 15},
    {"vga_forced_cga",
     pc::Adapter::vga,
     {"CGA"},
     1,
     0,
     320,
     200,
     4,
     160,
     100,
     10,
     16,
     10,
     2,
     302,
     1,
     183,
     3,
     2,
     1,
     2,
     3},
    {"cga_forced_ega",
     pc::Adapter::cga,
     {"egad"},
     3,
     1,
     640,
     350,
     16,
     320,
     175,
     20,
     25,
     17,
     1,
     622,
     1,
     333,
     6,
     3,
     2,
     1,
     15},
    {"ega64_forced_vga",
     pc::Adapter::ega64,
     {"VGAD"},
     9,
     1,
     640,
     350,
     16,
     320,
     175,
     20,
     25,
     17,
     1,
     622,
     1,
     333,
     6,
     3,
     2,
     1,
     15},
};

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

// The pen starts in the middle of the screen; the drawing loop moves it only on input,
// so a run that goes straight to Q U leaves it there.
TEST_P(ModeTable, PenStartsAtTheCentre) {
  const ModeCase& c = GetParam();
  pc::Settings settings;
  settings.adapter = c.adapter;
  run(kWholeRun, c.args, settings);
  EXPECT_EQ(dos::cpx, c.cpx);
  EXPECT_EQ(dos::cpy, c.cpy);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeTable, ::testing::ValuesIn(kModes),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ColourSlots, PerAdapterClass) {
  const std::int16_t ega[16] = {14, 1, 2, 3, 4, 5, 2, 8, 2, 9, 10, 11, 12, 13, 14, 15};
  const std::int16_t cga[16] = {3, 2, 1, 0, 2, 3, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1};
  pc::Settings settings;
  run(kWholeRun, {}, settings);
  for (int slot = 0; slot < 16; ++slot) EXPECT_EQ(dos::cindex[slot], ega[slot]) << "EGA/VGA slot " << slot;
  run(kWholeRun, {"CGA"}, settings);
  for (int slot = 0; slot < 16; ++slot) EXPECT_EQ(dos::cindex[slot], cga[slot]) << "CGA slot " << slot;
}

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
