// Short notices from the window to its user (a picture saved or not, the chord that
// leaves being held, the program's end), drawn over the picture by the window itself
// and never into the PC's screen, so the program and its screenshots know nothing of
// them. They show in full screen too; the title bar repeats them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/sdl/clock.h"
#include "hosts/sdl/scaler.h"

namespace hosts::sdl {

// A notice as drawn: `w` by `h` pixels (0xRRGGBB) placed at (x, y) of the picture
// area, mixed over the picture with opacity `alpha` (0 to 255).
struct NoticeImage {
  Rect at;
  std::vector<std::uint32_t> pixels;
  int alpha = 255;
  std::uint64_t serial = 0;  // changes whenever the image is drawn anew
  std::uint64_t id = 0;      // changes with each notice shown (not as it fades)
  int margin = 0;            // the room it keeps from the picture's edge
  // Pixels per font pixel: every length in the image is a multiple of it, so taking
  // every scale-th pixel gives the same notice drawn at one pixel per font pixel.
  int scale = 1;
};

// The lines of `text` (code page 437) broken at spaces to at most `columns` characters
// each (a longer word is cut), at most `max_lines` of them, the last ending in "..."
// when the text does not fit.
std::vector<std::string> wrap_notice(std::string_view text, int columns, int max_lines);

// `text` drawn for a picture area of `picture_w` by `picture_h`: light letters of the
// console font on a dark box, placed at the bottom of the picture (the window moves it
// where the program has drawn nothing), scaled with the picture so
// that it reads the same at every size, never wider or taller than the picture. With
// `progress` (0 to 1) a bar under the text shows how far a held chord has come.
NoticeImage draw_notice(std::string_view text, int picture_w, int picture_h, std::optional<double> progress);

class Notices {
 public:
  static constexpr Clock::duration kFade = std::chrono::milliseconds(600);

  explicit Notices(SDL_Window* window) : window_(window) {}

  // Shows `text` (UTF-8) for `how_long`, then fades it out; without a time it stays
  // until cleared. With `progress_for`, a bar fills over that time.
  void show(const std::string& text, std::optional<Clock::duration> how_long,
            std::optional<Clock::duration> progress_for = std::nullopt);
  void clear();

  // When the notice's look next changes (a fade or progress step, or its end).
  [[nodiscard]] std::optional<Clock::time_point> due() const;
  // Lets time pass: a notice fades, its bar grows, or it goes.
  void tick(Clock::time_point now);

  // The notice as it looks now for a picture of `picture_w` by `picture_h`, or nothing.
  [[nodiscard]] const NoticeImage* image(int picture_w, int picture_h);

 private:
  SDL_Window* window_;
  std::string text_;  // code page 437; empty when no notice shows
  Clock::time_point shown_at_{};
  std::optional<Clock::time_point> fade_at_;
  std::optional<Clock::duration> progress_for_;
  int alpha_ = 255;
  double progress_ = 0;
  std::uint64_t version_ = 0;
  std::uint64_t shown_ = 0;  // notices shown so far
  // The image last drawn and what it was drawn for.
  NoticeImage image_;
  std::uint64_t image_version_ = 0;
  std::uint64_t serial_ = 0;
  int image_w_ = -1, image_h_ = -1;
};

}  // namespace hosts::sdl
