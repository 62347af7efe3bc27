// The drawing loop, through whole runs on the headless machine. The graphics trace of
// the loop (from its line style to closegraph, without the painting of the hand
// images) shows exactly what each key and mouse event did.
//
// On the default VGA screen (640 by 350) the pen starts at (320, 175) in colour 15,
// an arrow key steps 6 pixels across or 3 down, and the hand image sits one pixel up
// and left of the pen: "putimage 319 174 1" shows or hides the hand at the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "display/display.h"
#include "input/input.h"
#include "pc/dos/memory.h"
#include "pc/keyboard/keymap.h"
#include "pc/mouse/driver.h"
#include "tests/step_host.h"
#include "tests/support.h"

namespace {

using testing_support::run;
using testing_support::run_steps;
using testing_support::StepHost;
using Lines = std::vector<std::string>;

// The loop's part of a trace: after its line style, up to closegraph.
Lines loop_calls(const std::string& trace) {
  Lines out;
  bool in = false;
  for (const std::string& line : testing_support::lines_of(trace)) {
    if (line == "closegraph") break;
    if (in) out.push_back(line);
    if (line.rfind("setlinestyle", 0) == 0) in = true;
  }
  return out;
}

Lines last(const Lines& lines, std::size_t n) {
  return Lines(lines.end() - static_cast<std::ptrdiff_t>(std::min(n, lines.size())), lines.end());
}

std::string joined(const Lines& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// One key past the run-options screen, the keys under test, Q U and a key for each
// page of the closing notice.
std::string whole(const std::string& keys) { return "x" + keys + "QU123456"; }

// --- Exact call sequences of short scripts --------------------------------------

struct SequenceCase {
  std::string name;
  std::string keys;
  Lines calls;
  std::vector<std::string> args = {};
};

class LoopSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(LoopSequence, MakesExactlyTheseCalls) {
  const SequenceCase& c = GetParam();
  const auto r = run(whole(c.keys), c.args);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(joined(loop_calls(r.trace)), joined(c.calls));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LoopSequence,
    ::testing::Values(
        SequenceCase{"Nothing", "", {}},
        SequenceCase{"Right", "<Right>", {"putimage 319 174 1", "lineto 326 175", "putimage 325 174 1"}},
        SequenceCase{"Left", "<Left>", {"putimage 319 174 1", "lineto 314 175", "putimage 313 174 1"}},
        SequenceCase{"Up", "<Up>", {"putimage 319 174 1", "lineto 320 172", "putimage 319 171 1"}},
        SequenceCase{"Down", "<Down>", {"putimage 319 174 1", "lineto 320 178", "putimage 319 177 1"}},
        SequenceCase{"PenUpMovesOnly", "Z<Right>", {"putimage 319 174 1", "moveto 326 175", "putimage 325 174 1"}},
        SequenceCase{"Space", "<Space>", {"putimage 319 174 1", "setcolor 1", "putimage 319 174 1"}},
        SequenceCase{"SpaceThenLineInNewColour",
                     "<Space><Down>",
                     {"putimage 319 174 1", "setcolor 1", "putimage 319 174 1", "putimage 319 174 1", "lineto 320 178",
                      "putimage 319 177 1"}},
        SequenceCase{"Yellow", "Y", {"putimage 319 174 1", "setcolor 14", "putimage 319 174 1"}},
        SequenceCase{"Blue", "b", {"putimage 319 174 1", "setcolor 1", "putimage 319 174 1"}},
        SequenceCase{"Green", "G", {"putimage 319 174 1", "setcolor 2", "putimage 319 174 1"}},
        SequenceCase{"Red", "r", {"putimage 319 174 1", "setcolor 4", "putimage 319 174 1"}},
        // The pick is made even when the colour stays; the two puts cancel out.
        SequenceCase{"WhiteAgain", "W", {"putimage 319 174 1", "setcolor 15", "putimage 319 174 1"}},
        SequenceCase{"CgaYellow", "Y", {"putimage 159 99 1", "setcolor 3", "putimage 159 99 1"}, {"CGA"}},
        SequenceCase{"CgaGreen", "G", {"putimage 159 99 1", "setcolor 1", "putimage 159 99 1"}, {"CGA"}},
        SequenceCase{"CgaRed", "R", {"putimage 159 99 1", "setcolor 2", "putimage 159 99 1"}, {"CGA"}},
        SequenceCase{"CgaBlueDoesNothing", "B", {}, {"CGA"}}, SequenceCase{"CgaWhiteDoesNothing", "W", {}, {"CGA"}},
        // Keys without a meaning draw nothing at all.
        SequenceCase{"Unmapped", "0<Esc>xA<Home><F11><Alt+x><Tab>", {}},
        // The clear erases the hand too; it comes back at the pen, and the current
        // position goes back to the pen, so the next line starts there.
        SequenceCase{"EnterKeepsThePen",
                     "<Right><Enter><Right>",
                     {"putimage 319 174 1", "lineto 326 175", "putimage 325 174 1", "cleardevice", "putimage 325 174 1",
                      "moveto 326 175", "putimage 325 174 1", "lineto 332 175", "putimage 331 174 1"}}),
    [](const auto& p) { return p.param.name; });

// --- Quit rule -------------------------------------------------------------------

struct QuitCase {
  std::string name;
  std::string keys;
  bool quits;
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name << " (" << c.keys << ")"; }

class QuitRule : public ::testing::TestWithParam<QuitCase> {};

// Exactly six keys follow the keys under test: the closing notice takes them all if
// the loop ended on the last key, and the run ends with status 0; if the loop is still
// running they go to the loop and the script runs out.
TEST_P(QuitRule, EndsTheLoopOnlyOnUDirectlyAfterQ) {
  const QuitCase& c = GetParam();
  const auto r = run("x" + c.keys + "123456");
  EXPECT_EQ(r.status, c.quits ? 0 : pc::status::input_ended) << c.keys;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, QuitRule,
    ::testing::Values(QuitCase{"QU", "QU", true}, QuitCase{"LowerQu", "qu", true}, QuitCase{"LowerQUpperU", "qU", true},
                      QuitCase{"FlowerBetween", "Q<F3>U", true}, QuitCase{"ArrowsBetween", "Q<Up><Left>U", true},
                      QuitCase{"AltKeyBetween", "Q<Alt+x>U", true}, QuitCase{"MoveBetween", "Q<move 100 100>U", true},
                      QuitCase{"ClickBetween", "Q<click left>U", true}, QuitCase{"QQU", "QQU", true},
                      QuitCase{"EnterBetween", "Q<Enter>U", false}, QuitCase{"LetterBetween", "QXU", false},
                      QuitCase{"SpaceBetween", "Q U", false}, QuitCase{"ZeroBetween", "Q0U", false},
                      QuitCase{"UAlone", "U", false}, QuitCase{"UThenQ", "UQ", false}, QuitCase{"QAlone", "Q", false},
                      QuitCase{"CtrlQThenU", "<Ctrl+q>U", false}),
    [](const auto& p) { return p.param.name; });

TEST(QuitRule, QThenF3DrawsTheFlowerBeforeTheEnd) {
  const auto r = run(whole("Q<F3>"));  // Q F3 Q U: the second Q re-arms
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(joined(loop_calls(r.trace)).find("fillpoly"), std::string::npos);
}

// --- Pen-up rule -------------------------------------------------------------------

// What a key does to the pen, as the drawing loop's rule has it: digits and Enter
// put back the pen as it was before the key, the function keys, arrows and mouse
// movement leave it alone, Z lifts it, and every other key and any button release put
// it down.
enum class Pen { kept, down, up };

struct PenCase {
  std::string name;
  std::string keys;  // typed with the pen up (after Z) or down, before the arrow that shows it
  Pen after;
  std::vector<std::string> args = {};
};

class PenUpRule : public ::testing::TestWithParam<std::tuple<PenCase, bool>> {};

TEST_P(PenUpRule, DecidesWhetherTheNextMoveDraws) {
  const auto& [c, up_before] = GetParam();
  const auto r = run(whole((up_before ? "Z" : "") + c.keys + "<Down>"), c.args);
  ASSERT_EQ(r.status, 0);
  const bool up = c.after == Pen::kept ? up_before : c.after == Pen::up;
  const Lines tail = last(loop_calls(r.trace), 2);
  ASSERT_EQ(tail.size(), 2u);
  EXPECT_EQ(tail[0].substr(0, 7), up ? "moveto " : "lineto ") << (up_before ? "Z" : "") << c.keys;
}

void PrintTo(const PenCase& c, std::ostream* os) { *os << c.name << " (" << c.keys << ")"; }

INSTANTIATE_TEST_SUITE_P(
    Keys, PenUpRule,
    ::testing::Combine(
        ::testing::Values(
            PenCase{"NoKey", "", Pen::kept}, PenCase{"Digit1", "1", Pen::kept}, PenCase{"Digit2", "2", Pen::kept},
            PenCase{"Digit3", "3", Pen::kept}, PenCase{"Digit4", "4", Pen::kept}, PenCase{"Digit5", "5", Pen::kept},
            PenCase{"Digit6", "6", Pen::kept}, PenCase{"Digit7", "7", Pen::kept},
            PenCase{"Digit8", "8", Pen::kept},
            PenCase{"Digit9", "9", Pen::kept},
            PenCase{"Digit5OnCga", "5", Pen::kept, {"CGA"}}, PenCase{"Enter", "<Enter>", Pen::kept},
            PenCase{"F1", "<F1>", Pen::kept}, PenCase{"F2", "<F2>", Pen::kept}, PenCase{"F3", "<F3>", Pen::kept},
            PenCase{"F4", "<F4>", Pen::kept}, PenCase{"F5", "<F5>", Pen::kept}, PenCase{"F6", "<F6>", Pen::kept},
            PenCase{"F7", "<F7>", Pen::kept}, PenCase{"F8", "<F8>", Pen::kept}, PenCase{"F9", "<F9>", Pen::kept},
            PenCase{"F10", "<F10>", Pen::kept},
            PenCase{"Right", "<Right>", Pen::kept}, PenCase{"Up", "<Up>", Pen::kept},
            PenCase{"AltX", "<Alt+x>", Pen::kept}, PenCase{"MouseMove", "<move 100 100>", Pen::kept},
            PenCase{"ButtonPress", "<press left>", Pen::kept}, PenCase{"Space", "<Space>", Pen::down},
            PenCase{"Y", "Y", Pen::down}, PenCase{"B", "B", Pen::down}, PenCase{"G", "G", Pen::down},
            PenCase{"R", "R", Pen::down}, PenCase{"W", "W", Pen::down}, PenCase{"LowerY", "y", Pen::down},
            // On 4 colours B and W change no colour but still put the pen down.
            PenCase{"BOnCga", "B", Pen::down, {"CGA"}}, PenCase{"WOnCga", "W", Pen::down, {"CGA"}},
            PenCase{"Z", "Z", Pen::up}, PenCase{"LowerZ", "z", Pen::up}, PenCase{"Q", "Q", Pen::down},
            PenCase{"U", "U", Pen::down}, PenCase{"Zero", "0", Pen::down}, PenCase{"UnknownLetter", "X", Pen::down},
            PenCase{"Escape", "<Esc>", Pen::down}, PenCase{"LeftRelease", "<click left>", Pen::down},
            PenCase{"MiddleRelease", "<click middle>", Pen::down}, PenCase{"RightRelease", "<click right>", Pen::down},
            PenCase{"DigitThenSpace", "5<Space>", Pen::down}, PenCase{"SpaceThenDigit", "<Space>5", Pen::down}),
        ::testing::Bool()),
    [](const auto& p) { return std::get<0>(p.param).name + (std::get<1>(p.param) ? "PenUp" : "PenDown"); });

// A digit keeps the pen as it was before it: down stays down.
TEST(PenUpRule, DigitKeepsAPenThatWasDown) {
  const auto r = run(whole("5<Down>"));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(last(loop_calls(r.trace), 2)[0], "lineto 320 178");
}

// --- Colours -------------------------------------------------------------------------

struct StepCase {
  std::string name;
  std::vector<std::string> args;
  int spaces;
  std::vector<int> colours;  // the colour after each Space
};

class ColourStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(ColourStep, SkipsTheBackgroundAndWrapsToOne) {
  const StepCase& c = GetParam();
  const auto r = run(whole(std::string(static_cast<std::size_t>(c.spaces), ' ')), c.args);
  ASSERT_EQ(r.status, 0);
  std::vector<int> seen;
  for (const std::string& line : loop_calls(r.trace))
    if (line.rfind("setcolor ", 0) == 0) seen.push_back(std::stoi(line.substr(9)));
  EXPECT_EQ(seen, c.colours);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, ColourStep,
    ::testing::Values(StepCase{"Sixteen", {}, 16, {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 1, 2}},
                      StepCase{"Four", {"CGA"}, 4, {1, 2, 3, 1}}),
    [](const auto& p) { return p.param.name; });

// --- Limits ----------------------------------------------------------------------------

struct LimitCase {
  std::string name;
  std::string arrow;
  std::vector<std::string> args;
  std::function<std::int16_t()> limit;  // read after the display set-up
  bool vertical;
};

class Limits : public ::testing::TestWithParam<LimitCase> {};

// The pen stops exactly at the limit; one more press changes nothing and draws
// nothing, and still puts the mouse cursor back on the pen.
TEST_P(Limits, ArrowsClampAndKeepTheMouseOnThePen) {
  const LimitCase& c = GetParam();
  std::vector<std::string> failures;
  auto check = [&](const std::string& when) {
    return [&failures, &c, when](pc::Machine& m) {
      const int pen = c.vertical ? dos::cpy : dos::cpx;
      if (pen != c.limit()) failures.push_back(when + ": pen at " + std::to_string(pen));
      if (m.mouse().x() != dos::cpx || m.mouse().y() != dos::cpy)
        failures.push_back(when + ": mouse at (" + std::to_string(m.mouse().x()) + ", " +
                           std::to_string(m.mouse().y()) + ")");
    };
  };
  StepHost host;
  host.script("x");
  for (int i = 0; i < 200; ++i) host.script(c.arrow);
  host.probe(check("at the limit"))
      .probe([](pc::Machine&) { dos::mMoveto(100, 100); })  // the driver's cursor elsewhere
      .script(c.arrow)
      .probe(check("pressed again"))
      .script("QU123456");
  const auto r = run_steps(host, {}, c.args);
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(failures.empty()) << failures.front();
  // The last press drew nothing: the loop's trace ends with the line that reached the
  // limit and the hand put after it.
  const Lines calls = loop_calls(r.trace);
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[calls.size() - 1].substr(0, 9), "putimage ");
  ASSERT_EQ(calls[calls.size() - 2].substr(0, 7), "lineto ");
  std::istringstream end(calls[calls.size() - 2].substr(7));
  int x = 0, y = 0;
  end >> x >> y;
  EXPECT_EQ(c.vertical ? y : x, c.limit());
}

INSTANTIATE_TEST_SUITE_P(Edges, Limits,
                         ::testing::Values(LimitCase{"Up", "<Up>", {}, [] { return dos::ymin; }, true},
                                           LimitCase{"Down", "<Down>", {}, [] { return dos::ymax; }, true},
                                           LimitCase{"Left", "<Left>", {}, [] { return dos::xmin; }, false},
                                           LimitCase{"Right", "<Right>", {}, [] { return dos::xmax; }, false},
                                           LimitCase{"CgaUp", "<Up>", {"CGA"}, [] { return dos::ymin; }, true},
                                           LimitCase{"CgaDown", "<Down>", {"CGA"}, [] { return dos::ymax; }, true},
                                           LimitCase{"CgaLeft", "<Left>", {"CGA"}, [] { return dos::xmin; }, false},
                                           LimitCase{"CgaRight", "<Right>", {"CGA"}, [] { return dos::xmax; }, false}),
                         [](const auto& p) { return p.param.name; });

// --- Mouse -----------------------------------------------------------------------------

struct MouseCase {
  std::string name;
  std::string script;
  Lines calls;
};

void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name << " (" << c.script << ")"; }

