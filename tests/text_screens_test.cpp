// The grown-up's text screens, byte for byte on standard output: the run-options
// screen, the help text, the error report, the 40-column notice and the closing notice.
//
// The expected bytes are written out here from the texts the screens must show, not
// taken from the program, so that a slip on either side shows. Three parts are our own
// wording and may change: the notice after the title, the two address lines of the
// error report and the closing notice. They stand as "holes" that are checked for their
// form instead of their words.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "display/display.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/script.h"
#include "pc/graphics/graphics.h"
#include "pc/machine.h"
#include "run/run.h"
#include "tests/support.h"

namespace {

using testing_support::lines_of;
using testing_support::run;

// ---------------------------------------------------------------------------------
// Matching output that contains holes.

// Marks a hole in an expected string; never part of the program's output.
constexpr char kTitleNotice = '\x01';    // rest of the title line
constexpr char kAddress = '\x02';        // the two address lines of the error report
constexpr char kClosingNotice = '\x03';  // all six pages of the closing notice

bool fits_80_columns(const std::string& text) {
  for (const std::string& line : lines_of(text))
    if (line.size() > 80) return false;
  return true;
}

// The title line's notice: on the same line, within 80 columns with the 34 columns
// before it, saying that the program is free software.
std::string check_title_notice(const std::string& notice) {
  if (notice.find('\n') != std::string::npos) return "the title notice runs over more than one line";
  if (34 + notice.size() > 80) return "the title line is wider than 80 columns";
  if (notice.find("free software") == std::string::npos) return "the title notice does not say \"free software\"";
  return "";
}

// Two lines, each beginning with a line break and three blanks.
std::string check_address(const std::string& address) {
  const std::vector<std::string> lines = lines_of(address);
  if (std::count(address.begin(), address.end(), '\n') != 2 || lines.size() != 3 || !lines[0].empty())
    return "the address is not two lines each after a line break";
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].size() <= 3 || lines[i].compare(0, 3, "   ") != 0 || lines[i][3] == ' ')
      return "address line " + std::to_string(i) + " does not begin with three blanks and text";
    if (lines[i].size() > 80) return "address line " + std::to_string(i) + " is wider than 80 columns";
  }
  return "";
}

// The closing notice: a line break, page 1 ending in its prompt without a line
// break, then the 93 lines of pages 2 to 6 (21, 20, 23, 22 and 7) written with a line
// break each, where each page's last line is a prompt with a line break of its own.
std::string check_closing_notice(const std::string& text) {
  const std::string page1_prompt = "\n\nPress any key to continue....";
  if (text.empty() || text[0] != '\n') return "the closing notice does not start with a line break";
  const std::size_t page1_end = text.find(page1_prompt);
  if (page1_end == std::string::npos) return "page 1 does not end with its prompt";
  const std::string page1 = text.substr(1, page1_end + page1_prompt.size() - 1);
  if (page1.find("Tobrelin") == std::string::npos) return "page 1 does not name the program";
  if (!fits_80_columns(page1)) return "page 1 has a line wider than 80 columns";

  const std::string rest = text.substr(page1_end + page1_prompt.size());
  if (rest.empty() || rest.back() != '\n') return "page 6 does not end with a line break";
  const std::vector<std::string> lines = lines_of(rest);
  // Each page adds one empty screen line after its prompt.
  const int page_lines[] = {21, 20, 23, 22, 7};
  std::size_t at = 0;
  for (int page = 0; page < 5; ++page) {
    for (int i = 0; i < page_lines[page]; ++i, ++at) {
      if (at >= lines.size()) return "page " + std::to_string(page + 2) + " is cut short";
      const bool prompt = lines[at].find("any key") != std::string::npos;
      if (prompt != (i == page_lines[page] - 1))
        return "page " + std::to_string(page + 2) + ", line " + std::to_string(i) +
               (prompt ? ": a prompt before the page's end" : ": the page's last line is not a prompt");
      if (lines[at].size() > 80) return "page " + std::to_string(page + 2) + " has a line wider than 80 columns";
    }
    if (at >= lines.size() || !lines[at].empty())
      return "page " + std::to_string(page + 2) + "'s prompt does not end with a line break of its own";
    ++at;
  }
  if (at != lines.size()) return "more than 93 lines after page 1";
  return "";
}

