// The resident mouse driver, reached by software interrupt 0x33 (functions 0 to 15).
// Positions are pixels of the current mode. The driver keeps the cursor inside the
// range the program set, and calls the program's event subroutine with the condition
// bits, the button state and the position when an event of its call mask happens.
#pragma once

#include <array>
#include <cstdint>

#include "pc/dos/dos.h"
#include "pc/host.h"

namespace pc {

class DosMemory;

class MouseDriver {
 public:
  // `installed`: whether the machine has a mouse and its driver. Without one,
  // interrupt 0x33 returns at once with the registers unchanged.
  MouseDriver(bool installed, DosMemory& memory);

  // Interrupt 0x33 with the registers of `regs`; `es` is the segment register block's
  // es word (function 9 and 12 take an address in es:dx).
  void interrupt(dos::REGS& regs, unsigned es);

  // The screen size of the mode now on, which the reset takes as the default range.
  void set_screen(int width, int height);

  // From the host: the mouse moved to (x, y) / a button went down or up.
  void move(int x, int y);
  void button(MouseButton button, bool down);

  [[nodiscard]] bool installed() const { return installed_; }
  [[nodiscard]] int x() const { return x_; }
  [[nodiscard]] int y() const { return y_; }
  [[nodiscard]] unsigned event_mask() const { return event_mask_; }

 private:
  struct ButtonLog {
    std::uint16_t count = 0;
    std::int16_t x = 0, y = 0;
  };
  void reset();
  void report(unsigned condition);

  bool installed_;
  DosMemory& memory_;
  int screen_width_ = 640, screen_height_ = 200;
  int x_ = 0, y_ = 0;
  int x_min_ = 0, x_max_ = 639, y_min_ = 0, y_max_ = 199;
  unsigned buttons_ = 0;  // bit 0 left, bit 1 right, bit 2 middle
  std::array<ButtonLog, 3> presses_{}, releases_{};
  int motion_x_ = 0, motion_y_ = 0;  // mickeys since the last query
  int cursor_level_ = -1;            // shown when 0; reset hides it
  unsigned event_mask_ = 0;
  unsigned event_seg_ = 0, event_off_ = 0;
  unsigned ratio_x_ = 8, ratio_y_ = 16;
  bool light_pen_ = true;
};

}  // namespace pc
