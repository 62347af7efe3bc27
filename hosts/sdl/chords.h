// The window's own chord that is held rather than pressed: Ctrl+Alt+Q held for two
// seconds leaves the window (and the child lock, where nothing else closes it).
#pragma once

#include <SDL.h>

#include <optional>

#include "hosts/sdl/clock.h"

namespace hosts::sdl {

class LeaveChord {
 public:
  static constexpr Clock::duration kHold = std::chrono::seconds(2);

  void pressed(Clock::time_point now) { at_ = now + kHold; }
  void cancel() { at_.reset(); }
  [[nodiscard]] bool holding() const { return at_.has_value(); }
  // When the hold is complete, while the chord is held.
  [[nodiscard]] std::optional<Clock::time_point> due() const { return at_; }

  // A key went up: true when it was one of the chord's, which ends the hold.
  bool released(SDL_Keycode sym);
  // At its time: true when the chord's keys are all still down. The hold ends either way.
  bool complete(Clock::time_point now);

 private:
  std::optional<Clock::time_point> at_;
};

}  // namespace hosts::sdl
