// The window itself: opening it at a size that suits the desktop, with the program's
// icon, and full screen with or without a window manager to do it.
#pragma once

#include <SDL.h>

namespace hosts::sdl {

constexpr const char* kTitle = "Tobrelin";

// A hidden window of the first size (the largest multiple of 320 by 240, at least 640
// by 480, that leaves a margin of the desktop free), or nullptr with SDL's error set.
SDL_Window* open_window();

class FullScreen {
 public:
  explicit FullScreen(SDL_Window* window);

  [[nodiscard]] bool on() const { return on_; }
  // Full screen on the window's display, or back to the window it was.
  void set(bool on);

 private:
  SDL_Window* window_;
  const bool window_manager_;
  bool on_ = false;
  SDL_Rect windowed_{0, 0, 640, 480};  // where the window was before full screen
};

}  // namespace hosts::sdl
