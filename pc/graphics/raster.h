// Turning shapes into pixels and spans. Every routine takes coordinates anywhere in
// the int range, visits only what lies inside a clip rectangle, and never overflows:
// the work is bounded by the size of the clip rectangle, however large or far away
// the shape is. Wide intermediate products are computed in 128 bits.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pc::gfx {

__extension__ typedef __int128 Int128;

// A rectangle of pixels, both corners included.
struct Clip {
  std::int64_t left, top, right, bottom;
};

// floor(a / b) for b > 0.
Int128 floor_div(Int128 a, Int128 b);

// The line from (x1, y1) to (x2, y2): one pixel for each step along the longer axis,
// the other coordinate rounded to the nearest pixel (halves upwards), so both
// endpoints are drawn and swapping them gives the same pixels. Calls
// plot(x, y, index, x_major) for each pixel inside `clip`; `index` counts pixels from
// the end with the smaller major coordinate (for line patterns); `x_major` tells
// whether the line steps along x.
template <class Plot>
void line_pixels(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, const Clip& clip, Plot&& plot) {
  const bool x_major = (x2 > x1 ? x2 - x1 : x1 - x2) >= (y2 > y1 ? y2 - y1 : y1 - y2);
  std::int64_t a1 = x_major ? x1 : y1, b1 = x_major ? y1 : x1;
  std::int64_t a2 = x_major ? x2 : y2, b2 = x_major ? y2 : x2;
  if (a1 > a2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const std::int64_t a_lo = x_major ? clip.left : clip.top, a_hi = x_major ? clip.right : clip.bottom;
  const std::int64_t b_lo = x_major ? clip.top : clip.left, b_hi = x_major ? clip.bottom : clip.right;
  const std::int64_t from = std::max(a1, a_lo), to = std::min(a2, a_hi);
  if (from > to) return;
  const std::int64_t da = a2 - a1, db = b2 - b1;
  if (da == 0) {
    if (b1 >= b_lo && b1 <= b_hi) plot(x1, y1, std::int64_t{0}, x_major);
    return;
  }
  // b(a) = b1 + floor(((a - a1) * db + da / 2) / da), kept as quotient q and
  // remainder r of (2 (a - a1) db + da) / 2da and stepped without division.
  const std::int64_t den = 2 * da;
  const Int128 num = Int128{2} * (from - a1) * db + da;
  const Int128 q128 = floor_div(num, den);
  auto q = static_cast<std::int64_t>(q128);
  auto r = static_cast<std::int64_t>(num - q128 * den);
  const std::int64_t step = 2 * db;
  for (std::int64_t a = from; a <= to; ++a) {
    const std::int64_t b = b1 + q;
    if (b >= b_lo && b <= b_hi) {
      if (x_major)
        plot(a, b, a - a1, true);
      else
        plot(b, a, a - a1, false);
    }
    r += step;
    if (r >= den) {
      r -= den;
      ++q;
    } else if (r < 0) {
      r += den;
      --q;
    }
  }
}

// The filled ellipse centred on the origin with radii rx, ry >= 0: pixel (x, y) is
// inside when (x / (rx + 1/2))^2 + (y / (ry + 1/2))^2 <= 1, so the shape is exactly
// 2rx + 1 pixels wide and 2ry + 1 high. Row y holds the pixels |x| <= half_width(|y|).
class EllipseRows {
 public:
  EllipseRows(std::int64_t rx, std::int64_t ry);

  // -1 for rows beyond ry.
  [[nodiscard]] std::int64_t half_width(std::int64_t row) const;

 private:
  std::int64_t rx_, ry_;
  bool exact_;  // small enough for exact integer arithmetic
};

// The polygon through the points of `xy` (x, y pairs), closed, filled by the even-odd
// rule: pixel (x, y) is inside when its centre is. Calls span(y, left, right) for the
// inside runs of each row within `clip`, already clipped. The two vectors are scratch
// space kept by the caller so that filling allocates nothing once they have grown.
class PolygonFill {
 public:
  template <class Span>
  void fill(const int* xy, int count, const Clip& clip, Span&& span) {
    if (!prepare(xy, count, clip)) return;
    for (std::int64_t y = first_row_; y < end_row_; ++y) {
      collect_row(y);
      for (std::size_t i = 0; i + 1 < crossings_.size(); i += 2) {
        const Crossing& in = crossings_[i];
        const Crossing& out = crossings_[i + 1];
        const std::int64_t left = std::max(in.x_floor + (in.rem > 0 ? 1 : 0), clip.left);
        const std::int64_t right = std::min(out.x_floor, clip.right);
        if (left <= right) span(y, left, right);
      }
    }
  }

 private:
  // One edge that is not horizontal, from its upper end downwards: rows
  // [y_start, y_end) cross it; its x on the current row is x_floor + rem / den.
  struct Edge {
    std::int64_t y_start, y_end;
    std::int64_t x_floor, rem, den;
    std::int64_t step_floor, step_rem;  // x change per row: step_floor + step_rem / den
  };
  struct Crossing {
    std::int64_t x_floor, rem, den;
  };
  bool prepare(const int* xy, int count, const Clip& clip);
  void collect_row(std::int64_t y);

  std::vector<Edge> edges_;
  std::vector<Crossing> crossings_;
  std::int64_t first_row_ = 0, end_row_ = 0;
};

}  // namespace pc::gfx
