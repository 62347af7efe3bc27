// What the tobrelin process sets up before anything else, so that its files stay
// apart and none is left half-made: standard input, output and error are always open
// (a closed one is opened on /dev/null, so no file the run writes can take its
// number), a closed pipe is an error to report rather than a silent death (SIGPIPE is
// ignored), and SIGINT, SIGTERM and SIGHUP remove the temporary files being written
// before the process ends as the signal would have ended it (status 128 + signal).
#pragma once

#include <string>

namespace hosts {

// Call first in main, before any file is opened.
void prepare_process();

// Whether standard input was closed when the process started (it now reads /dev/null).
bool standard_input_was_closed();

// A name that a signal ending the process removes: the temporary file of a write in
// progress. Held while that name may exist on disk; forgotten once it is gone or has
// become the finished file.
class RemovedOnSignal {
 public:
  RemovedOnSignal() = default;
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;
  ~RemovedOnSignal() { forget(); }

  // Holds `path`. False when it cannot be held (too long, or too many at once).
  bool hold(const std::string& path);
  // Lets the name go.
  void forget();

 private:
  int slot_ = -1;
};

}  // namespace hosts
