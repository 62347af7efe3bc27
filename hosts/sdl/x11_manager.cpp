#include "hosts/sdl/x11_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace hosts::sdl {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
bool x11_of(SDL_Window* window, Display*& display, Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return true;
}

void send_to_manager(Display* display, Window xwindow, const char* type, long l0, long l1, long l2) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = xwindow;
  message.xclient.message_type = XInternAtom(display, type, False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = l0;
  message.xclient.data.l[1] = l1;
  message.xclient.data.l[2] = l2;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask, &message);
}
#endif

}  // namespace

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
