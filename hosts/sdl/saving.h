// Ctrl+Alt+S: the picture as the window shows it, saved into the user's pictures folder
// with the drawing's recording beside it.
#pragma once

#include <string>

#include "hosts/headless/recording.h"
#include "hosts/sdl/clock.h"
#include "hosts/sdl/scaler.h"
#include "pc/host.h"

namespace hosts::sdl {

struct SaveNotice {
  std::string text;
  bool failed = false;
};

// Saves `shown` as it appears in `picture` (at least 640 by 480) as a file of its own,
// and `recording` beside it, and tells how it went: the folder and name, or why the
// picture or its recording was not saved (also on standard error). Never throws: a
// picture not saved leaves the drawing as it is.
SaveNotice save_shown_picture(const pc::Frame& shown, const Rect& picture, const Recording& recording);

// `path` with the home folder `home` written as "~".
std::string with_home_as_tilde(const std::string& path, const std::string& home);

}  // namespace hosts::sdl
