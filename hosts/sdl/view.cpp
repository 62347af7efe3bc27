/*
 * Places a 4:3 picture in a window, maps window points back to screen pixels and scales frames.
 * Pointer mapping and scaling both go through source_of, so they agree on which source pixel a
 * place shows. A Scaler looks up its columns once, when built, and works out rows when asked.
 */
#include "hosts/sdl/view.h"

#include <algorithm>

namespace hosts::sdl {

Rect picture_rect(int window_w, int window_h) {
  if (window_w <= 0 || window_h <= 0) return {};
  Rect r;
  // Compare w:h with 4:3 without division; the picture takes the full height when the
  // window is wider than 4:3, else the full width.
  if (static_cast<std::int64_t>(window_w) * 3 > static_cast<std::int64_t>(window_h) * 4) {
    // A window of 1000 by 600 gives 3000 > 2400, so the picture is 800 by 600 at x 100, y 0.
    r.h = window_h;
    r.w = static_cast<int>(static_cast<std::int64_t>(window_h) * 4 / 3);
  } else {
    r.w = window_w;
    r.h = static_cast<int>(static_cast<std::int64_t>(window_w) * 3 / 4);
  }
  // A window one pixel wide ends here, as 1 * 3 / 4 is 0.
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

Scaler::Scaler(int src_w, int src_h, int dst_w, int dst_h) {
  if (src_w <= 0 || src_h <= 0 || dst_w <= 0 || dst_h <= 0) return;
  src_w_ = src_w;
  src_h_ = src_h;
  dst_w_ = dst_w;
  dst_h_ = dst_h;
  columns_.resize(static_cast<std::size_t>(dst_w));
  for (int x = 0; x < dst_w; ++x) columns_[static_cast<std::size_t>(x)] = source_of(x, dst_w, src_w);
}

// Closes in from both ends, which relies on source_of never falling as the row grows. When no row
// matches, bottom ends at top - 1.
std::pair<int, int> Scaler::rows_showing(int first, int last) const {
  int top = 0;
  while (top < dst_h_ && source_of(top, dst_h_, src_h_) < first) ++top;
  int bottom = dst_h_ - 1;
  while (bottom >= top && source_of(bottom, dst_h_, src_h_) > last) --bottom;
  return {top, bottom};
}

pc::Frame scale_frame(const pc::Frame& frame, int w, int h) {
  pc::Frame out;
  out.palette = frame.palette;
  out.text = frame.text;
  if (w <= 0 || h <= 0 || frame.width <= 0 || frame.height <= 0) return out;
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const Scaler scaler(frame.width, frame.height, w, h);
  // Colour numbers pass through unchanged, so the copied palette still fits them.
  scaler.scale_rows(frame.pixels.data(), 0, frame.height - 1, out.pixels.data(), [](std::uint8_t c) { return c; });
  return out;
}

}  // namespace hosts::sdl
