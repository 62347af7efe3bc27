// Clipping at the screen edge with coordinates anywhere in the int range, and saved
// images: what changes on the screen is exactly what lies on it, and nothing is
// written outside the picture or an image buffer (the sanitizer build checks memory).
#include <algorithm>
#include <cctype>
#include <climits>
#include <functional>
#include <random>
#include <vector>

#include "tests/graphics_fixture.h"

namespace {

using graphics_test::at;
using graphics_test::GraphicsTest;

// Not 0, so a drawn pixel stands out from the blank screen, which reads as 0.
constexpr int kColour = 5;

// Which pixels of the 640 by 350 screen a case may change: none, exactly a rectangle
// (corners included), or exactly the diagonal x == y.
struct Expect {
  enum Kind { nothing, rectangle, diagonal } kind;
  int left = 0, top = 0, right = 0, bottom = 0;
};
Expect nothing() { return {Expect::nothing}; }
// The corners belong to the rectangle: rect(0, 10, 639, 10) is the whole of row 10.
Expect rect(int l, int t, int r, int b) { return {Expect::rectangle, l, t, r, b}; }
Expect whole() { return rect(0, 0, 639, 349); }
Expect diagonal() { return {Expect::diagonal}; }

// Each case runs as a test of its own, on a screen started for it. The name also becomes part of
// the test's name, so two names must still differ once their spaces and signs are replaced.
struct ClipCase {
  const char* name;
  std::function<void()> draw;
  Expect expect;
};

// The point arrays are static because the lambdas run long after this function has returned and
// hand the arrays' addresses to the drawing calls.
const std::vector<ClipCase>& clip_cases() {
  static const int far_square[] = {INT_MIN, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX};
  // Points are x, y pairs. The largest x here is -1, so the whole triangle ends one column short
  // of the screen.
  static const int off_left[] = {-32768, 0, -1, 100, -300, 349};
  // The tip is at (320, 100) and the base lies along row 200. Each side moves about 21 million
  // columns per row, so one row below the tip the wedge is already wider than the screen. Row 100
  // itself is covered by the outline, which runs nearly flat out of the tip to both sides.
  static const int wedge[] = {320, 100, INT_MAX, 200, INT_MIN, 200};
  // Only the first segment, along row 20, crosses the screen; the second runs up column INT_MAX.
  static const int row_polyline[] = {INT_MIN, 20, INT_MAX, 20, INT_MAX, INT_MIN};
  static const std::vector<ClipCase> cases = {
      {"line corner to corner of the int range", [] { dos::line(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }, diagonal()},
      {"line reversed", [] { dos::line(INT_MAX, INT_MAX, INT_MIN, INT_MIN); }, diagonal()},
      {"line along a row", [] { dos::line(-32768, 10, 32767, 10); }, rect(0, 10, 639, 10)},
      {"line along a column", [] { dos::line(7, INT_MAX, 7, INT_MIN); }, rect(7, 0, 7, 349)},
      {"line left of the screen", [] { dos::line(-1, INT_MIN, -1, INT_MAX); }, nothing()},
      {"line right of the screen", [] { dos::line(640, -32768, 640, 32767); }, nothing()},
      {"line above the screen", [] { dos::line(INT_MIN, -1, INT_MAX, -1); }, nothing()},
      {"line below the screen", [] { dos::line(0, 350, 639, 350); }, nothing()},
      {"line steep and far", [] { dos::line(INT_MIN, INT_MIN, INT_MIN + 1, INT_MAX); }, nothing()},
      {"thick line just left reaches column 0",
       [] {
         // A width of 2 adds the column to the right: the line covers -1 and 0, and only 0 can be
         // seen.
         dos::setlinestyle(dos::SOLID_LINE, 0, 2);
         dos::line(-1, 0, -1, 349);
       },
       rect(0, 0, 0, 349)},
      {"thick line on the right edge",
       [] {
         // The same extra column is now 640, off the screen, and must not turn up at the start of
         // the next row.
         dos::setlinestyle(dos::SOLID_LINE, 0, 2);
         dos::line(639, INT_MIN, 639, INT_MAX);
       },
       rect(639, 0, 639, 349)},
      {"thick 3 line just above reaches row 0",
       [] {
         // Three rows centred on -1 are -2, -1 and 0, so just the last one shows.
         dos::setlinestyle(dos::SOLID_LINE, 0, dos::THICK_WIDTH);
         dos::line(INT_MIN, -1, INT_MAX, -1);
       },
       rect(0, 0, 639, 0)},
      {"lineto from far away",
       [] {
         // The pen must keep its far position as given; lineto starts from there, and the part on
         // the screen is cut out of the full line.
         dos::moveto(INT_MIN, 100);
         dos::lineto(INT_MAX, 100);
       },
       rect(0, 100, 639, 100)},
      {"drawpoly through the far corners", [] { dos::drawpoly(3, row_polyline); }, rect(0, 20, 639, 20)},
      {"circle of the largest radius", [] { dos::circle(320, 175, INT_MAX); }, nothing()},
      {"circle centred far away", [] { dos::circle(INT_MIN, INT_MIN, INT_MAX); }, nothing()},
      {"circle of the smallest radius", [] { dos::circle(100, 100, INT_MIN); }, nothing()},
      {"circle of radius 0 in the corner", [] { dos::circle(0, 0, 0); }, rect(0, 0, 0, 0)},
      {"circle of radius 0 off the corner", [] { dos::circle(-1, -1, 0); }, nothing()},
      {"fillellipse covering everything", [] { dos::fillellipse(320, 175, INT_MAX, INT_MAX); }, whole()},
      {"fillellipse far away", [] { dos::fillellipse(INT_MAX, INT_MIN, 1000, 1000); }, nothing()},
      {"fillellipse of radius 0 left of the screen", [] { dos::fillellipse(-1, 175, 0, 100); }, nothing()},
      {"fillellipse radius 0 on the screen", [] { dos::fillellipse(5, 175, 0, INT_MAX); }, rect(5, 0, 5, 349)},
      {"fillpoly covering everything", [] { dos::fillpoly(4, far_square); }, whole()},
      {"fillpoly left of the screen", [] { dos::fillpoly(3, off_left); }, nothing()},
      {"fillpoly flat wedge", [] { dos::fillpoly(3, wedge); }, rect(0, 100, 639, 200)},
      {"bar covering everything", [] { dos::bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }, whole()},
      {"bar with swapped corners", [] { dos::bar(INT_MAX, INT_MAX, INT_MIN, INT_MIN); }, whole()},
      {"bar left of the screen", [] { dos::bar(-32768, 100, -1, 200); }, nothing()},
      {"bar right of the screen", [] { dos::bar(640, 0, 32767, 349); }, nothing()},
      {"bar over the top-left corner", [] { dos::bar(-5, -5, 5, 5); }, rect(0, 0, 5, 5)},
      {"bar over the bottom-right corner", [] { dos::bar(630, 340, 32767, 32767); }, rect(630, 340, 639, 349)},
      {"putpixel around the edges",
       [] {
         // Both coordinates need their own check. Were only the position in the picture checked,
         // (640, 0) would pass as 0 * 640 + 640 and colour pixel (0, 1).
         for (const auto& [x, y] : std::vector<std::pair<int, int>>{
                  {-1, 0}, {640, 0}, {0, -1}, {0, 350}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {-32768, 32767}})
           dos::putpixel(x, y, kColour);
       },
       nothing()},
      {"putpixel in the far corner", [] { dos::putpixel(639, 349, kColour); }, rect(639, 349, 639, 349)},
  };
  return cases;
}

// WithParamInterface adds just the parameter, since GraphicsTest already brings the test base
// class that TestWithParam would add a second time.
class ClipTable : public GraphicsTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipTable, ChangesExactlyWhatLiesOnTheScreen) {
  const ClipCase& c = GetParam();
  start_in(dos::VGA, dos::VGAMED);
  dos::setcolor(kColour);
  // Outline and fill share one colour, so a filled shape is a single patch of 5 and the check need
  // not tell its edge from its inside.
  dos::setfillstyle(dos::SOLID_FILL, kColour);
  c.draw();
  const pc::Frame f = frame();
  // The loops and the expected rectangles are written for 640 by 350, so another size must stop
  // the test here.
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 350);
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      bool expected = false;
      switch (c.expect.kind) {
        case Expect::nothing: break;
        case Expect::rectangle:
          expected = x >= c.expect.left && x <= c.expect.right && y >= c.expect.top && y <= c.expect.bottom;
          break;
        // The screen is less high than wide, so the diagonal leaves it at (349, 349).
        case Expect::diagonal: expected = x == y; break;
      }
      // Looks at every pixel, so a missing one fails as surely as a stray one. ASSERT stops at the
      // first; going on could report up to 224000.
      ASSERT_EQ(at(f, x, y), expected ? kColour : 0) << c.name << ": pixel (" << x << ", " << y << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ClipExtremes, ClipTable, ::testing::ValuesIn(clip_cases()),
                         [](const ::testing::TestParamInfo<ClipCase>& param) {
                           // A test name may not hold spaces or signs: "bar left of the screen"
                           // becomes bar_left_of_the_screen.
                           std::string name;
                           for (const char* p = param.param.name; *p != '\0'; ++p)
                             name += (std::isalnum(static_cast<unsigned char>(*p)) != 0) ? *p : '_';
                           return name;
                         });

