// The window's presentation on SDL's dummy display (a window surface in memory): after
// any sequence of drawings, presenting only the changed rows must leave the window
// exactly as the whole screen scaled afresh, with black bars beside it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "hosts/sdl/notices.h"
#include "hosts/sdl/presenter.h"
#include "hosts/sdl/scaler.h"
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

TEST_F(PresenterTest, ANoticeGoesOverThePictureAndLeavesItAsItWas) {
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 960, 720, 0);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    pc::NullHost host;
    pc::Machine machine(pc::Settings{}, host);
    hosts::sdl::Presenter presenter(window);
    dos::registerbgidriver(dos::EGAVGA_driver);
    int d = dos::VGA, m = dos::VGAMED;
    dos::initgraph(&d, &m, "");
    // Drawn on every row, so that the notice has no room beside the drawing and goes
    // over it.
    for (int x = 0; x < 640; x += 7) dos::line(x, 0, x, 349);
    presenter.present(machine);
    expect_shows(window, machine);
    const hosts::sdl::Rect p = presenter.picture();
    hosts::sdl::NoticeImage notice = hosts::sdl::draw_notice("Picture saved", p.w, p.h, std::nullopt);
    notice.serial = 1;
    notice.id = 1;
    // Shown, then half faded, then the picture under it changes, then gone: each time
    // the window must be the picture with at most the notice over it, never a
    // notice mixed over an older one.
    const auto differs_only_under_notice = [&] {
      SDL_Surface* s = SDL_GetWindowSurface(window);
      const std::vector<std::uint8_t> want = hosts::sdl::scale_to_rgb(machine.frame(), p.w, p.h);
      long under = 0;
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
          std::uint32_t pixel = 0;
          std::memcpy(&pixel,
                      static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(p.y + y) * s->pitch +
                          static_cast<std::ptrdiff_t>(p.x + x) * s->format->BytesPerPixel,
                      s->format->BytesPerPixel);
          Uint8 r = 0, g = 0, b = 0;
          SDL_GetRGB(pixel, s->format, &r, &g, &b);
          const std::size_t at = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.w) + x);
          if (r == want[at] && g == want[at + 1] && b == want[at + 2]) continue;
          const bool inside =
              x >= notice.at.x && y >= notice.at.y && x < notice.at.x + notice.at.w && y < notice.at.y + notice.at.h;
          EXPECT_TRUE(inside) << "window pixel (" << x << ", " << y << ") outside the notice";
          if (!inside) return under;
          // Opaque or mixed, a pixel under the notice is the notice's mixed with the picture.
          const std::uint32_t over =
              notice.pixels[static_cast<std::size_t>(y - notice.at.y) * static_cast<std::size_t>(notice.at.w) +
                            static_cast<std::size_t>(x - notice.at.x)];
          const auto mixed = [&](int channel, std::uint8_t picture) {
            return (static_cast<int>((over >> channel) & 0xFF) * notice.alpha + picture * (255 - notice.alpha)) / 255;
          };
          EXPECT_LE(std::abs(r - mixed(16, want[at])) + std::abs(g - mixed(8, want[at + 1])) +
                        std::abs(b - mixed(0, want[at + 2])),
                    6)
              << "window pixel (" << x << ", " << y << ")";
          ++under;
        }
      return under;
    };
    presenter.set_notice(&notice);
    EXPECT_TRUE(presenter.stale(machine.screen_version()));
    presenter.present(machine);
    EXPECT_EQ(presenter.notice_at(), notice.at);
    EXPECT_GT(differs_only_under_notice(), 1000);
    notice.alpha = 128;
    notice.serial = 2;
    presenter.set_notice(&notice);
    presenter.present(machine);
    EXPECT_GT(differs_only_under_notice(), 1000);
    dos::setfillstyle(dos::SOLID_FILL, 4);
    dos::bar(0, 300, 639, 349);
    presenter.present(machine);
    EXPECT_GT(differs_only_under_notice(), 1000);
    presenter.set_notice(nullptr);
    presenter.present(machine);
    expect_shows(window, machine);
  }
  SDL_DestroyWindow(window);
}

