#include "hosts/sdl/scaler.h"

#include <algorithm>
#include <tuple>

namespace hosts::sdl {

Rect picture_rect(int window_w, int window_h) {
  if (window_w <= 0 || window_h <= 0) return {};
  Rect r;
  // Compare w:h with 4:3 without division; the picture takes the full height when the
  // window is wider than 4:3, else the full width.
  if (static_cast<std::int64_t>(window_w) * 3 > static_cast<std::int64_t>(window_h) * 4) {
    r.h = window_h;
    r.w = static_cast<int>(static_cast<std::int64_t>(window_h) * 4 / 3);
  } else {
    r.w = window_w;
    r.h = static_cast<int>(static_cast<std::int64_t>(window_w) * 3 / 4);
  }
  if (r.w <= 0 || r.h <= 0) return {};
  r.x = (window_w - r.w) / 2;
  r.y = (window_h - r.h) / 2;
  return r;
}

Point window_to_mode(int x, int y, const Rect& picture, int mode_w, int mode_h) {
  if (picture.w <= 0 || picture.h <= 0 || mode_w <= 0 || mode_h <= 0) return {};
  const int px = std::clamp(x - picture.x, 0, picture.w - 1);
  const int py = std::clamp(y - picture.y, 0, picture.h - 1);
  return {source_of(px, picture.w, mode_w), source_of(py, picture.h, mode_h)};
}

std::vector<Tap> scale_taps(int src, int dst) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(dst, 0)));
  if (src <= 0 || dst <= 0) return taps;
  const std::int64_t s = src, d = dst;
  for (std::int64_t x = 0; x < d; ++x) {
    Tap& t = taps[static_cast<std::size_t>(x)];
    if (d >= s) {
      // Destination pixel x covers source [x*s/d, (x+1)*s/d), at most one edge between
      // two source pixels: it shows the one it starts in, mixed with the next by the
      // share of it that lies past the edge.
      const std::int64_t i = x * s / d;
      const std::int64_t past = (x + 1) * s - (i + 1) * d;  // in 1/d source pixels
      t.a = t.b = static_cast<int>(i);
      if (past > 0 && i + 1 < s) {
        const auto weight = static_cast<std::uint32_t>((past * 256 + s / 2) / s);
        if (weight >= 256) {
          t.a = t.b = static_cast<int>(i + 1);
        } else if (weight > 0) {
          t.b = static_cast<int>(i + 1);
          t.weight = weight;
        }
      }
      continue;
    }
    // Smaller than the source: the two source pixels nearest the middle, mixed by
    // distance, so thin lines fade rather than vanish.
    const std::int64_t num = (2 * x + 1) * s - d, den = 2 * d;
    const std::int64_t i = num / den;
    const auto weight = static_cast<std::uint32_t>((num % den * 256 + den / 2) / den);
    t.a = t.b = static_cast<int>(i);
    if (weight >= 256) {
      t.a = t.b = static_cast<int>(i + 1);
    } else if (weight > 0 && i + 1 < s) {
      t.b = static_cast<int>(i + 1);
      t.weight = weight;
    }
  }
  return taps;
}

Scaler::Scaler(int src_w, int src_h, int dst_w, int dst_h) {
  if (src_w <= 0 || src_h <= 0 || dst_w <= 0 || dst_h <= 0) return;
  src_w_ = src_w;
  src_h_ = src_h;
  columns_ = scale_taps(src_w, dst_w);
  rows_ = scale_taps(src_h, dst_h);
  for (auto& l : lines_) l.resize(columns_.size());
}

namespace {

// The destination pixels first..last (along one axis) that show any of source pixels
// `from`..`to`: taps run in order, so they are one run.
std::pair<int, int> showing(const std::vector<Tap>& taps, int from, int to) {
  const int n = static_cast<int>(taps.size());
  int first = 0;
  while (first < n && taps[static_cast<std::size_t>(first)].b < from) ++first;
  int last = n - 1;
  while (last >= first && taps[static_cast<std::size_t>(last)].a > to) --last;
  return {first, last};
}

}  // namespace

