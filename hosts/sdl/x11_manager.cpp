#include "hosts/sdl/x11_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "hosts/sdl/x11_window.h"

namespace hosts::sdl {

void ask_fullscreen_before_map(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xwindow = 0;
  if (!x11_of(window, display, xwindow)) return;
  // A window manager reads the state when it takes the window on; SDL set it to
  // hidden only, and would ask for full screen once the framed window was shown.
  const Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  XChangeProperty(display, xwindow, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&full), 1);
  XFlush(display);
#else
  (void)window;
#endif
}

void take_window_back(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xwindow = 0;
  if (!x11_of(window, display, xwindow)) return;
  constexpr long kAdd = 1, kFromPager = 2;
  XMapRaised(display, xwindow);
  send_to_manager(display, xwindow, "_NET_WM_STATE", kAdd,
                  static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)), 0);
  send_to_manager(display, xwindow, "_NET_ACTIVE_WINDOW", kFromPager, CurrentTime, 0);
  XFlush(display);
#else
  (void)window;
#endif
}

bool window_viewable(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xwindow = 0;
  if (!x11_of(window, display, xwindow)) return true;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, xwindow, &attributes) == 0) return false;
  return attributes.map_state == IsViewable;
#else
  (void)window;
  return true;
#endif
}

}  // namespace hosts::sdl
