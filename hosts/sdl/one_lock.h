// One child lock at a time for a user on a display: a second one would wait unseen
// behind the first and take over the moment a parent leaves it.
#pragma once

#include <string>

namespace hosts::sdl {

class OneLock {
 public:
  OneLock() = default;
  ~OneLock();
  OneLock(const OneLock&) = delete;
  OneLock& operator=(const OneLock&) = delete;

  // Takes the lock of this user on `display` (a display name such as ":0" or
  // "wayland-0"). False, with the reason in `why`, when another process holds it.
  // Held until this object goes, or the process ends however it ends.
  bool take(const std::string& display, std::string& why);

 private:
  int socket_ = -1;
};

// The display the window opened on, as the lock names it: DISPLAY without its screen
// number on X11, WAYLAND_DISPLAY (default wayland-0) on Wayland.
std::string lock_display_name(const char* video_driver);

}  // namespace hosts::sdl
