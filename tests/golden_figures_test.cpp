// Every flower (F1 to F10) and every digit figure (1 to 9), drawn by the drawing loop on
// the three screen sizes with the pen at the centre and in the top-left corner, compared
// line by line with the stored traces in tests/golden/figures.
//
// A trace holds every library call the key makes, in order, with its arguments, so a
// swapped pair of calls, a changed angle or a lost fill shows as a differing line. The
// calls that throw away keys typed meanwhile make no library call, so the keyboard is
// kept full while the figure is drawn: before each call the trace notes how many keys
// were thrown away since the last one, and the buffer is filled again. One throw takes
// 12 keys; two or more in a row take all 15.
//
// The stored traces change only on purpose: scripts/update-golden writes them again
// (the test writes instead of comparing when TOBRELIN_UPDATE_GOLDEN is set), and the
// change is then read and committed like any other.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/script.h"
#include "hosts/options.h"
#include "pc/keyboard/keyboard.h"
#include "pc/machine.h"
#include "run/run.h"
#include "tests/support.h"

namespace {

using Lines = std::vector<std::string>;

// Home: a key word without a character whose scan code the drawing loop ignores, so
// the keys left over after a figure neither draw nor move anything.
constexpr std::uint16_t kIgnoredKey = 0x4700;

// Delivers the set-up items one per wait, then the figure key with the keyboard filled
// behind it; the next wait ends the run. Between the figure key and that wait the trace
// is recorded and the keyboard kept full.
class FigureKeyHost final : public pc::Host {
 public:
  FigureKeyHost(std::vector<hosts::ScriptItem> setup, hosts::ScriptItem figure)
      : setup_(std::move(setup)), figure_(std::move(figure)) {}

  void wait(pc::Input& input) override {
    if (next_ < setup_.size()) {
      hosts::deliver(setup_[next_++], input);
      return;
    }
    if (!figure_delivered_) {
      figure_delivered_ = true;
      hosts::deliver(figure_, input);
      // The loop takes the figure key itself before it draws anything.
      expected_ = refill() - 1;
      recording_ = true;
      return;
    }
    recording_ = false;
    throw pc::HostStop{pc::status::input_ended, ""};
  }

  // One library call, as the machine traces it (with its newline).
  void call(std::string_view line) {
    if (!recording_) return;
    const int thrown = expected_ - pc::machine().keyboard().count();
    if (thrown > 0) lines_.push_back("# " + std::to_string(thrown) + " waiting keys thrown away");
    expected_ = refill();
    if (line.ends_with('\n')) line.remove_suffix(1);
    lines_.emplace_back(line);
  }

  [[nodiscard]] const Lines& lines() const { return lines_; }

 private:
  static int refill() {
    pc::Machine& m = pc::machine();
    while (m.key(kIgnoredKey)) {
    }
    return m.keyboard().count();
  }

  std::vector<hosts::ScriptItem> setup_;
  hosts::ScriptItem figure_;
  std::size_t next_ = 0;
  bool figure_delivered_ = false;
  bool recording_ = false;
  int expected_ = 0;
  Lines lines_;
};

struct Screen {
  const char* name;
  pc::Adapter adapter;
};
const Screen kScreens[] = {
    {"640x350", pc::Adapter::vga},
    {"640x200", pc::Adapter::ega64},
    {"320x200", pc::Adapter::cga},
};

// At the centre (where the pen starts) every coordinate is positive; in the corner
// (the mouse clamps 0, 0 to the drawing area) the heads reach past the screen edges,
// where truncation toward zero and rounding down part.
struct Pen {
  const char* name;
  const char* script;
};
const Pen kPens[] = {{"centre", ""}, {"corner", "<move 0 0>"}};

// F1 to F10, then the digits 1 to 9.
const char* const kFigures[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10",
                                "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9"};

struct GoldenCase {
  Screen screen;
  Pen pen;
  std::string figure;
  [[nodiscard]] std::string name() const { return std::string(screen.name) + "-" + pen.name + "-" + figure; }
};
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name(); }

std::vector<GoldenCase> golden_cases() {
  std::vector<GoldenCase> out;
  for (const Screen& screen : kScreens)
    for (const Pen& pen : kPens)
      for (const char* figure : kFigures) out.push_back({screen, pen, figure});
  return out;
}

