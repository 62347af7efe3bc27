// What the drawing looks like: filled shapes outlined in the drawing colour, bars
// without an outline, 2-pixel lines solid in every direction and joined without gaps,
// circles corrected for the pixel aspect of each mode.
#include <array>
#include <cstdlib>
#include <queue>
#include <vector>

#include "tests/graphics_fixture.h"

namespace {

using graphics_test::at;
using graphics_test::GraphicsTest;

constexpr int kOutline = 14, kFill = 4;

// The pixels of a frame whose colour is not 0.
struct Painted {
  const pc::Frame& f;
  [[nodiscard]] bool operator()(int x, int y) const {
    return x >= 0 && y >= 0 && x < f.width && y < f.height && at(f, x, y) != 0;
  }
};

int count_painted(const pc::Frame& f) {
  int n = 0;
  for (const auto p : f.pixels) n += p != 0 ? 1 : 0;
  return n;
}

// True when the painted pixels form one piece through edge-sharing neighbours (and
// corner-sharing ones too when `corners`).
bool connected(const pc::Frame& f, bool corners) {
  const Painted painted{f};
  std::vector<bool> seen(f.pixels.size());
  int first = -1;
  for (std::size_t i = 0; i < f.pixels.size() && first < 0; ++i)
    if (f.pixels[i] != 0) first = static_cast<int>(i);
  if (first < 0) return true;
  std::queue<std::pair<int, int>> todo;
  todo.emplace(first % f.width, first / f.width);
  seen[static_cast<std::size_t>(first)] = true;
  int reached = 0;
  while (!todo.empty()) {
    const auto [x, y] = todo.front();
    todo.pop();
    ++reached;
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
      if (dx != 0 && dy != 0 && !corners) continue;
      const int nx = x + dx, ny = y + dy;
      if (!painted(nx, ny)) continue;
      const auto i = static_cast<std::size_t>(ny * f.width + nx);
      if (seen[i]) continue;
      seen[i] = true;
      todo.emplace(nx, ny);
    }
  }
  return reached == count_painted(f);
}

// fillellipse: the fill is exactly the ellipse's 2rx+1 by 2ry+1 pixels, symmetric;
// its pixels that touch the outside show the drawing colour, all others the fill.
struct EllipseCase {
  int rx, ry;
};

class FillEllipseRule : public GraphicsTest, public ::testing::WithParamInterface<EllipseCase> {};

TEST_P(FillEllipseRule, OutlineInDrawingColourAroundTheFill) {
  const auto [rx, ry] = GetParam();
  start_in(dos::VGA, dos::VGAMED);
  dos::setcolor(kOutline);
  dos::setfillstyle(dos::SOLID_FILL, kFill);
  const int cx = 320, cy = 175;
  dos::fillellipse(cx, cy, rx, ry);
  const pc::Frame f = frame();
  const Painted painted{f};
  int left = 640, right = -1, top = 350, bottom = -1, fills = 0;
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (!painted(x, y)) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      ASSERT_EQ(painted(2 * cx - x, y), true) << "not symmetric at " << x << ", " << y;
      ASSERT_EQ(painted(x, 2 * cy - y), true) << "not symmetric at " << x << ", " << y;
      const bool edge = !painted(x - 1, y) || !painted(x + 1, y) || !painted(x, y - 1) || !painted(x, y + 1);
      ASSERT_EQ(at(f, x, y), edge ? kOutline : kFill) << "pixel " << x << ", " << y;
      fills += edge ? 0 : 1;
    }
  }
  EXPECT_EQ(left, cx - rx);
  EXPECT_EQ(right, cx + rx);
  EXPECT_EQ(top, cy - ry);
  EXPECT_EQ(bottom, cy + ry);
  if (rx >= 2 && ry >= 2) {
    EXPECT_GT(fills, 0);
  }
  EXPECT_TRUE(connected(f, false));
}

INSTANTIATE_TEST_SUITE_P(EllipseRadii, FillEllipseRule,
                         ::testing::Values(EllipseCase{0, 0}, EllipseCase{1, 0}, EllipseCase{0, 3}, EllipseCase{1, 1},
                                           EllipseCase{2, 2}, EllipseCase{25, 17}, EllipseCase{17, 25},
                                           EllipseCase{60, 3}, EllipseCase{3, 60}, EllipseCase{10, 10}),
                         [](const ::testing::TestParamInfo<EllipseCase>& param) {
                           return "rx" + std::to_string(param.param.rx) + "_ry" + std::to_string(param.param.ry);
                         });

// fillpoly: the closed outline (as drawpoly draws it, with the first point again at
// the end) is all in the drawing colour; every other painted pixel is fill and lies
// inside the outline: the outside, flooded from the screen border through unpainted
// pixels, never touches a fill pixel.
struct PolygonCase {
  const char* name;
  std::vector<int> points;  // x y pairs, not closed
  bool has_inside;
};

class FillPolyRule : public GraphicsTest, public ::testing::WithParamInterface<PolygonCase> {};