// Any screen, any image, any position: a second XOR put of the same image restores
// the screen; the first one changes every pixel of it that is on the screen.
TEST_F(GraphicsTest, XorPutTwiceRestoresAnyScreen) {
  struct Mode {
    int driver, mode;
  };
  for (const Mode m : {Mode{dos::VGA, dos::VGAMED}, Mode{dos::CGA, dos::CGAC0}}) {
    start_in(m.driver, m.mode);
    // Filling the screen takes one putpixel call per pixel, 224000 in the larger mode, so tracing
    // is switched off first.
    machine().set_trace(nullptr);
    const int w = width(), h = height(), max_colour = dos::getmaxcolor();
    // A fixed seed per driver gives the same screen and image on each run, so a failure can be
    // repeated.
    std::mt19937 random(static_cast<unsigned>(m.driver));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) dos::putpixel(x, y, static_cast<int>(random() % 16));

    // A 19 by 18 image with no zero pixel (so every put changes what it covers) and
    // values beyond the mode's colours, which must be cut to them.
    std::vector<unsigned char> image(dos::imagesize(0, 0, 18, 17));
    ASSERT_LE(image.size(), 450u);
    // Called for the 4 bytes ahead of the pixels, which putimage needs; the loop below starts at 4
    // to keep them and replaces only the pixels.
    dos::getimage(0, 0, 18, 17, image.data());
    for (std::size_t i = 4; i < image.size(); ++i) image[i] = static_cast<unsigned char>(1 + random() % 255);

    // At (-18, -17) just the image's last pixel shows, at (0, 0); at (w - 1, h - 1) just its
    // first. (-19, 0) and (w, h) miss the screen by one. In the last place the image's lower rows
    // lie beyond INT_MAX.
    const struct {
      int x, y;
    } places[] = {{100, 100},         {0, 0},         {-18, -17},       {-10, 50}, {w - 5, 30},
                  {40, h - 3},        {w - 1, h - 1}, {-19, 0},         {w, h},    {INT_MIN, INT_MIN},
                  {INT_MAX, INT_MAX}, {INT_MIN, 10},  {10, INT_MAX - 5}};
    for (const auto p : places) {
      const pc::Frame before = frame();
      dos::putimage(p.x, p.y, image.data(), dos::XOR_PUT);
      const pc::Frame once = frame();
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          // Widened before subtracting: 0 - INT_MIN is 2147483648, one more than an int holds.
          const bool covered = static_cast<long>(x) - p.x >= 0 && static_cast<long>(x) - p.x < 19 &&
                               static_cast<long>(y) - p.y >= 0 && static_cast<long>(y) - p.y < 18;
          ASSERT_LE(at(once, x, y), max_colour);
          if (covered) {
            // The mask works because the highest colour has all its bits set: with 3, a stored 7
            // counts as 3. The plain int subtractions cannot overflow here, as a covered pixel is
            // less than 19 columns and 18 rows from the image's corner.
            const int value = image[4 + static_cast<std::size_t>((y - p.y) * 19 + (x - p.x))] & max_colour;
            ASSERT_EQ(at(once, x, y), at(before, x, y) ^ value) << "at " << p.x << ", " << p.y;
          } else {
            ASSERT_EQ(at(once, x, y), at(before, x, y)) << "outside the image put at " << p.x << ", " << p.y;
          }
        }
      }
      dos::putimage(p.x, p.y, image.data(), dos::XOR_PUT);
      // Compares the whole picture, which also means the next place starts from the same random
      // screen.
      ASSERT_EQ(frame().pixels, before.pixels) << "put twice at " << p.x << ", " << p.y;
    }
  }
}

