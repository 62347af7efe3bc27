// The desktop host: the emulated PC in a window, driven by the real keyboard and mouse.
#pragma once

#include "hosts/options.h"

namespace hosts {

// Opens the window, runs the program in it and returns the exit status: the
// program's own, pc::status::window_closed when the window's user closed it (or left
// the child lock), pc::status::no_display when no window could be opened.
int run_window(const Options& options);

}  // namespace hosts
