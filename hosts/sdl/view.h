// Where the emulated screen goes in the window: every mode and the text screen fill the
// same 4:3 area, as on a monitor of the time, centred and letterboxed, with sharp
// pixels. The same arithmetic places the picture, scales it and maps the pointer back,
// so the pixel under the pointer is always the pixel shown there.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "pc/host.h"

namespace hosts::sdl {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
  int x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// The largest 4:3 area that fits in a window of `window_w` by `window_h`, centred.
// Empty (zero width or height) when the window is too small to hold a row.
Rect picture_rect(int window_w, int window_h);

// The source pixel shown at `dst_index` when `src_size` pixels are stretched over
// `dst_size` (nearest pixel, no filtering). `dst_index` must lie in [0, dst_size).
inline int source_of(int dst_index, int dst_size, int src_size) {
  return static_cast<int>(static_cast<std::int64_t>(dst_index) * src_size / dst_size);
}

// The pixel of a `mode_w` by `mode_h` screen under window point (x, y) when the screen
// is shown in `picture`. Points outside the picture give the nearest edge pixel.
Point window_to_mode(int x, int y, const Rect& picture, int mode_w, int mode_h);

// Stretches a `src_w` by `src_h` picture over `dst_w` by `dst_h` pixels (nearest pixel),
// a band of source rows at a time: the window redraws only the rows that changed, and
// the saved picture is scaled by the same arithmetic as the window shows it.
class Scaler {
 public:
  Scaler() = default;
  Scaler(int src_w, int src_h, int dst_w, int dst_h);

  [[nodiscard]] int width() const { return dst_w_; }
  [[nodiscard]] int height() const { return dst_h_; }

  // The destination rows top..bottom that show source rows first..last (top > bottom
  // when none do).
  [[nodiscard]] std::pair<int, int> rows_showing(int first, int last) const;

  // Writes the destination rows that show source rows first..last of `src` (src_w by
  // src_h colour numbers) into `dst` (dst_w by dst_h), each pixel as `map(colour)`.
  template <class Pixel, class Map>
  void scale_rows(const std::uint8_t* src, int first, int last, Pixel* dst, Map map) const {
    const auto w = static_cast<std::size_t>(dst_w_);
    int previous_source = -1;
    for (int y = 0; y < dst_h_; ++y) {
      const int sy = source_of(y, dst_h_, src_h_);
      if (sy < first || sy > last) {
        previous_source = -1;
        continue;
      }
      Pixel* out = dst + static_cast<std::size_t>(y) * w;
      // A row that shows the same source row as the one above it is a copy of it.
      if (sy == previous_source) {
        std::copy_n(out - w, w, out);
        continue;
      }
      previous_source = sy;
      const std::uint8_t* in = src + static_cast<std::size_t>(sy) * static_cast<std::size_t>(src_w_);
      for (std::size_t x = 0; x < w; ++x) out[x] = map(in[columns_[x]]);
    }
  }

 private:
  int src_w_ = 0, src_h_ = 0, dst_w_ = 0, dst_h_ = 0;
  std::vector<int> columns_;  // source column of each destination column
};

// `frame` stretched to `w` by `h` pixels with the same palette (nearest pixel).
pc::Frame scale_frame(const pc::Frame& frame, int w, int h);

}  // namespace hosts::sdl
