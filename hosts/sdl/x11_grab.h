// What the window needs from X11 itself, beyond SDL.
#pragma once

struct SDL_Window;

namespace hosts::sdl {

// On an X11 display, tells the window manager that `window` asks to grab the keyboard.
// Under XWayland, GNOME grants an X client's keyboard grab only to a window that
// asked this way first (and only while its setting to allow XWayland grabs is on);
// other window managers ignore the message. Nothing on other video drivers.
void ask_to_grab_keyboard(SDL_Window* window);

}  // namespace hosts::sdl
