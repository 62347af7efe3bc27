// How long one flower and one digit key's figures take to draw on the 640 by 350
// screen, with the hand shown at the pen as the drawing loop leaves it.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "display/display.h"
#include "figures/figures.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/null_host.h"

namespace {

// A VGA machine in its drawing mode with the hand images built, the line style set
// and the red hand shown at the screen centre.
class Screen {
 public:
  Screen() : machine_(pc::Settings{}, host_) {
    for (auto* driver : {&dos::CGA_driver, &dos::EGAVGA_driver, &dos::ATT_driver, &dos::IBM8514_driver})
      dos::registerbgidriver(*driver);
    dos::key = 0;
    dos::intialize();
    for (std::int16_t k = 0; k < dos::maxnumcolors; ++k) {
      dos::drhand(k);
      for (int r = 0; r < dos::ysize; ++r)
        for (int j = 0; j < dos::xsize; ++j)
          dos::putpixel(dos::cpx + dos::xoff + j, dos::cpy + dos::yoff + r, dos::handpattern[r][j]);
      dos::getimage(dos::cpx + dos::xoff, dos::cpy + dos::yoff, dos::cpx + dos::xoff + dos::xsize,
                    dos::cpy + dos::yoff + dos::ysize, dos::handimage[k]);
    }
    dos::cleardevice();
    dos::setlinestyle(dos::SOLID_LINE, 0, static_cast<unsigned>(dos::linewidth));
    dos::xold = dos::cpx;
    dos::yold = dos::cpy;
    dos::color = 4;
    dos::setcolor(dos::color);
    dos::moveto(dos::cpx, dos::cpy);
    dos::putimage(dos::xold + dos::xoff, dos::yold + dos::yoff, dos::handimage[dos::color], dos::XOR_PUT);
  }

 private:
  pc::NullHost host_{"a figure waited for input"};
  pc::Machine machine_;
};

void BM_Flower(benchmark::State& state) {
  Screen screen;
  const auto n = static_cast<std::int16_t>(state.range(0));
  for (auto _ : state) dos::flower(n);
}
BENCHMARK(BM_Flower)->DenseRange(1, 10)->Unit(benchmark::kMicrosecond);

// The figures each digit key draws, in order: 1 triangle, 2 square, 3 circle.
void BM_DigitKey(benchmark::State& state) {
  static const std::int16_t figures[10][2] = {{0, 0}, {1, 3}, {2, 3}, {3, 0}, {1, 2},
                                              {2, 0}, {3, 2}, {1, 0}, {2, 1}, {3, 1}};
  Screen screen;
  const auto* key = figures[state.range(0)];
  for (auto _ : state) {
    dos::geo(key[0]);
    if (key[1] != 0) dos::geo(key[1]);
  }
}
BENCHMARK(BM_DigitKey)->DenseRange(1, 9)->Unit(benchmark::kMicrosecond);

}  // namespace
