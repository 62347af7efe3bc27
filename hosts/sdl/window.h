// The window itself: opening it at a size that suits the desktop, with the program's
// icon, and full screen with or without a window manager to do it.
#pragma once

#include <SDL.h>

#include <string>

namespace hosts::sdl {

constexpr const char* kTitle = "Tobrelin";

// Starts SDL's video on a display a person can see: the driver SDL_VIDEODRIVER names,
// else X11 or Wayland. SDL's drivers that show nothing (offscreen, dummy) do not count.
// False, with the reason in `why`, when there is no such display.
bool start_video(std::string& why);

// A hidden window of the first size (the largest multiple of 320 by 240, at least 640
// by 480, that leaves a margin of the desktop free), or covering the display from its
// top-left corner when `fullscreen`; nullptr with SDL's error set when none opens.
SDL_Window* open_window(bool fullscreen);

class FullScreen {
 public:
  // `on`: the window was opened full screen.
  FullScreen(SDL_Window* window, bool on);

  [[nodiscard]] bool on() const { return on_; }
  // Full screen on the window's display, or back to the window it was.
  void set(bool on);

 private:
  SDL_Window* window_;
  const bool window_manager_;
  bool on_ = false;
  SDL_Rect windowed_;  // where the window was before full screen
};

}  // namespace hosts::sdl
