/*
 * Passes a machine's trace lines to an output file, which is opened, attached and finished in that
 * order.
 */
#include "hosts/files/trace_file.h"

namespace hosts {

std::string TraceFile::fault(const std::string& reason) const { return "cannot write trace " + path_ + ": " + reason; }

std::string TraceFile::open() {
  if (path_.empty()) return {};
  const std::string reason = file_.open(path_);
  return reason.empty() ? reason : fault(reason);
}

void TraceFile::attach(pc::Machine& machine) {
  std::FILE* f = file_.stream();
  if (f == nullptr) return;
  // The callback keeps the bare stream pointer, so the stream must stay open while the machine can
  // send lines.
  machine.set_trace([f](std::string_view line) { std::fwrite(line.data(), 1, line.size(), f); });
}

std::string TraceFile::finish() {
  if (file_.stream() == nullptr) return {};
  const std::string reason = file_.commit();
  return reason.empty() ? reason : fault(reason);
}

}  // namespace hosts
