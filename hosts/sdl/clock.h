// The window's timers: presentations, notices and held chords.
#pragma once

#include <algorithm>
#include <chrono>

namespace hosts::sdl {

using Clock = std::chrono::steady_clock;

// Milliseconds to wait for `when` to come, rounded up so the wait does not end early.
inline int ms_until(Clock::time_point when, Clock::time_point now) {
  if (when <= now) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
  return static_cast<int>(std::min<long long>(ms, 1000 * 60 * 60));
}

}  // namespace hosts::sdl