// getimage writes imagesize bytes and no more; off-screen pixels read as 0; a copy
// put elsewhere reproduces the rectangle.
TEST_F(GraphicsTest, ImagesSaveWhatIsOnTheScreenAndStayInTheirBuffer) {
  start_in(dos::VGA, dos::VGAMED);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) dos::putpixel(x, y, 1 + (x + y) % 15);

  struct Rect {
    int left, top, right, bottom;
  };
  // All five are 19 by 18, as the loops below expect: at the corner, over the top-left edge, with
  // swapped corners, over the bottom-right edge and wholly off the screen.
  for (const Rect r : {Rect{0, 0, 18, 17}, Rect{-9, -9, 9, 8}, Rect{18, 17, 0, 0}, Rect{630, 340, 648, 357},
                       Rect{INT_MIN, INT_MIN, INT_MIN + 18, INT_MIN + 17}}) {
    const unsigned size = dos::imagesize(r.left, r.top, r.right, r.bottom);
    ASSERT_LE(size, 450u);
    // The 16 bytes past the image hold a mark that getimage must leave alone.
    std::vector<unsigned char> buffer(size + 16, 0xAB);
    dos::getimage(r.left, r.top, r.right, r.bottom, buffer.data());
    for (std::size_t i = size; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xAB) << "written beyond imagesize";

    // Lands clear of the pattern and of every source rectangle; COPY_PUT overwrites all that the
    // round before left there.
    dos::putimage(300, 200, buffer.data(), dos::COPY_PUT);
    const pc::Frame f = frame();
    // Swapped corners name the same rectangle, so the copy starts from the smaller of each pair.
    const int left = std::min(r.left, r.right), top = std::min(r.top, r.bottom);
    for (int dy = 0; dy < 18; ++dy) {
      for (int dx = 0; dx < 19; ++dx) {
        const long x = static_cast<long>(left) + dx, y = static_cast<long>(top) + dy;
        const bool on_screen = x >= 0 && x < 640 && y >= 0 && y < 350;
        // The pattern runs from 1 to 15, never 0, so a saved pixel cannot pass for an off-screen
        // one. For the rectangle at (-9, -9), dx = dy = 9 reads (0, 0) and gives 1, while dx = 8
        // reads column -1 and gives 0.
        const int original = on_screen && x < 20 && y < 20 ? 1 + static_cast<int>(x + y) % 15 : 0;
        ASSERT_EQ(at(f, 300 + dx, 200 + dy), original) << "rectangle at " << r.left << ", " << r.top;
      }
    }
  }
  // Too large for an image: no bytes written.
  EXPECT_EQ(dos::imagesize(INT_MIN, INT_MIN, INT_MAX, INT_MAX), 0xFFFFu);
  // The full screen has 224000 pixels, far too many for these 8 bytes. The top-left pixels are
  // coloured, so even a few bytes written would show as not 0.
  unsigned char small[8] = {};
  dos::getimage(0, 0, 639, 349, small);
  for (const unsigned char b : small) EXPECT_EQ(b, 0);
}

}  // namespace
