// The rasteriser's arithmetic, checked against the definitions it implements, across
// the sizes where it changes method (64-bit, 128-bit, double precision) and for
// coordinates anywhere in the int range.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "pc/graphics/raster.h"

namespace {

using pc::gfx::Int128;

// Row k of the ellipse with radii rx, ry holds |x| <= w exactly when
// (2x)^2 (2ry+1)^2 <= (2rx+1)^2 ((2ry+1)^2 - (2k)^2).
bool inside(Int128 x, Int128 k, Int128 rx, Int128 ry) {
  const Int128 a = 2 * rx + 1, b = 2 * ry + 1;
  // Divided through by b to stay within 128 bits for the largest exact radii; exact,
  // as the left side is a whole number.
  const Int128 lhs = (2 * x) * (2 * x) * b, rhs_num = a * a * (b - 2 * k) * (b + 2 * k);
  return lhs <= rhs_num / b;
}

TEST(EllipseRows, HalfWidthsAreTheLargestInsideInEveryMethod) {
  const std::int64_t radii[] = {0, 1, 2, 3, 17, 25, 16382, 16383, 16384, 40000, (1 << 28) - 1, 1 << 28};
  for (const std::int64_t rx : radii) {
    for (const std::int64_t ry : radii) {
      const pc::gfx::EllipseRows rows(rx, ry);
      std::int64_t previous = rx;
      for (const std::int64_t k : std::set<std::int64_t>{0, 1, ry / 3, ry / 2, ry - 1, ry}) {
        if (k < 0 || k > ry) continue;
        const std::int64_t w = rows.half_width(k);
        SCOPED_TRACE("rx " + std::to_string(rx) + " ry " + std::to_string(ry) + " row " + std::to_string(k));
        ASSERT_GE(w, 0);
        ASSERT_LE(w, rx);
        ASSERT_TRUE(inside(w, k, rx, ry));
        ASSERT_FALSE(inside(w + 1, k, rx, ry));
        if (k == 0) {
          ASSERT_EQ(w, rx);
        }
        ASSERT_LE(w, previous) << "widths grow away from the middle row";
        previous = w;
      }
      ASSERT_EQ(rows.half_width(ry + 1), -1);
      ASSERT_EQ(rows.half_width(-ry), rows.half_width(ry));
    }
  }
  // Beyond the exact range the widths still stay within the radius and shrink outwards.
  const pc::gfx::EllipseRows huge(INT_MAX + std::int64_t{1}, INT_MAX + std::int64_t{1});
  EXPECT_EQ(huge.half_width(0), INT_MAX + std::int64_t{1});
  EXPECT_GE(huge.half_width(1000), huge.half_width(1000000000));
  // Near its top row the exact test fits in 128 bits again: double precision is off
  // by at most a pixel there.
  const std::int64_t r = INT_MAX + std::int64_t{1};
  for (const std::int64_t k : {r, r - 1, r - 1000}) {
    const std::int64_t w = huge.half_width(k);
    EXPECT_TRUE(inside(w - 1, k, r, r)) << k;
    EXPECT_FALSE(inside(w + 2, k, r, r)) << k;
  }
}

// A line's pixels inside the clip: one per step of the longer axis, each the nearest
// to the exact line (a distance of at most one half along the shorter axis).
TEST(LinePixels, NearestPixelForAnyCoordinates) {
  std::mt19937_64 random(7);
  const pc::gfx::Clip clip{0, 0, 639, 349};
  auto coordinate = [&](int kind) -> std::int64_t {
    switch (kind) {
      case 0: return static_cast<std::int64_t>(random() % 700) - 30;
      case 1: return static_cast<std::int32_t>(random());
      default: return (random() & 1) != 0 ? INT_MAX : INT_MIN;
    }
  };
  for (int n = 0; n < 3000; ++n) {
    const int kind = n % 3;
    const std::int64_t x1 = coordinate(kind), y1 = coordinate(kind);
    const std::int64_t x2 = coordinate(n % 2 == 0 ? 0 : kind), y2 = coordinate(n % 2 == 0 ? 0 : kind);
    const bool x_major = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
    std::vector<std::int64_t> majors;
    pc::gfx::line_pixels(x1, y1, x2, y2, clip, [&](std::int64_t x, std::int64_t y, std::int64_t, bool major) {
      ASSERT_EQ(major, x_major);
      ASSERT_TRUE(x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom);
      const Int128 a = x_major ? x : y, b = x_major ? y : x;
      const Int128 a1 = x_major ? x1 : y1, b1 = x_major ? y1 : x1, a2 = x_major ? x2 : y2, b2 = x_major ? y2 : x2;
      ASSERT_TRUE((a1 <= a && a <= a2) || (a2 <= a && a <= a1));
      if (a1 == a2) return;
      // |b - b(a)| <= 1/2 where b(a) = b1 + (a - a1)(b2 - b1)/(a2 - a1).
      const Int128 da = a2 - a1;
      const Int128 off = (b - b1) * da - (a - a1) * (b2 - b1);
      const Int128 mag = off < 0 ? -off : off, span = da < 0 ? -da : da;
      ASSERT_LE(2 * mag, span) << x1 << "," << y1 << " to " << x2 << "," << y2 << " at " << x << "," << y;
      majors.push_back(static_cast<std::int64_t>(a));
    });
    for (std::size_t i = 1; i < majors.size(); ++i) ASSERT_NE(majors[i], majors[i - 1]) << "two pixels on one step";
  }
}

}  // namespace
