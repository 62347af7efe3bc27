// Handing the screen to a host after a small change (one short line in graphics, one
// character in text), as a host does once per presentation: as a copied frame (the
// whole framebuffer copied; in text mode every cell drawn again) and as a view (no
// copy; only the written cells drawn; the changed rows found).
#include <benchmark/benchmark.h>

#include "pc/console/console.h"
#include "pc/graphics/graphics.h"
#include "pc/machine.h"

namespace {

class NoInputHost : public pc::Host {
 public:
  void wait(pc::Input&) override { throw pc::HostStop{pc::status::input_ended, "a benchmark waited for input"}; }
};

struct Screen {
  explicit Screen(bool graphics_mode) : machine(pc::Settings{}, host), graphics(graphics_mode) {
    if (!graphics) return;
    dos::registerbgidriver(dos::EGAVGA_driver);
    int d = dos::VGA, m = dos::VGAMED;
    dos::initgraph(&d, &m, "");
  }
  void change() {
    if (graphics) {
      dos::line(100, y, 140, y);
      y = (y + 1) % 350;
    } else {
      machine.console().write("x");
    }
  }
  NoInputHost host;
  pc::Machine machine;
  bool graphics;
  int y = 0;
};

void BM_FrameCopy(benchmark::State& state) {
  Screen screen(state.range(0) != 0);
  for (auto _ : state) {
    screen.change();
    const pc::Frame f = screen.machine.frame();
    benchmark::DoNotOptimize(f.pixels.data());
  }
  state.SetLabel(state.range(0) != 0 ? "graphics 640x350" : "text 80x25");
}
BENCHMARK(BM_FrameCopy)->Arg(1)->Arg(0);

void BM_FrameView(benchmark::State& state) {
  Screen screen(state.range(0) != 0);
  for (auto _ : state) {
    screen.change();
    const pc::FrameView v = screen.machine.take_frame();
    benchmark::DoNotOptimize(v.pixels);
    benchmark::DoNotOptimize(v.first_changed);
  }
  state.SetLabel(state.range(0) != 0 ? "graphics 640x350" : "text 80x25");
}
BENCHMARK(BM_FrameView)->Arg(1)->Arg(0);

}  // namespace
