// The emulated PC: one machine with its adapter, text console, keyboard, mouse driver
// and DOS memory. The program reaches it only through the old names of pc/*/ face
// headers (namespace dos); a host through pc/host.h, this header and the few others
// the README names.
//
// One machine is current at a time (`pc::machine()`); a run builds a fresh one, so a
// machine starts "switched off" and every run starts from power-on.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "pc/host.h"
#include "pc/screen/changed_rows.h"

namespace pc {

class Graphics;
class Console;
class Keyboard;
class MouseDriver;
class DosMemory;

// The display adapter fitted in the machine.
enum class Adapter { vga, ega, ega64, cga, mcga, att400, ibm8514, egamono, herc, pc3270, none };

// BIOS text-mode numbers.
enum class TextMode : std::uint8_t { bw40 = 0, c40 = 1, bw80 = 2, c80 = 3, mono = 7 };

struct Settings {
  Adapter adapter = Adapter::vga;
  bool mouse = true;                   // a mouse driver is installed
  TextMode text_mode = TextMode::c80;  // the text mode the program starts in
};

// Exit statuses of the machine itself. The program ends with 0, 10, 11, 12 or the
// low 8 bits of a graphics failure code (244, 251 to 254); these are none of those.
namespace status {
inline constexpr int bad_usage = 2;      // unknown machine setting, bad script
inline constexpr int input_ended = 3;    // the input script ran out while the program waited
inline constexpr int host_failure = 4;   // a screenshot or other host file could not be written
inline constexpr int window_closed = 5;  // the window was closed by its user
inline constexpr int no_display = 6;     // no window could be opened
}  // namespace status

// Thrown by `dos::exit`: the program ends with this status (already cut to 8 bits).
struct ProgramExit {
  int status;
};

// Thrown by a host to end the run from outside the program (script used up, window
// closed). The message, if any, is one line for standard error.
struct HostStop {
  int status;
  std::string message;
};

class Machine final : public Input {
 public:
  Machine(const Settings& settings, Host& host);
  ~Machine() override;
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  [[nodiscard]] const Settings& settings() const { return settings_; }
  Graphics& graphics() { return *graphics_; }
  Console& console() { return *console_; }
  Keyboard& keyboard() { return *keyboard_; }
  MouseDriver& mouse() { return *mouse_; }
  DosMemory& memory() { return *memory_; }
  [[nodiscard]] const Graphics& graphics() const { return *graphics_; }
  [[nodiscard]] const Console& console() const { return *console_; }

  // Where the program's standard output goes: by default the process's standard
  // output; tests collect it instead. A write to the process's standard output that
  // fails (a closed pipe, a full disk) ends the run (HostStop, status 4).
  void set_stdout(std::function<void(std::string_view)> sink);
  void write_stdout(std::string_view bytes);
  // Sends on what is still held for the process's standard output. Returns an empty
  // string, or the one-line fault when it cannot be written and no fault was reported.
  std::string finish_stdout();

  // The graphics trace: one line per library call the program makes. Off by default.
  void set_trace(std::function<void(std::string_view)> sink);

  // Every face function of the graphics library calls this once with its name and
  // integer arguments; it writes the trace line and counts as activity (see poll).
  void library_call(std::string_view name, std::initializer_list<long> args);
  // The same for calls whose argument count varies (drawpoly, fillpoly).
  void library_call(std::string_view name, std::span<const long> args);

  // Something other than a keyboard test happened (console output, mouse driver call).
  void note_activity() { empty_tests_ = 0; }

  // The keyboard test found the buffer empty. The program polls without pause; a
  // poll becomes a wait for the host only after three empty tests in a row with no
  // other call to the PC between them. The drawing loop's wait gets there at once,
  // while the single tests that a drawing makes between its shapes (to throw away
  // keys typed meanwhile) never do, so a drawing never swallows input that comes
  // after it in a script.
  void empty_key_test();

  // Asks the host for input until `done()` holds (used where the program blocks:
  // taking a key from an empty buffer).
  void wait_until(const std::function<bool()>& done);

  // The screen changed (graphics drawing, text output, a mode change).
  void screen_changed() { ++screen_version_; }

  // Input, for hosts.
  bool key(std::uint16_t bios_code) override;
  void mouse_move(int x, int y) override;
  void mouse_button(MouseButton button, bool down) override;
  [[nodiscard]] Frame frame() const override;
  [[nodiscard]] FrameView take_frame() override;
  [[nodiscard]] std::uint64_t screen_version() const override { return screen_version_; }

 private:
  void wait_for_host();

  Settings settings_;
  Host& host_;
  std::unique_ptr<DosMemory> memory_;
  std::unique_ptr<Console> console_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<MouseDriver> mouse_;
  std::unique_ptr<Graphics> graphics_;
  std::function<void(std::string_view)> stdout_sink_;
  bool own_stdout_ = true;        // the sink is the process's standard output
  bool stdout_reported_ = false;  // a failed write to it has ended the run
  std::function<void(std::string_view)> trace_sink_;
  int empty_tests_ = 0;
  std::uint64_t screen_version_ = 1;
  Machine* previous_ = nullptr;

  // What the last view showed, to tell when every row counts as changed, and the
  // changed rows it handed over.
  struct Shown {
    int width = -1, height = -1;
    bool text = false;
    std::array<Rgb, 16> palette{};
  } shown_;
  ChangedRows handed_;
};

// The machine the program is running on. Only valid while a Machine exists.
Machine& machine();

// Runs the program's entry (`dos::main`) on `m` with the program's command line
// (argv[0] is the program name; the strings are the program's to change) and returns
// its exit status. A `HostStop` ends the run too: its message goes to standard error
// and its status is returned.
int run_program(Machine& m, int (*entry)(int, char**), int argc, char** argv);

}  // namespace pc
