// A drawing's recording: what the program was handed at each of its waits (keys as BIOS
// key words, mouse moves in pixels of the mode, buttons), with the time between the
// waits, from the start of the drawing. It is saved as a script (script.h) that the
// headless host replays into the same picture: each wait's input is one
// <wait MS> and then its item, or its items in a <together> block.
//
// Memory: an entry is 12 bytes. A child moving the mouse without a pause hands over
// some 60 to 100 moves a second, about 4 MB an hour; keys and pauses cost far less.
// A new drawing starts a new recording, so a long session (the child lock, drawing
// after drawing) keeps only the newest drawing, whole. One drawing keeps at most
// kMostEntries (6 MB, an hour and a half of unbroken scribbling); past that it is no
// longer recorded and says so (too_long), since a recording with a gap would replay
// into another picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/host.h"

namespace hosts {

// Milliseconds of a steady clock (the recording's default clock).
std::uint64_t steady_ms();

class Recording {
 public:
  static constexpr std::size_t kMostEntries = std::size_t{1} << 19;
  using Clock = std::uint64_t (*)();

  explicit Recording(Clock clock = steady_ms) : clock_(clock) {}

  // A new drawing starts now; the old recording is dropped.
  void start();
  // The program waits: what comes next is handed over together, after all before it.
  void wait_begins();
  // The drawing has ended: the program has acted on everything handed over.
  void finish() { settled_ = entries_.size(); }

  void key(std::uint16_t code);
  void move(int x, int y);
  void button(pc::MouseButton button, bool down);

  [[nodiscard]] bool too_long() const { return too_long_; }
  [[nodiscard]] std::size_t size() const { return entries_.size(); }

  // The recording as a script, up to the last wait the program has acted on: the input
  // of a wait still open has not reached the picture yet.
  [[nodiscard]] std::string script() const;

 private:
  enum class Kind : std::uint8_t { key, move, button_up, button_down };
  struct Entry {
    std::uint32_t ms;  // since the start of the drawing
    Kind kind;
    std::uint8_t new_wait;  // 1 for the first entry of a wait
    std::uint16_t code;     // a key's word, a button's number
    std::int16_t x, y;
  };
  void add(Kind kind, std::uint16_t code, int x, int y);

  Clock clock_;
  std::uint64_t start_ms_ = 0;
  std::vector<Entry> entries_;
  std::size_t settled_ = 0;  // entries the program has acted on
  bool new_wait_ = true;
  bool too_long_ = false;
};

// The machine's input as a host hands it over in a wait, recorded on the way.
class RecordingInput final : public pc::Input {
 public:
  RecordingInput(pc::Input& input, Recording& recording) : input_(input), recording_(recording) {}
  bool key(std::uint16_t bios_code) override {
    recording_.key(bios_code);
    return input_.key(bios_code);
  }
  void mouse_move(int x, int y) override {
    recording_.move(x, y);
    input_.mouse_move(x, y);
  }
  void mouse_button(pc::MouseButton button, bool down) override {
    recording_.button(button, down);
    input_.mouse_button(button, down);
  }
  [[nodiscard]] pc::Frame frame() const override { return input_.frame(); }
  [[nodiscard]] pc::FrameView take_frame() override { return input_.take_frame(); }
  [[nodiscard]] std::uint64_t screen_version() const override { return input_.screen_version(); }

 private:
  pc::Input& input_;
  Recording& recording_;
};

}  // namespace hosts
