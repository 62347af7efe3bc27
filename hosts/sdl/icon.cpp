/*
 * Turns the hand's bit rows into RGBA pixels: it measures the painted cells, picks a whole-number
 * cell size, then paints a rounded grey tile with the hand in black on it.
 */
#include "hosts/sdl/icon.h"

#include <algorithm>

namespace hosts::sdl {

std::vector<std::uint8_t> hand_icon(const HandRows& rows, int size) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
  if (size <= 0) return rgba;
  // The painted part of the pattern: the columns and rows that hold hand cells.
  int cols = 0, used_rows = 0;
  for (int r = 0; r < 20; ++r) {
    if (rows[static_cast<std::size_t>(r)] == 0) continue;
    used_rows = r + 1;
    for (int j = 0; j < 20; ++j)
      if ((rows[static_cast<std::size_t>(r)] >> j) & 1u) cols = std::max(cols, j + 1);
  }
  // The hand gets at most four fifths of the side where that leaves a whole pixel per cell. At
  // size 48 with 10 columns and 16 rows used, 38 / 10 = 3 and 38 / 16 = 2, so a cell is 2 pixels.
  const int cell = std::max(1, std::min(size * 4 / 5 / std::max(cols, 1), size * 4 / 5 / std::max(used_rows, 1)));
  const int left = (size - cell * cols) / 2;
  const int top = (size - cell * used_rows) / 2;
  const int corner = size / 8;
  const auto put = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* p =
        rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
    p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
  };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // A tile with rounded corners: outside the quarter circles stays transparent.
      const int dx = std::max({corner - x, x - (size - 1 - corner), 0});
      const int dy = std::max({corner - y, y - (size - 1 - corner), 0});
      // At size 48 the corner is 6: pixel (0, 0) gives 36 + 36 > 36 and stays clear, (0, 6) gives
      // 36 and is painted.
      if (dx * dx + dy * dy > corner * corner) continue;
      put(x, y, 0xAA, 0xAA, 0xAA);
      const int cx = x - left, cy = y - top;
      if (cx < 0 || cy < 0 || cx >= cell * cols || cy >= cell * used_rows) continue;
      if ((rows[static_cast<std::size_t>(cy / cell)] >> (cx / cell)) & 1u) put(x, y, 0, 0, 0);
    }
  }
  return rgba;
}

}  // namespace hosts::sdl