// Compares `actual` with `expected`, whose hole marks each stand for the part of
// `actual` up to where the literal text after the mark begins (or to the end).
std::string compare_output(const std::string& actual, const std::string& expected) {
  std::size_t a = 0;
  std::size_t e = 0;
  while (e < expected.size()) {
    const char c = expected[e];
    if (c != kTitleNotice && c != kAddress && c != kClosingNotice) {
      if (a >= actual.size() || actual[a] != c) {
        const auto show = [](const std::string& s, std::size_t from) { return s.substr(from, 60); };
        return "output differs at byte " + std::to_string(a) + "\n  expected: \"" + show(expected, e) +
               "\"\n  actual:   \"" + show(actual, a) + "\"";
      }
      ++a;
      ++e;
      continue;
    }
    ++e;
    std::size_t next_mark = e;
    while (next_mark < expected.size() && expected[next_mark] != kTitleNotice && expected[next_mark] != kAddress &&
           expected[next_mark] != kClosingNotice)
      ++next_mark;
    const std::string literal = expected.substr(e, next_mark - e);
    const std::size_t end = literal.empty() ? actual.size() : actual.find(literal, a);
    if (end == std::string::npos) return "the text after a hole is missing: \"" + literal.substr(0, 60) + "\"";
    const std::string hole = actual.substr(a, end - a);
    std::string fault;
    if (c == kTitleNotice) fault = check_title_notice(hole);
    if (c == kAddress) fault = check_address(hole);
    if (c == kClosingNotice) fault = check_closing_notice(hole);
    if (!fault.empty()) return fault + " (at byte " + std::to_string(a) + ")";
    a = end;
  }
  if (a != actual.size())
    return "more output than expected, from byte " + std::to_string(a) + ": \"" + actual.substr(a, 60) + "\"";
  return "";
}

// ---------------------------------------------------------------------------------
// The expected texts.

const std::string kTitle = std::string(" Tobrelin              Version 4.2") + kTitleNotice;
const std::string kAnyKey = "\nHit any key to continue...";

std::string help_text() {
  return kTitle + "\n" +
         "\nThis program draws lines and flowers. Flowers are drawn when an F-key 1 thru 10"
         "\nis pressed.  Pressing the arrow keys or moving the mouse will cause the hand"
         "\nto move and a line of the selected color to be drawn.  Colors are selected by"
         "\nclicking the mouse button, pressing the space bar or pressing the following\nkeys:"
         "\nFor EGA & VGA monitors, pressing the G draws green lines"
         "\n                                     B draws blue lines"
         "\n                                     R draws red lines"
         "\n                                     Y draws yellow lines"
         "\n                                     W draws white lines"
         "\nFor CGA monitors, pressing the Y draws yellow lines"
         "\n                               G draws green lines"
         "\n                               R draws red lines"
         "\nPressing Z causes a line not to be drawn until one of the above keys is pressed"
         "\nor the mouse button is pressed."
         "\nPressing the number keys will cause triangles, circles and squares to be drawn."
         "\nPressing ENTER will clear the screen."
         "\n\nHit qu to exit the program."
         "\n" +
         kAnyKey;
}

std::string help_page2() {
  return "\n\nStarting Options:  (i.e.  Tobrelin  option)"
         "\nIf no options are used, the program tries to determine which monitor your"
         "\ncomputer has and writes directly to the video card RAM.  Writing directly to"
         "\nthe video card RAM only works if your system's video hardware is identical"
         "\nto IBM display adpaters. (Writing directly to the video card RAM causes the"
         "\nprogram to move the hand more smoothly.)"
         "\n" +
         kAnyKey;
}

std::string help_page3() {
  return "\n"
         "\nThe following table shows the valid options.  You may wish to use these"
         "\nif the program is unable to determine which monitor your computer has."
         "\n\n                          | write directly |     use DOS"
         "\n         Monitor          |  to video card | video interface"
         "\n -------------------------+----------------+-----------------"
         "\n    CGA                   |     CGAD       |       CGA"
         "\n    EGA (high resolution) |     EGAD       |       EGA"
         "\n    VGA                   |     VGAD       |       VGA"
         "\n    Let program decide    |                |       DOS"
         "\n\nExamples: - Start program for a CGA monitor writing directly to the"
         "\n            video card:  Tobrelin  CGAD"
         "\n          - Start program for a VGA monitor using the DOS video"
         "\n            the interface:  Tobrelin  VGA"
         "\n          - Start program and let program decide the best choice and use"
         "\n            the DOS video interface:  Tobrelin  DOS"
         "\n          - Start program and let program decide the best choice and write"
         "\n            directly to the video card:  Tobrelin"
         "\n\n" +
         kAnyKey + "\n";
}

