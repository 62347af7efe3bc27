// Asking an X11 window manager for what the child lock and full screen need, without
// waiting for its answer (a manager may never give one).
#pragma once

struct SDL_Window;

namespace hosts::sdl {

// Before the first map: the window's state says full screen, so that a window manager
// that reparents windows frames it full screen from the start (SDL would map it first
// and ask after). Nothing on other video drivers.
void ask_fullscreen_before_map(SDL_Window* window);

// The window is mapped, raised, full screen and active again, asked of the window
// manager as a pager asks (which managers obey) and of the X server directly.
// Nothing on other video drivers.
void take_window_back(SDL_Window* window);

// True when the window is mapped and viewable on an X11 display (true on other
// video drivers: nothing to tell).
bool window_viewable(SDL_Window* window);

}  // namespace hosts::sdl
