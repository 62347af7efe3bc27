/*
 * Finds the X11 window behind an SDL window, and uses it to talk to the window manager and to
 * notice the window's loss. Loss is noticed in two ways: the error handler sets a flag when a
 * request fails, and the event filter lets the window's DestroyNotify through to SDL's queue. The
 * handlers and the filter are plain callbacks, so they share their state through the file's static
 * variables. Without an X11 window, the calls change nothing and give a harmless default.
 */
#include "hosts/sdl/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>

namespace hosts::sdl {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
bool lost = false;
int exit_status = 1;
Window watched = 0;

int keep_wanted(void*, SDL_Event* e) { return x11_event_kept(*e, watched) ? 1 : 0; }

// X errors arrive some time after the request that caused them, so this only sets a flag for
// later; nothing here clears it. Other errors are dropped, where Xlib's default handler would end
// the process.
int on_x_error(Display*, XErrorEvent* e) {
  // The window, or what draws it, no longer exists; the run ends at the next wait.
  if (e->error_code == BadWindow || e->error_code == BadDrawable) lost = true;
  return 0;
}

int on_x_io_error(Display*) {
  std::fprintf(stderr, "tobrelin: the connection to the display was lost\n");
  std::exit(exit_status);  // Xlib ends the process anyway when this returns
}

#endif

}  // namespace

#if defined(SDL_VIDEO_DRIVER_X11)
// When this returns false, both outputs are left as they were. The display is SDL's own
// connection, so callers must not close it.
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
  // With this mask the root window's event reaches the client that manages its children, the
  // window manager. The message may stay in Xlib's buffer until the caller flushes.
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask, &message);
}
#endif

void ask_to_grab_keyboard(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xwindow = 0;
  if (!x11_of(window, display, xwindow)) return;
  send_to_manager(display, xwindow, "_XWAYLAND_MAY_GRAB_KEYBOARD", 1, 0, 0);
  XFlush(display);
#else
  (void)window;
#endif
}

void install_x11_error_handlers(int status) {
#if defined(SDL_VIDEO_DRIVER_X11)
  exit_status = status;
  XSetErrorHandler(on_x_error);
  XSetIOErrorHandler(on_x_io_error);
#else
  (void)status;
#endif
}

void watch_x11_window(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xwindow = 0;
  if (!x11_of(window, display, xwindow)) return;
  // Set before the filter goes in, since the filter compares against it; system events are enabled
  // last, so none is queued unfiltered.
  watched = xwindow;
  SDL_SetEventFilter(keep_wanted, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
  (void)window;
#endif
}

bool x11_event_kept(const SDL_Event& e, unsigned long window) {
  if (e.type != SDL_SYSWMEVENT) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  const SDL_SysWMmsg* m = e.syswm.msg;
  // The subsystem is checked before the X11 member of the union is read.
  return m != nullptr && m->subsystem == SDL_SYSWM_X11 && m->msg.x11.event.type == DestroyNotify &&
         m->msg.x11.event.xdestroywindow.window == window;
#else
  (void)window;
  return false;
#endif
}

bool x11_window_lost() {
#if defined(SDL_VIDEO_DRIVER_X11)
  return lost;
#else
  return false;
#endif
}

bool x11_destroyed(const SDL_SysWMmsg* message, SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xwindow = 0;
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11 || !x11_of(window, display, xwindow)) return false;
  const XEvent& e = message->msg.x11.event;
  return e.type == DestroyNotify && e.xdestroywindow.window == xwindow;
#else
  (void)message;
  (void)window;
  return false;
#endif
}

bool has_window_manager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xwindow = 0;
  if (!x11_of(window, display, xwindow)) return true;
  // A window manager that follows the desktop conventions names its check window on
  // the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  // The atom was looked up without creating it, so None means that no client has ever used the
  // name.
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                     &count, &after, &data);
  // A missing property, or one of another type, also returns Success, but with a count of 0.
  const bool found = got == Success && type == XA_WINDOW && count == 1;
  if (data != nullptr) XFree(data);
  return found;
#else
  (void)window;
  return true;
#endif
}

}  // namespace hosts::sdl
