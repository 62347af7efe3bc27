// The petal and leaf shape: a straight band between two filled circles, starting at a
// base point and pointing away from it. Leaves of every stem and the petals of F5 and
// F6 are made of it.
#include <cmath>

#include "display/display.h"
#include "display/real.h"
#include "figures/figures.h"
#include "input/input.h"

namespace dos {

// Every point is worked out from the already truncated point before it (A and B from
// M, the corners from A and B), and the halves are of two kinds: d and the circle
// radius use integer halves, the offsets along and across the band use real halves.
// Both matter for the pixels: a leaf of length 9 lies 5 pixels out but its circles
// sit 4.5 pixels either side of the middle.
void drawe(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t length, double angle, std::int16_t col) {
  clearkey();
  setcolor(col);
  setfillstyle(SOLID_FILL, col);

  const real cs = std::cos(angle);
  const real sn = std::sin(angle);
  const real half_length = static_cast<real>(length) / 2;
  const real h = static_cast<real>(width) / 2;
  const std::int16_t d = static_cast<std::int16_t>(width / 2 + length / 2);

  // M, the middle of the band; screen y grows downwards, so "up" subtracts.
  const std::int16_t mx = T(x + cs * d);
  const std::int16_t my = T(y - sn * d);
  // A and B, centres of the inner and outer end circles.
  const std::int16_t ax = T(mx - cs * half_length);
  const std::int16_t ay = T(my + sn * half_length);
  const std::int16_t bx = T(mx + cs * half_length);
  const std::int16_t by = T(my - sn * half_length);
  // The band's corners, passed closed.
  const int band[10] = {
      T(ax - sn * h), T(ay - cs * h), T(bx - sn * h), T(by - cs * h), T(bx + sn * h),
      T(by + cs * h), T(ax + sn * h), T(ay + cs * h), T(ax - sn * h), T(ay - cs * h),
  };

  const std::int16_t r = static_cast<std::int16_t>(width / 2);
  clearkey();
  fillellipse(ax, ay, r, r);
  clearkey();
  fillellipse(bx, by, r, r);
  clearkey();
  fillpoly(5, band);
}

}  // namespace dos
