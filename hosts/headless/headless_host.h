// The headless host: input from a script, screenshots to PNG files, no window. It is
// the reference host and the backbone of the tests.
//
// Delivery is deterministic: each time the program waits for input with nothing
// waiting, the next item of the script is delivered (screenshots are taken on the way
// and do not count). When the program waits and the script is used up, the run ends
// with status pc::status::input_ended; a fault of the script ends it with
// pc::status::bad_usage. A <wait> is skipped, unless the host keeps time, but counts
// towards the drawing's pace (what a movie of the run follows).
#pragma once

#include <cstddef>
#include <cstdint>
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

// The longest pause a watcher waits through: longer ones are shortened to it.
inline constexpr std::uint32_t kLongestPauseMs = 1000;

// Called at each wait, before any input is delivered, with the time into the drawing
// at the recorded pace (pauses shortened to kLongestPauseMs) in milliseconds.
using WaitWatcher = std::function<void(pc::Input& input, std::uint64_t paced_ms)>;

class HeadlessHost final : public pc::Host {
 public:
  // Items read from `script` as they are needed. Without a shot writer a <shot> ends
  // the run with pc::status::host_failure.
  HeadlessHost(ScriptReader& script, ShotWriter write_shot, ShotCheck check_shot = {});
  // Items given beforehand (tests).
  explicit HeadlessHost(std::vector<ScriptItem> items, ShotWriter write_shot = nullptr);
  void wait(pc::Input& input) override;

  // Sleeps through each <wait> as recorded.
  void keep_time(bool on) { keep_time_ = on; }
  void watch_waits(WaitWatcher watcher) { watcher_ = std::move(watcher); }
  // The time into the drawing at its pace, as the watcher is told it.
  [[nodiscard]] std::uint64_t paced_ms() const { return paced_ms_; }

 private:
  std::variant<std::monostate, ScriptItem, ScriptError> next();

  ScriptReader* script_ = nullptr;
  std::vector<ScriptItem> items_;
  std::size_t next_ = 0;
  ShotWriter write_shot_;
  ShotCheck check_shot_;
  bool keep_time_ = false;
  WaitWatcher watcher_;
  std::uint64_t paced_ms_ = 0;
};

}  // namespace hosts
