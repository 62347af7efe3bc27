#include "hosts/sdl/window_host.h"

#include "hosts/sdl/x11_manager.h"
#include "hosts/sdl/x11_window.h"
#include "pc/machine.h"

namespace hosts::sdl {

namespace {
using namespace std::chrono_literals;
constexpr auto kSavedNotice = 4s;     // how long a saved picture is told of
constexpr auto kNotSavedNotice = 8s;  // and one that was not saved
constexpr auto kLeaveNotice = 6s;     // how to leave the child lock
constexpr auto kRetake = 250ms;       // the child lock looks again whether it is back
constexpr const char* kHowToLeave = "Child lock: hold Ctrl+Alt+Q for two seconds to leave";
}  // namespace

WindowHost::WindowHost(SDL_Window* window, bool lock, bool fullscreen, bool mouse_driver)
    : lock_(lock),
      window_(window),
      presenter_(window),
      fullscreen_(window, fullscreen),
      notices_(window),
      pen_(mouse_driver) {}

void WindowHost::start_run() {
  presenter_.forget_shown();
  last_mode_point_.reset();
  held_button_.reset();
  took_input_ = false;
  recording_.start();
}

void WindowHost::set_fullscreen(bool on) {
  if (on == fullscreen_.on()) return;
  fullscreen_.set(on);
  presenter_.redraw_all();
}

void WindowHost::present(pc::Input& input) {
  presenter_.set_notice(notices_.image(presenter_.picture().w, presenter_.picture().h));
  if (presenter_.present(input)) latency_.shown();
  if (lock_) tell_how_to_leave(input);
}

void WindowHost::tell_how_to_leave(const pc::Input& input) {
  // The program's text screens (its run-options page, its closing pages) tell of keys
  // that do not leave the lock: each one that shows gets the way out, for a while.
  if (!presenter_.showing_text() || leave_chord_.holding() || input.screen_version() == told_how_to_leave_) return;
  told_how_to_leave_ = input.screen_version();
  notices_.show(kHowToLeave, kLeaveNotice);
}

void WindowHost::take_back(Clock::time_point now) {
  // Minimised, hidden or covered by another window: the lock takes itself back (SDL
  // grabs the keyboard and the mouse again once the window is shown and has the focus),
  // and looks again shortly in case the window manager took no notice.
  take_window_back(window_);
  retake_at_ = now + kRetake;
}

void WindowHost::run_timers(Clock::time_point now) {
  notices_.tick(now);
  if (retake_at_ && now >= *retake_at_) {
    retake_at_.reset();
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (!window_viewable(window_) || (flags & SDL_WINDOW_INPUT_FOCUS) == 0 || (flags & SDL_WINDOW_MINIMIZED) != 0)
      take_back(now);
  }
  if (leave_chord_.due() && now >= *leave_chord_.due()) {
    if (leave_chord_.complete(now)) leave();
    notices_.clear();
  }
}

void WindowHost::wait(pc::Input& machine) {
  // What the program is handed is recorded on the way.
  recording_.wait_begins();
  RecordingInput input(machine, recording_);
  delivered_ = false;
  stop_polling_ = false;
  latency_.wait_begins(input.screen_version());
  if (held_button_) {
    const SDL_MouseButtonEvent b = *held_button_;
    held_button_.reset();
    on_button(b, input);
  }
  deliver_pointer(input);
  for (;;) {
    if (delivered_) {
      version_at_last_wait_ = input.screen_version();
      latency_.wait_ends(input.screen_version());
      return;
    }
    if (x11_window_lost()) window_gone();
    auto now = Clock::now();
    presenter_.set_notice(notices_.image(presenter_.picture().w, presenter_.picture().h));
    if (presenter_.stale(input.screen_version()) && now >= presenter_.next_slot()) {
      present(input);
      now = Clock::now();
    }
    run_timers(now);

    // One look at the X server per pass: the wait reads what has come (sleeping only
    // when nothing has), and the rest of what it read is taken from SDL's queue as it is.
    // What woke the wait is always taken; the rest only until an item must wait for a
    // wait of its own.
    SDL_Event e;
    for (int got = sleep_until_due(input, e); got == 1;
         got = SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) {
      handle(e, input);
      if (stop_polling_) break;
    }
    flush_motion(input);
  }
}

int WindowHost::sleep_until_due(const pc::Input& input, SDL_Event& e) {
  // Nothing for the program yet: sleep until an event comes or a timer is due.
  presenter_.set_notice(notices_.image(presenter_.picture().w, presenter_.picture().h));
  const auto now = Clock::now();
  int timeout = -1;
  const auto due = [&](Clock::time_point when) {
    const int ms = ms_until(when, now);
    timeout = timeout < 0 ? ms : std::min(timeout, ms);
  };
  if (presenter_.stale(input.screen_version())) due(presenter_.next_slot());
  if (notices_.due()) due(*notices_.due());
  if (leave_chord_.due()) due(*leave_chord_.due());
  if (retake_at_) due(*retake_at_);
  return timeout < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, std::max(timeout, 1));
}