class MouseEvents : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseEvents, MoveTheHandOrStepTheColour) {
  const MouseCase& c = GetParam();
  const auto r = run(whole(c.script));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(joined(loop_calls(r.trace)), joined(c.calls));
}

INSTANTIATE_TEST_SUITE_P(
    Events, MouseEvents,
    ::testing::Values(
        MouseCase{"Move", "<move 100 50>", {"putimage 319 174 1", "lineto 100 50", "putimage 99 49 1"}},
        // The driver keeps positions in the pen's range, and the loop takes them as given.
        MouseCase{"MovePastTheEdges", "<move -40 900>", {"putimage 319 174 1", "lineto 1 333", "putimage 0 332 1"}},
        MouseCase{"LeftRelease", "<click left>", {"putimage 319 174 1", "setcolor 1", "putimage 319 174 1"}},
        MouseCase{"RightRelease", "<click right>", {"putimage 319 174 1", "setcolor 1", "putimage 319 174 1"}},
        MouseCase{"MiddleRelease", "<click middle>", {"putimage 319 174 1", "setcolor 1", "putimage 319 174 1"}},
        MouseCase{"PressOnly", "<press left>", {}},
        MouseCase{"PressThenRelease",
                  "<press right><release right>",
                  {"putimage 319 174 1", "setcolor 1", "putimage 319 174 1"}}),
    [](const auto& p) { return p.param.name; });

