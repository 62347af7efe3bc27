// The host with no input at all, for code that must never wait: tests of single calls,
// benchmarks and build tools that draw with the program's procedures. The first wait
// ends the run (status input_ended) with the given message.
#pragma once

#include <string>
#include <utility>

#include "pc/host.h"

namespace pc {

class NullHost final : public Host {
 public:
  explicit NullHost(std::string message = "waited for input, and there is none") : message_(std::move(message)) {}
  void wait(Input& input) override;

 private:
  std::string message_;
};

}  // namespace pc