struct Display {
  std::string driver;
  bool direct;
  int width, height, colours;
};

std::string run_options(const Display& d) {
  std::string s = kTitle +
                  "\n\nHit QU to exit program.    Hit QU to exit program.    Hit QU to exit program."
                  "\nHit QU to exit program.    Hit QU to exit program.    Hit QU to exit program."
                  "\n\nRun Options------Display: " +
                  d.driver + "\n       Display interface: " +
                  (d.direct ? "via directly writing to video RAM." : "via DOS BIOS calls.") +
                  "\n             Screen size: " + std::to_string(d.width) + " by " + std::to_string(d.height) +
                  "\nMaximum number of colors: " + std::to_string(d.colours) +
                  "\n\nMoving the mouse or pushing the arrow keys moves the hand which draws the line."
                  "\nPushing F-keys 1 through 10 will draw a flower, a different one for each F-key."
                  "\nPressing the number keys will draw various squares, triangles and circles."
                  "\nThe line color is changed by clicking the mouse button or pressing the space"
                  "\nbar or pushing the following keys:  ";
  if (d.colours == 16) {
    s += "Pressing the G draws a green line."
         "\n                                    B draws a blue line."
         "\n                                    R draws a red line."
         "\n                                    Y draws a yellow line."
         "\n                                    W draws a white line."
         "\n                                    Z causes a line not to be drawn."
         "\nPressing ENTER will clear the screen."
         "\n\nFor help, enter: Tobrelin ?";
  } else {
    s += "Pressing the Y draws a yellow line."
         "\n                                    G draws a green line."
         "\n                                    R draws a red line."
         "\n                                    Z causes a line not to be drawn."
         "\nPressing ENTER will clear the screen."
         "\n\n\nFor help, enter: Tobrelin ?";
  }
  return s + "\n" + kAnyKey;
}

std::string error_report(int number) {
  std::string s = "\n\n\nProgram error number: " + std::to_string(number) + "\n";
  if (number == -2) s += "Program could not detect a graphics card in your PC.";
  if (number == -3 || number == -4) s += "Program does not support the display subsystem contained in your PC.";
  if (number == -5) s += "Insufficient memory to load code which creates the graphic images.";
  if (number >= 10 && number <= 12)
    s += "You are trying to use this program with a monochrome (one color) display.\n"
         "This program requires a multi-color display to operate.\n";
  return s +
         "\nProgram had an error and could not continue, try the following:"
         "\n"
         "\n1. Review the documentation file.\n2. Run the program again, starting it with an option."
         "\n   A list of starting options are given by starting the program with a ?."
         "\n   - for example:  tobrelin ?"
         "\n   Then pick the option that appears to best fit your computer's monitor."
         "\n2. Send the following information to: " +
         kAddress +
         "\n   a. The type of computer you have."
         "\n   b. The type of monitor you have.\n   c.The DOS version you are using."
         "\n   d. The program version (This is version 4.2)."
         "\n   e. The program error number and a description of your problem."
         "\n\n";
}

const std::string kBW40 =
    "\nThis program changed the text mode from 40 columns to 80"
    "\nTo return the text mode to 40 columns, enter: MODE BW40\n";
const std::string kCO40 =
    "\nThis program changed the text mode from 40 columns to 80"
    "\nTo return the text mode to 40 columns, enter: MODE CO40\n";

const Display kVgaDirect{"EGAVGA", true, 640, 350, 16};
const Display kVgaBios{"EGAVGA", false, 640, 350, 16};
const Display kEga64Direct{"EGAVGA", true, 640, 200, 16};
const Display kCgaDirect{"CGA", true, 320, 200, 4};
const Display kCgaBios{"CGA", false, 320, 200, 4};
const Display kAttDirect{"ATT", true, 320, 200, 4};