void WindowHost::delivered(Uint32 timestamp) {
  delivered_ = true;
  took_input_ = true;
  latency_.delivered(timestamp);
}

void WindowHost::deliver_key(std::uint16_t code, pc::Input& input, Uint32 timestamp) {
  flush_motion(input);  // keep the order of pointer and keys
  pen_.key(input, code);
  delivered(timestamp);
}

bool WindowHost::deliver_pointer(pc::Input& input) {
  if (delivered_ || !pen_.pending()) return false;
  pen_.screen(presenter_.showing_text(), presenter_.mode_width(), presenter_.mode_height());
  if (!pen_.deliver(input)) return false;
  delivered(SDL_GetTicks());
  stop_polling_ = true;  // what the finger made goes first, one item a wait
  return true;
}

void WindowHost::on_finger(const SDL_TouchFingerEvent& f, pc::Input& input) {
  using Type = hosts::PointerEvent::Type;
  // A finger is taken on the screen the program shows now: a text screen's tap goes on.
  if (presenter_.stale(input.screen_version())) present(input);
  int window_w = 0, window_h = 0;
  SDL_GetWindowSize(window_, &window_w, &window_h);
  const int x = static_cast<int>(f.x * static_cast<float>(window_w));
  const int y = static_cast<int>(f.y * static_cast<float>(window_h));
  const Rect& r = presenter_.picture();
  const int mode_w = presenter_.mode_width(), mode_h = presenter_.mode_height();
  Point at{-1, -1};  // off the picture
  if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) at = window_to_mode(x, y, r, mode_w, mode_h);
  const Type type = f.type == SDL_FINGERDOWN ? Type::down : f.type == SDL_FINGERUP ? Type::up : Type::move;
  pen_.screen(presenter_.showing_text(), mode_w, mode_h);
  pen_.take(
      {type, hosts::PointerEvent::Kind::touch, static_cast<int>(f.fingerId), at.x, at.y, 0, presenter_.showing_text()});
  if (pen_.pending()) stop_polling_ = true;
}

void WindowHost::flush_motion(pc::Input& input) {
  if (!pending_motion_) return;
  const SDL_Point p = *pending_motion_;
  pending_motion_.reset();
  const int mode_w = presenter_.mode_width(), mode_h = presenter_.mode_height();
  if (mode_w <= 0) return;
  const ModePoint m{window_to_mode(p.x, p.y, presenter_.picture(), mode_w, mode_h), mode_w, mode_h};
  // Many window pixels show one mode pixel; the driver hears only of real moves.
  if (last_mode_point_ == m) return;
  last_mode_point_ = m;
  input.mouse_move(m.at.x, m.at.y);
  delivered(pending_motion_time_);
}

