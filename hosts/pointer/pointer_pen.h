// Fingers, pens and mice on the picture, as the PC's own keys and mouse events. Shared
// by the web page and the window: both hand their pointer events here and deliver what
// comes out, one item at a time.
//
// The PC has one mouse and its program one pen. A finger draws only while it touches,
// so it must start its stroke where it lands: the hand jumps there without a line. The
// program has no jump, so one is made of its own keys: Z lifts the pen, the mouse
// moves, and Esc (a key that does nothing else) puts the pen down again when it was
// down before, or when a finger starts a stroke. A jump is made only when it is
// delivered, so the pen it finds is the pen the program has. Where a pointer leaves
// the picture the pen is lifted (Z), and where it comes back the hand jumps there:
// reaching for the on-screen keys draws nothing, either way.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

#include "pc/host.h"

namespace hosts {

struct PointerEvent {
  enum class Type { down, move, up, leave };
  // A mouse moves the hand wherever it moves over the picture; a touch (finger or pen)
  // only while it touches.
  enum class Kind { mouse, touch };
  Type type = Type::move;
  Kind kind = Kind::mouse;
  int id = 0;
  int x = 0;  // pixels of the mode; anywhere, also off the picture
  int y = 0;
  unsigned buttons = 0;  // mouse buttons held after the event: 1 left, 2 right, 4 middle
  bool on_text = false;  // made while a text screen was shown
};

// Whether the program's pen is up after it takes `word` (scan code << 8 | character)
// with the pen `up` before: Z lifts it; the digit keys and Enter keep it; any other
// character puts it down; keys without a character (function and arrow keys) keep it.
bool pen_up_after_key(bool up, std::uint16_t word);

class PointerPen {
 public:
  // `mouse_driver`: the PC has a mouse driver. Without one, moves reach nothing: a
  // touch on the picture is then only reported (see touched_without_mouse).
  explicit PointerPen(bool mouse_driver) : mouse_driver_(mouse_driver) {}

  // What the screen shows now, before any input is delivered. A new drawing screen
  // starts with the pen down and no pointer on it.
  void screen(bool text, int width, int height);

  // One pointer event; what it makes waits until delivered.
  void take(const PointerEvent& e);

  // A key the host types itself (keyboard, on-screen keys): delivered at once, and the
  // pen follows the program's rule. False when the keyboard buffer was full.
  bool key(pc::Input& input, std::uint16_t word);

  // Delivers the next item the pointers made; false when none waits.
  bool deliver(pc::Input& input);
  [[nodiscard]] bool pending() const { return !steps_.empty(); }

  // A touch on the drawing screen of a PC without a mouse: the host says to use the
  // arrow keys. Reading it resets it.
  bool touched_without_mouse() { return std::exchange(touched_without_mouse_, false); }

 private:
  struct Step {
    // A key of a tap on a text screen, the pen lifted by a leaving pointer, a move,
    // a button, and a jump (made into Z, move and perhaps Esc when delivered).
    enum class Kind { text_key, lift, move, button, jump, pen_down };
    Kind kind;
    int a = 0;          // key word; x; button number
    int b = 0;          // y; 1 for down
    bool draw = false;  // a jump that starts a stroke: the pen comes down after it
  };
  [[nodiscard]] bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  void mouse(const PointerEvent& e);
  void touch(const PointerEvent& e);
  void move(int x, int y);
  void jump(int x, int y, bool draw);
  void leave();
  void buttons(unsigned now);

  const bool mouse_driver_;
  bool text_ = true;
  int width_ = 0;
  int height_ = 0;
  bool pen_up_ = false;        // the pen as the program's own keys left it
  bool lifted_ = false;        // a leaving pointer lifted it besides
  bool mouse_on_ = false;      // the hand follows the mouse, which is on the picture
  unsigned buttons_ = 0;       // mouse buttons as the PC knows them
  std::optional<int> finger_;  // the touch that draws; others are ignored
  bool finger_on_ = false;
  std::optional<int> tap_on_text_;  // a pointer whose press went on from a text screen
  int last_x_ = -1;
  int last_y_ = -1;
  bool touched_without_mouse_ = false;
  std::deque<Step> steps_;
};

}  // namespace hosts
