// The graphics library's primitives at the sizes the program draws them, called
// through the program's face (so the trace call is included, with no trace sink), on
// a 640 by 350 screen unless named otherwise. The far-away cases show that the work
// is bounded by the screen, not by the coordinates.
#include <benchmark/benchmark.h>

#include <climits>
#include <memory>
#include <vector>

#include "pc/graphics/graphics.h"
#include "pc/graphics/library.h"
#include "pc/machine.h"
#include "pc/null_host.h"

namespace {

// A machine in a graphics mode, with the drawing settings of the 16-colour class.
struct Screen {
  explicit Screen(int driver = dos::VGA, int mode = dos::VGAMED) : machine(pc::Settings{}, host) {
    dos::registerbgidriver(dos::CGA_driver);
    dos::registerbgidriver(dos::EGAVGA_driver);
    // initgraph takes both by address and writes its results back through them, so it gets local
    // copies.
    int d = driver, m = mode;
    dos::initgraph(&d, &m, "");
    dos::setcolor(14);
    dos::setfillstyle(dos::SOLID_FILL, 2);
  }
  // The machine is built with a reference to this host, so the host is declared first: it is
  // constructed before the machine and destroyed after it.
  pc::NullHost host{"a benchmark waited for input"};
  pc::Machine machine;
};

void BM_Clear640x350(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) dos::cleardevice();
}
BENCHMARK(BM_Clear640x350);

void BM_Clear320x200(benchmark::State& state) {
  // CGAC0 is the 320 by 200 mode in four colours, so this clear covers fewer pixels than the one
  // above.
  Screen screen(dos::CGA, dos::CGAC0);
  for (auto _ : state) dos::cleardevice();
}
BENCHMARK(BM_Clear320x200);

// Lines of `length` pixels in 8 directions, thickness from the second argument.
void BM_Line(benchmark::State& state) {
  Screen screen;
  const int length = static_cast<int>(state.range(0));
  dos::setlinestyle(dos::SOLID_LINE, 0, static_cast<unsigned>(state.range(1)));
  const int dirs[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {2, -1}};
  int i = 0;
  for (auto _ : state) {
    // The mask cycles through the eight directions: i = 8 picks entry 0 again. With length 60,
    // entry 7 runs from (320, 175) to (440, 115), so its longer side is twice the length.
    const auto& d = dirs[i++ & 7];
    dos::line(320, 175, 320 + d[0] * length, 175 + d[1] * length);
  }
}
BENCHMARK(BM_Line)->Args({10, 1})->Args({60, 1})->Args({10, 2})->Args({60, 2})->Args({60, 3});

// The drawing loop's stroke: lineto by an arrow-key step, width 2.
void BM_LinetoStep(benchmark::State& state) {
  Screen screen;
  dos::setlinestyle(dos::SOLID_LINE, 0, 2);
  dos::moveto(320, 175);
  int i = 0;
  for (auto _ : state) {
    ++i;
    // The two low bits of i walk the pen round four points: (326, 175), (320, 178), (326, 178),
    // then back to (320, 175). The pen therefore stays near the centre however many iterations
    // run. Steps of 6 and 3 are what intEGA computes for 640 by 350.
    dos::lineto(320 + ((i & 1) != 0 ? 6 : 0), 175 + ((i & 2) != 0 ? 3 : 0));
  }
}
BENCHMARK(BM_LinetoStep);

void BM_LineFarAway(benchmark::State& state) {
  Screen screen;
  dos::setlinestyle(dos::SOLID_LINE, 0, 2);
  // The differences between these ends do not fit in an int. The line still crosses the screen,
  // close to y = x + 2, so there are pixels to draw.
  for (auto _ : state) dos::line(INT_MIN, INT_MIN + 7, INT_MAX, INT_MAX - 3);
}
BENCHMARK(BM_LineFarAway);

void BM_Circle(benchmark::State& state) {
  Screen screen;
  dos::setlinestyle(dos::SOLID_LINE, 0, static_cast<unsigned>(state.range(1)));
  const int r = static_cast<int>(state.range(0));
  for (auto _ : state) dos::circle(320, 175, r);
}
BENCHMARK(BM_Circle)->Args({25, 1})->Args({25, 2});