void WindowHost::update_cursor(int x, int y) {
  // The hand is the pointer over the picture; over the bars beside it the system's
  // pointer shows where the mouse is. In the child lock it never shows.
  const Rect& r = presenter_.picture();
  const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
  const bool show = !lock_ && !inside;
  if (cursor_shown_ == show) return;
  cursor_shown_ = show;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool WindowHost::handle_window(const SDL_Event& e) {
  if (e.type == SDL_SYSWMEVENT) {
    if (x11_destroyed(e.syswm.msg, window_)) window_gone();
    return true;
  }
  if (e.type != SDL_WINDOWEVENT) return false;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED: presenter_.redraw_all(); return true;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: presenter_.update_refresh(); return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (leave_chord_.holding()) notices_.clear();
      leave_chord_.cancel();
      if (lock_) take_back(Clock::now());
      return true;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      if (lock_) take_back(Clock::now());
      return true;
    case SDL_WINDOWEVENT_CLOSE: return false;
    default: return true;
  }
}

void WindowHost::handle(const SDL_Event& e, pc::Input& input) {
  if (handle_window(e)) return;
  switch (e.type) {
    case SDL_QUIT:
    case SDL_WINDOWEVENT:  // the close button
      if (!lock_) leave();
      break;
    case SDL_KEYDOWN: on_key_down(e.key, input); break;
    case SDL_KEYUP:
      if (leave_chord_.released(e.key.keysym.sym)) notices_.clear();
      break;
    case SDL_TEXTINPUT:
      for (const std::uint16_t code : keys_.text(e.text.text)) deliver_key(code, input, e.text.timestamp);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      flush_motion(input);
      on_finger(e.tfinger, input);
      deliver_pointer(input);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger, taken as a finger above
      if (!pending_motion_) pending_motion_time_ = e.motion.timestamp;
      pending_motion_ = SDL_Point{e.motion.x, e.motion.y};
      update_cursor(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID) on_button(e.button, input);
      break;
    default: break;
  }
}

void WindowHost::on_button(const SDL_MouseButtonEvent& b, pc::Input& input) {
  pc::MouseButton button;
  if (b.button == SDL_BUTTON_LEFT) {
    button = pc::MouseButton::left;
  } else if (b.button == SDL_BUTTON_RIGHT) {
    button = pc::MouseButton::right;
  } else if (b.button == SDL_BUTTON_MIDDLE) {
    button = pc::MouseButton::middle;
  } else {
    return;
  }
  // The button acts where it was pressed: move there first. The mouse driver keeps one
  // event record, so a button in the same wait as other input would hide it: the
  // button waits for a wait of its own, and nothing follows it in its wait.
  if (!pending_motion_) pending_motion_time_ = b.timestamp;
  pending_motion_ = SDL_Point{b.x, b.y};
  flush_motion(input);
  stop_polling_ = true;
  if (delivered_) {
    held_button_ = b;
    return;
  }
  input.mouse_button(button, b.type == SDL_MOUSEBUTTONDOWN);
  delivered(b.timestamp);
}

void WindowHost::on_key_down(const SDL_KeyboardEvent& k, pc::Input& input) {
  const KeyDown down = keys_.key_down(k.keysym.sym, k.keysym.scancode, k.keysym.mod);
  if (down.code) deliver_key(*down.code, input, k.timestamp);
  if (k.repeat != 0) return;  // chords act once per press
  switch (down.command) {
    case Command::toggle_fullscreen:
      if (lock_) break;  // the child lock stays full screen
      set_fullscreen(!fullscreen_.on());
      break;
    case Command::save_picture: save(input); break;
    case Command::leave:
      leave_chord_.pressed(Clock::now());
      notices_.show("Keep holding Ctrl+Alt+Q to leave", std::nullopt, LeaveChord::kHold);
      break;
    case Command::none: break;
  }
}

void WindowHost::save(pc::Input& input) {
  // The picture as the window shows it now.
  if (presenter_.stale(input.screen_version())) present(input);
  const SaveNotice notice = save_shown_picture(input.frame(), presenter_.picture(), recording_);
  notices_.show(notice.text, notice.failed ? kNotSavedNotice : kSavedNotice);
}

[[noreturn]] void WindowHost::window_gone() {
  left_ = true;
  gone_ = true;
  throw pc::HostStop{pc::status::window_closed, "the window was closed from outside"};
}

[[noreturn]] void WindowHost::leave() {
  left_ = true;
  throw pc::HostStop{pc::status::window_closed, ""};
}

}  // namespace hosts::sdl
