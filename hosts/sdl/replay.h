// tobrelin --replay=FILE: a saved recording played in the window at the pace it was
// drawn (pauses longer than a second shortened, the whole faster or slower with
// --replay-speed). Any key or click ends it with status 0, and so does a key once the
// recording is over; the child's input never reaches the program, so no lock is needed.
#pragma once

#include "hosts/options.h"

namespace hosts {

// Checks the recording, opens the window and plays it; returns the exit status.
int run_replay(const Options& options);

}  // namespace hosts
