// Where the emulated screen goes in the window: every mode and the text screen fill the
// same 4:3 area, as on a monitor of the time, centred and letterboxed, with even,
// crisp pixels. The same arithmetic places the picture, scales it and maps the pointer back,
// so the pixel under the pointer is always the pixel shown there.
#pragma once

#include <algorithm>
#include <array>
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

// The source pixel shown at destination pixel `dst_index` when `src_size` pixels are
// stretched over `dst_size`: the one under its middle. A picture smaller than its
// source takes the one under its left or top edge, so the pointer still reaches the
// first pixel. `dst_index` must lie in [0, dst_size).
inline int source_of(int dst_index, int dst_size, int src_size) {
  const std::int64_t middle = dst_size >= src_size ? 1 : 0;
  return static_cast<int>((2 * static_cast<std::int64_t>(dst_index) + middle) * src_size /
                          (2 * std::int64_t{dst_size}));
}

// The pixel of a `mode_w` by `mode_h` screen under window point (x, y) when the screen
// is shown in `picture`. Points outside the picture give the nearest edge pixel.
Point window_to_mode(int x, int y, const Rect& picture, int mode_w, int mode_h);

// One destination pixel along one axis: source pixel `a`, mixed near the edge with
// the next one, `b`, which contributes `weight` 256ths (0: `a` alone).
struct Tap {
  int a = 0, b = 0;
  std::uint32_t weight = 0;
  friend bool operator==(const Tap&, const Tap&) = default;
};

// The taps of `dst` pixels showing `src` pixels with even, crisp pixels: each
// destination pixel shows the source pixels it covers, by the share it covers of each.
// Every source pixel so covers the same width, and only a destination pixel that
// straddles an edge between two source pixels mixes them, so edges stay one pixel
// sharp at any size; whole-number factors mix none. (This is what enlarging by a whole
// number without smoothing and then smoothing to the final size tends to as the whole
// number grows.) A picture smaller than its source mixes the two nearest pixels.
std::vector<Tap> scale_taps(int src, int dst);

// Two 32-bit pixels with 8 bits per channel mixed, `weight` 256ths of `q`. The channels
// may lie in any order: each byte is mixed on its own.
inline std::uint32_t mix(std::uint32_t p, std::uint32_t q, std::uint32_t weight) {
  const std::uint32_t keep = 256 - weight;
  const std::uint32_t rb = (((p & 0x00FF00FFu) * keep + (q & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
  const std::uint32_t ga = (((p >> 8) & 0x00FF00FFu) * keep + ((q >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
  return rb | ga;
}

// Scales an indexed picture of `src_w` by `src_h` colour numbers straight into 32-bit
// pixels of `dst_w` by `dst_h` (the colour lookup and the scaling in one pass), a band
// of source rows at a time: the window redraws only the rows that changed, and the
// saved picture comes from the same scaler, so it is the picture as shown.
class Scaler {
 public:
  Scaler() = default;
  Scaler(int src_w, int src_h, int dst_w, int dst_h);

  [[nodiscard]] int width() const { return static_cast<int>(columns_.size()); }
  [[nodiscard]] int height() const { return static_cast<int>(rows_.size()); }

  // The destination rows top..bottom that show any of source rows first..last (top >
  // bottom when none do).
  [[nodiscard]] std::pair<int, int> rows_showing(int first, int last) const;
  // The same for columns.
  [[nodiscard]] std::pair<int, int> columns_showing(int first, int last) const;

  // The source rows first..last whose rows include every destination row top..bottom.
  [[nodiscard]] std::pair<int, int> sources_of(int top, int bottom) const;

  // Writes those destination rows: `src` holds the source rows (src_w colour numbers
  // each, only their low 4 bits count), `dst` the destination rows, `pitch` pixels
  // apart; `colours` gives each colour number's pixel.
  void scale_rows(const std::uint8_t* src, int first, int last, std::uint32_t* dst, std::size_t pitch,
                  const std::array<std::uint32_t, 16>& colours);
  // Only the part of those rows that shows source columns first_column..last_column:
  // a change a few pixels wide is redrawn a few pixels wide.
  void scale_area(const std::uint8_t* src, int first, int last, int first_column, int last_column, std::uint32_t* dst,
                  std::size_t pitch, const std::array<std::uint32_t, 16>& colours);

 private:
  // Destination columns left_..right_ of one source row, into out[0..].
  void scale_line(const std::uint8_t* src_row, std::uint32_t* out, const std::array<std::uint32_t, 16>& colours) const;
  // Source row `row` scaled across, from the last two kept.
  const std::uint32_t* line(const std::uint8_t* src, int row, const std::array<std::uint32_t, 16>& colours);

  int src_w_ = 0, src_h_ = 0;
  std::vector<Tap> columns_, rows_;
  std::array<std::vector<std::uint32_t>, 2> lines_;  // source rows scaled across
  std::array<int, 2> line_rows_{-1, -1};             // which source rows they hold
  std::size_t newest_ = 0;
  int left_ = 0, right_ = -1;  // the destination columns being drawn
};

// `frame` as shown in a picture of `w` by `h`: 8-bit red, green, blue per pixel.
std::vector<std::uint8_t> scale_to_rgb(const pc::Frame& frame, int w, int h);

}  // namespace hosts::sdl
