// The mouse driver wrapper: the sixteen driver functions, their result records, the
// event subroutine and its event record, the cursor shapes, and the mouse set-up and
// reset around the drawing loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "display/display.h"
#include "input/input.h"
#include "pc/dos/memory.h"
#include "pc/mouse/driver.h"
#include "pc/null_host.h"
#include "tests/step_host.h"
#include "tests/support.h"

namespace {

using testing_support::run_steps;
using testing_support::StepHost;

class Wrapper : public ::testing::Test {
 protected:
  pc::NullHost host{"nothing here waits for input"};
  pc::Machine machine{pc::Settings{}, host};

  // The four words of the event record.
  static std::array<unsigned, 4> record() {
    const dos::far_ptr r = dos::MK_FP(dos::_psp, 0xC0);
    return {r[0], r[1], r[2], r[3]};
  }
};

// Which driver function each wrapper asks for and where its arguments go. Distinct
// argument values show a swapped register.
struct RegisterCase {
  std::string name;
  std::function<void()> call;
  unsigned short ax, bx, cx, dx;
};

class WrapperRegisters : public Wrapper, public ::testing::WithParamInterface<RegisterCase> {};

TEST_P(WrapperRegisters, PutFunctionAndArgumentsIntoTheirRegisters) {
  const RegisterCase& c = GetParam();
  dos::inreg.x = {0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE, 0, 0, 0, 0};
  c.call();
  EXPECT_EQ(dos::inreg.x.ax, c.ax);
  EXPECT_EQ(dos::inreg.x.bx, c.bx);
  EXPECT_EQ(dos::inreg.x.cx, c.cx);
  EXPECT_EQ(dos::inreg.x.dx, c.dx);
}

constexpr unsigned short kKept = 0xEEEE;  // a register the wrapper does not set

INSTANTIATE_TEST_SUITE_P(
    Functions, WrapperRegisters,
    ::testing::Values(RegisterCase{"mReset", [] { dos::mReset(); }, 0, kKept, kKept, kKept},
                      RegisterCase{"mShow", [] { dos::mShow(); }, 1, kKept, kKept, kKept},
                      RegisterCase{"mHide", [] { dos::mHide(); }, 2, kKept, kKept, kKept},
                      RegisterCase{"mPos", [] { dos::mPos(); }, 3, kKept, kKept, kKept},
                      RegisterCase{"mMoveto", [] { dos::mMoveto(11, 22); }, 4, kKept, 11, 22},
                      RegisterCase{"mPressed", [] { dos::mPressed(2); }, 5, 2, kKept, kKept},
                      RegisterCase{"mReleased", [] { dos::mReleased(1); }, 6, 1, kKept, kKept},
                      RegisterCase{"mColRange", [] { dos::mColRange(3, 600); }, 7, kKept, 3, 600},
                      RegisterCase{"mRowRange", [] { dos::mRowRange(4, 300); }, 8, kKept, 4, 300},
                      RegisterCase{"mGraphCursor", [] { dos::mGraphCursor(5, 6, 0x1234, 0x88); }, 9, 5, 6, 0x88},
                      RegisterCase{"mTextCursor", [] { dos::mTextCursor(1, 7, 9); }, 10, 1, 7, 9},
                      RegisterCase{"mMotion", [] { dos::mMotion(); }, 11, kKept, kKept, kKept},
                      RegisterCase{"mInstTask", [] { dos::mInstTask(0x55, 0x1234, 0x300); }, 12, kKept, 0x55, 0x300},
                      RegisterCase{"mLpenOn", [] { dos::mLpenOn(); }, 13, kKept, kKept, kKept},
                      RegisterCase{"mLpenOff", [] { dos::mLpenOff(); }, 14, kKept, kKept, kKept},
                      RegisterCase{"mRatio", [] { dos::mRatio(16, 32); }, 15, kKept, 16, 32}),
    [](const auto& p) { return p.param.name; });

TEST_F(Wrapper, ResetReportsTheDriverAndItsButtons) {
  const dos::ResetInfo* info = dos::mReset();
  EXPECT_NE(info->exists, 0);
  EXPECT_EQ(info->nbuttons, 3);
}

TEST(WrapperWithoutMouse, ResetReportsNoDriver) {
  pc::NullHost host{"nothing here waits for input"};
  pc::Settings settings;
  settings.mouse = false;
  pc::Machine machine(settings, host);
  EXPECT_EQ(dos::mReset()->exists, 0);
}

TEST_F(Wrapper, RangesAndMovetoPlaceTheCursorThatPosReports) {
  dos::mReset();
  dos::mColRange(10, 100);
  dos::mRowRange(20, 50);
  dos::mMoveto(500, 0);
  const dos::ButtonInfo* pos = dos::mPos();
  EXPECT_EQ(pos->x, 100);
  EXPECT_EQ(pos->y, 20);
  dos::mMoveto(42, 33);
  machine.mouse_button(pc::MouseButton::right, true);
  pos = dos::mPos();
  EXPECT_EQ(pos->x, 42);
  EXPECT_EQ(pos->y, 33);
  EXPECT_EQ(pos->bstatus, 2);
}

// Each query answers in a record of its own that the next call of the same query
// fills again: a pointer kept from an earlier call shows the latest answer, and
// asking something else leaves it as it was.
TEST_F(Wrapper, ResultRecordsAreOverwrittenOnlyByTheNextCallOfTheSameQuery) {
  dos::mReset();
  dos::mMoveto(1, 2);
  machine.mouse_button(pc::MouseButton::left, true);
  const dos::ButtonInfo* pressed = dos::mPressed(0);
  machine.mouse_button(pc::MouseButton::left, false);
  dos::mMoveto(30, 40);
  const dos::ButtonInfo* pos = dos::mPos();
  const dos::ButtonInfo* released = dos::mReleased(0);

  // The press, as it was when asked, after the position and release queries.
  EXPECT_EQ(pressed->bcount, 1);
  EXPECT_EQ(pressed->bstatus, 1);
  EXPECT_EQ(pressed->x, 1);
  EXPECT_EQ(pressed->y, 2);
  // The position, after the release query.
  EXPECT_EQ(pos->x, 30);
  EXPECT_EQ(pos->y, 40);
  EXPECT_EQ(pos->bstatus, 0);
  EXPECT_EQ(released->bcount, 1);
  EXPECT_EQ(released->x, 1);
  EXPECT_EQ(released->y, 2);

  // The next call of each query changes what the kept pointer shows.
  dos::mMoveto(5, 6);
  dos::mPos();
  EXPECT_EQ(pos->x, 5);
  EXPECT_EQ(pos->y, 6);
  dos::mPressed(0);
  EXPECT_EQ(pressed->bcount, 0);
  EXPECT_EQ(released->bcount, 1) << "a press query changed the release record";
}

TEST_F(Wrapper, PressAndReleaseDataCountPerButton) {
  dos::mReset();
  dos::mMoveto(60, 70);
  machine.mouse_button(pc::MouseButton::middle, true);
  machine.mouse_button(pc::MouseButton::middle, false);
  machine.mouse_button(pc::MouseButton::middle, true);
  const dos::ButtonInfo* pressed = dos::mPressed(2);
  EXPECT_EQ(pressed->bstatus, 4);  // the middle button is down
  EXPECT_EQ(pressed->bcount, 2);
  EXPECT_EQ(pressed->x, 60);
  EXPECT_EQ(pressed->y, 70);
  const dos::ButtonInfo* released = dos::mReleased(2);
  EXPECT_EQ(released->bcount, 1);
  EXPECT_EQ(dos::mReleased(0)->bcount, 0);
}

TEST_F(Wrapper, MotionCountsFollowTheRatio) {
  dos::mReset();
  dos::mMoveto(100, 100);
  dos::mMotion();
  dos::mRatio(16, 4);  // mickeys per 8 pixels
  machine.mouse_move(108, 92);
  const dos::MotionInfo* motion = dos::mMotion();
  EXPECT_EQ(motion->hcount, 16);
  EXPECT_EQ(motion->vcount, -4);
}

// The mickey counters take whatever positions a host hands over; a step of nearly 2^32
// pixels must neither overflow (a sanitizer build stops on that) nor stop the counters
// from wrapping as 16-bit registers.
TEST_F(Wrapper, MotionCountersWrapAtSixteenBits) {
  dos::mReset();
  dos::mMoveto(0, 0);
  dos::mMotion();
  machine.mouse_move(2147483647, -2147483647 - 1);
  const dos::MotionInfo* motion = dos::mMotion();
  EXPECT_EQ(motion->hcount, static_cast<std::int16_t>(2147483647 & 0xFFFF));     // ratio 8
  EXPECT_EQ(motion->vcount, static_cast<std::int16_t>(-4294967296LL & 0xFFFF));  // ratio 16
  EXPECT_EQ(dos::mPos()->x, 639);
  EXPECT_EQ(dos::mPos()->y, 0);
}

TEST_F(Wrapper, InstalledHandlerGetsEveryEventOfTheMaskAndResetRemovesIt) {
  dos::mReset();
  dos::mevent = dos::MK_FP(dos::_psp, 0xC0);
  dos::mevent[0] = 0;
  dos::mInstTask(0x55, dos::FP_SEG(dos::handler), dos::FP_OFF(dos::handler));
  EXPECT_EQ(machine.mouse().event_mask(), 0x55u);
  machine.mouse_move(30, 40);
  EXPECT_EQ(record(), (std::array<unsigned, 4>{0x01, 0, 30, 40}));
  machine.mouse_button(pc::MouseButton::left, true);  // presses are not in the mask
  EXPECT_EQ(record(), (std::array<unsigned, 4>{0x01, 0, 30, 40}));
  machine.mouse_button(pc::MouseButton::left, false);
  EXPECT_EQ(record(), (std::array<unsigned, 4>{0x04, 0, 30, 40}));

  dos::mReset();
  EXPECT_EQ(machine.mouse().event_mask(), 0u);
  dos::mevent[0] = 0;
  machine.mouse_move(50, 60);
  EXPECT_EQ(record()[0], 0u) << "no event subroutine after the reset";
}

// The handler finds the prefix through its own code segment, not through _psp, and
// writes the four words of the record and nothing around them.
TEST_F(Wrapper, HandlerStoresFourWordsBehindItsCodeSegment) {
  for (const unsigned short cs :
       {static_cast<unsigned short>(pc::DosMemory::code_segment()), static_cast<unsigned short>(0x2345)}) {
    const dos::far_ptr prefix = dos::MK_FP(cs - 0x10u, 0);
    for (int w = 0x5E; w <= 0x64; ++w) prefix[w] = 0xBEEF;  // offsets 0xBC to 0xC8
    dos::CPU entry{};
    entry.ax = 0x45;
    entry.bx = 0x03;
    entry.cx = 123;
    entry.dx = 77;
    entry.si = 9;
    entry.di = 8;
    entry.cs = cs;
    dos::handler(entry);
    EXPECT_EQ(prefix[0x5E], 0xBEEFu);
    EXPECT_EQ(prefix[0x5F], 0xBEEFu);
    EXPECT_EQ(prefix[0x60], 0x45u);
    EXPECT_EQ(prefix[0x61], 0x03u);
    EXPECT_EQ(prefix[0x62], 123u);
    EXPECT_EQ(prefix[0x63], 77u);
    EXPECT_EQ(prefix[0x64], 0xBEEFu);
  }
}

// Each cursor shape shows where its hot spot points: the hot spot is a pixel of the
// shape, and the screen mask clears every pixel the cursor mask draws, so the shape
// shows as drawn on any picture.
TEST(CursorShapes, HotSpotLiesOnTheShapeAndTheScreenMaskMakesRoomForIt) {
  dos::initGCurs();
  for (int i = 0; i < 5; ++i) {
    const dos::GCursor& c = dos::gcursor[i];
    ASSERT_NE(c.masks, nullptr) << "shape " << i;
    ASSERT_TRUE(c.hotx >= 0 && c.hotx < 16 && c.hoty >= 0 && c.hoty < 16) << "shape " << i;
    EXPECT_TRUE(c.masks[16 + c.hoty] & (0x8000u >> c.hotx)) << "shape " << i;
    int pixels = 0;
    for (int r = 0; r < 16; ++r) {
      EXPECT_EQ(c.masks[r] & c.masks[16 + r], 0) << "shape " << i << " row " << r;
      pixels += __builtin_popcount(c.masks[16 + r]);
    }
    EXPECT_GE(pixels, 10) << "shape " << i;
    for (int j = 0; j < i; ++j)
      EXPECT_FALSE(std::equal(c.masks, c.masks + 32, dos::gcursor[j].masks)) << "shapes " << j << " and " << i;
  }
}

// The run: the driver is reset before and after the drawing, so no event subroutine
// is left behind once the loop has ended.
TEST(MouseSetUp, HandlerIsInstalledDuringTheLoopAndRemovedAfterIt) {
  unsigned mask_in_loop = 0, mask_after = 0xFFFF, record_after = 0xFFFF;
  int xmin_driver = -1, ymax_driver = -1;
  StepHost host;
  host.script("x")
      .probe([&](pc::Machine& m) {
        mask_in_loop = m.mouse().event_mask();
        m.mouse_move(-100, 10000);  // against the range
        xmin_driver = m.mouse().x();
        ymax_driver = m.mouse().y();
      })
      .script("<Left>QU")
      .probe([&](pc::Machine& m) {
        mask_after = m.mouse().event_mask();
        dos::mevent[0] = 0;
        m.mouse_move(100, 100);
        record_after = dos::mevent[0];
      })
      .script("123456");
  const auto r = run_steps(host);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(mask_in_loop, 0x55u);
  EXPECT_EQ(xmin_driver, dos::xmin);
  EXPECT_EQ(ymax_driver, dos::ymax);
  EXPECT_EQ(mask_after, 0u);
  EXPECT_EQ(record_after, 0u);
  EXPECT_EQ(dos::mflag, 1);
}

// Without a driver the keyboard alone draws, and nothing is said about the mouse: the
// output and the drawing are those of a run with a mouse.
TEST(MouseSetUp, WithoutADriverTheKeyboardAloneDrawsAndNothingIsSaid) {
  const std::string script = "x<Right><Right><Down>Z<Left><Space><Up>QU123456";
  pc::Settings without;
  without.mouse = false;
  const auto with_mouse = testing_support::run(script);
  const std::int16_t cpx_with = dos::cpx, cpy_with = dos::cpy, color_with = dos::color;
  const auto no_mouse = testing_support::run(script, {}, without);
  EXPECT_EQ(no_mouse.status, 0);
  EXPECT_EQ(dos::mflag, 0);
  EXPECT_EQ(no_mouse.out, with_mouse.out);
  EXPECT_EQ(no_mouse.trace, with_mouse.trace);
  EXPECT_EQ(dos::cpx, cpx_with);
  EXPECT_EQ(dos::cpy, cpy_with);
  EXPECT_EQ(dos::color, color_with);
  EXPECT_EQ(testing_support::compare_frames(no_mouse.frame, with_mouse.frame, "no-mouse"), "");
}

}  // namespace
