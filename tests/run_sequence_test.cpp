// The option table of the command line and the display set-up's parameters.
#include <gtest/gtest.h>

#include "display/display.h"
#include "tests/support.h"

namespace {

using testing_support::run;

// Q U ends the drawing; six keys pass the closing notice. One key passes the
// run-options screen first.
const std::string kWholeRun = "xqu123456";

// A row pairs a command line with the two globals it must leave behind. In the table a word ending
// in D keeps directvideo at 1 and its plain form sets it to 0 with a key 100 higher: VGAD gives 50
// and 1, VGA gives 150 and 0.
struct OptionCase {
  const char* name;
  std::vector<std::string> args;
  int key;
  int directvideo;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OptionCase.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class OptionTable : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionTable, SetsKeyAndConsoleSwitch) {
  const OptionCase& c = GetParam();
  // The globals are read after the run. Rows expecting 0 and 1 hold even if an earlier row in the
  // same process left 180 and 0.
  const auto r = run(kWholeRun, c.args);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dos::key, c.key);
  EXPECT_EQ(dos::directvideo, c.directvideo);
}

// The name function needs unique names of letters, digits and underscores, hence
// question_mark_later for "x?".
INSTANTIATE_TEST_SUITE_P(Words, OptionTable,
                         ::testing::Values(OptionCase{"none", {}, 0, 1}, OptionCase{"cgad", {"cgad"}, 30, 1},
                                           OptionCase{"Cgad", {"Cgad"}, 30, 1}, OptionCase{"CGAD", {"CGAD"}, 30, 1},
                                           OptionCase{"VGAD", {"VGAD"}, 50, 1}, OptionCase{"egad", {"egad"}, 80, 1},
                                           OptionCase{"cga", {"cga"}, 130, 0}, OptionCase{"VGA", {"VGA"}, 150, 0},
                                           OptionCase{"EGA", {"EGA"}, 180, 0}, OptionCase{"dos", {"dos"}, 120, 0},
                                           OptionCase{"CGADX", {"CGADX"}, 0, 1}, OptionCase{"CG", {"CG"}, 0, 1},
                                           OptionCase{"CGA1", {"CGA1"}, 0, 1},
                                           OptionCase{"EGA_then_VGA", {"EGA", "VGA"}, 180, 0},
                                           OptionCase{"question_mark_later", {"x?"}, 0, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(HelpOption, QuestionMarkFirstEndsBeforeGraphicsWithStatusZero) {
  // Only the leading question mark counts, whatever follows it.
  for (const std::string arg : {"?", "?x", "?CGA"}) {
    const auto r = run("abc", {arg, "EGA"});
    EXPECT_EQ(r.status, 0) << arg;
    EXPECT_EQ(r.trace.find("initgraph"), std::string::npos) << arg;
  }
}

}  // namespace
