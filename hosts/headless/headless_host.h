// The headless host: input from a script, screenshots to PNG files, no window. It is
// the reference host and the backbone of the tests.
//
// Delivery is deterministic: each time the program waits for input with nothing
// waiting, the next item of the script is delivered (screenshots are taken on the way
// and do not count). When the program waits and the script is used up, the run ends
// with status pc::status::input_ended; a fault of the script ends it with
// pc::status::bad_usage.
#pragma once

#include <cstddef>
#include <functional>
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

// Looks at a screenshot's path before it is written: an empty string, or why it may
// not be written (it names a file the run already uses).
using ShotCheck = std::function<std::string(const std::string& path)>;

class HeadlessHost final : public pc::Host {
 public:
  // Items read from `script` as they are needed. Without a shot writer a <shot> ends
  // the run with pc::status::host_failure.
  HeadlessHost(ScriptReader& script, ShotWriter write_shot, ShotCheck check_shot = {});
  // Items given beforehand (tests).
  explicit HeadlessHost(std::vector<ScriptItem> items, ShotWriter write_shot = nullptr);
  void wait(pc::Input& input) override;

 private:
  std::variant<std::monostate, ScriptItem, ScriptError> next();

  ScriptReader* script_ = nullptr;
  std::vector<ScriptItem> items_;
  std::size_t next_ = 0;
  ShotWriter write_shot_;
  ShotCheck check_shot_;
};

}  // namespace hosts
