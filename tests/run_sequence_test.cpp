// The option table of the command line and the display set-up's parameters.
#include <gtest/gtest.h>

#include "display/display.h"
#include "tests/support.h"

namespace {

using testing_support::run;

// Q U ends the drawing; six keys pass the closing notice. One key passes the
// run-options screen first.
const std::string kWholeRun = "xqu123456";

struct OptionCase {
  std::vector<std::string> args;
  int key;
  int directvideo;
};

class OptionTable : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionTable, SetsKeyAndConsoleSwitch) {
  const OptionCase& c = GetParam();
  const auto r = run(kWholeRun, c.args);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dos::key, c.key);
  EXPECT_EQ(dos::directvideo, c.directvideo);
}

INSTANTIATE_TEST_SUITE_P(
    Words, OptionTable,
    ::testing::Values(OptionCase{{}, 0, 1}, OptionCase{{"cgad"}, 30, 1}, OptionCase{{"Cgad"}, 30, 1},
                      OptionCase{{"CGAD"}, 30, 1}, OptionCase{{"VGAD"}, 50, 1}, OptionCase{{"egad"}, 80, 1},
                      OptionCase{{"cga"}, 130, 0}, OptionCase{{"VGA"}, 150, 0}, OptionCase{{"EGA"}, 180, 0},
                      OptionCase{{"dos"}, 120, 0}, OptionCase{{"CGADX"}, 0, 1}, OptionCase{{"CG"}, 0, 1},
                      OptionCase{{"CGA1"}, 0, 1}, OptionCase{{"EGA", "VGA"}, 180, 0},
                      OptionCase{{"x?"}, 0, 1}));

TEST(HelpOption, QuestionMarkFirstEndsBeforeGraphicsWithStatusZero) {
  for (const std::string arg : {"?", "?x", "?CGA"}) {
    const auto r = run("abc", {arg, "EGA"});
    EXPECT_EQ(r.status, 0) << arg;
    EXPECT_EQ(r.trace.find("initgraph"), std::string::npos) << arg;
  }
}

}  // namespace
