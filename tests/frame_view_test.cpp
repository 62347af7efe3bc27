// The frame a host takes without a copy: it shows the same picture as the copied frame,
// and its record of changed rows names exactly the rows drawn on since the last view
// (all of them after a change of mode or colours), in graphics and in text modes, with
// the columns that hold every pixel drawn.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "graphics_fixture.h"
#include "pc/console/console.h"

namespace {

using graphics_test::GraphicsTest;

// Reads the per-row flags alone, never first_changed or last_changed, so expect_same_picture can
// hold the band against an independent source. Any value but 0 counts as changed.
std::set<int> changed_rows(const pc::FrameView& v) {
  std::set<int> rows;
  for (int y = 0; y < static_cast<int>(v.changed.size()); ++y)
    if (v.changed[static_cast<std::size_t>(y)] != 0) rows.insert(y);
  return rows;
}

// Both ends are included: band(200, 210) holds 11 rows.
std::set<int> band(int top, int bottom) {
  std::set<int> rows;
  for (int y = top; y <= bottom; ++y) rows.insert(y);
  return rows;
}

// The view must be the copied frame, pixel for pixel, and its band must hold exactly
// the changed rows.
void expect_same_picture(pc::Machine& m, const pc::FrameView& v) {
  // The size checks below must come first: v.pixels carries no length, so std::equal reads as many
  // pixels as the copy holds. A failed ASSERT leaves this helper only; the calling test runs on.
  const pc::Frame f = m.frame();
  ASSERT_EQ(v.width, f.width);
  ASSERT_EQ(v.height, f.height);
  ASSERT_EQ(v.changed.size(), static_cast<std::size_t>(f.height));
  EXPECT_EQ(v.text, f.text);
  EXPECT_EQ(v.palette, f.palette);
  EXPECT_TRUE(std::equal(f.pixels.begin(), f.pixels.end(), v.pixels)) << "the view shows another picture";
  const std::set<int> rows = changed_rows(v);
  if (rows.empty()) {
    // With no row changed the band is empty, written as a first row greater than the last.
    EXPECT_GT(v.first_changed, v.last_changed);
  } else {
    // The set is sorted, so its two ends are the lowest and highest changed rows.
    EXPECT_EQ(v.first_changed, *rows.begin());
    EXPECT_EQ(v.last_changed, *rows.rbegin());
  }
}

// Rows are a function of the height because the table is built before the mode is started. Columns
// form one band for the whole view, and the default 0 to -1 is the empty one.
struct DrawCase {
  std::string name;
  std::function<void()> draw;
  std::function<std::set<int>(int height)> rows;  // rows the drawing changes
  int left = 0, right = -1;                       // and its columns (kLast: the last)
};
// Stands for the last column until the width is known; the loop turns it into v.width - 1.
constexpr int kLast = 1 << 20;

class FrameViewGraphics : public GraphicsTest {};

TEST_F(FrameViewGraphics, NamesTheRowsEachDrawingChanged) {
  // Static, so that the lambdas reach it without a capture.
  static std::vector<unsigned char> image(64);
  const std::vector<DrawCase> cases = {
      {"nothing", [] {}, [](int) { return std::set<int>{}; }, 0, -1},
      {"one pixel", [] { dos::putpixel(5, 7, 3); }, [](int) { return std::set<int>{7}; }, 5, 5},
      {"a line down", [] { dos::line(10, 20, 12, 25); }, [](int) { return band(20, 25); }, 10, 12},
      {"a bar", [] { dos::bar(100, 200, 300, 210); }, [](int) { return band(200, 210); }, 100, 300},
      {"an image put at the bottom edge, cut",
       [] {
         // Corners are included, so this is 4 columns by 6 rows. Put at getmaxy() - 2, only its
         // first 3 rows fit. The corner is still black here, so the put alters no pixel, yet its
         // rows are expected: drawing over a row counts, not a different colour.
         dos::getimage(0, 0, 3, 5, image.data());
         dos::putimage(50, dos::getmaxy() - 2, image.data(), dos::COPY_PUT);
       },
       [](int h) { return band(h - 3, h - 1); }, 50, 53},
      {"an image put at the right edge, cut",
       [] {
         dos::getimage(0, 0, 3, 5, image.data());
         dos::putimage(dos::getmaxx() - 1, 10, image.data(), dos::XOR_PUT);
       },
       [](int) { return band(10, 15); }, 638, 639},
      {"pixels off the screen", [] { dos::putpixel(5, -5, 3), dos::putpixel(-5, 5, 3), dos::putpixel(5, 100000, 3); },
       [](int) { return std::set<int>{}; }, 0, -1},
      {"two drawings far apart", [] { dos::putpixel(0, 0, 1), dos::putpixel(400, 300, 1); },
       [](int) {
         // Rows are recorded one by one, so 1 to 299 stay out, while the columns join into a
         // single band, 0 to 400.
         return std::set<int>{0, 300};
       },
       0, 400},
      {"clearing the screen", [] { dos::cleardevice(); }, [](int h) { return band(0, h - 1); }, 0, kLast},
      {"another background colour", [] { dos::setbkcolor(1); }, [](int h) { return band(0, h - 1); }, 0, kLast},
  };
  start_in(dos::VGA, dos::VGAHI);
  // This also empties the record, so the first case, which draws nothing, starts from no changes.
  const pc::FrameView first = machine().take_frame();
  expect_same_picture(machine(), first);
  EXPECT_EQ(changed_rows(first), band(0, height() - 1)) << "a new mode changes every row";
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    const pc::Frame before = machine().frame();
    c.draw();
    const pc::FrameView v = machine().take_frame();
    expect_same_picture(machine(), v);
    EXPECT_EQ(changed_rows(v), c.rows(height()));
    EXPECT_EQ(v.first_changed_column, c.left);
    EXPECT_EQ(v.last_changed_column, c.right == kLast ? v.width - 1 : c.right);
    // Every pixel that differs lies in the changed rows and columns.
    const std::set<int> rows = changed_rows(v);
    for (int y = 0; y < v.height; ++y)
      for (int x = 0; x < v.width; ++x) {
        // Rows lie one after another: in a width of 640, pixel (5, 7) is at 7 * 640 + 5 = 4485.
        const auto at = static_cast<std::size_t>(y * v.width + x);
        const bool inside = rows.contains(y) && x >= v.first_changed_column && x <= v.last_changed_column;
        // Checked one way only: a pixel inside the band may keep its colour, but one outside must
        // not differ.
        ASSERT_TRUE(before.pixels[at] == v.pixels[at] || inside)
            << "pixel (" << x << ", " << y << ") changed unannounced";
      }
    EXPECT_TRUE(changed_rows(machine().take_frame()).empty()) << "a second view finds the changes taken";
  }
}

