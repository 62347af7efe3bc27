// Short notices from the window to its user (a picture saved, a chord being held),
// shown in the window's title.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "hosts/sdl/clock.h"

namespace hosts::sdl {

class Notices {
 public:
  explicit Notices(SDL_Window* window) : window_(window) {}

  // Shows `text` for `how_long`, or until cleared when no time is given.
  void show(const std::string& text, std::optional<Clock::duration> how_long);
  void clear();

  // When the notice shown goes, if it has a time.
  [[nodiscard]] std::optional<Clock::time_point> due() const { return until_; }
  // Lets a notice whose time has come go.
  void tick(Clock::time_point now);

 private:
  SDL_Window* window_;
  std::optional<Clock::time_point> until_;
};

}  // namespace hosts::sdl
