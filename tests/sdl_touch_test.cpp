// Fingers on the window's touch screen, injected as SDL touch events on SDL's dummy
// display: a tap goes on from a text screen, strokes start where the finger lands and
// do not join, and the mouse events SDL makes of the same touches draw nothing more.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "hosts/sdl/scaler.h"
#include "hosts/sdl/window_host.h"
#include "tests/support.h"

namespace {

class WindowTouch : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("touch", 0, 0, kWidth, kHeight, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  // A finger event at mode pixel (x, y) of the 640 by 350 screen, which fills the
  // 640 by 480 window at 4:3.
  static void finger(Uint32 type, SDL_FingerID id, int x, int y) {
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = (static_cast<float>(x) + 0.5F) / 640.0F;
    e.tfinger.y = ((static_cast<float>(y) + 0.5F) * 480.0F / 350.0F) / static_cast<float>(kHeight);
    SDL_PushEvent(&e);
    // What SDL makes of a touch for programs that know only the mouse.
    SDL_Event m{};
    m.type = type == SDL_FINGERMOTION ? SDL_MOUSEMOTION
             : type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN
                                      : SDL_MOUSEBUTTONUP;
    if (type == SDL_FINGERMOTION) {
      m.motion.which = SDL_TOUCH_MOUSEID;
      m.motion.x = x;
      m.motion.y = y * 480 / 350;
    } else {
      m.button.which = SDL_TOUCH_MOUSEID;
      m.button.button = SDL_BUTTON_LEFT;
      m.button.x = x;
      m.button.y = y * 480 / 350;
    }
    SDL_PushEvent(&m);
  }

  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  SDL_Window* window_ = nullptr;
};

TEST_F(WindowTouch, StrokesStartWhereTheFingerLandsAndStayApart) {
  hosts::sdl::WindowHost host(window_, false, false);
  // A tap goes on from the run-options screen; the rest of that touch draws nothing.
  finger(SDL_FINGERDOWN, 1, 50, 50);
  finger(SDL_FINGERMOTION, 1, 60, 60);
  finger(SDL_FINGERUP, 1, 60, 60);
  finger(SDL_FINGERDOWN, 2, 100, 100);
  finger(SDL_FINGERMOTION, 2, 200, 100);
  finger(SDL_FINGERMOTION, 2, 200, 150);
  finger(SDL_FINGERUP, 2, 200, 150);
  finger(SDL_FINGERDOWN, 3, 400, 250);
  finger(SDL_FINGERMOTION, 3, 500, 300);
  finger(SDL_FINGERUP, 3, 500, 300);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  host.start_run();
  const auto by_finger = testing_support::run_on(host);
  const auto by_script =
      testing_support::run(" z<move 100 100><Esc><move 200 100><move 200 150>z<move 400 250><Esc><move 500 300>");
  EXPECT_EQ(by_finger.status, pc::status::window_closed);
  EXPECT_EQ(by_finger.trace, by_script.trace);
}

}  // namespace
