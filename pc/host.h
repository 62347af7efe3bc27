// The seam between the emulated PC and the way it is run (headless, window, web page).
//
// A host is small: it shows frames, turns its own events into keys and mouse events,
// and waits. Everything a host may do to the PC goes through `Input`; everything the PC
// asks of a host is in `Host`. No host header is reachable from the PC or the program.
//
// Threading model: single-threaded. The program polls the keyboard without pause, as
// it did on the real machine; when a poll finds nothing waiting the PC calls
// `Host::wait`, and the host delivers its input right there, on the program's thread.
// The mouse driver's event subroutine therefore runs only inside `Host::wait`, which
// makes runs deterministic (a script replays exactly) and needs no locks or atomics.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pc {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// What the monitor shows: an indexed picture at the mode's own resolution and the
// palette that says how each colour number looks. Text mode is rendered with the
// console font into the same form, so a host never needs to know which mode is on.
// Every frame is meant to fill a 4:3 area, as on a monitor of the time.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height colour numbers, row by row
  std::array<Rgb, 16> palette{};     // colour number -> shown colour
  bool text = false;                 // true while the PC is in a text mode
};

// The same picture without a copy, and which of its rows changed since the host last
// took one. A host converts only those rows. The view stays valid until the program
// runs again: until the host returns from `Host::wait` or calls another `Input` function.
struct FrameView {
  int width = 0;
  int height = 0;
  const std::uint8_t* pixels = nullptr;  // width * height colour numbers, row by row
  std::array<Rgb, 16> palette{};
  bool text = false;
  // One entry per row, nonzero where the row changed since the last view. Every row
  // counts as changed in the first view and after a change of mode, size or palette.
  std::span<const std::uint8_t> changed;
  int first_changed = 0;  // the band holding every changed row; empty (first > last)
  int last_changed = -1;  // when nothing changed
  // The columns holding every change in those rows (the whole width after a change of
  // mode, size or palette); empty (first > last) when nothing changed.
  int first_changed_column = 0;
  int last_changed_column = -1;
};

enum class MouseButton { left = 0, right = 1, middle = 2 };

// What a host may do to the PC.
class Input {
 public:
  virtual ~Input() = default;

  // Types one key into the BIOS keyboard buffer: scan code in the high byte, character
  // in the low byte (see pc/keyboard/keymap.h to make one). Returns false when the
  // buffer was full and the key was lost, as on the machine.
  virtual bool key(std::uint16_t bios_code) = 0;

  // The mouse moved to (x, y) in pixels of the current mode. The driver clamps the
  // position to the range the program set and calls the event subroutine.
  virtual void mouse_move(int x, int y) = 0;

  // A mouse button went down or up.
  virtual void mouse_button(MouseButton button, bool down) = 0;

  // The picture on the screen now, as a copy (for screenshots and tests).
  [[nodiscard]] virtual Frame frame() const = 0;

  // The picture on the screen now, as a view, with the rows changed since the last
  // call. Taking a view starts the record of changes again.
  [[nodiscard]] virtual FrameView take_frame() = 0;

  // Counts changes of the screen; a host presents a frame when it differs from the last.
  [[nodiscard]] virtual std::uint64_t screen_version() const = 0;
};

// What the PC asks of a host.
class Host {
 public:
  virtual ~Host() = default;

  // The program waits for input and nothing is waiting. Called on the program's
  // thread. The host shows the screen if it changed, then delivers at least one item
  // of input through `input` (blocking until it has some), or ends the run by
  // throwing `pc::HostStop` (see pc/machine.h).
  virtual void wait(Input& input) = 0;
};

}  // namespace pc
