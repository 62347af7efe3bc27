// Runs the program on a machine driven by the headless host.
#pragma once

#include "hosts/headless/headless_host.h"
#include "hosts/options.h"

namespace hosts {

// Reads the script, opens the trace, runs the program and returns the exit status.
// Faults of the script or the files print one line on standard error.
int run_headless(const Options& options, ShotWriter write_shot);

}  // namespace hosts
