// Where the window shows the screen and which mode pixel the pointer is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "hosts/sdl/scaler.h"

namespace {

using hosts::sdl::picture_rect;
using hosts::sdl::Point;
using hosts::sdl::Rect;
using hosts::sdl::scale_taps;
using hosts::sdl::Scaler;
using hosts::sdl::source_of;
using hosts::sdl::Tap;
using hosts::sdl::window_to_mode;

TEST(PictureRect, FourThreeCentredInTheWindow) {
  struct Case {
    int w, h;
    Rect want;
  };
  const std::vector<Case> cases = {
      {640, 480, {0, 0, 640, 480}},
      {960, 720, {0, 0, 960, 720}},
      {1920, 1080, {240, 0, 1440, 1080}},
      {1080, 1920, {0, 555, 1080, 810}},
      {1366, 768, {171, 0, 1024, 768}},
      {641, 481, {0, 0, 641, 480}},
      {642, 480, {1, 0, 640, 480}},
      {100, 100, {0, 12, 100, 75}},
      {3, 1, {1, 0, 1, 1}},
      {1, 1, {0, 0, 0, 0}},
      {0, 480, {0, 0, 0, 0}},
      {640, 0, {0, 0, 0, 0}},
      {-5, 10, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Rect r = picture_rect(c.w, c.h);
    EXPECT_EQ(r, c.want) << c.w << "x" << c.h << " gave " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
}

// The picture against a calculation of its own: the widest 4:3 area the window holds,
// with any odd pixel of the bars on the right or at the bottom.
TEST(PictureRect, MatchesAnIndependentCalculation) {
  for (int window_w = 1; window_w <= 240; ++window_w) {
    for (int window_h = 1; window_h <= 240; ++window_h) {
      const int w = std::min(window_w, window_h * 4 / 3), h = std::min(window_h, window_w * 3 / 4);
      const Rect want = w > 0 && h > 0 ? Rect{(window_w - w) / 2, (window_h - h) / 2, w, h} : Rect{};
      const Rect r = picture_rect(window_w, window_h);
      ASSERT_EQ(r, want) << window_w << "x" << window_h << " gave " << r.x << "," << r.y << " " << r.w << "x" << r.h;
      if (w > 0 && h > 0) {
        const int right = window_w - r.x - r.w, bottom = window_h - r.y - r.h;
        ASSERT_TRUE(right - r.x == 0 || right - r.x == 1) << window_w << "x" << window_h;
        ASSERT_TRUE(bottom - r.y == 0 || bottom - r.y == 1) << window_w << "x" << window_h;
      }
    }
  }
}

struct Size {
  int w, h;
};

// Every mode the program uses and the text screen, in windows of several shapes.
const std::vector<Size> kModes = {{640, 350}, {640, 200}, {320, 200}, {640, 480}, {640, 400}, {720, 400}};
const std::vector<Size> kWindows = {{640, 480}, {960, 720},  {1920, 1080}, {1080, 1920}, {800, 600},
                                    {641, 481}, {1366, 768}, {333, 250},   {320, 240},   {2880, 2160}};

TEST(WindowToMode, CornersEdgesAndOutsideClampToTheScreen) {
  for (const Size& m : kModes) {
    for (const Size& w : kWindows) {
      SCOPED_TRACE(std::to_string(m.w) + "x" + std::to_string(m.h) + " in " + std::to_string(w.w) + "x" +
                   std::to_string(w.h));
      const Rect p = picture_rect(w.w, w.h);
      const Point first{0, 0};
      EXPECT_EQ(window_to_mode(p.x, p.y, p, m.w, m.h), first);
      // A picture smaller than the mode cannot show every pixel; its last pixel shows
      // one near the end, and the pointer maps to what is shown.
      const Point last = window_to_mode(p.x + p.w - 1, p.y + p.h - 1, p, m.w, m.h);
      if (p.w >= m.w) {
        EXPECT_EQ(last.x, m.w - 1);
      }
      if (p.h >= m.h) {
        EXPECT_EQ(last.y, m.h - 1);
      }
      EXPECT_GE(last.x, m.w - 1 - m.w / p.w);
      EXPECT_GE(last.y, m.h - 1 - m.h / p.h);
      // Beyond every edge of the picture, in the bars and outside the window.
      EXPECT_EQ(window_to_mode(p.x - 1, p.y - 1, p, m.w, m.h), first);
      EXPECT_EQ(window_to_mode(-1000, -1000, p, m.w, m.h), first);
      EXPECT_EQ(window_to_mode(p.x + p.w, p.y + p.h, p, m.w, m.h), last);
      EXPECT_EQ(window_to_mode(w.w + 1000, w.h + 1000, p, m.w, m.h), last);
      EXPECT_EQ(window_to_mode(-5, p.y + p.h / 2, p, m.w, m.h).x, 0);
      EXPECT_EQ(window_to_mode(w.w + 5, p.y + p.h / 2, p, m.w, m.h).x, last.x);
    }
  }
}

TEST(WindowToMode, EveryModePixelIsShownAndBlocksAreEven) {
  // Along each axis the window pixels showing one mode pixel form one run, in order,
  // and the runs differ in length by at most one: no mode row or column is lost or
  // shown twice apart, and none is twice as thick as another.
  for (const Size& m : kModes) {
    for (const Size& w : kWindows) {
      const Rect p = picture_rect(w.w, w.h);
      if (p.w < m.w || p.h < m.h) continue;  // smaller pictures must drop pixels
      SCOPED_TRACE(std::to_string(m.w) + "x" + std::to_string(m.h) + " in " + std::to_string(w.w) + "x" +
                   std::to_string(w.h));
      for (const bool across : {true, false}) {
        const int length = across ? p.w : p.h, mode_length = across ? m.w : m.h;
        std::vector<int> run(static_cast<std::size_t>(mode_length), 0);
        int previous = -1;
        for (int i = 0; i < length; ++i) {
          const Point q =
              across ? window_to_mode(p.x + i, p.y, p, m.w, m.h) : window_to_mode(p.x, p.y + i, p, m.w, m.h);
          const int v = across ? q.x : q.y;
          ASSERT_TRUE(v == previous || v == previous + 1) << "at " << i << ": " << previous << " then " << v;
          previous = v;
          ++run[static_cast<std::size_t>(v)];
        }
        EXPECT_EQ(previous, mode_length - 1);
        const auto [lo, hi] = std::minmax_element(run.begin(), run.end());
        EXPECT_GE(*lo, 1);
        EXPECT_LE(*hi - *lo, 1);
      }
    }
  }
}

// Even, crisp pixels: along each axis every source pixel covers the same width, at most
// one window pixel on each edge between two source pixels mixes them, a whole-number
// factor mixes none, and the pointer maps every unmixed window pixel to the source
// pixel it shows.
TEST(ScaleTaps, EvenCrispPixelsAtAnySize) {
  std::vector<std::pair<int, int>> axes;  // source, destination
  for (const Size& m : kModes)
    for (const Size& w : kWindows) {
      const Rect p = picture_rect(w.w, w.h);
      axes.emplace_back(m.w, p.w);
      axes.emplace_back(m.h, p.h);
    }
  for (const auto& [src, dst] : axes) {
    if (dst < src) continue;  // smaller pictures must drop pixels
    SCOPED_TRACE(std::to_string(src) + " over " + std::to_string(dst));
    const std::vector<Tap> taps = scale_taps(src, dst);
    ASSERT_EQ(taps.size(), static_cast<std::size_t>(dst));
    std::vector<double> cover(static_cast<std::size_t>(src), 0.0);
    std::vector<int> mixed(static_cast<std::size_t>(src), 0);  // mixed pixels on each edge
    for (int x = 0; x < dst; ++x) {
      const Tap& t = taps[static_cast<std::size_t>(x)];
      ASSERT_TRUE(t.a >= 0 && t.b < src && (t.weight == 0 ? t.b == t.a : t.b == t.a + 1 && t.weight < 256))
          << "at " << x << ": " << t.a << ", " << t.b << " weight " << t.weight;
      if (x > 0) {
        ASSERT_GE(t.a, taps[static_cast<std::size_t>(x - 1)].a) << "at " << x;
      }
      cover[static_cast<std::size_t>(t.a)] += (256.0 - t.weight) / 256.0;
      cover[static_cast<std::size_t>(t.b)] += t.weight / 256.0;
      if (t.weight != 0) {
        EXPECT_EQ(++mixed[static_cast<std::size_t>(t.a)], 1) << "a blurred edge at " << x;
      }
      if (t.weight == 0) {
        EXPECT_EQ(source_of(x, dst, src), t.a) << "the pointer at " << x;
      }
      if (dst % src == 0) {
        EXPECT_EQ(t.weight, 0u) << "a whole-number factor mixes at " << x;
      }
    }
    EXPECT_EQ(taps.front().a, 0);
    EXPECT_EQ(taps.back().b, src - 1);
    const double even = static_cast<double>(dst) / src;
    for (int i = 0; i < src; ++i) EXPECT_NEAR(cover[static_cast<std::size_t>(i)], even, 0.01) << "pixel " << i;
  }
}

// Each tap against a calculation of its own, in floating point: a larger picture mixes
// a window pixel that straddles an edge by the share of it past the edge, a smaller
// one samples at the middle of the window pixel; both round to the nearest 256th.
Tap expected_tap(int x, int src, int dst) {
  const long double s = src, d = dst;
  long double first = 0, share = 0;  // the source pixel, and the share of the next one
  if (dst >= src) {
    const long double start = x * s / d, end = (x + 1) * s / d;
    first = std::floor(start);
    share = std::max(0.0L, end - (first + 1)) / (end - start);
  } else {
    const long double middle = (x + 0.5L) * s / d - 0.5L;
    first = std::floor(middle);
    share = middle - first;
  }
  const int a = static_cast<int>(first);
  const auto weight = static_cast<std::uint32_t>(std::lround(share * 256));
  if (weight == 256) return Tap{a + 1, a + 1, 0};
  if (weight == 0 || a + 1 >= src) return Tap{a, a, 0};
  return Tap{a, a + 1, weight};
}

struct Axis {
  int src, dst;
};

void PrintTo(const Axis& a, std::ostream* os) { *os << a.src << " over " << a.dst; }

class ScaleTapsAxis : public ::testing::TestWithParam<Axis> {};

TEST_P(ScaleTapsAxis, MatchAnIndependentCalculation) {
  const auto [src, dst] = GetParam();
  const std::vector<Tap> taps = scale_taps(src, dst);
  ASSERT_EQ(taps.size(), static_cast<std::size_t>(dst));
  for (int x = 0; x < dst; ++x) {
    const Tap want = expected_tap(x, src, dst);
    const Tap& got = taps[static_cast<std::size_t>(x)];
    ASSERT_EQ(got, want) << "at " << x << ": " << got.a << ", " << got.b << " weight " << got.weight << ", not "
                         << want.a << ", " << want.b << " weight " << want.weight;
  }
}

// The modes' widths and heights over pictures of common and odd sizes, larger and
// smaller than the mode.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ScaleTapsAxis,
    ::testing::Values(Axis{640, 640}, Axis{640, 1440}, Axis{640, 1024}, Axis{640, 641}, Axis{640, 1023}, Axis{640, 333},
                      Axis{640, 101}, Axis{720, 961}, Axis{720, 1440}, Axis{320, 1440}, Axis{320, 1023}, Axis{320, 239},
                      Axis{350, 480}, Axis{350, 1080}, Axis{350, 481}, Axis{350, 767}, Axis{350, 250}, Axis{350, 75},
                      Axis{200, 480}, Axis{200, 1080}, Axis{200, 767}, Axis{200, 249}, Axis{200, 75}, Axis{400, 1079},
                      Axis{480, 2160}, Axis{3, 7}, Axis{7, 3}),
    [](const auto& p) { return std::to_string(p.param.src) + "Over" + std::to_string(p.param.dst); });

TEST(Mix, EachByteOnItsOwn) {
  struct Case {
    std::uint32_t p, q, weight, want;
  };
  const std::vector<Case> cases = {
      {0x11223344u, 0xAABBCCDDu, 0, 0x11223344u},   {0x00000000u, 0xFFFFFFFFu, 128, 0x7F7F7F7Fu},
      {0x00FF0000u, 0x000000FFu, 128, 0x007F007Fu}, {0xFF00FF00u, 0x00FF00FFu, 64, 0xBF3FBF3Fu},
      {0xFFFFFFFFu, 0xFFFFFFFFu, 255, 0xFFFFFFFFu},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hosts::sdl::mix(c.p, c.q, c.weight), c.want) << std::hex << c.p << " " << c.q << " " << c.weight;
}

// A 640 by 350 test picture: every pixel a colour of its own neighbourhood.
std::vector<std::uint8_t> test_picture(int w, int h) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 640) % 16);
  return pixels;
}

