// The window's presentation on SDL's dummy display (a window surface in memory): after
// any sequence of drawings, presenting only the changed rows must leave the window
// exactly as the whole screen scaled afresh, with black bars beside it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "hosts/sdl/presenter.h"
#include "hosts/sdl/view.h"
#include "pc/console/console.h"
#include "pc/graphics/graphics.h"
#include "pc/machine.h"
#include "pc/null_host.h"

namespace {

class PresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }

  // The window's pixels as red, green, blue bytes, against what they should be.
  static void expect_shows(SDL_Window* window, pc::Machine& machine) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    ASSERT_NE(s, nullptr);
    const hosts::sdl::Rect p = hosts::sdl::picture_rect(s->w, s->h);
    const std::vector<std::uint8_t> want = hosts::sdl::scale_to_rgb(machine.frame(), p.w, p.h);
    for (int y = 0; y < s->h; ++y) {
      for (int x = 0; x < s->w; ++x) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * s->format->BytesPerPixel, s->format->BytesPerPixel);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        std::uint8_t wr = 0, wg = 0, wb = 0;  // black bars
        if (x >= p.x && y >= p.y && x < p.x + p.w && y < p.y + p.h) {
          const std::size_t at = 3 * (static_cast<std::size_t>(y - p.y) * static_cast<std::size_t>(p.w) +
                                      static_cast<std::size_t>(x - p.x));
          wr = want[at], wg = want[at + 1], wb = want[at + 2];
        }
        ASSERT_TRUE(r == wr && g == wg && b == wb) << "window pixel (" << x << ", " << y << ")";
      }
    }
  }
};

TEST_F(PresenterTest, ChangedRowsLeaveTheWholePictureScaledAfresh) {
  struct Step {
    std::string name;
    std::function<void()> draw;
  };
  const std::vector<Step> steps = {
      {"nothing", [] {}},
      {"one pixel", [] { dos::putpixel(5, 7, 3); }},
      {"rows far apart", [] { dos::putpixel(1, 1, 2), dos::putpixel(600, 340, 4); }},
      {"rows a few apart, drawn as one band", [] { dos::line(0, 100, 639, 100), dos::line(0, 104, 639, 104); }},
      {"a bar", [] { dos::bar(100, 200, 300, 260); }},
      {"another background colour", [] { dos::setbkcolor(1); }},
      {"the last row", [] { dos::line(0, 349, 639, 349); }},
  };
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{960, 720}, {1366, 768}, {641, 481}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, w, h, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
      pc::NullHost host;
      pc::Machine machine(pc::Settings{}, host);
      hosts::sdl::Presenter presenter(window);
      machine.console().write("A text screen first\n");
      presenter.present(machine);
      expect_shows(window, machine);
      dos::registerbgidriver(dos::EGAVGA_driver);
      int d = dos::VGA, m = dos::VGAMED;
      dos::initgraph(&d, &m, "");
      for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.draw();
        presenter.present(machine);
        expect_shows(window, machine);
      }
    }
    SDL_DestroyWindow(window);
  }
}

}  // namespace