// A notice goes where the program has drawn nothing: on the bars when they have the
// room, else on rows of one colour under it, and over the picture's foot only when
// there is no such room.
TEST_F(PresenterTest, ANoticeGoesWhereNothingIsDrawn) {
  struct Case {
    std::string name;
    int window_w, window_h;
    int blank_from, blank_to;  // mode rows left blank; the others are drawn on
    std::string where;         // "bar", "blank" or "foot"
    int step;                  // the notice shown at its size (1) or at 1 pixel per font pixel (its scale)
  };
  const std::vector<Case> cases = {
      {"tall bars below and above", 960, 1000, 1, 0, "bar", 1},
      {"blank rows under the drawing", 960, 720, 201, 349, "blank", 1},
      {"blank rows over the drawing", 960, 720, 0, 149, "blank", 1},
      {"a narrow blank band, room for a smaller notice", 960, 720, 150, 174, "blank", 2},
      {"a drawing over all rows", 960, 720, 1, 0, "foot", 1},
      {"short bars", 1280, 1024, 1, 0, "foot", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, c.window_w, c.window_h, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
      pc::NullHost host;
      pc::Machine machine(pc::Settings{}, host);
      hosts::sdl::Presenter presenter(window);
      dos::registerbgidriver(dos::EGAVGA_driver);
      int d = dos::VGA, m = dos::VGAMED;
      dos::initgraph(&d, &m, "");
      const bool blank_band = c.blank_from <= c.blank_to;
      for (int x = 0; x < 640; x += 7) {
        if (!blank_band) {
          dos::line(x, 0, x, 349);
          continue;
        }
        if (c.blank_from > 0) dos::line(x, 0, x, c.blank_from - 1);
        if (c.blank_to < 349) dos::line(x, c.blank_to + 1, x, 349);
      }
      presenter.present(machine);
      const hosts::sdl::Rect p = presenter.picture();
      hosts::sdl::NoticeImage notice = hosts::sdl::draw_notice("Picture saved", p.w, p.h, std::nullopt);
      notice.serial = notice.id = 1;
      presenter.set_notice(&notice);
      presenter.present(machine);
      const hosts::sdl::Rect at = presenter.notice_at();
      ASSERT_EQ(notice.scale, 2);
      EXPECT_EQ(at.w * c.step, notice.at.w);
      EXPECT_EQ(at.h * c.step, notice.at.h);
      if (c.where == "bar") {
        EXPECT_TRUE(at.y >= p.h || at.y + at.h <= 0) << "notice at y " << at.y;
        EXPECT_GE(at.y + p.y, 0);
        EXPECT_LE(at.y + p.y + at.h, c.window_h);
      } else if (c.where == "foot") {
        EXPECT_EQ(at, notice.at);
      } else {
        // Every window row of the notice shows only blank mode rows, half a margin
        // away from the drawing.
        ASSERT_GE(at.y, 0);
        ASSERT_LE(at.y + at.h, p.h);
        const int gap = notice.margin / c.step / 2;
        for (int y = std::max(0, at.y - gap); y < std::min(p.h, at.y + at.h + gap); ++y) {
          const int row = hosts::sdl::window_to_mode(p.x, p.y + y, p, 640, 350).y;
          EXPECT_TRUE(row >= c.blank_from && row <= c.blank_to) << "window row " << y << " shows mode row " << row;
        }
        // Shown as drawn: the notice's own pixels, every step-th of them.
        SDL_Surface* s = SDL_GetWindowSurface(window);
        const int inside_x = p.x + at.x + at.w / 2;
        for (int y = p.y + at.y; y < p.y + at.y + at.h; ++y) {
          std::uint32_t pixel = 0;
          std::memcpy(&pixel,
                      static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch +
                          static_cast<std::ptrdiff_t>(inside_x) * s->format->BytesPerPixel,
                      s->format->BytesPerPixel);
          Uint8 r = 0, g = 0, b = 0;
          SDL_GetRGB(pixel, s->format, &r, &g, &b);
          const std::uint32_t want =
              notice
                  .pixels[static_cast<std::size_t>((y - p.y - at.y) * c.step) * static_cast<std::size_t>(notice.at.w) +
                          static_cast<std::size_t>((inside_x - p.x - at.x) * c.step)];
          EXPECT_EQ((std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b, want) << "window row " << y;
        }
      }
    }
    SDL_DestroyWindow(window);
  }
}

}  // namespace
