// Pointers as the program's own keys and mouse events (hosts/pointer): run against the
// real program on the headless machine, each case must draw exactly what the same
// keys and moves typed as a script draw (the graphics traces are compared), and the
// pen rule the pointers follow must be the program's own for every key.
#include "hosts/pointer/pointer_pen.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "hosts/pointer/colour_keys.h"
#include "hosts/web/page_keys.h"
#include "pc/keyboard/keymap.h"
#include "pc/machine.h"
#include "tests/support.h"

namespace {

using hosts::PointerEvent;
using Type = PointerEvent::Type;
using Kind = PointerEvent::Kind;

// A mouse move straight to the PC, past the pointers.
struct RawMove {
  int x, y;
};

// One thing a person does: a pointer event, or a key typed (keyboard or on-screen key).
using Action = std::variant<PointerEvent, std::uint16_t, RawMove>;

// A host that hands its actions to a PointerPen and delivers what comes out, one item
// a wait, as the page and the window do.
class PenHost final : public pc::Host {
 public:
  PenHost(std::vector<Action> actions, bool mouse_driver) : actions_(std::move(actions)), pen_(mouse_driver) {}

  void wait(pc::Input& input) override {
    const pc::Frame frame = input.frame();
    pen_.screen(frame.text, frame.width, frame.height);
    for (;;) {
      if (pen_.deliver(input)) return;
      if (next_ == actions_.size()) throw pc::HostStop{pc::status::input_ended, ""};
      const Action& a = actions_[next_++];
      if (const auto* e = std::get_if<PointerEvent>(&a)) {
        pen_.take(*e);
        touched_without_mouse_ = pen_.touched_without_mouse() || touched_without_mouse_;
      } else if (const auto* m = std::get_if<RawMove>(&a)) {
        input.mouse_move(m->x, m->y);
        return;
      } else if (pen_.key(input, std::get<std::uint16_t>(a))) {
        return;
      }
    }
  }
  [[nodiscard]] bool touched_without_mouse() const { return touched_without_mouse_; }