// A whole run: one key for the run-options screen, Q U to end the drawing, six keys
// for the closing notice.
const std::string kWholeRun = "xQU123456";

// ---------------------------------------------------------------------------------
// One table: what a run writes and how it ends.

// A file or directory put into the current directory for the run (the graphics
// library looks there for the drivers it does not hold).
struct DriverFile {
  std::string name;  // empty: none
  enum Kind { file, directory } kind = file;
  std::string content = "pk";
};

struct OutputCase {
  std::string name;
  std::vector<std::string> args;
  pc::Settings settings;
  std::string script;
  std::string expected;
  int status;
  DriverFile driver_file = {};
};

pc::Settings machine(pc::Adapter adapter, pc::TextMode mode = pc::TextMode::c80) {
  pc::Settings s;
  s.adapter = adapter;
  s.text_mode = mode;
  return s;
}

// Runs in a fresh directory of its own, so that driver files of one case do not meet
// another.
class TextOutput : public ::testing::TestWithParam<OutputCase> {
 protected:
  void SetUp() override {
    dir_ = testing_support::fresh_temp_dir("text_screens_" + GetParam().name);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

TEST_P(TextOutput, WritesTheTextAndEndsWithTheStatus) {
  const OutputCase& c = GetParam();
  if (!c.driver_file.name.empty()) {
    if (c.driver_file.kind == DriverFile::directory) {
      std::filesystem::create_directory(c.driver_file.name);
    } else {
      std::ofstream(c.driver_file.name, std::ios::binary) << c.driver_file.content;
    }
  }
  const auto r = run(c.script, c.args, c.settings);
  EXPECT_EQ(compare_output(r.out, c.expected), "");
  EXPECT_EQ(r.status, c.status);
}

using pc::Adapter;
using pc::TextMode;

const std::string kRunEnd = std::string(1, kClosingNotice);

INSTANTIATE_TEST_SUITE_P(
    Screens, TextOutput,
    ::testing::Values(
        // The help text: three pages, three keys, then status 0 before any graphics.
        OutputCase{"help", {"?"}, {}, "abc", help_text() + help_page2() + help_page3(), 0},
        OutputCase{"help_waits_for_each_page",
                   {"?"},
                   {},
                   "ab",
                   help_text() + help_page2() + help_page3(),
                   pc::status::input_ended},
        OutputCase{"help_bw40",
                   {"?x"},
                   machine(Adapter::vga, TextMode::bw40),
                   "abc",
                   help_text() + help_page2() + help_page3() + kBW40,
                   0},
        OutputCase{"help_c40",
                   {"?"},
                   machine(Adapter::vga, TextMode::c40),
                   "abc",
                   help_text() + help_page2() + help_page3() + kCO40,
                   0},

        // The run-options screen and a whole run.
        OutputCase{"vga", {}, {}, kWholeRun, run_options(kVgaDirect) + kRunEnd, 0},
        OutputCase{"vga_vgad", {"vgad"}, {}, kWholeRun, run_options(kVgaDirect) + kRunEnd, 0},
        OutputCase{"vga_dos", {"DOS"}, {}, kWholeRun, run_options(kVgaBios) + kRunEnd, 0},
        OutputCase{"vga_ega", {"EGA"}, {}, kWholeRun, run_options(kVgaBios) + kRunEnd, 0},
        OutputCase{"vga_cga", {"CGA"}, {}, kWholeRun, run_options(kCgaBios) + kRunEnd, 0},
        OutputCase{"ega64", {}, machine(Adapter::ega64), kWholeRun, run_options(kEga64Direct) + kRunEnd, 0},
        OutputCase{"cga", {}, machine(Adapter::cga), kWholeRun, run_options(kCgaDirect) + kRunEnd, 0},
        OutputCase{"cga_cgad", {"CGAD"}, machine(Adapter::cga), kWholeRun, run_options(kCgaDirect) + kRunEnd, 0},
        OutputCase{"cga_dos", {"dos"}, machine(Adapter::cga), kWholeRun, run_options(kCgaBios) + kRunEnd, 0},
        OutputCase{"att400", {}, machine(Adapter::att400), kWholeRun, run_options(kAttDirect) + kRunEnd, 0},

        // The 40-column notice after a normal run, and none for the other modes.
        OutputCase{"run_bw40",
                   {},
                   machine(Adapter::vga, TextMode::bw40),
                   kWholeRun,
                   run_options(kVgaDirect) + kRunEnd + kBW40,
                   0},
        OutputCase{"run_c40",
                   {},
                   machine(Adapter::vga, TextMode::c40),
                   kWholeRun,
                   run_options(kVgaDirect) + kRunEnd + kCO40,
                   0},
        OutputCase{
            "run_bw80", {}, machine(Adapter::vga, TextMode::bw80), kWholeRun, run_options(kVgaDirect) + kRunEnd, 0},
        OutputCase{
            "run_mono", {}, machine(Adapter::vga, TextMode::mono), kWholeRun, run_options(kVgaDirect) + kRunEnd, 0},

        // The error report, with the exit status of the number's low 8 bits.
        OutputCase{"no_adapter", {}, machine(Adapter::none), "", error_report(-2), 254},
        OutputCase{"no_adapter_bw40", {}, machine(Adapter::none, TextMode::bw40), "", error_report(-2) + kBW40, 254},
        OutputCase{"no_adapter_c40", {}, machine(Adapter::none, TextMode::c40), "", error_report(-2) + kCO40, 254},
        OutputCase{"egamono", {}, machine(Adapter::egamono), "", error_report(10), 10},
        OutputCase{"herc", {}, machine(Adapter::herc), "", error_report(11), 11, {"HERC.BGI"}},
        OutputCase{"pc3270", {}, machine(Adapter::pc3270), "", error_report(12), 12, {"PC3270.BGI"}},
        OutputCase{"herc_without_driver_file", {}, machine(Adapter::herc), "", error_report(-3), 253},
        OutputCase{"herc_driver_not_a_driver",
                   {},
                   machine(Adapter::herc),
                   "",
                   error_report(-4),
                   252,
                   {"HERC.BGI", DriverFile::file, "MZ"}},
        OutputCase{"pc3270_driver_too_large",
                   {},
                   machine(Adapter::pc3270),
                   "",
                   error_report(-5),
                   251,
                   {"PC3270.BGI", DriverFile::file, "pk" + std::string(70000, '\0')}},
        OutputCase{"herc_driver_unreadable",
                   {},
                   machine(Adapter::herc),
                   "",
                   error_report(-12),
                   244,
                   {"HERC.BGI", DriverFile::directory}},
        OutputCase{"pc3270_driver_unreadable_c40",
                   {},
                   machine(Adapter::pc3270, TextMode::c40),
                   "",
                   error_report(-12) + kCO40,
                   244,
                   {"PC3270.BGI", DriverFile::directory}}),
    [](const ::testing::TestParamInfo<OutputCase>& param) { return param.param.name; });

// ---------------------------------------------------------------------------------
// The waits.

// Each wait takes one key; the closing notice needs exactly six. A key with an
// extended code (arrows, function keys) gives two console reads: the second is its
// scan code, left for the next wait, so it passes two pages at once. A script that is
// used up while the program waits ends the run with input_ended.
struct WaitCase {
  std::string script;
  int status;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.script; }

class Waits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(Waits, EndOnlyAfterEnoughKeys) {
  const WaitCase& c = GetParam();
  EXPECT_EQ(run(c.script).status, c.status) << c.script;
}

INSTANTIATE_TEST_SUITE_P(Keys, Waits,
                         ::testing::Values(WaitCase{"xQU123456", 0}, WaitCase{"xQU12345", pc::status::input_ended},
                                           WaitCase{"xQU<Enter><Space>abc<Esc>", 0},
                                           // F1 at the first page also passes the second.
                                           WaitCase{"xQU<F1>1234", 0}, WaitCase{"xQU<F1>123", pc::status::input_ended},
                                           // The run-options screen uses up its key: this Q does not arm the
                                           // quit, so the U alone does not end the drawing.
                                           WaitCase{"QU123456", pc::status::input_ended}, WaitCase{"QUQU123456", 0}));

// Each key of the closing notice shows exactly one more page: page 1 is there before
// the first key, and the output with n keys is the output with n - 1 keys and page
// n + 1; the sixth key ends the run.
TEST(ClosingNotice, EachKeyShowsOnePage) {
  const int page_lines[] = {21, 20, 23, 22, 7};
  const std::string page1_prompt = "\n\nPress any key to continue....";
  std::string before = run("xQU").out;
  ASSERT_GE(before.size(), page1_prompt.size());
  EXPECT_EQ(before.substr(before.size() - page1_prompt.size()), page1_prompt);
  for (int keys = 1; keys <= 6; ++keys) {
    const auto r = run("xQU" + std::string("123456").substr(0, static_cast<std::size_t>(keys)));
    EXPECT_EQ(r.status, keys == 6 ? 0 : pc::status::input_ended) << keys << " keys";
    ASSERT_EQ(r.out.compare(0, before.size(), before), 0) << keys << " keys";
    const std::string page = r.out.substr(before.size());
    if (keys == 6) {
      EXPECT_EQ(page, "");
      break;
    }
    // The page's lines, the last one a prompt with a line break of its own.
    const std::vector<std::string> lines = lines_of(page);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(page_lines[keys - 1] + 1)) << "page " << keys + 1;
    EXPECT_NE(lines[lines.size() - 2].find("any key"), std::string::npos) << "page " << keys + 1;
    EXPECT_EQ(lines.back(), "") << "page " << keys + 1;
    before = r.out;
  }
}

// ---------------------------------------------------------------------------------
// The screen around the run-options screen.

// While the run-options screen waits, the PC is in text mode and shows it.
TEST(RunOptionsScreen, WaitsInTextMode) {
  const auto r = run("");
  EXPECT_EQ(r.status, pc::status::input_ended);
  EXPECT_TRUE(r.frame.text);
  const auto title = std::find_if(r.screen.begin(), r.screen.end(), [](const std::string& line) {
    return line.rfind(" Tobrelin              Version 4.2", 0) == 0;
  });
  EXPECT_NE(title, r.screen.end());
  EXPECT_NE(std::find(r.screen.begin(), r.screen.end(), "Hit any key to continue..."), r.screen.end());
}

// The run-options screen leaves graphics, waits, and enters the mode that was on
// (the one initgraph chose) again, then sets the background: in that order, with
// nothing else of the library's between.
TEST(RunOptionsScreen, LeavesAndReentersTheSameMode) {
  struct Case {
    std::vector<std::string> args;
    pc::Adapter adapter;
  };
  for (const Case& c : {Case{{}, pc::Adapter::vga}, Case{{"CGA"}, pc::Adapter::vga}, Case{{}, pc::Adapter::ega64},
                        Case{{}, pc::Adapter::cga}}) {
    pc::Settings settings;
    settings.adapter = c.adapter;
    const auto waiting = run("", c.args, settings);
    const auto r = run(kWholeRun, c.args, settings);
    ASSERT_EQ(r.status, 0);

    const std::vector<std::string> trace = lines_of(r.trace);
    const auto init = std::find_if(trace.begin(), trace.end(),
                                   [](const std::string& line) { return line.rfind("initgraph ", 0) == 0; });
    ASSERT_NE(init, trace.end());
    const std::string mode = init->substr(init->rfind(' ') + 1);
    const auto from = std::find(init, trace.end(), "getgraphmode");
    ASSERT_GE(trace.end() - from, 5);
    EXPECT_EQ(std::vector<std::string>(from, from + 5),
              (std::vector<std::string>{"getgraphmode", "restorecrtmode", "getdrivername", "setgraphmode " + mode,
                                        "setbkcolor " + std::to_string(dos::backcolor)}));
    // The wait comes before the mode is entered again.
    EXPECT_EQ(lines_of(waiting.trace).back(), "getdrivername");
  }
}

// Afterwards the same graphics mode is on again, entered anew: blank, the library's
// settings at their defaults whatever was set before, and the background `backcolor`.
TEST(RunOptionsScreen, LeavesGraphicsBlankWithDefaultsAndBackground) {
  for (const pc::Adapter adapter : {pc::Adapter::vga, pc::Adapter::cga}) {
    auto parsed = hosts::parse_script("x");
    hosts::HeadlessHost host(std::move(std::get<std::vector<hosts::ScriptItem>>(parsed)));
    pc::Settings settings;
    settings.adapter = adapter;
    pc::Machine m(settings, host);
    m.set_stdout([](std::string_view) {});

    int mode = -1;
    try {
      // As the run sequence does before the run-options screen.
      dos::registerbgidriver(dos::CGA_driver);
      dos::registerbgidriver(dos::EGAVGA_driver);
      dos::key = 0;
      dos::intialize();
      mode = dos::getgraphmode();
      // Leave the library in a state that differs from its defaults, with a picture.
      dos::setcolor(1);
      dos::setbkcolor(2);
      dos::setlinestyle(dos::DOTTED_LINE, 0, dos::THICK_WIDTH);
      dos::setfillstyle(dos::SOLID_FILL, 1);
      dos::bar(0, 0, 50, 50);
      dos::moveto(40, 30);

      dos::intro();
    } catch (const pc::ProgramExit& e) {
      FAIL() << "the program ended with status " << e.status;
    } catch (const pc::HostStop& e) {
      FAIL() << "the run stopped: " << e.message;
    }

    const pc::Frame f = m.frame();
    EXPECT_FALSE(f.text);
    EXPECT_EQ(dos::getgraphmode(), mode);
    EXPECT_EQ(dos::getcolor(), dos::getmaxcolor());
    EXPECT_EQ(dos::getbkcolor(), dos::backcolor);
    EXPECT_EQ(dos::getx(), 0);
    EXPECT_EQ(dos::gety(), 0);
    EXPECT_EQ(std::count(f.pixels.begin(), f.pixels.end(), 0), static_cast<long>(f.pixels.size()));
    // A line drawn now is solid and one pixel wide: the line style is back at its default.
    dos::line(10, 100, 20, 100);
    const pc::Frame g = m.frame();
    for (int x = 10; x <= 20; ++x)
      EXPECT_EQ(g.pixels[static_cast<std::size_t>(100 * g.width + x)], dos::getmaxcolor()) << x;
    EXPECT_EQ(g.pixels[static_cast<std::size_t>(101 * g.width + 15)], 0);
    EXPECT_EQ(g.pixels[static_cast<std::size_t>(99 * g.width + 15)], 0);
  }
}

// ---------------------------------------------------------------------------------
// The form checks themselves must catch what they are there for.

TEST(FormChecks, RejectWhatTheyGuardAgainst) {
  EXPECT_EQ(check_title_notice("   Tobrelin is free software."), "");
  EXPECT_NE(check_title_notice("   Tobrelin."), "");
  EXPECT_NE(check_title_notice(" free software" + std::string(40, '.')), "");
  EXPECT_NE(check_title_notice(" free software\nsecond line"), "");

  EXPECT_EQ(check_address("\n   Line one\n   Line two"), "");
  EXPECT_NE(check_address("\n   Line one"), "");
  EXPECT_NE(check_address("\n  Line one\n   Line two"), "");
  EXPECT_NE(check_address("\n   Line one\n   Line two\n"), "");
  EXPECT_NE(check_address("   Line one\n   Line two"), "");

  // A closing notice of the right shape, then the same with one fault at a time.
  const auto notice = [](int shorten_page, bool prompt_without_break) {
    std::string s = "\n Tobrelin\n\nPress any key to continue....";
    const int page_lines[] = {21, 20, 23, 22, 7};
    for (int page = 0; page < 5; ++page) {
      const int lines = page_lines[page] - (page == shorten_page ? 1 : 0);
      for (int i = 0; i < lines - 1; ++i) s += "text\n";
      s += prompt_without_break && page == 2 ? "Press any key\n" : "Press any key\n\n";
    }
    return s;
  };
  EXPECT_EQ(check_closing_notice(notice(-1, false)), "");
  for (int page = 0; page < 5; ++page) EXPECT_NE(check_closing_notice(notice(page, false)), "") << page;
  EXPECT_NE(check_closing_notice(notice(-1, true)), "");
  EXPECT_NE(check_closing_notice(notice(-1, false) + "more\n"), "");

  EXPECT_EQ(compare_output("ab free software cd", std::string("ab") + kTitleNotice + "cd"), "");
  EXPECT_NE(compare_output("ab free software ce", std::string("ab") + kTitleNotice + "cd"), "");
  EXPECT_NE(compare_output("ab no notice cd", std::string("ab") + kTitleNotice + "cd"), "");
  EXPECT_NE(compare_output("abc", "abd"), "");
  EXPECT_NE(compare_output("abcd", "abc"), "");
  EXPECT_NE(compare_output("ab", "abc"), "");
}

}  // namespace
