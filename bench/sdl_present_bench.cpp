// The window's presentation of one changed frame, in microseconds: the PC's view
// taken, the changed rows scaled from colour numbers straight into the window's pixels,
// and the window's surface updated. SDL's "dummy" video driver gives a window surface
// without a display, so this is the host's own work; the window system's share (copying
// the changed band to the screen) comes on top and is measured by scripts/bench-window.
//
//   BM_Present/W/H/full:1   the whole picture (a new mode, a resize, the first frame)
//   BM_Present/W/H/full:0   one pen stroke: 3 rows of the 640 by 350 picture changed
//   BM_ScaleRows/W/H         the scaler alone, the whole picture, no SDL
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/sdl/presenter.h"
#include "hosts/sdl/scaler.h"
#include "pc/graphics/graphics.h"
#include "pc/machine.h"
#include "pc/null_host.h"

namespace {

// A VGA machine with a busy 640 by 350 picture.
struct Screen {
  Screen() : machine(pc::Settings{}, host) {
    dos::registerbgidriver(dos::EGAVGA_driver);
    int d = dos::VGA, m = dos::VGAMED;
    dos::initgraph(&d, &m, "");
    for (int i = 0; i < 350; i += 7) {
      dos::setcolor(i % 15 + 1);
      dos::line(0, i, 639, 349 - i);
      dos::circle(320, 175, i / 2);
    }
  }
  pc::NullHost host;
  pc::Machine machine;
};

void BM_Present(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const bool full = state.range(2) != 0;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, w, h, 0);
  {
    Screen screen;
    hosts::sdl::Presenter presenter(window);
    presenter.present(screen.machine);
    int y = 10;
    for (auto _ : state) {
      if (full) {
        presenter.redraw_all();
      } else {
        dos::setcolor(y % 15 + 1);
        dos::line(100, y, 300, y + 2);  // a stroke of the pen: three rows
        y = y % 300 + 5;
      }
      benchmark::DoNotOptimize(presenter.present(screen.machine));
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
}
BENCHMARK(BM_Present)
    ->ArgNames({"w", "h", "full"})
    ->Args({1920, 1080, 1})
    ->Args({3840, 2160, 1})
    ->Args({1920, 1080, 0})
    ->Args({3840, 2160, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_ScaleRows(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const hosts::sdl::Rect p = hosts::sdl::picture_rect(w, h);
  Screen screen;
  const pc::FrameView v = screen.machine.take_frame();
  hosts::sdl::Scaler scaler(v.width, v.height, p.w, p.h);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h));
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<std::uint32_t>(i * 0x111111u);
  for (auto _ : state) {
    scaler.scale_rows(v.pixels, 0, v.height - 1, out.data(), static_cast<std::size_t>(p.w), colours);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ScaleRows)->ArgNames({"w", "h"})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

}  // namespace