 private:
  std::vector<Action> actions_;
  std::size_t next_ = 0;
  hosts::PointerPen pen_;
  bool touched_without_mouse_ = false;
};

std::uint16_t key(char c) { return *pc::bios_char(static_cast<unsigned char>(c)); }
PointerEvent mouse(Type type, int x, int y, unsigned buttons = 0) { return {type, Kind::mouse, 1, x, y, buttons}; }
PointerEvent finger(Type type, int id, int x, int y) { return {type, Kind::touch, id, x, y}; }
PointerEvent tap_on_text(int id) { return {Type::down, Kind::touch, id, 10, 10, 0, true}; }

struct PenCase {
  std::string name;
  std::vector<Action> actions;  // after the first screen was left with x
  std::string script;           // the same, as the program's own keys and moves
};

void PrintTo(const PenCase& c, std::ostream* os) { *os << c.name; }

class PointerPenTraces : public ::testing::TestWithParam<PenCase> {};

TEST_P(PointerPenTraces, DrawExactlyWhatTheirOwnKeysAndMovesDraw) {
  const PenCase& c = GetParam();
  std::vector<Action> actions{key('x')};
  actions.insert(actions.end(), c.actions.begin(), c.actions.end());
  PenHost host(actions, true);
  const auto by_pointer = testing_support::run_on(host);
  const auto by_script = testing_support::run("x" + c.script);
  EXPECT_EQ(by_pointer.status, pc::status::input_ended);
  EXPECT_EQ(by_pointer.trace, by_script.trace);
  EXPECT_EQ(testing_support::compare_frames(by_pointer.frame, by_script.frame, "pointer_pen_" + c.name), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerPenTraces,
    ::testing::Values(
        // Each finger jumps the hand to where it lands and draws from there; lifting it
        // keeps the colour; a second finger meanwhile draws nothing.
        PenCase{"finger_strokes_stay_apart",
                {key('r'), finger(Type::down, 5, 100, 100), finger(Type::move, 5, 200, 100),
                 finger(Type::down, 6, 50, 300), finger(Type::move, 6, 60, 310), finger(Type::move, 5, 200, 150),
                 finger(Type::up, 5, 200, 150), finger(Type::up, 6, 60, 310), finger(Type::down, 7, 400, 250),
                 finger(Type::move, 7, 500, 300), finger(Type::up, 7, 500, 300)},
                "rz<move 100 100><Esc><move 200 100><move 200 150>z<move 400 250><Esc><move 500 300>"},
        // A finger starts a stroke even when the pen was lifted with Z.
        PenCase{"finger_draws_after_z",
                {key('z'), finger(Type::down, 1, 100, 100), finger(Type::move, 1, 150, 120)},
                "zz<move 100 100><Esc><move 150 120>"},
        // The mouse jumps onto the picture with the pen as it was, draws, and a
        // button release steps the colour (and puts the pen down).
        PenCase{"mouse_jumps_on_and_draws",
                {mouse(Type::move, 100, 60), mouse(Type::down, 100, 60, 1), mouse(Type::move, 200, 110, 1),
                 mouse(Type::up, 200, 110, 0), mouse(Type::move, 220, 130)},
                "z<move 100 60><Esc><press left><move 200 110><release left><move 220 130>"},
        // Leaving the picture lifts the pen where the mouse left; a colour picked on the
        // strip meanwhile puts it down, and coming back jumps without a line.
        PenCase{"mouse_leaves_and_comes_back",
                {mouse(Type::move, 100, 60), mouse(Type::move, 600, 60), mouse(Type::move, 650, 60),
                 mouse(Type::move, 700, 80), key('y'), mouse(Type::move, 639, 300), mouse(Type::move, 500, 300)},
                "z<move 100 60><Esc><move 600 60>zyz<move 639 300><Esc><move 500 300>"},
        // The pen stays lifted after the mouse left: an arrow key then moves the hand
        // without a line, and a digit key keeps it lifted.
        PenCase{"mouse_leave_event_lifts_the_pen",
                {mouse(Type::move, 100, 60), mouse(Type::move, 300, 60), mouse(Type::leave, 300, 60),
                 *pc::bios_key(pc::Key::right), key('2'), *pc::bios_key(pc::Key::down), mouse(Type::move, 0, 200),
                 mouse(Type::move, 50, 250)},
                "z<move 100 60><Esc><move 300 60>z<Right>2<Down>z<move 0 200><Esc><move 50 250>"},
        // The digit keys and Enter keep a lifted pen lifted: the mouse comes back
        // with the pen up and moves without drawing.
        PenCase{"digits_and_enter_keep_the_pen_up",
                {key('z'), key('3'), mouse(Type::move, 100, 60), mouse(Type::move, 200, 60), mouse(Type::leave, 0, 0),
                 key('\r'), mouse(Type::move, 300, 200), mouse(Type::move, 320, 220)},
                "z3z<move 100 60><move 200 60><Enter>z<move 300 200><move 320 220>"},
        // Function and arrow keys keep the pen too; Z then space: the pen comes down.
        PenCase{
            "function_keys_keep_it_space_puts_it_down",
            {key('z'), *pc::bios_key(pc::Key::f7), *pc::bios_key(pc::Key::left), mouse(Type::move, 100, 60),
             mouse(Type::leave, 0, 0), key('z'), key(' '), mouse(Type::move, 300, 200), mouse(Type::move, 320, 220)},
            "z<F7><Left>z<move 100 60>z<Space>z<move 300 200><Esc><move 320 220>"},
        // A finger that slides off the picture lifts the pen there and, coming back,
        // draws on from where it comes in.
        PenCase{"finger_leaves_and_comes_back",
                {finger(Type::down, 1, 100, 100), finger(Type::move, 1, 10, 100), finger(Type::move, 1, -20, 100),
                 finger(Type::move, 1, -20, 300), finger(Type::move, 1, 5, 300), finger(Type::move, 1, 80, 320)},
                "z<move 100 100><Esc><move 10 100>zz<move 5 300><Esc><move 80 320>"},
        // A button held when the mouse comes onto the picture is no press there, and
        // a release off the picture reaches nothing.
        PenCase{"buttons_off_the_picture_are_not_the_pictures",
                {mouse(Type::move, -5, 60, 1), mouse(Type::move, 100, 60, 1), mouse(Type::move, 120, 60, 1),
                 mouse(Type::move, 700, 60, 1), mouse(Type::up, 700, 60, 0), mouse(Type::move, 130, 90)},
                "z<move 100 60><Esc><move 120 60>zz<move 130 90><Esc>"}),
    [](const auto& row) { return row.param.name; });

// The text screens: a tap goes on, and the rest of that touch is not drawn.
TEST(PointerPen, ATapOnATextScreenGoesOnAndIsNotDrawnAfter) {
  PenHost host({tap_on_text(3), finger(Type::move, 3, 200, 100), finger(Type::move, 3, 250, 150),
                finger(Type::up, 3, 250, 150), finger(Type::down, 4, 300, 100), finger(Type::move, 4, 320, 120)},
               true);
  const auto by_pointer = testing_support::run_on(host);
  const auto by_script = testing_support::run(" z<move 300 100><Esc><move 320 120>");
  EXPECT_EQ(by_pointer.trace, by_script.trace);
}

// Without a mouse driver a touch delivers nothing and is reported, for the notice.
TEST(PointerPen, WithoutAMouseATouchDeliversNothingAndIsReported) {
  PenHost host({key('x'), finger(Type::down, 1, 100, 100), finger(Type::move, 1, 200, 100), key('y')}, false);
  pc::Settings no_mouse;
  no_mouse.mouse = false;
  const auto by_pointer = testing_support::run_on(host, {}, no_mouse);
  const auto by_script = testing_support::run("xy", {}, no_mouse);
  EXPECT_EQ(by_pointer.trace, by_script.trace);
  EXPECT_TRUE(host.touched_without_mouse());
}

// The strip's colour keys pick what the program's keys pick: each letter, typed on a
// drawing screen, draws the next line in the colour number the table gives; a key the
// table leaves out picks nothing there.
struct ColourCase {
  std::string name;
  std::vector<std::string> args;
  int colours;
  int x, y;  // a pixel of the line two right-arrow steps draw from the middle
};

class ColourKeys : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourKeys, PickWhatTheProgramsKeysPick) {
  const ColourCase& c = GetParam();
  const int start = testing_support::run("x<Right><Right>", c.args)
                        .frame.pixels.at(static_cast<std::size_t>(c.y * (c.colours == 4 ? 320 : 640) + c.x));
  for (const hosts::ColourKey& k : hosts::colour_keys(c.colours)) {
    const auto frame = testing_support::run(std::string("x") + k.letter + "<Right><Right>", c.args).frame;
    const int drawn = frame.pixels.at(static_cast<std::size_t>(c.y * frame.width + c.x));
    EXPECT_EQ(drawn, k.number.value_or(start)) << k.letter;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ColourKeys,
                         ::testing::Values(ColourCase{"sixteen_colours", {}, 16, 323, 175},
                                           ColourCase{"four_colours", {"CGA"}, 4, 162, 100}),
                         [](const auto& row) { return row.param.name; });

// The pen rule the pointers follow is the program's: for every character, with the
// pen up and down before, a mouse move after that key draws exactly when the rule says
// the pen is down.
TEST(PenRule, IsTheProgramsOwnForEveryKey) {
  for (int ch = 1; ch < 256; ++ch) {
    for (const bool up : {false, true}) {
      const auto word = static_cast<std::uint16_t>(ch);
      std::vector<Action> actions{key('x')};
      if (up) actions.emplace_back(key('z'));
      actions.emplace_back(word);
      actions.emplace_back(RawMove{100, 100});
      PenHost host(actions, true);
      const std::vector<std::string> trace = testing_support::lines_of(testing_support::run_on(host).trace);
      std::string tail;
      for (const std::string& line : trace)
        if (line.starts_with("lineto ") || line.starts_with("moveto ")) tail = line;
      const bool drawn = tail == "lineto 100 100";
      ASSERT_TRUE(drawn || tail == "moveto 100 100") << "character " << ch << ": " << tail;
      EXPECT_EQ(!hosts::pen_up_after_key(up, word), drawn) << "character " << ch << (up ? " after Z" : "");
    }
  }
}

// The page's key names give the BIOS's own words, whatever the layout made of them.
struct PageKeyCase {
  std::string name;
  std::string code;
  std::string key;
  pc::Modifiers mods;
  std::optional<std::uint16_t> word;
};

class PageKeys : public ::testing::TestWithParam<PageKeyCase> {};

TEST_P(PageKeys, GiveTheBiosWord) {
  const PageKeyCase& c = GetParam();
  EXPECT_EQ(hosts::page_key_word({c.code, c.key, c.mods}), c.word);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PageKeys,
    ::testing::Values(
        PageKeyCase{"F1", "F1", "F1", {}, 0x3B00}, PageKeyCase{"F7", "F7", "F7", {}, 0x4100},
        PageKeyCase{"F10", "F10", "F10", {}, 0x4400}, PageKeyCase{"F11_gives_nothing", "F11", "F11", {}, {}},
        PageKeyCase{"Enter", "Enter", "Enter", {}, 0x1C0D},
        PageKeyCase{"NumpadEnter", "NumpadEnter", "Enter", {}, 0x1C0D},
        PageKeyCase{"Escape", "Escape", "Escape", {}, 0x011B}, PageKeyCase{"ArrowUp", "ArrowUp", "ArrowUp", {}, 0x4800},
        PageKeyCase{"ArrowLeft", "ArrowLeft", "ArrowLeft", {}, 0x4B00},
        PageKeyCase{"ArrowRight", "ArrowRight", "ArrowRight", {}, 0x4D00},
        PageKeyCase{"ArrowDown", "ArrowDown", "ArrowDown", {}, 0x5000}, PageKeyCase{"Space", "Space", " ", {}, 0x3920},
        PageKeyCase{"z_on_a_german_layout", "KeyY", "z", {}, 0x2C7A},
        PageKeyCase{"shifted_Q", "KeyQ", "Q", {true, false, false}, 0x1051},
        PageKeyCase{"digit", "Digit3", "3", {}, 0x0433},
        PageKeyCase{"numpad_arrow_without_num_lock", "Numpad8", "ArrowUp", {}, 0x4800},
        PageKeyCase{"dead_key_gives_nothing", "BracketLeft", "Dead", {}, {}}),
    [](const auto& row) { return row.param.name; });

}  // namespace