void BM_CircleHuge(benchmark::State& state) {
  Screen screen;
  // With this radius the outline passes far outside the screen on every side.
  for (auto _ : state) dos::circle(320, 175, INT_MAX);
}
BENCHMARK(BM_CircleHuge);

void BM_FillEllipse(benchmark::State& state) {
  Screen screen;
  dos::setlinestyle(dos::SOLID_LINE, 0, 2);
  const int rx = static_cast<int>(state.range(0)), ry = static_cast<int>(state.range(1));
  for (auto _ : state) dos::fillellipse(320, 175, rx, ry);
}
// 25 by 17 is radiusx by radiusy on this screen, and 4 by 4 is the size of the dots in flower
// heads 9 and 10.
BENCHMARK(BM_FillEllipse)->Args({25, 17})->Args({4, 4})->Args({10, 20});

void BM_FillEllipseCoveringTheScreen(benchmark::State& state) {
  Screen screen;
  // The whole screen lies inside this ellipse, so each iteration fills all of it.
  for (auto _ : state) dos::fillellipse(320, 175, INT_MAX, INT_MAX);
}
BENCHMARK(BM_FillEllipseCoveringTheScreen);

void BM_FillPoly(benchmark::State& state) {
  Screen screen;
  dos::setlinestyle(dos::SOLID_LINE, 0, 2);
  static const int triangle[] = {300, 200, 360, 190, 330, 145, 300, 200};
  static const int petal[] = {320, 175, 360, 150, 375, 175, 360, 200, 320, 175};
  const int* points = state.range(0) == 3 ? triangle : petal;
  // Both shapes repeat their first point at the end, so the count is one more than the number of
  // corners: 4 points for the triangle, 5 for the petal. An argument other than 3 selects the
  // petal, so it has to be 4 to match that array.
  const int count = static_cast<int>(state.range(0)) + 1;
  for (auto _ : state) dos::fillpoly(count, points);
}
BENCHMARK(BM_FillPoly)->Arg(3)->Arg(4);

void BM_FillPolyFarAway(benchmark::State& state) {
  Screen screen;
  // Four corners without a repeated first point; fillpoly joins the last to the first. The screen
  // lies wholly inside.
  static const int square[] = {INT_MIN, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX};
  for (auto _ : state) dos::fillpoly(4, square);
}
BENCHMARK(BM_FillPolyFarAway);

void BM_Bar3x70(benchmark::State& state) {
  Screen screen;
  // Both corners are included: 319 to 321 is 3 columns and 175 to 244 is 70 rows.
  for (auto _ : state) dos::bar(319, 175, 321, 244);
}
BENCHMARK(BM_Bar3x70);

void BM_PutImageXor19x18(benchmark::State& state) {
  Screen screen;
  // The corners are inclusive, so 0 to 18 by 0 to 17 sizes the buffer for 19 by 18 pixels, the
  // same extent getimage reads below. That is the extent of a saved hand image.
  std::vector<unsigned char> image(dos::imagesize(0, 0, 18, 17));
  dos::getimage(300, 160, 318, 177, image.data());
  for (auto _ : state) dos::putimage(319, 174, image.data(), dos::XOR_PUT);
}
BENCHMARK(BM_PutImageXor19x18);

void BM_GetImage19x18(benchmark::State& state) {
  Screen screen;
  std::vector<unsigned char> image(dos::imagesize(0, 0, 18, 17));
  for (auto _ : state) {
    dos::getimage(319, 174, 337, 191, image.data());
    benchmark::DoNotOptimize(image.data());
  }
}
BENCHMARK(BM_GetImage19x18);

void BM_PutPixel(benchmark::State& state) {
  Screen screen;
  int i = 0;
  // The mask keeps x between 0 and 511, inside the 640 columns, without a division.
  for (auto _ : state) dos::putpixel(i++ & 511, 100, 3);
}
BENCHMARK(BM_PutPixel);

}  // namespace
