#include "hosts/sdl/window.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "hosts/sdl/icon.h"
#include "hosts/sdl/x11_window.h"
#include "tobrelin_hand_rows.h"

namespace hosts::sdl {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface window_icon() {
  constexpr int kSize = 64;
  static const std::vector<std::uint8_t> rgba = hand_icon(kHandRows, kSize);
  return Surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), kSize, kSize, 32, kSize * 4,
                                                    SDL_PIXELFORMAT_RGBA32));
}

SDL_Point first_window_size() {
  SDL_Rect usable{0, 0, 0, 0};
  SDL_Point size{640, 480};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return size;
  for (int k = 3; 320 * k <= usable.w * 9 / 10 && 240 * k <= usable.h * 9 / 10; ++k) size = SDL_Point{320 * k, 240 * k};
  return size;
}

}  // namespace

SDL_Window* open_window() {
  const SDL_Point size = first_window_size();
  SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window == nullptr) return nullptr;
  SDL_SetWindowMinimumSize(window, 320, 240);
  if (const Surface icon = window_icon()) SDL_SetWindowIcon(window, icon.get());
  return window;
}

FullScreen::FullScreen(SDL_Window* window) : window_(window), window_manager_(has_window_manager(window)) {}

void FullScreen::set(bool on) {
  if (on == on_) return;
  on_ = on;
  if (window_manager_) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return;
  }
  // No window manager to do it: a borderless window over the whole display.
  if (on) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect bounds{0, 0, 0, 0};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
  } else {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
}

}  // namespace hosts::sdl
