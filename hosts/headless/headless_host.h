// The headless host: input from a script, screenshots to PNG files, no window. It is
// the reference host and the backbone of the tests.
//
// Delivery is deterministic: each time the program waits for input with nothing
// waiting, the next item of the script is delivered (screenshots are taken on the way
// and do not count). When the program waits and the script is used up, the run ends
// with status pc::status::input_ended.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "hosts/headless/script.h"
#include "pc/host.h"

namespace hosts {

// Hands one input item of a script to the machine: keys go into the keyboard buffer,
// mouse items to the mouse driver. Screenshots are not input; they are the host's.
void deliver(const ScriptItem& item, pc::Input& input);

// Writes a screenshot of `frame` to `path`; returns an empty string or "PATH: reason".
using ShotWriter = std::string (*)(const pc::Frame& frame, const std::string& path);

class HeadlessHost final : public pc::Host {
 public:
  // Without a shot writer a <shot> ends the run with pc::status::host_failure.
  explicit HeadlessHost(std::vector<ScriptItem> items, ShotWriter write_shot = nullptr)
      : items_(std::move(items)), write_shot_(write_shot) {}
  void wait(pc::Input& input) override;
  [[nodiscard]] std::size_t delivered() const { return next_; }

 private:
  std::vector<ScriptItem> items_;
  std::size_t next_ = 0;
  ShotWriter write_shot_;
};

}  // namespace hosts
