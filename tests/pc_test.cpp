// The emulated PC's keyboard buffer, key table, console input, waiting rule and mouse
// driver, each started alone.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "pc/console/conio.h"
#include "pc/dos/dos.h"
#include "pc/dos/memory.h"
#include "pc/keyboard/bios.h"
#include "pc/keyboard/keyboard.h"
#include "pc/keyboard/keymap.h"
#include "pc/machine.h"
#include "pc/mouse/driver.h"

namespace {

// A push onto a full buffer returns false and drops the new key, so the fifteen older ones keep
// their places and come out first in, first out.
TEST(KeyboardBuffer, HoldsFifteenKeysInOrderAndLosesTheSixteenth) {
  pc::Keyboard kb;
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(kb.push(static_cast<std::uint16_t>(0x100 + i)));
  EXPECT_FALSE(kb.push(0x1FF));
  EXPECT_EQ(kb.count(), 15);
  EXPECT_EQ(kb.peek(), 0x100);
  EXPECT_EQ(kb.peek(), 0x100) << "peeking must not take the key";
  for (int i = 0; i < 15; ++i) EXPECT_EQ(kb.pop(), 0x100 + i);
  EXPECT_FALSE(kb.pop().has_value());
  // The ring wraps: fill and drain again from a shifted start.
  for (int round = 0; round < 3; ++round) {
    // Every round begins with the word 0, which has to come back as a key: an empty optional does
    // not compare equal to 0, so a pop that took 0 for "no key" would fail here.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(kb.push(static_cast<std::uint16_t>(i)));
    for (int i = 0; i < 10; ++i) ASSERT_EQ(kb.pop(), i);
  }
}

// An empty optional in either field means that the key gives no word at all, which is different
// from the word 0.
struct KeyCase {
  const char* what;
  std::optional<std::uint16_t> code;
  std::optional<std::uint16_t> expected;
};

TEST(KeyTable, GivesTheBiosKeyWords) {
  using pc::bios_char;
  using pc::bios_key;
  using pc::Key;
  // The three flags are shift, ctrl and alt, in that order.
  const pc::Modifiers shift{true, false, false}, ctrl{false, true, false}, alt{false, false, true};
  // Each word has the scan code in its high byte and the character in its low byte: 0x1E61 is scan
  // code 0x1E with 0x61, 'a'. Shift changes only the low byte of a letter (0x1E41), Ctrl turns 'c'
  // into 0x03, and keys without a character, such as F1, have a low byte of 0. A character beyond
  // ASCII, such as 0x82, comes with scan code 0.
  const KeyCase cases[] = {
      {"a", bios_char('a'), 0x1E61},
      {"A", bios_char('A'), 0x1E41},
      {"q", bios_char('q'), 0x1071},
      {"5", bios_char('5'), 0x0635},
      {"space", bios_char(' '), 0x3920},
      {"<", bios_char('<'), 0x333C},
      {"Enter", bios_key(Key::enter), 0x1C0D},
      {"Esc", bios_key(Key::escape), 0x011B},
      {"Tab", bios_key(Key::tab), 0x0F09},
      {"Backspace", bios_key(Key::backspace), 0x0E08},
      {"F1", bios_key(Key::f1), 0x3B00},
      {"F10", bios_key(Key::f10), 0x4400},
      {"Shift+F1", bios_key(Key::f1, shift), 0x5400},
      {"Ctrl+F10", bios_key(Key::f10, ctrl), 0x6700},
      {"Alt+F1", bios_key(Key::f1, alt), 0x6800},
      {"F11", bios_key(Key::f11), std::nullopt},
      {"F12", bios_key(Key::f12), std::nullopt},
      {"Up", bios_key(Key::up), 0x4800},
      {"Left", bios_key(Key::left), 0x4B00},
      {"Right", bios_key(Key::right), 0x4D00},
      {"Down", bios_key(Key::down), 0x5000},
      {"Ctrl+c", bios_char('c', ctrl), 0x2E03},
      {"Alt+x", bios_char('x', alt), 0x2D00},
      {"Alt+1", bios_char('1', alt), 0x7800},
      {"Alt+0", bios_char('0', alt), 0x8100},
      {"e acute (CP437)", bios_char(0x82), 0x0082},
      {"NUL", bios_char(0), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(c.code, c.expected) << c.what;
}

// A host that answers each wait by running the next step, and stops the run when
// there is none.
class FunctionHost : public pc::Host {
 public:
  std::vector<std::function<void(pc::Input&)>> steps;
  int waits = 0;
  void wait(pc::Input& input) override {
    // Throwing is what ends a program that would otherwise wait forever for input. The throw comes
    // before the increment, so waits counts only the waits that a step answered.
    if (static_cast<std::size_t>(waits) >= steps.size()) throw pc::HostStop{pc::status::input_ended, ""};
    steps[static_cast<std::size_t>(waits++)](input);
  }
};

TEST(ConsoleInput, ExtendedKeyGivesZeroThenItsScanCode) {
  FunctionHost host;
  // The dos:: calls are not handed a machine, yet they see the keys given to m, so m has to exist
  // before the first of them.
  pc::Machine m({}, host);
  m.key(0x3F00);  // F5
  m.key(0x1E61);  // a
  // The low byte of 0x3F00 is 0, so this key takes two reads: 0 first, then the scan code 0x3F.
  EXPECT_EQ(dos::getch(), 0);
  EXPECT_EQ(dos::bioskey(1), 0x1E61) << "the scan code is held by the console, not the buffer";
  EXPECT_EQ(dos::getch(), 0x3F);
  EXPECT_EQ(dos::getch(), 'a');
}

TEST(ConsoleInput, GetchAndBioskeyZeroWaitForTheHost) {
  FunctionHost host;
  // The first step delivers nothing, so a call that waited once and returned would fail; both
  // steps have to run before the key arrives.
  host.steps = {[](pc::Input&) {}, [](pc::Input& in) { in.key(0x1F73); }};
  pc::Machine m({}, host);
  EXPECT_EQ(dos::bioskey(0), 0x1F73);
  EXPECT_EQ(host.waits, 2);
}

// The program's wait is a poll without pause; only three empty tests in a row, with
// nothing else between, count as waiting. A test between two drawing calls never does.
TEST(WaitRule, OnlyRepeatedEmptyTestsAskTheHost) {
  FunctionHost host;
  host.steps = {[](pc::Input& in) { in.key(0x1E61); }};
  pc::Machine m({}, host);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(dos::bioskey(1), 0);
    EXPECT_EQ(dos::bioskey(1), 0);
    // A library call starts the count of empty tests again. The loop makes twenty such tests, but
    // never more than two in a row, so the host's single step is still unused afterwards.
    m.library_call("putpixel", {1, 1, 1});
  }
  EXPECT_EQ(host.waits, 0);
  EXPECT_EQ(dos::bioskey(1), 0);
  EXPECT_EQ(dos::bioskey(1), 0);
  EXPECT_EQ(dos::bioskey(1), 0x1E61) << "the third empty test waits and sees the delivered key";
  EXPECT_EQ(host.waits, 1);
}

TEST(Strupr, ChangesOnlyAToZ) {
  // The backquote and the brace are the neighbours of a and z in ASCII, and the two bytes above
  // 0x7F are negative where char is signed. It is an array because strupr changes the text in
  // place.
  char s[] = "abz{`AZ 09\x81\xe1q";
  dos::strupr(s);
  EXPECT_STREQ(s, "ABZ{`AZ 09\x81\xe1Q");
}

TEST(Exit, KeepsTheLowEightBits) {
  // The negative numbers show the masking: -2 & 0xFF is 254 and -12 & 0xFF is 244.
  for (const auto& [number, status] : std::vector<std::pair<int, int>>{{0, 0}, {10, 10}, {-2, 254}, {-12, 244}}) {
    try {
      dos::exit(number);
    } catch (const pc::ProgramExit& e) {
      EXPECT_EQ(e.status, status) << number;
    }
  }
}

// The mouse driver behind interrupt 0x33, with and without a mouse.
class MouseDriverTest : public ::testing::Test {
 protected:
  // The driver is given this routine as a plain segment and offset, with no object to go with it,
  // so both the routine and the list it fills are static.
  static void record(const dos::CPU& entry) { events.push_back(entry); }
  static inline std::vector<dos::CPU> events;

  // The list is shared by all tests of the fixture, so entries from an earlier test would
  // otherwise remain.
  void SetUp() override { events.clear(); }

  // Runs one mouse function through interrupt 0x33 and returns the registers as the interrupt left
  // them. The segment in es matters to function 12, which takes its routine's address as es:dx.
  static dos::REGS call(int function, int bx = 0, int cx = 0, int dx = 0, unsigned es = 0) {
    dos::REGS in{}, out{};
    in.x.ax = static_cast<unsigned short>(function);
    in.x.bx = static_cast<unsigned short>(bx);
    in.x.cx = static_cast<unsigned short>(cx);
    in.x.dx = static_cast<unsigned short>(dx);
    dos::SREGS segs{};
    segs.es = static_cast<unsigned short>(es);
    dos::int86x(0x33, &in, &out, &segs);
    return out;
  }
  FunctionHost host;
};

TEST_F(MouseDriverTest, WithoutAMouseTheInterruptChangesNothing) {
  pc::Settings settings;
  settings.mouse = false;
  pc::Machine m(settings, host);
  EXPECT_EQ(call(0).x.ax, 0) << "reset reports no driver";
  // Function 3 would normally report buttons and position in bx, cx and dx; distinct values going
  // in show that none of them was written.
  const dos::REGS out = call(3, 7, 8, 9);
  EXPECT_EQ(out.x.ax, 3);
  EXPECT_EQ(out.x.bx, 7);
  EXPECT_EQ(out.x.cx, 8);
  EXPECT_EQ(out.x.dx, 9);
  m.mouse_move(10, 10);
  m.mouse_button(pc::MouseButton::left, true);
  EXPECT_TRUE(events.empty());
}

TEST_F(MouseDriverTest, RangesClampEveryReportedPosition) {
  pc::Machine m({}, host);
  EXPECT_NE(call(0).x.ax, 0);
  // Functions 7 and 8 set the horizontal and vertical limits, lowest in cx and highest in dx, so x
  // stays within 1 to 622 and y within 1 to 333.
  call(7, 0, 1, 622);
  call(8, 0, 1, 333);
  call(12, 0, 0x55, dos::FP_OFF(&MouseDriverTest::record), dos::FP_SEG(&MouseDriverTest::record));
  struct Move {
    int x, y, ex, ey;
  };
  // The last move, near the limits of int, would expose arithmetic that overflows before the
  // clamp.
  for (const Move mv : {Move{-50, -50, 1, 1}, Move{5000, 100, 622, 100}, Move{300, 9999, 300, 333},
                        Move{-2147483647, 2147483647, 1, 333}}) {
    events.clear();
    m.mouse_move(mv.x, mv.y);
    const dos::REGS pos = call(3);
    EXPECT_EQ(pos.x.cx, mv.ex);
    EXPECT_EQ(pos.x.dx, mv.ey);
    for (const auto& e : events) {
      EXPECT_EQ(e.cx, mv.ex);
      EXPECT_EQ(e.dx, mv.ey);
    }
  }
}

TEST_F(MouseDriverTest, EventSubroutineGetsConditionButtonsAndPosition) {
  pc::Machine m({}, host);
  call(0);
  // Mask 0x55 has bits 0, 2, 4 and 6 set: movement and the releases of the left, right and middle
  // buttons.
  call(12, 0, 0x55, dos::FP_OFF(&MouseDriverTest::record), dos::FP_SEG(&MouseDriverTest::record));
  // Function 4 places the pointer without calling the subroutine, so the first event recorded is
  // the move to 101, 52.
  call(4, 0, 100, 50);
  m.mouse_move(101, 52);
  m.mouse_button(pc::MouseButton::right, true);  // presses are not in mask 0x55
  m.mouse_button(pc::MouseButton::right, false);
  m.mouse_button(pc::MouseButton::middle, true);
  m.mouse_button(pc::MouseButton::middle, false);
  ASSERT_EQ(events.size(), 3U);
  EXPECT_EQ(events[0].ax, 0x01);
  EXPECT_EQ(events[0].cx, 101);
  EXPECT_EQ(events[0].dx, 52);
  EXPECT_EQ(events[1].ax, 0x10);
  EXPECT_EQ(events[1].bx, 0) << "the button is up when its release is reported";
  EXPECT_EQ(events[2].ax, 0x40);
  EXPECT_EQ(events[0].cs, pc::DosMemory::code_segment());
  // A reset removes the subroutine.
  call(0);
  events.clear();
  m.mouse_move(10, 10);
  EXPECT_TRUE(events.empty());
}

TEST_F(MouseDriverTest, ReleaseDataCountsPerButtonAndResets) {
  pc::Machine m({}, host);
  call(0);
  for (int i = 0; i < 3; ++i) {
    m.mouse_button(pc::MouseButton::left, true);
    m.mouse_button(pc::MouseButton::left, false);
  }
  // Function 6 returns the releases since it was last asked and clears that count, so a second
  // call gives 0. Presses are counted apart and read with function 5, which still finds its three.
  EXPECT_EQ(call(6, 0).x.bx, 3);
  EXPECT_EQ(call(6, 0).x.bx, 0);
  EXPECT_EQ(call(5, 0).x.bx, 3);
  EXPECT_EQ(call(6, 7).x.bx, 0) << "an unknown button has no data and touches nothing";
}

TEST_F(MouseDriverTest, AnAddressWithoutARoutineIsNeverCalled) {
  pc::Machine m({}, host);
  call(0);
  // Installs 0x5678:0x1234, where no routine was registered; the move that follows matches the
  // mask and so would trigger the call.
  call(12, 0, 0x55, 0x1234, 0x5678);
  m.mouse_move(10, 10);  // must not crash or call anything
  EXPECT_TRUE(events.empty());
}

}  // namespace
