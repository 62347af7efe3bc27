// Where the window shows the screen and which mode pixel the pointer is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "hosts/sdl/view.h"

namespace {

using hosts::sdl::picture_rect;
using hosts::sdl::Point;
using hosts::sdl::Rect;
using hosts::sdl::scale_frame;
using hosts::sdl::Scaler;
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

TEST(ScaleFrame, NearestPixelWithTheSamePalette) {
  pc::Frame f;
  f.width = 3;
  f.height = 2;
  f.pixels = {1, 2, 3, 4, 5, 6};
  f.palette[1] = pc::Rgb{1, 2, 3};
  const pc::Frame s = scale_frame(f, 4, 3);
  ASSERT_EQ(s.width, 4);
  ASSERT_EQ(s.height, 3);
  const std::vector<std::uint8_t> want = {1, 1, 2, 3,  //
                                          1, 1, 2, 3,  //
                                          4, 4, 5, 6};
  EXPECT_EQ(s.pixels, want);
  EXPECT_EQ(s.palette, f.palette);
  // The picture the pointer maps from is the picture shown.
  const Rect p{0, 0, 4, 3};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      const Point m = window_to_mode(x, y, p, 3, 2);
      EXPECT_EQ(s.pixels[static_cast<std::size_t>(y * 4 + x)], f.pixels[static_cast<std::size_t>(m.y * 3 + m.x)]);
    }
}

TEST(ScaleFrame, EmptyFrameOrSizeGivesNoPixels) {
  pc::Frame f;
  f.width = 2;
  f.height = 2;
  f.pixels = {1, 2, 3, 4};
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 3}, {3, 0}, {-1, -1}}) {
    const pc::Frame s = scale_frame(f, w, h);
    EXPECT_TRUE(s.pixels.empty()) << w << "x" << h;
  }
  EXPECT_TRUE(scale_frame(pc::Frame{}, 4, 3).pixels.empty());
}

TEST(Scaler, RedrawingTheChangedRowsGivesTheWholePictureScaledAgain) {
  // The window redraws only the band of rows that changed: that band, drawn over the
  // old picture, must give what scaling the new frame whole gives, and the band must
  // hold every window row that shows a changed row and no other.
  const std::vector<std::pair<int, int>> changes = {{0, 0}, {5, 9}, {349, 349}, {100, 100}, {0, 349}};
  for (const Size& w : kWindows) {
    const Rect p = picture_rect(w.w, w.h);
    pc::Frame before;
    before.width = 640;
    before.height = 350;
    before.pixels.resize(640 * 350);
    for (std::size_t i = 0; i < before.pixels.size(); ++i) before.pixels[i] = static_cast<std::uint8_t>(i % 7);
    for (const auto& [first, last] : changes) {
      SCOPED_TRACE("rows " + std::to_string(first) + ".." + std::to_string(last) + " in " + std::to_string(p.w) + "x" +
                   std::to_string(p.h));
      pc::Frame after = before;
      for (int y = first; y <= last; ++y)
        for (int x = 0; x < 640; ++x) after.pixels[static_cast<std::size_t>(y * 640 + x)] = 15;
      const Scaler scaler(640, 350, p.w, p.h);
      std::vector<std::uint8_t> shown = scale_frame(before, p.w, p.h).pixels;
      scaler.scale_rows(after.pixels.data(), first, last, shown.data(), [](std::uint8_t c) { return c; });
      EXPECT_EQ(shown, scale_frame(after, p.w, p.h).pixels);
      const auto [top, bottom] = scaler.rows_showing(first, last);
      for (int y = 0; y < p.h; ++y) {
        const int source = window_to_mode(p.x, p.y + y, p, 640, 350).y;
        EXPECT_EQ(y >= top && y <= bottom, source >= first && source <= last) << "window row " << y;
      }
    }
  }
}

}  // namespace