// A driver may report a movement and a release in one event: the colour steps first
// and the line to the new position is drawn in the new colour.
TEST(MouseEvents, MoveAndReleaseInOneEventDrawInTheNewColour) {
  StepHost host;
  host.script("x")
      .act([](pc::Machine& m) {
        dos::CPU regs{};
        regs.ax = 0x05;  // moved, left button released
        regs.cx = 100;
        regs.dx = 50;
        m.memory().call_far(dos::FP_SEG(dos::handler), dos::FP_OFF(dos::handler), regs);
      })
      .script("QU123456");
  const auto r = run_steps(host);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(joined(loop_calls(r.trace)), joined({"putimage 319 174 1", "setcolor 1", "putimage 319 174 1",
                                                 "putimage 319 174 1", "lineto 100 50", "putimage 99 49 1"}));
}

// A key and a mouse event waiting together: the key is handled, and the event is
// cleared at the start of the next pass.
TEST(MouseEvents, KeyWinsOverAMouseEventWaitingWithIt) {
  StepHost host;
  host.script("x")
      .act([](pc::Machine& m) {
        m.key(*pc::bios_char('y'));
        m.mouse_move(200, 100);
      })
      .script("<Right>QU123456");
  const auto r = run_steps(host);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(joined(loop_calls(r.trace)), joined({"putimage 319 174 1", "setcolor 14", "putimage 319 174 1",
                                                 "putimage 319 174 1", "lineto 326 175", "putimage 325 174 1"}));
}

