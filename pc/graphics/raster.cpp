#include "pc/graphics/raster.h"

#include <cmath>

namespace pc::gfx {

Int128 floor_div(Int128 a, Int128 b) {
  Int128 q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}

namespace {

// Largest s with s * s <= n, for 0 <= n < 2^120.
Int128 isqrt(Int128 n) {
  if (n <= 0) return 0;
  auto s = static_cast<Int128>(std::sqrt(static_cast<double>(n)));
  // The double estimate is within a few parts in 2^52; one Newton step makes it exact
  // to a unit for the large values, and the loops settle the last unit.
  if (s > (Int128{1} << 26)) s = (s + n / s) / 2;
  while (s > 0 && s * s > n) --s;
  while ((s + 1) * (s + 1) <= n) ++s;
  return s;
}

// Radii up to this keep every product of the exact test below 2^120.
constexpr std::int64_t kExactRadius = std::int64_t{1} << 28;
// Both 2r + 1 below this keep it below 2^60.
constexpr std::int64_t kSmall = std::int64_t{1} << 15;

}  // namespace

EllipseRows::EllipseRows(std::int64_t rx, std::int64_t ry)
    : rx_(rx), ry_(ry), exact_(rx <= kExactRadius && ry <= kExactRadius) {}

std::int64_t EllipseRows::half_width(std::int64_t row) const {
  if (row < 0) row = -row;
  if (row > ry_) return -1;
  // Inside: (2x)^2 B^2 <= A^2 (B^2 - (2 row)^2) with A = 2rx + 1, B = 2ry + 1.
  const std::int64_t a = 2 * rx_ + 1, b = 2 * ry_ + 1, y2 = 2 * row;
  if (a < kSmall && b < kSmall) {
    // The program's sizes: everything fits in 64 bits.
    const auto s = static_cast<std::uint64_t>(a * a) * static_cast<std::uint64_t>((b - y2) * (b + y2));
    auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(s)));
    while (r * r > s) --r;
    while ((r + 1) * (r + 1) <= s) ++r;
    return static_cast<std::int64_t>(r / static_cast<std::uint64_t>(2 * b));
  }
  if (exact_) {
    const Int128 s = Int128{a} * a * ((Int128{b} - y2) * (Int128{b} + y2));
    return static_cast<std::int64_t>(isqrt(s) / (2 * Int128{b}));
  }
  // Radii beyond a quarter of a billion pixels: double precision is plenty.
  const double t = static_cast<double>(y2) / static_cast<double>(b);
  const double w = std::floor(static_cast<double>(a) * std::sqrt(std::max(0.0, (1.0 - t) * (1.0 + t))) / 2.0);
  return std::min(rx_, static_cast<std::int64_t>(w));
}

bool PolygonFill::prepare(const int* xy, int count, const Clip& clip) {
  edges_.clear();
  if (xy == nullptr || count < 3) return false;
  first_row_ = clip.bottom + 1;
  end_row_ = clip.top;
  const auto n = static_cast<std::size_t>(count);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1 == n) ? 0 : i + 1;
    std::int64_t xa = xy[2 * i], ya = xy[2 * i + 1];
    std::int64_t xb = xy[2 * j], yb = xy[2 * j + 1];
    if (ya == yb) continue;
    if (ya > yb) {
      std::swap(xa, xb);
      std::swap(ya, yb);
    }
    // Each edge covers the rows from its upper end up to, not including, its lower
    // end, so a vertex shared by two edges counts once where the outline passes
    // through it and twice or not at all at a peak.
    const std::int64_t y_start = std::max(ya, clip.top), y_end = std::min(yb, clip.bottom + 1);
    if (y_start >= y_end) continue;
    const std::int64_t den = yb - ya, dx = xb - xa;
    const Int128 num = Int128{xa} * den + Int128{y_start - ya} * dx;
    const Int128 x_floor = floor_div(num, den);
    const Int128 step_floor = floor_div(dx, den);
    edges_.push_back(Edge{y_start, y_end, static_cast<std::int64_t>(x_floor),
                          static_cast<std::int64_t>(num - x_floor * den), den, static_cast<std::int64_t>(step_floor),
                          static_cast<std::int64_t>(dx - step_floor * den)});
    first_row_ = std::min(first_row_, y_start);
    end_row_ = std::max(end_row_, y_end);
  }
  return !edges_.empty();
}

void PolygonFill::collect_row(std::int64_t y) {
  crossings_.clear();
  for (Edge& e : edges_) {
    if (y < e.y_start || y >= e.y_end) continue;
    const Crossing c{e.x_floor, e.rem, e.den};
    // Keep the row's crossings sorted as they come: there are few of them.
    auto before = [](const Crossing& p, const Crossing& q) {
      if (p.x_floor != q.x_floor) return p.x_floor < q.x_floor;
      // rem < den <= 2^32, so the cross products fit in 64 unsigned bits.
      return static_cast<std::uint64_t>(p.rem) * static_cast<std::uint64_t>(q.den) <
             static_cast<std::uint64_t>(q.rem) * static_cast<std::uint64_t>(p.den);
    };
    crossings_.insert(std::upper_bound(crossings_.begin(), crossings_.end(), c, before), c);
    e.x_floor += e.step_floor;
    e.rem += e.step_rem;
    if (e.rem >= e.den) {
      e.rem -= e.den;
      ++e.x_floor;
    }
  }
}

}  // namespace pc::gfx