std::vector<hosts::ScriptItem> parse(const std::string& text) {
  auto parsed = hosts::parse_script(text);
  if (const auto* fault = std::get_if<hosts::ScriptError>(&parsed)) {
    ADD_FAILURE() << text << ": " << fault->message;
    return {};
  }
  return std::get<std::vector<hosts::ScriptItem>>(parsed);
}

// Draws the figure of `c` in red (a colour key puts the pen down, Z lifts it again, so
// moving to the corner draws no line) and returns its trace.
Lines figure_trace(const GoldenCase& c) {
  const auto setup = parse(std::string("xrz") + c.pen.script);
  const bool flower = c.figure.starts_with('F');
  const auto figure = parse(flower ? "<" + c.figure + ">" : c.figure);
  if (figure.size() != 1) return {"cannot type " + c.figure};

  FigureKeyHost host(setup, figure.front());
  pc::Settings settings;
  settings.adapter = c.screen.adapter;
  pc::Machine machine(settings, host);
  machine.set_stdout([](std::string_view) {});
  machine.set_trace([&host](std::string_view line) { host.call(line); });
  hosts::ProgramArgs args({});
  const int status = pc::run_program(machine, dos::main, args.argc(), args.argv());
  EXPECT_EQ(status, pc::status::input_ended) << "the run should end waiting for the next key";
  return host.lines();
}

std::filesystem::path golden_path(const GoldenCase& c) {
  return std::filesystem::path(TOBRELIN_SOURCE_DIR) / "tests" / "golden" / "figures" / (c.name() + ".trace");
}

Lines read_lines(const std::filesystem::path& path, bool& found) {
  std::ifstream in(path);
  found = static_cast<bool>(in);
  Lines out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Empty when equal, else the first differing line with both versions.
std::string first_difference(const Lines& actual, const Lines& expected) {
  const std::size_t n = std::min(actual.size(), expected.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (actual[i] != expected[i])
      return "line " + std::to_string(i + 1) + ": \"" + actual[i] + "\", stored \"" + expected[i] + "\"";
  }
  if (actual.size() > n) return "line " + std::to_string(n + 1) + ": \"" + actual[n] + "\" after the stored end";
  if (expected.size() > n) return "line " + std::to_string(n + 1) + ": missing, stored \"" + expected[n] + "\"";
  return "";
}

class GoldenFigure : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenFigure, DrawsTheStoredTrace) {
  const GoldenCase& c = GetParam();
  const Lines actual = figure_trace(c);
  ASSERT_FALSE(actual.empty()) << "the figure made no library call";
  const auto path = golden_path(c);

  if (const char* update = std::getenv("TOBRELIN_UPDATE_GOLDEN"); update != nullptr && *update != '\0') {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto& line : actual) out << line << '\n';
    out.close();
    ASSERT_TRUE(out) << "cannot write " << path;
    GTEST_SKIP() << "wrote " << path;
  }

  bool found = false;
  const Lines expected = read_lines(path, found);
  ASSERT_TRUE(found) << "no stored trace " << path << " (scripts/update-golden writes it)";
  const std::string difference = first_difference(actual, expected);
  EXPECT_TRUE(difference.empty()) << c.name() << " differs from " << path << " at " << difference;
}

INSTANTIATE_TEST_SUITE_P(Figures, GoldenFigure, ::testing::ValuesIn(golden_cases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& p) {
                           std::string name = p.param.name();
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

// The comparison itself: equal traces pass, and a difference names its first line.
TEST(GoldenFigureCompare, NamesTheFirstDifferingLine) {
  EXPECT_EQ(first_difference({"a", "b"}, {"a", "b"}), "");
  EXPECT_EQ(first_difference({"a", "c", "d"}, {"a", "b", "d"}), "line 2: \"c\", stored \"b\"");
  EXPECT_EQ(first_difference({"a", "b"}, {"a"}), "line 2: \"b\" after the stored end");
  EXPECT_EQ(first_difference({"a"}, {"a", "b"}), "line 2: missing, stored \"b\"");
}

}  // namespace
