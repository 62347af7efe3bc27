// The graphics trace of a run (--trace=PATH): one line per library call the program
// makes, written as output_file.h writes files. A host opens it once its machine (and
// window) is running, so a run that cannot start leaves the file as it was.
#pragma once

#include <string>

#include "hosts/files/output_file.h"
#include "pc/machine.h"

namespace hosts {

class TraceFile {
 public:
  // `path` empty: no trace is wanted, and every call below does nothing.
  explicit TraceFile(std::string path) : path_(std::move(path)) {}

  // Starts the file. Returns an empty string or a one-line message.
  std::string open();

  // Sends `machine`'s trace lines to the file (once opened).
  void attach(pc::Machine& machine);

  // Completes the file. Returns an empty string or a one-line message.
  std::string finish();

 private:
  [[nodiscard]] std::string fault(const std::string& reason) const;

  std::string path_;
  OutputFile file_;
};

}  // namespace hosts
