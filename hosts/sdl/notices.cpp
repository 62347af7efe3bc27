#include "hosts/sdl/notices.h"

#include "hosts/sdl/window.h"

namespace hosts::sdl {

void Notices::show(const std::string& text, std::optional<Clock::duration> how_long) {
  SDL_SetWindowTitle(window_, (std::string(kTitle) + " - " + text).c_str());
  until_.reset();
  if (how_long) until_ = Clock::now() + *how_long;
}

void Notices::clear() {
  until_.reset();
  SDL_SetWindowTitle(window_, kTitle);
}

void Notices::tick(Clock::time_point now) {
  if (until_ && now >= *until_) clear();
}

}  // namespace hosts::sdl