// Mouse movement does not lift or drop the pen, and the arrows go on from where the
// mouse left the pen.
TEST(MouseEvents, ArrowsGoOnFromTheMousePosition) {
  const auto r = run(whole("<move 100 50><Right>Z<move 200 60>"));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(joined(loop_calls(r.trace)),
            joined({"putimage 319 174 1", "lineto 100 50", "putimage 99 49 1", "putimage 99 49 1", "lineto 106 50",
                    "putimage 105 49 1", "putimage 105 49 1", "moveto 200 60", "putimage 199 59 1"}));
}

// --- The picture -------------------------------------------------------------------------

std::uint8_t at(const pc::Frame& f, int x, int y) {
  return f.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) + static_cast<std::size_t>(x)];
}

// After Enter the old line is gone and the next line starts at the pen, not at the
// origin where the clear left the library's current position.
TEST(Picture, EnterClearsAndTheNextLineStartsAtThePen) {
  pc::Frame frame;
  StepHost host;
  host.script("x<Right><Enter><Right>").probe([&](pc::Machine& m) { frame = m.frame(); }).script("QU123456");
  ASSERT_EQ(run_steps(host).status, 0);
  ASSERT_EQ(frame.width, 640);
  EXPECT_EQ(at(frame, 323, 175), 0) << "the line before the clear";
  EXPECT_EQ(at(frame, 329, 175), 15) << "the line after the clear";
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < 324; ++x) ASSERT_EQ(at(frame, x, y), 0) << "at (" << x << ", " << y << ")";
}

