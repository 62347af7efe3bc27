#include "hosts/sdl/window.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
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

// Drivers that open no window anyone can see.
bool invisible(const char* driver) {
  return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0;
}

// True when the environment names a display for `driver` ("x11" or "wayland").
bool display_named(const std::string& driver) {
  const auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && v[0] != '\0';
  };
  if (driver == "x11") return set("DISPLAY");
  if (set("WAYLAND_DISPLAY")) return true;
  // Wayland's own default: the socket wayland-0 in the runtime folder.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  return runtime != nullptr && runtime[0] == '/' && std::filesystem::exists(std::string(runtime) + "/wayland-0", ec);
}

}  // namespace

bool start_video(std::string& why) {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  bool started = false;
  if (asked != nullptr && asked[0] != '\0') {
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!started) why = SDL_GetError();
  } else {
    // Left to itself SDL falls back to a driver that draws nowhere, and the program
    // would run unseen, waiting for keys no one can give it.
    // Each is tried only when the environment names its display, so that a missing
    // one is not reported by the display library itself.
    why = "no X11 or Wayland display (DISPLAY and WAYLAND_DISPLAY are not set)";
    for (const char* driver : {"x11", "wayland"}) {
      if (!display_named(driver)) continue;
      SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        started = true;
        break;
      }
      const char* named = std::getenv(std::string(driver) == "x11" ? "DISPLAY" : "WAYLAND_DISPLAY");
      why = std::string(driver) + " display " + (named != nullptr && named[0] != '\0' ? named : "wayland-0") +
            " does not answer";
    }
  }
  if (started && invisible(SDL_GetCurrentVideoDriver())) {
    why = std::string("SDL's video driver ") + SDL_GetCurrentVideoDriver() + " shows nothing";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    started = false;
  }
  return started;
}

SDL_Window* open_window(bool fullscreen) {
  const SDL_Point size = first_window_size();
  constexpr Uint32 kFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
  SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, kFlags);
  if (window == nullptr) return nullptr;
  if (fullscreen) {
    // Opened full screen from the start, so that no framed window shows first: with a
    // window manager it is asked to, else the window covers the display itself. The
    // first window, never shown, tells which.
    const bool window_manager = has_window_manager(window);
    SDL_Rect bounds{0, 0, size.x, size.y};
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds);
    SDL_DestroyWindow(window);
    window = SDL_CreateWindow(kTitle, bounds.x, bounds.y, bounds.w, bounds.h,
                              kFlags | (window_manager ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_BORDERLESS));
    if (window == nullptr) return nullptr;
  }
  SDL_SetWindowMinimumSize(window, 320, 240);
  if (const Surface icon = window_icon()) SDL_SetWindowIcon(window, icon.get());
  return window;
}

FullScreen::FullScreen(SDL_Window* window, bool on)
    : window_(window), window_manager_(has_window_manager(window)), on_(on) {
  // Out of full screen the window takes its first size, centred on the display.
  const SDL_Point size = first_window_size();
  SDL_Rect bounds{0, 0, size.x, size.y};
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds);
  windowed_ = SDL_Rect{bounds.x + (bounds.w - size.x) / 2, bounds.y + (bounds.h - size.y) / 2, size.x, size.y};
}

void FullScreen::set(bool on) {
  if (on == on_) return;
  on_ = on;
  if (on) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  }
  if (window_manager_) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  } else if (on) {
    // No window manager to do it: a borderless window over the whole display.
    SDL_Rect bounds{0, 0, 0, 0};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    return;
  } else {
    SDL_SetWindowBordered(window_, SDL_TRUE);
  }
  if (!on) {
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
}

}  // namespace hosts::sdl
