// Shows the PC's screen in the window: scaled to the window's 4:3 picture area, at most
// once per display refresh, redrawing only the part of the rows that changed. The picture is drawn
// straight from the PC's indexed framebuffer into the window's own pixels (colour
// lookup and scaling in one pass), so no full-size copy is made on the way.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "hosts/sdl/clock.h"
#include "hosts/sdl/notices.h"
#include "hosts/sdl/scaler.h"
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
  void forget_shown() {
    shown_version_ = 0;
    full_redraw_ = true;
  }

  // The notice over the picture (nullptr for none); a new one, or one drawn anew, is
  // shown at the next presentation. It goes over the window's pixels as a last step,
  // never into the PC's screen.
  void set_notice(const NoticeImage* notice);

  // True when the window does not show the screen at `version` and the notice as they are.
  [[nodiscard]] bool stale(std::uint64_t version) const {
    return version != shown_version_ || full_redraw_ || notice_dirty_;
  }
  // The earliest time the next presentation may happen.
  [[nodiscard]] Clock::time_point next_slot() const { return next_present_; }

  // Shows the screen as it is now. True when the window's pixels changed.
  bool present(pc::Input& input);

  // Where the notice is, in picture coordinates (outside the picture when it is on
  // the bars), and its size: where the program has drawn nothing, when there is room,
  // at a smaller size if only that fits.
  [[nodiscard]] const Rect& notice_at() const { return notice_place_; }

  // The size of the mode last shown and where it is in the window.
  [[nodiscard]] int mode_width() const { return mode_w_; }
  // True when the screen last shown was a text screen.
  [[nodiscard]] bool showing_text() const { return text_; }
  [[nodiscard]] int mode_height() const { return mode_h_; }
  [[nodiscard]] const Rect& picture() const { return picture_; }

 private:
  struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };

  void start_picture(SDL_Surface* surface, const pc::FrameView& frame);
  // Source rows first..last, columns left..right.
  void draw_rows(SDL_Surface* surface, const pc::FrameView& frame, int first, int last, int left, int right);
  void draw_notice(SDL_Surface* surface, const pc::FrameView& frame, bool notice_changed);
  // Where the notice goes, and every how many of its pixels are shown.
  struct Placement {
    Rect at;
    int step = 1;
  };
  [[nodiscard]] Placement place_notice(const pc::FrameView& frame) const;

  SDL_Window* window_;
  std::uint64_t shown_version_ = 0;
  bool full_redraw_ = true;
  int mode_w_ = 0, mode_h_ = 0;
  bool text_ = false;
  std::array<pc::Rgb, 16> palette_{};
  int window_w_ = 0, window_h_ = 0;
  Rect picture_;
  Scaler scaler_;
  std::array<std::uint32_t, 16> colours_{};  // each colour number as a window pixel
  // Window pixels that are not 32 bits with 8 bits a channel (rare): the picture is
  // drawn here and SDL converts it.
  bool direct_ = true;
  std::vector<std::uint32_t> converted_;
  std::unique_ptr<SDL_Surface, SurfaceFree> converted_surface_;
  std::vector<SDL_Rect> rects_;
  // The notice: as set, and where it was last drawn (picture coordinates).
  const NoticeImage* notice_ = nullptr;
  std::uint64_t notice_serial_ = 0;
  bool notice_dirty_ = false;
  Rect notice_drawn_;  // window coordinates
  // Where the notice goes, chosen once for each notice and picture size (a notice
  // does not jump about as the picture changes under it).
  Rect notice_place_;
  int notice_step_ = 1;
  std::vector<std::uint32_t> reduced_;  // the notice at one pixel per font pixel
  std::uint64_t placed_id_ = 0;
  Rect placed_for_;
  // At most one presentation per display refresh: time is cut into refresh periods
  // from `refresh_start_` on, and a period holds one presentation at most. An input
  // that comes when its period has had one waits only for the next period to begin.
  Clock::duration refresh_ = std::chrono::microseconds(16667);
  Clock::time_point refresh_start_ = Clock::now();
  Clock::time_point next_present_{};
};

}  // namespace hosts::sdl
