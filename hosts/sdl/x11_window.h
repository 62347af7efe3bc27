// What the window needs from X11 itself, beyond SDL.
#pragma once

struct SDL_Window;

namespace hosts::sdl {

// On an X11 display, tells the window manager that `window` asks to grab the keyboard.
// Under XWayland, GNOME grants an X client's keyboard grab only to a window that
// asked this way first (and only while its setting to allow XWayland grabs is on);
// other window managers ignore the message. Nothing on other video drivers.
void ask_to_grab_keyboard(SDL_Window* window);

// False on an X11 display that no window manager runs on (a bare X session, a kiosk,
// a virtual test screen). Full screen is the window manager's work; without one the
// window has to cover the display itself.
bool has_window_manager(SDL_Window* window);

}  // namespace hosts::sdl