// Between passes the hand of the current colour is shown at the pen, the pen pixel
// lies on a hand cell, and the library's position and colour are the pen's.
TEST(Picture, HandInvariantHoldsBetweenPasses) {
  struct Seen {
    int pen_pixel, x, y, colour, xold, yold, cpx, cpy;
  };
  std::vector<Seen> seen;
  auto look = [&](pc::Machine& m) {
    const pc::Frame f = m.frame();
    seen.push_back({at(f, dos::cpx, dos::cpy), dos::getx(), dos::gety(), dos::getcolor(), dos::xold, dos::yold,
                    dos::cpx, dos::cpy});
  };
  StepHost host;
  host.script("x").probe(look).script("Z<Up>").probe(look).script("G").probe(look).script("Z<Left>").probe(look);
  host.script("<Enter>").probe(look).script("5").probe(look).script("<F6>").probe(look).script("QU123456");
  ASSERT_EQ(run_steps(host).status, 0);
  ASSERT_EQ(seen.size(), 7u);
  const int colours[] = {15, 15, 2, 2, 2, 2, 2};
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE("probe " + std::to_string(i));
    EXPECT_EQ(seen[i].xold, seen[i].cpx);
    EXPECT_EQ(seen[i].yold, seen[i].cpy);
    EXPECT_EQ(seen[i].colour, colours[i]);
    EXPECT_EQ(seen[i].x, seen[i].xold);
    EXPECT_EQ(seen[i].y, seen[i].yold);
  }
  // The pen pixel, on a blank screen, shows the hand's colour.
  EXPECT_EQ(seen[0].pen_pixel, 15);
  EXPECT_EQ(seen[4].pen_pixel, 2);
}

}  // namespace
