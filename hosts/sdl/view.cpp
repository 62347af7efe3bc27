#include "hosts/sdl/view.h"

#include <algorithm>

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

pc::Frame scale_frame(const pc::Frame& frame, int w, int h) {
  pc::Frame out;
  out.palette = frame.palette;
  out.text = frame.text;
  if (w <= 0 || h <= 0 || frame.width <= 0 || frame.height <= 0) return out;
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  std::vector<int> column(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) column[static_cast<std::size_t>(x)] = source_of(x, w, frame.width);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* src = frame.pixels.data() + static_cast<std::size_t>(source_of(y, h, frame.height)) *
                                                        static_cast<std::size_t>(frame.width);
    std::uint8_t* dst = out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    for (int x = 0; x < w; ++x) dst[x] = src[column[static_cast<std::size_t>(x)]];
  }
  return out;
}

}  // namespace hosts::sdl