TEST_F(FrameViewGraphics, ModeChangesChangeEveryRow) {
  start_in(dos::VGA, dos::VGAHI);
  (void)machine().take_frame();
  // The view taken just before emptied the record, so the 200 rows found next come from this
  // switch alone.
  dos::setgraphmode(dos::VGALO);
  pc::FrameView v = machine().take_frame();
  expect_same_picture(machine(), v);
  EXPECT_EQ(changed_rows(v), band(0, 199));
  dos::restorecrtmode();
  v = machine().take_frame();
  expect_same_picture(machine(), v);
  EXPECT_TRUE(v.text);
  EXPECT_EQ(changed_rows(v), band(0, v.height - 1)) << "back to text";
}

TEST_F(FrameViewGraphics, TextScreenRedrawsOnlyTheCellsWritten) {
  start();
  pc::Console& console = machine().console();
  // Cases build on each other, since the cursor stays where the last write left it. Rows are pixel
  // rows, 16 to a text line: the third line is 2 * 16 = 32 to 47. From there 30 line feeds run
  // past the last of the 25 lines and scroll all 400 rows.
  const struct {
    std::string name;
    std::string bytes;
    std::set<int> rows;
  } cases[] = {
      {"first line", "hello", band(0, 15)},
      {"third line", "\n\nthere", band(32, 47)},
      {"nothing", "", {}},
      {"a scroll moves every line", std::string(30, '\n'), band(0, 399)},
  };
  (void)machine().take_frame();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    console.write(c.bytes);
    const pc::FrameView v = machine().take_frame();
    expect_same_picture(machine(), v);
    EXPECT_EQ(changed_rows(v), c.rows);
  }
}

}  // namespace