TEST_P(FillPolyRule, OutlineInDrawingColourFillInside) {
  const PolygonCase& c = GetParam();
  start_in(dos::VGA, dos::VGAMED);
  std::vector<int> closed = c.points;
  closed.push_back(c.points[0]);
  closed.push_back(c.points[1]);
  const int n = static_cast<int>(c.points.size() / 2);

  dos::setcolor(kOutline);
  dos::drawpoly(n + 1, closed.data());
  const pc::Frame outline = frame();
  dos::cleardevice();
  dos::setfillstyle(dos::SOLID_FILL, kFill);
  dos::fillpoly(n, c.points.data());
  const pc::Frame f = frame();

  int fills = 0;
  for (std::size_t i = 0; i < f.pixels.size(); ++i) {
    if (outline.pixels[i] != 0) {
      ASSERT_EQ(f.pixels[i], kOutline) << c.name << ": outline pixel " << i % 640 << ", " << i / 640;
    } else if (f.pixels[i] != 0) {
      ASSERT_EQ(f.pixels[i], kFill) << c.name;
      ++fills;
    }
  }
  EXPECT_EQ(fills > 0, c.has_inside) << c.name;

  // Flood the outside.
  std::vector<bool> outside(f.pixels.size());
  std::queue<std::pair<int, int>> todo;
  auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= 640 || y >= 350) return;
    const auto i = static_cast<std::size_t>(y * 640 + x);
    if (outside[i] || f.pixels[i] == kOutline) return;
    ASSERT_NE(f.pixels[i], kFill) << c.name << ": fill leaks out at " << x << ", " << y;
    outside[i] = true;
    todo.emplace(x, y);
  };
  for (int x = 0; x < 640; ++x) visit(x, 0), visit(x, 349);
  for (int y = 0; y < 350; ++y) visit(0, y), visit(639, y);
  while (!todo.empty()) {
    const auto [x, y] = todo.front();
    todo.pop();
    visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, FillPolyRule,
                         ::testing::Values(PolygonCase{"triangle", {318, 220, 327, 205, 330, 208}, true},
                                           PolygonCase{"petal", {318, 220, 327, 205, 330, 208, 321, 223}, true},
                                           PolygonCase{"thin sliver", {300, 100, 360, 104, 300, 102}, true},
                                           PolygonCase{
                                               "pentagon", {320, 150, 350, 170, 340, 200, 300, 200, 290, 170}, true},
                                           PolygonCase{"bow tie", {300, 100, 340, 140, 340, 100, 300, 140}, true},
                                           PolygonCase{"straight line", {300, 100, 330, 110, 360, 120}, false},
                                           PolygonCase{"two points", {300, 100, 310, 140}, false},
                                           PolygonCase{"one point", {300, 100}, false},
                                           PolygonCase{"same point thrice", {300, 100, 300, 100, 300, 100}, false}),
                         [](const ::testing::TestParamInfo<PolygonCase>& param) {
                           std::string name = param.param.name;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

// bar: exactly the rectangle, both edges included, all in the fill colour; the
// drawing colour appears nowhere. EMPTY_FILL paints colour 0.
TEST_F(GraphicsTest, BarFillsBothEdgesWithoutOutline) {
  start_in(dos::VGA, dos::VGAMED);
  dos::setcolor(kOutline);
  dos::setfillstyle(dos::SOLID_FILL, kFill);
  struct Bar {
    int left, top, right, bottom;
  };
  for (const Bar b : {Bar{319, 175, 321, 245}, Bar{321, 245, 319, 175}, Bar{10, 10, 10, 10}, Bar{0, 0, 639, 0}}) {
    dos::cleardevice();
    dos::bar(b.left, b.top, b.right, b.bottom);
    const pc::Frame f = frame();
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool inside = x >= std::min(b.left, b.right) && x <= std::max(b.left, b.right) &&
                            y >= std::min(b.top, b.bottom) && y <= std::max(b.top, b.bottom);
        ASSERT_EQ(at(f, x, y), inside ? kFill : 0) << "bar " << b.left << " " << b.top << " at " << x << ", " << y;
      }
    }
  }
  dos::setfillstyle(dos::EMPTY_FILL, kFill);
  dos::bar(0, 0, 639, 349);
  EXPECT_EQ(count_painted(frame()), 0);
}

// 2-pixel lines: consecutive lineto's in every direction, at shallow and steep
// angles, cover every pixel of the 1-pixel line along the same path, are two pixels
// thick across both axes wherever the thin line runs, and form one 4-connected
// stroke (no gaps in a line or at a join).
struct PathCase {
  const char* name;
  std::vector<std::array<int, 2>> points;
};

