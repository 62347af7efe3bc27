#include "hosts/pointer/pointer_pen.h"

#include "pc/keyboard/keymap.h"

namespace hosts {
namespace {

// The keys of a jump: Z lifts the pen, Esc puts it down and does nothing else.
const std::uint16_t kLift = *pc::bios_char('z');
const std::uint16_t kPenDown = *pc::bios_key(pc::Key::escape);
const std::uint16_t kGoOn = *pc::bios_key(pc::Key::space);

// Keys with a character that leave the pen as it was: the digits and Enter.
bool keeps_pen(unsigned char ch) { return (ch >= '1' && ch <= '9') || ch == '\r'; }

}  // namespace

bool pen_up_after_key(bool up, std::uint16_t word) {
  const auto ch = static_cast<unsigned char>(word & 0xFF);
  if (ch == 0) return up;
  if (ch == 'Z' || ch == 'z') return true;
  return keeps_pen(ch) ? up : false;
}

void PointerPen::screen(bool text, int width, int height) {
  if (text_ && !text) {
    pen_up_ = false;
    lifted_ = false;
    mouse_on_ = false;
    finger_on_ = false;
    last_x_ = last_y_ = -1;
  }
  text_ = text;
  width_ = width;
  height_ = height;
}

bool PointerPen::key(pc::Input& input, std::uint16_t word) {
  if (!input.key(word)) return false;
  const auto ch = static_cast<unsigned char>(word & 0xFF);
  if (ch != 0 && !keeps_pen(ch)) lifted_ = false;
  pen_up_ = pen_up_after_key(pen_up_, word);
  return true;
}

void PointerPen::take(const PointerEvent& e) {
  using Type = PointerEvent::Type;
  if (tap_on_text_ == e.id) {
    if (e.type == Type::up) tap_on_text_.reset();
    return;
  }
  if (e.type == Type::down && (e.on_text || text_)) {
    // On a text screen a press goes on, as a key would: a tablet has no keys. The
    // rest of that press is not drawn on the picture that follows.
    if (e.on_text && text_) steps_.push_back({Step::Kind::text_key, kGoOn});
    tap_on_text_ = e.id;
    return;
  }
  if (text_) return;
  if (e.kind == PointerEvent::Kind::mouse)
    mouse(e);
  else
    touch(e);
}

void PointerPen::mouse(const PointerEvent& e) {
  if (!mouse_driver_) return;
  if (e.type == PointerEvent::Type::leave || !inside(e.x, e.y)) {
    if (mouse_on_) {
      mouse_on_ = false;
      leave();
    }
    return;
  }
  if (!mouse_on_) {
    // Where the mouse comes onto the picture the hand jumps there; a button already
    // held elsewhere is no press on the picture.
    mouse_on_ = true;
    buttons_ = e.type == PointerEvent::Type::down ? 0 : e.buttons & 7;
    jump(e.x, e.y, false);
  } else {
    move(e.x, e.y);
  }
  buttons(e.buttons & 7);
}

void PointerPen::touch(const PointerEvent& e) {
  using Type = PointerEvent::Type;
  if (e.type == Type::down) {
    if (!mouse_driver_) {
      touched_without_mouse_ = true;
      return;
    }
    if (finger_) return;  // only the first finger draws
    finger_ = e.id;
    finger_on_ = false;
  }
  if (finger_ != e.id || !mouse_driver_) return;
  if (e.type == Type::up || e.type == Type::leave) {
    // Lifting the finger keeps the colour: the next stroke jumps to where it starts.
    finger_.reset();
    finger_on_ = false;
    return;
  }
  if (!inside(e.x, e.y)) {
    if (finger_on_) {
      finger_on_ = false;
      leave();
    }
    return;
  }
  if (!finger_on_) {
    finger_on_ = true;
    mouse_on_ = false;  // the mouse, moved again, jumps back to where it is
    jump(e.x, e.y, true);
  } else {
    move(e.x, e.y);
  }
}

void PointerPen::move(int x, int y) {
  if (x == last_x_ && y == last_y_) return;
  last_x_ = x;
  last_y_ = y;
  steps_.push_back({Step::Kind::move, x, y});
}

void PointerPen::jump(int x, int y, bool draw) {
  last_x_ = x;
  last_y_ = y;
  steps_.push_back({Step::Kind::jump, x, y, draw});
}

void PointerPen::leave() { steps_.push_back({Step::Kind::lift}); }

// Bits 0, 1 and 2 are the left, right and middle buttons, as pc::MouseButton numbers them.
void PointerPen::buttons(unsigned now) {
  for (int b = 0; b < 3; ++b) {
    const unsigned bit = 1U << b;
    if ((now & bit) != (buttons_ & bit)) steps_.push_back({Step::Kind::button, b, (now & bit) != 0 ? 1 : 0});
  }
  buttons_ = now;
}

bool PointerPen::deliver(pc::Input& input) {
  while (!steps_.empty()) {
    const Step s = steps_.front();
    steps_.pop_front();
    // A text screen came first: what was meant for the picture is dropped, and a tap
    // meant for a text screen goes on only from one.
    if (text_ != (s.kind == Step::Kind::text_key)) continue;
    switch (s.kind) {
      case Step::Kind::text_key:
        if (input.key(static_cast<std::uint16_t>(s.a))) return true;
        continue;
      case Step::Kind::lift:
        if (pen_up_ || lifted_) continue;
        if (!input.key(kLift)) continue;
        lifted_ = true;
        return true;
      case Step::Kind::jump: {
        // Made now, so the pen it finds is the pen the program has.
        const bool down = s.draw || !pen_up_;
        if (down) steps_.push_front({Step::Kind::pen_down});
        steps_.push_front({Step::Kind::move, s.a, s.b});
        if (!input.key(kLift)) {
          steps_.pop_front();
          if (down) steps_.pop_front();
          continue;
        }
        // Up until the Esc, if one follows; without one the pen was up already.
        lifted_ = down;
        return true;
      }
      case Step::Kind::pen_down:
        if (!input.key(kPenDown)) continue;
        pen_up_ = false;
        lifted_ = false;
        return true;
      case Step::Kind::move: input.mouse_move(s.a, s.b); return true;
      case Step::Kind::button:
        input.mouse_button(static_cast<pc::MouseButton>(s.a), s.b != 0);
        if (s.b == 0) {
          // A release puts the pen down (and steps the colour).
          pen_up_ = false;
          lifted_ = false;
        }
        return true;
    }
  }
  return false;
}

}  // namespace hosts
