// Where the emulated screen goes in the window: every mode and the text screen fill the
// same 4:3 area, as on a monitor of the time, centred and letterboxed, with sharp
// pixels. The same arithmetic places the picture, scales it and maps the pointer back,
// so the pixel under the pointer is always the pixel shown there.
#pragma once

#include <cstdint>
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

// `frame` stretched to `w` by `h` pixels with the same palette (nearest pixel).
pc::Frame scale_frame(const pc::Frame& frame, int w, int h);

}  // namespace hosts::sdl