class ThickJoins : public GraphicsTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ThickJoins, TwoPixelStrokeIsSolidAndJoined) {
  const PathCase& c = GetParam();
  start_in(dos::VGA, dos::VGAMED);
  auto draw = [&](int thickness) {
    dos::cleardevice();
    dos::setlinestyle(dos::SOLID_LINE, 0, thickness);
    dos::moveto(c.points[0][0], c.points[0][1]);
    for (std::size_t i = 1; i < c.points.size(); ++i) dos::lineto(c.points[i][0], c.points[i][1]);
    return frame();
  };
  const pc::Frame thin = draw(1);
  const pc::Frame thick = draw(2);
  const Painted painted{thick};
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (at(thin, x, y) == 0) continue;
      ASSERT_TRUE(painted(x, y)) << c.name << ": thin pixel " << x << ", " << y << " not covered";
      ASSERT_TRUE(painted(x - 1, y) || painted(x + 1, y))
          << c.name << ": one pixel wide across x at " << x << ", " << y;
      ASSERT_TRUE(painted(x, y - 1) || painted(x, y + 1))
          << c.name << ": one pixel wide across y at " << x << ", " << y;
    }
  }
  EXPECT_TRUE(connected(thick, false)) << c.name;
}

std::vector<PathCase> path_cases() {
  std::vector<PathCase> out;
  // A star: out and back in each of the 8 directions.
  PathCase star{"star of 8 directions", {{320, 175}}};
  for (const auto& [dx, dy] : {std::pair{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}) {
    star.points.push_back({320 + 40 * dx, 175 + 40 * dy});
    star.points.push_back({320, 175});
  }
  out.push_back(star);
  out.push_back(
      {"octagon round the 8 directions",
       {{300, 100}, {340, 100}, {360, 120}, {360, 160}, {340, 180}, {300, 180}, {280, 160}, {280, 120}, {300, 100}}});
  out.push_back({"shallow zigzag", {{100, 100}, {160, 103}, {220, 100}, {280, 104}, {340, 99}, {400, 101}}});
  out.push_back({"steep zigzag", {{100, 100}, {103, 160}, {100, 220}, {105, 280}, {99, 340}}});
  out.push_back({"shallow down-left then up-left", {{400, 100}, {340, 102}, {280, 99}, {220, 101}}});
  out.push_back({"sharp turns", {{200, 200}, {260, 210}, {200, 215}, {262, 190}, {205, 170}, {230, 260}}});
  out.push_back({"pen steps of the arrow keys",
                 {{320, 175}, {326, 175}, {326, 178}, {320, 181}, {314, 181}, {314, 178}, {320, 175}}});
  out.push_back({"single steps", {{50, 50}, {51, 50}, {52, 51}, {52, 52}, {51, 53}, {50, 53}}});
  return out;
}

INSTANTIATE_TEST_SUITE_P(ThickPaths, ThickJoins, ::testing::ValuesIn(path_cases()),
                         [](const ::testing::TestParamInfo<PathCase>& param) {
                           std::string name = param.param.name;
                           for (char& ch : name)
                             if (ch == ' ' || ch == '-') ch = '_';
                           return name;
                         });

// circle: x-radius r, y-radius r * xasp / 10000 of the mode (integer division).
struct AspectCase {
  int driver, mode, radius;
  int half_height;
};

class CircleAspect : public GraphicsTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(CircleAspect, VerticalExtentFollowsTheMode) {
  const AspectCase c = GetParam();
  start_in(c.driver, c.mode);
  const int cx = width() / 2, cy = height() / 2;
  dos::circle(cx, cy, c.radius);
  const pc::Frame f = frame();
  int left = f.width, right = -1, top = f.height, bottom = -1;
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      if (at(f, x, y) == 0) continue;
      ASSERT_EQ(at(f, x, y), dos::getmaxcolor());
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(left, cx - std::abs(c.radius));
  EXPECT_EQ(right, cx + std::abs(c.radius));
  EXPECT_EQ(top, cy - c.half_height);
  EXPECT_EQ(bottom, cy + c.half_height);
  // An outline only: the centre stays empty once the circle is large enough.
  if (c.half_height > 1) {
    EXPECT_EQ(at(f, cx, cy), 0);
  }
  EXPECT_TRUE(connected(f, true)) << "outline broken";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CircleAspect,
    ::testing::Values(AspectCase{dos::VGA, dos::VGAMED, 25, 19},  // 25 * 7750 / 10000
                      AspectCase{dos::EGA, dos::EGAHI, 40, 31}, AspectCase{dos::EGA64, dos::EGA64LO, 25, 11},  // 4500
                      AspectCase{dos::CGA, dos::CGAC0, 16, 13},                                                // 8333
                      AspectCase{dos::MCGA, dos::MCGAC0, 6, 4}, AspectCase{dos::ATT400, dos::ATT400C0, 12, 9},
                      AspectCase{dos::VGA, dos::VGAHI, 25, 25},  // square pixels
                      AspectCase{dos::VGA, dos::VGAMED, -25, 19}, AspectCase{dos::EGA64, dos::EGA64LO, 2, 0},
                      AspectCase{dos::VGA, dos::VGAMED, 0, 0}));

}  // namespace