std::array<std::uint32_t, 16> test_colours() {
  std::array<std::uint32_t, 16> c{};
  for (std::size_t i = 0; i < c.size(); ++i) c[i] = static_cast<std::uint32_t>(i * 0x10'0F'0E'0Du);
  return c;
}

TEST(Scaler, RedrawingTheChangedAreaGivesTheWholePictureScaledAgain) {
  // The window redraws only the part of the rows that changed: that area, drawn over
  // the old picture, must give what scaling the new picture whole gives, and it must
  // be every window pixel that shows a changed pixel and no other.
  struct Change {
    int first, last, left, right;  // source rows and columns
  };
  const std::vector<Change> changes = {{0, 0, 0, 639},     {5, 9, 0, 639},     {349, 349, 0, 639}, {100, 100, 0, 639},
                                       {0, 349, 0, 639},   {40, 60, 300, 320}, {0, 0, 0, 0},       {349, 349, 639, 639},
                                       {10, 30, 637, 639}, {200, 201, 1, 1}};
  const auto colours = test_colours();
  for (const Size& w : kWindows) {
    const Rect p = picture_rect(w.w, w.h);
    const std::vector<std::uint8_t> before = test_picture(640, 350);
    const auto pitch = static_cast<std::size_t>(p.w) + 3;  // rows need not be packed
    const auto area = pitch * static_cast<std::size_t>(p.h);
    std::vector<std::uint32_t> before_shown(area, 0xDEADBEEFu);
    Scaler(640, 350, p.w, p.h).scale_rows(before.data(), 0, 349, before_shown.data(), pitch, colours);
    for (const Change& c : changes) {
      SCOPED_TRACE("rows " + std::to_string(c.first) + ".." + std::to_string(c.last) + ", columns " +
                   std::to_string(c.left) + ".." + std::to_string(c.right) + " in " + std::to_string(p.w) + "x" +
                   std::to_string(p.h));
      std::vector<std::uint8_t> after = before;
      for (int y = c.first; y <= c.last; ++y)
        for (int x = c.left; x <= c.right; ++x) after[static_cast<std::size_t>(y * 640 + x)] = 15;
      std::vector<std::uint32_t> shown = before_shown, whole(area, 0xDEADBEEFu);
      Scaler scaler(640, 350, p.w, p.h);
      scaler.scale_area(after.data(), c.first, c.last, c.left, c.right, shown.data(), pitch, colours);
      Scaler(640, 350, p.w, p.h).scale_rows(after.data(), 0, 349, whole.data(), pitch, colours);
      EXPECT_EQ(shown, whole);
      // Only the rows' own pixels are written: the padding keeps its value.
      EXPECT_EQ(whole[pitch - 1], 0xDEADBEEFu);
      const auto shows = [](const Tap& t, int from, int to) {
        return (t.a >= from && t.a <= to) || (t.b >= from && t.b <= to);
      };
      const std::vector<Tap> rows = scale_taps(350, p.h), columns = scale_taps(640, p.w);
      const auto [top, bottom] = scaler.rows_showing(c.first, c.last);
      for (int y = 0; y < p.h; ++y)
        EXPECT_EQ(y >= top && y <= bottom, shows(rows[static_cast<std::size_t>(y)], c.first, c.last))
            << "window row " << y;
      const auto [left, right] = scaler.columns_showing(c.left, c.right);
      for (int x = 0; x < p.w; ++x)
        EXPECT_EQ(x >= left && x <= right, shows(columns[static_cast<std::size_t>(x)], c.left, c.right))
            << "window column " << x;
    }
  }
}

TEST(ScaleToRgb, WholeFactorsRepeatPixelsAndEmptySizesGiveNothing) {
  pc::Frame f;
  f.width = 2;
  f.height = 1;
  f.pixels = {1, 2};
  f.palette[1] = pc::Rgb{1, 2, 3};
  f.palette[2] = pc::Rgb{4, 5, 6};
  const std::vector<std::uint8_t> want = {1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6,  //
                                          1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6};
  EXPECT_EQ(hosts::sdl::scale_to_rgb(f, 4, 2), want);
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 3}, {3, 0}, {-1, -1}})
    EXPECT_TRUE(hosts::sdl::scale_to_rgb(f, w, h).empty()) << w << "x" << h;
  EXPECT_TRUE(hosts::sdl::scale_to_rgb(pc::Frame{}, 4, 3).empty());
}

}  // namespace
