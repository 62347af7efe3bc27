// Ctrl+Alt+S: the picture as the window shows it, saved into the user's pictures folder.
#pragma once

#include <optional>
#include <string>

#include "hosts/sdl/clock.h"
#include "hosts/sdl/view.h"
#include "pc/host.h"

namespace hosts::sdl {

struct SaveNotice {
  std::string text;
  Clock::duration how_long;
};

class PictureSaver {
 public:
  // Saves `shown` as it appears in `picture` (at least 640 by 480). Nothing when a
  // picture was saved less than a second ago; else the notice that tells how it went.
  std::optional<SaveNotice> save(const pc::Frame& shown, const Rect& picture);

 private:
  std::optional<Clock::time_point> last_save_;
};

}  // namespace hosts::sdl
