/*
 * Builds the client message by hand and sends it to the root window, without waiting for an
 * answer.
 */
#include "hosts/sdl/x11_grab.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace hosts::sdl {

void ask_to_grab_keyboard(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL checks this version before it fills the struct, so it must be set first or the call below
  // fails.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = info.info.x11.window;
  message.xclient.message_type = XInternAtom(display, "_XWAYLAND_MAY_GRAB_KEYBOARD", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = 1;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask, &message);
  XFlush(display);
#else
  (void)window;
#endif
}

}  // namespace hosts::sdl
