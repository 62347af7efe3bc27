// The desktop host. One thread: the program runs on it and calls WindowHost::wait
// whenever it waits for input with nothing waiting; the window's events are read there,
// and the screen is shown there when it changed. Between waits the program runs
// undisturbed, as on the machine; its drawings are short.
#pragma once

#include <SDL.h>

#include <optional>

#include "hosts/headless/recording.h"
#include "hosts/pointer/pointer_pen.h"
#include "hosts/sdl/chords.h"
#include "hosts/sdl/keys.h"
#include "hosts/sdl/latency.h"
#include "hosts/sdl/notices.h"
#include "hosts/sdl/presenter.h"
#include "hosts/sdl/saving.h"
#include "hosts/sdl/window.h"
#include "pc/host.h"

namespace hosts::sdl {

class WindowHost final : public pc::Host {
 public:
  // `fullscreen`: the window was opened full screen. `mouse_driver`: the PC has one,
  // so fingers on a touch screen can draw.
  WindowHost(SDL_Window* window, bool lock, bool fullscreen, bool mouse_driver = true);

  void wait(pc::Input& input) override;

  // A fresh machine starts: show its first screen, forget the old one's pointer and
  // start a new recording.
  void start_run();
  [[nodiscard]] bool took_input() const { return took_input_; }
  [[nodiscard]] bool left() const { return left_; }
  // The window was destroyed by another program (or its drawing is gone).
  [[nodiscard]] bool gone() const { return gone_; }

  void set_fullscreen(bool on);

  // The run has ended. True when the program showed something after its last wait
  // for input (an error report waits for none): the window then keeps that screen.
  [[nodiscard]] bool showed_after_last_wait(const pc::Input& input) const {
    return !took_input_ || input.screen_version() != version_at_last_wait_;
  }
  // Keeps the last screen with a notice that the program has ended until a key or the
  // window's close button. Throws pc::HostStop when the window goes away.
  void hold_end(pc::Input& input);

 private:
  void handle(const SDL_Event& e, pc::Input& input);
  bool handle_window(const SDL_Event& e);
  int sleep_until_due(const pc::Input& input, SDL_Event& e);
  void on_key_down(const SDL_KeyboardEvent& k, pc::Input& input);
  void on_button(const SDL_MouseButtonEvent& b, pc::Input& input);
  void on_finger(const SDL_TouchFingerEvent& f, pc::Input& input);
  bool deliver_pointer(pc::Input& input);
  void deliver_key(std::uint16_t code, pc::Input& input, Uint32 timestamp);
  void flush_motion(pc::Input& input);
  void delivered(Uint32 timestamp);
  void present(pc::Input& input);
  void save(pc::Input& input);
  void update_cursor(int x, int y);
  void run_timers(Clock::time_point now);
  void tell_how_to_leave(const pc::Input& input);
  void take_back(Clock::time_point now);
  [[noreturn]] void leave();
  [[noreturn]] void window_gone();

  const bool lock_;
  SDL_Window* window_;
  Presenter presenter_;
  FullScreen fullscreen_;
  Notices notices_;
  LeaveChord leave_chord_;
  LatencyLog latency_;
  KeyTranslator keys_;
  Recording recording_;  // the drawing so far, saved beside its picture
  // Fingers on a touch screen, as the page's are: strokes start where they land.
  hosts::PointerPen pen_;

  // What was delivered in this wait, and for the machine as a whole.
  bool delivered_ = false;
  bool stop_polling_ = false;
  bool took_input_ = false;
  bool left_ = false;
  bool gone_ = false;
  std::uint64_t version_at_last_wait_ = 0;
  // The child lock: the text screen last told how to leave on, and when to look again
  // whether the window is back after it was minimised, hidden or covered.
  std::uint64_t told_how_to_leave_ = 0;
  std::optional<Clock::time_point> retake_at_;
  // A button event read while other input was being delivered: it reaches the program
  // in a wait of its own, after the moves before it.
  std::optional<SDL_MouseButtonEvent> held_button_;

  // The pointer: motion in window coordinates waiting to be delivered, and the mode
  // pixel last given to the mouse driver (with the mode's size then).
  struct ModePoint {
    Point at;
    int mode_w = 0, mode_h = 0;
    friend bool operator==(const ModePoint&, const ModePoint&) = default;
  };
  std::optional<SDL_Point> pending_motion_;
  Uint32 pending_motion_time_ = 0;
  std::optional<ModePoint> last_mode_point_;
  std::optional<bool> cursor_shown_;
};

}  // namespace hosts::sdl
