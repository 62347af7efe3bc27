// What the window needs from X11 itself, beyond SDL.
#pragma once

#include <SDL_events.h>
#include <SDL_syswm.h>

struct SDL_Window;

namespace hosts::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
// The X display and X window of `window`; false when it is not an X11 window.
bool x11_of(SDL_Window* window, Display*& display, Window& xwindow);

// Sends the window manager a client message of `type` about `xwindow`, with the three
// first data words: the way a client asks the manager for something.
void send_to_manager(Display* display, Window xwindow, const char* type, long l0, long l1, long l2);
#endif

// On an X11 display, tells the window manager that `window` asks to grab the keyboard.
// Under XWayland, GNOME grants an X client's keyboard grab only to a window that
// asked this way first (and only while its setting to allow XWayland grabs is on);
// other window managers ignore the message. Nothing on other video drivers.
void ask_to_grab_keyboard(SDL_Window* window);

// False on an X11 display that no window manager runs on (a bare X session, a kiosk,
// a virtual test screen). Full screen is the window manager's work; without one the
// window has to cover the display itself.
bool has_window_manager(SDL_Window* window);

// Takes over X11's error reports, before SDL starts (SDL passes on what it does not
// handle itself, and gives them back when it ends): a request that fails because the
// window was destroyed by another program is noted for x11_window_lost(); a broken
// connection to the X server cannot be survived (Xlib ends the process after telling),
// so it prints one line and ends the process with `status`.
void install_x11_error_handlers(int status);

// On an X11 display, has SDL pass on the destruction of `window` as an SDL_SYSWMEVENT
// (x11_destroyed), and no other X event. Nothing on other video drivers.
void watch_x11_window(SDL_Window* window);

// The event filter watch_x11_window installs: false for every SDL_SYSWMEVENT but the
// one telling that X window `window` was destroyed. SDL makes one of every X event it
// reads, and queuing one while the program sleeps in SDL_WaitEvent sends the X server a
// message to wake it, which comes back as one more X event, and so on: each input
// would wake the window tens of times.
bool x11_event_kept(const SDL_Event& e, unsigned long window);

// True when an X request failed because the window (or its drawing) no longer exists.
bool x11_window_lost();

// True when `message` (an SDL_SYSWMEVENT's) tells that `window` was destroyed.
bool x11_destroyed(const SDL_SysWMmsg* message, SDL_Window* window);

}  // namespace hosts::sdl
