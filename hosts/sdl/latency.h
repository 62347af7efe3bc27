// Input-to-screen latency, for the window's benchmark: when TOBRELIN_LATENCY_LOG names a
// file, each input that changed the screen writes one line there, the microseconds from
// its arrival to the end of the presentation that first showed it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "hosts/files/output_file.h"
#include "hosts/sdl/clock.h"

namespace hosts::sdl {

class LatencyLog {
 public:
  LatencyLog();

  // A wait begins with the screen at `version`: inputs of the last wait that the
  // program has handled without changing the screen are shown by no frame and leave
  // the figures.
  void wait_begins(std::uint64_t version);
  // An input that SDL queued at `timestamp` (milliseconds of SDL_GetTicks) reached the program.
  void delivered(Uint32 timestamp);
  // The wait returns to the program with the screen at `version`.
  void wait_ends(std::uint64_t version) { version_at_delivery_ = version; }
  // A presentation changed the window's pixels.
  void shown();

 private:
  File log_;
  std::vector<Clock::time_point> unshown_arrivals_;
  std::uint64_t version_at_delivery_ = 0;
};

}  // namespace hosts::sdl
