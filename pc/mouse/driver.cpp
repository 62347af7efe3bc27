#include "pc/mouse/driver.h"

#include <algorithm>

#include "pc/dos/memory.h"

namespace pc {
namespace {
constexpr unsigned short word(int v) { return static_cast<unsigned short>(v & 0xFFFF); }
constexpr int as_signed(unsigned short v) { return static_cast<std::int16_t>(v); }
// Mickeys of a motion from pixel `from` to pixel `to` at `ratio` mickeys per 8 pixels.
constexpr long long mickeys(int to, int from, unsigned ratio) {
  return (static_cast<long long>(to) - from) * ratio / 8;
}
}  // namespace

MouseDriver::MouseDriver(bool installed, DosMemory& memory) : installed_(installed), memory_(memory) { reset(); }

void MouseDriver::set_screen(int width, int height) {
  screen_width_ = width;
  screen_height_ = height;
}

void MouseDriver::reset() {
  x_min_ = 0;
  x_max_ = screen_width_ - 1;
  y_min_ = 0;
  y_max_ = screen_height_ - 1;
  x_ = screen_width_ / 2;
  y_ = screen_height_ / 2;
  presses_ = {};
  releases_ = {};
  motion_x_ = motion_y_ = 0;
  cursor_level_ = -1;
  event_mask_ = 0;
  event_seg_ = event_off_ = 0;
  ratio_x_ = 8;
  ratio_y_ = 16;
  light_pen_ = true;
}

void MouseDriver::interrupt(dos::REGS& regs, unsigned es) {
  if (!installed_) return;  // no driver: the interrupt returns at once
  auto& r = regs.x;
  switch (r.ax) {
    case 0:  // reset and status
      reset();
      r.ax = 0xFFFF;
      r.bx = 3;
      break;
    case 1:
      if (cursor_level_ < 0) ++cursor_level_;
      break;                         // show cursor
    case 2: --cursor_level_; break;  // hide cursor
    case 3:                          // position and buttons
      r.bx = word(static_cast<int>(buttons_));
      r.cx = word(x_);
      r.dx = word(y_);
      break;
    case 4:  // set position
      x_ = std::clamp(as_signed(r.cx), x_min_, std::max(x_min_, x_max_));
      y_ = std::clamp(as_signed(r.dx), y_min_, std::max(y_min_, y_max_));
      break;
    case 5:
    case 6: {  // button press / release data
      auto& logs = r.ax == 5 ? presses_ : releases_;
      const unsigned b = r.bx;
      r.ax = word(static_cast<int>(buttons_));
      if (b < 3) {
        r.bx = logs[b].count;
        r.cx = word(logs[b].x);
        r.dx = word(logs[b].y);
        logs[b].count = 0;
      } else {
        r.bx = r.cx = r.dx = 0;
      }
      break;
    }
    case 7:  // horizontal range
      x_min_ = std::min(as_signed(r.cx), as_signed(r.dx));
      x_max_ = std::max(as_signed(r.cx), as_signed(r.dx));
      x_ = std::clamp(x_, x_min_, x_max_);
      break;
    case 8:  // vertical range
      y_min_ = std::min(as_signed(r.cx), as_signed(r.dx));
      y_max_ = std::max(as_signed(r.cx), as_signed(r.dx));
      y_ = std::clamp(y_, y_min_, y_max_);
      break;
    case 9:   // graphics cursor shape: the driver's cursor is never drawn here
    case 10:  // text cursor
      break;
    case 11:  // motion counters
      r.cx = word(motion_x_);
      r.dx = word(motion_y_);
      motion_x_ = motion_y_ = 0;
      break;
    case 12:  // event subroutine
      event_mask_ = r.cx;
      event_seg_ = es;
      event_off_ = r.dx;
      break;
    case 13: light_pen_ = true; break;
    case 14: light_pen_ = false; break;
    case 15:
      ratio_x_ = std::max<unsigned>(1, r.cx);
      ratio_y_ = std::max<unsigned>(1, r.dx);
      break;
    default: break;
  }
}

void MouseDriver::report(unsigned condition) {
  if ((condition & event_mask_) == 0 || (event_seg_ == 0 && event_off_ == 0)) return;
  dos::CPU regs{};
  regs.ax = word(static_cast<int>(condition & event_mask_));
  regs.bx = word(static_cast<int>(buttons_));
  regs.cx = word(x_);
  regs.dx = word(y_);
  memory_.call_far(event_seg_, event_off_, regs);
}

void MouseDriver::move(int x, int y) {
  if (!installed_) return;
  const int nx = std::clamp(x, x_min_, std::max(x_min_, x_max_));
  const int ny = std::clamp(y, y_min_, std::max(y_min_, y_max_));
  // Mickeys follow the hand's motion, also where the cursor stops at the range. A
  // host may hand over any int, so the step is worked out wide and the counters wrap
  // as the driver's 16-bit registers do.
  motion_x_ = as_signed(word(static_cast<int>((motion_x_ + mickeys(x, x_, ratio_x_)) & 0xFFFF)));
  motion_y_ = as_signed(word(static_cast<int>((motion_y_ + mickeys(y, y_, ratio_y_)) & 0xFFFF)));
  if (nx == x_ && ny == y_) return;
  x_ = nx;
  y_ = ny;
  report(0x01);
}

void MouseDriver::button(MouseButton which, bool down) {
  if (!installed_) return;
  const int b = static_cast<int>(which);
  const unsigned bit = 1u << b;
  if (down == ((buttons_ & bit) != 0)) return;  // no change
  auto& log = down ? presses_[b] : releases_[b];
  ++log.count;
  log.x = static_cast<std::int16_t>(x_);
  log.y = static_cast<std::int16_t>(y_);
  buttons_ = down ? (buttons_ | bit) : (buttons_ & ~bit);
  // Condition bits: left pressed 1, released 2; right 3, 4; middle 5, 6.
  report(1u << (1 + 2 * b + (down ? 0 : 1)));
}

}  // namespace pc
