// Shows the PC's screen in the window: scaled to the window's 4:3 picture area, at most
// once per display refresh, redrawing only the band of rows that changed.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "hosts/sdl/clock.h"
#include "hosts/sdl/view.h"
#include "pc/host.h"

namespace hosts::sdl {

class Presenter {
 public:
  explicit Presenter(SDL_Window* window);

  // The window's display changed: presentations follow its refresh rate.
  void update_refresh();
  // The window was resized, uncovered or restored: draw all of it at the next frame.
  void redraw_all() { full_redraw_ = true; }
  // A fresh machine starts: its first screen is shown whatever the last one was.
  void forget_shown() { shown_version_ = 0; }

  // True when the screen at `version` is not what the window shows.
  [[nodiscard]] bool stale(std::uint64_t version) const { return version != shown_version_ || full_redraw_; }
  // The earliest time the next presentation may happen.
  [[nodiscard]] Clock::time_point next_slot() const { return next_present_; }

  // Shows the screen as it is now. True when the window's pixels changed.
  bool present(const pc::Input& input);

  // The frame last shown and where it is in the window.
  [[nodiscard]] const pc::Frame& shown() const { return shown_; }
  [[nodiscard]] const Rect& picture() const { return picture_; }

 private:
  struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };

  void resize_picture(int window_w, int window_h);
  void draw_rows(SDL_Surface* surface, int first, int last, bool full);

  SDL_Window* window_;
  std::uint64_t shown_version_ = 0;
  bool full_redraw_ = true;
  pc::Frame shown_;
  int window_w_ = 0, window_h_ = 0;
  Rect picture_;
  Scaler scaler_;
  std::vector<std::uint32_t> pixels_;  // the picture as the window shows it
  std::unique_ptr<SDL_Surface, SurfaceFree> pixels_surface_;
  std::array<std::uint32_t, 16> colours_{};
  // At most one presentation per display refresh: time is cut into refresh periods
  // from `refresh_start_` on, and a period holds one presentation at most. An input
  // that comes when its period has had one waits only for the next period to begin.
  Clock::duration refresh_ = std::chrono::microseconds(16667);
  Clock::time_point refresh_start_ = Clock::now();
  Clock::time_point next_present_{};
};

}  // namespace hosts::sdl