std::pair<int, int> Scaler::rows_showing(int first, int last) const { return showing(rows_, first, last); }

std::pair<int, int> Scaler::columns_showing(int first, int last) const { return showing(columns_, first, last); }

std::pair<int, int> Scaler::sources_of(int top, int bottom) const {
  if (top > bottom || top < 0 || bottom >= height()) return {0, -1};
  const Tap& last = rows_[static_cast<std::size_t>(bottom)];
  return {rows_[static_cast<std::size_t>(top)].a, std::max(last.a, last.b)};
}

void Scaler::scale_line(const std::uint8_t* src_row, std::uint32_t* out,
                        const std::array<std::uint32_t, 16>& colours) const {
  for (int x = left_; x <= right_; ++x) {
    const Tap& t = columns_[static_cast<std::size_t>(x)];
    const std::uint32_t p = colours[src_row[t.a] & 0x0Fu];
    *out++ = t.weight == 0 ? p : mix(p, colours[src_row[t.b] & 0x0Fu], t.weight);
  }
}

const std::uint32_t* Scaler::line(const std::uint8_t* src, int row, const std::array<std::uint32_t, 16>& colours) {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (line_rows_[i] == row) {
      newest_ = i;
      return lines_[i].data();
    }
  }
  newest_ = 1 - newest_;  // the other one is the older
  line_rows_[newest_] = row;
  scale_line(src + static_cast<std::size_t>(row) * static_cast<std::size_t>(src_w_), lines_[newest_].data(), colours);
  return lines_[newest_].data();
}

void Scaler::scale_rows(const std::uint8_t* src, int first, int last, std::uint32_t* dst, std::size_t pitch,
                        const std::array<std::uint32_t, 16>& colours) {
  scale_area(src, first, last, 0, src_w_ - 1, dst, pitch, colours);
}

void Scaler::scale_area(const std::uint8_t* src, int first, int last, int first_column, int last_column,
                        std::uint32_t* dst, std::size_t pitch, const std::array<std::uint32_t, 16>& colours) {
  const auto [top, bottom] = rows_showing(first, last);
  std::tie(left_, right_) = columns_showing(first_column, last_column);
  if (left_ > right_) return;
  const auto w = static_cast<std::size_t>(right_ - left_ + 1);
  line_rows_ = {-1, -1};  // the source may have changed since the last call
  for (int y = top; y <= bottom; ++y) {
    const Tap& t = rows_[static_cast<std::size_t>(y)];
    std::uint32_t* out = dst + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(left_);
    // Each source row is scaled across once; the rows that show it copy it, and the
    // rows on an edge mix it with the next.
    const std::uint32_t* upper = line(src, t.a, colours);
    if (t.weight == 0) {
      std::copy_n(upper, w, out);
      continue;
    }
    const std::uint32_t* lower = line(src, t.b, colours);
    for (std::size_t x = 0; x < w; ++x) out[x] = mix(upper[x], lower[x], t.weight);
  }
}

std::vector<std::uint8_t> scale_to_rgb(const pc::Frame& frame, int w, int h) {
  std::vector<std::uint8_t> rgb;
  if (w <= 0 || h <= 0 || frame.width <= 0 || frame.height <= 0) return rgb;
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const pc::Rgb c = frame.palette[i];
    colours[i] = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
  }
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  Scaler scaler(frame.width, frame.height, w, h);
  scaler.scale_rows(frame.pixels.data(), 0, frame.height - 1, pixels.data(), static_cast<std::size_t>(w), colours);
  rgb.reserve(pixels.size() * 3);
  for (const std::uint32_t p : pixels) {
    rgb.push_back(static_cast<std::uint8_t>(p >> 16));
    rgb.push_back(static_cast<std::uint8_t>(p >> 8));
    rgb.push_back(static_cast<std::uint8_t>(p));
  }
  return rgb;
}

}  // namespace hosts::sdl
