/*
 * Joins the PC's devices and passes control between program and host. When polling or a blocking
 * read finds nothing, wait_for_host calls the host, which feeds keys and mouse events back into
 * the same Machine before the program goes on. Text output goes to the sink and the console, while
 * take_frame picks the graphics or text picture and the rows changed in it. run_program wraps a
 * whole run and turns its endings, by return or by exception, into one exit status.
 */
#include "pc/machine.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pc/console/console.h"
#include "pc/console/font.h"
#include "pc/dos/memory.h"
#include "pc/graphics/library.h"
#include "pc/keyboard/keyboard.h"
#include "pc/mouse/driver.h"

namespace pc {
namespace {
Machine* current = nullptr;
constexpr int kEmptyTestsMakeAWait = 3;
}  // namespace

Machine::Machine(const Settings& settings, Host& host)
    : settings_(settings),
      host_(host),
      memory_(std::make_unique<DosMemory>()),
      console_(std::make_unique<Console>(settings.text_mode)),
      keyboard_(std::make_unique<Keyboard>()),
      mouse_(std::make_unique<MouseDriver>(settings.mouse, *memory_)),
      previous_(current) {
  // The Graphics built next receives *this while graphics_ is still null, so its constructor must
  // not call graphics().
  current = this;
  graphics_ = std::make_unique<Graphics>(settings.adapter, *this);
  stdout_sink_ = [this](std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::ferror(stdout) == 0) return;
    const int error = errno != 0 ? errno : EIO;
    // Set before the throw, so that finish_stdout, which run_program calls after catching it,
    // doesn't report the same fault again.
    stdout_reported_ = true;
    throw HostStop{status::host_failure, std::string("cannot write standard output: ") + std::strerror(error)};
  };
}

std::string Machine::finish_stdout() {
  if (!own_stdout_ || stdout_reported_) return {};
  // Cleared first, so that an old errno isn't blamed when only the stream's sticky error flag is
  // set; EIO then stands in.
  errno = 0;
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return {};
  stdout_reported_ = true;
  return std::string("cannot write standard output: ") + std::strerror(errno != 0 ? errno : EIO);
}

// Machines nest like a stack: destroy them in reverse order of construction, or current is left
// pointing at a dead one.
Machine::~Machine() { current = previous_; }

Machine& machine() { return *current; }

void Machine::set_stdout(std::function<void(std::string_view)> sink) {
  stdout_sink_ = std::move(sink);
  own_stdout_ = false;
}

void Machine::write_stdout(std::string_view bytes) {
  note_activity();
  // The sink goes first: if it throws, the text reaches neither the console nor the screen
  // version.
  stdout_sink_(bytes);
  console_->write(bytes);
  screen_changed();
}

void Machine::set_trace(std::function<void(std::string_view)> sink) { trace_sink_ = std::move(sink); }

void Machine::library_call(std::string_view name, std::initializer_list<long> args) {
  library_call(name, std::span<const long>(args.begin(), args.size()));
}

void Machine::library_call(std::string_view name, std::span<const long> args) {
  // Counted before the trace check, so a run waits at the same points with tracing on or off.
  note_activity();
  if (!trace_sink_) return;
  std::string line(name);
  for (const long a : args) {
    line += ' ';
    line += std::to_string(a);
  }
  line += '\n';
  trace_sink_(line);
}

void Machine::wait_for_host() {
  empty_tests_ = 0;
  host_.wait(*this);
}

void Machine::empty_key_test() {
  if (++empty_tests_ >= kEmptyTestsMakeAWait) wait_for_host();
}

// Loops because a wait may bring only mouse events, which leave a condition such as "a key is
// waiting" unmet.
void Machine::wait_until(const std::function<bool()>& done) {
  while (!done()) wait_for_host();
}

bool Machine::key(std::uint16_t bios_code) { return keyboard_->push(bios_code); }

void Machine::mouse_move(int x, int y) { mouse_->move(x, y); }

void Machine::mouse_button(MouseButton button, bool down) { mouse_->button(button, down); }

Frame Machine::frame() const { return graphics_->active() ? graphics_->frame() : console_->frame(); }

FrameView Machine::take_frame() {
  FrameView v;
  ChangedRows* rows = nullptr;
  if (graphics_->active()) {
    const gfx::Canvas& canvas = graphics_->canvas();
    v.width = canvas.width();
    v.height = canvas.height();
    v.pixels = canvas.pixels().data();
    v.palette = graphics_->palette();
    rows = &graphics_->changed_rows();
  } else {
    v.pixels = console_->picture().data();
    v.width = console_->columns() * kGlyphWidth;
    v.height = Console::kLines * kGlyphHeight;
    v.palette = Console::palette();
    v.text = true;
    rows = &console_->changed_rows();
  }
  // A new palette recolours pixels whose numbers stayed the same, so every row must be converted
  // again. The initial width of -1 makes the first view differ too.
  if (v.width != shown_.width || v.height != shown_.height || v.text != shown_.text || v.palette != shown_.palette) {
    rows->mark_all();
    shown_ = Shown{v.width, v.height, v.text, v.palette};
  }
  // The flags are kept in a member because v.changed is a span and owns nothing.
  rows->hand_over(handed_);
  v.changed = handed_.flags();
  const auto& flags = v.changed;
  const auto marked = [](std::uint8_t f) { return f != 0; };
  const auto first = std::find_if(flags.begin(), flags.end(), marked);
  if (first != flags.end()) {
    v.first_changed = static_cast<int>(first - flags.begin());
    // With flags 0 1 0 1 0 the reverse search stops at row 3, rend() minus it is 4, and the result
    // is 3.
    v.last_changed = static_cast<int>(flags.rend() - std::find_if(flags.rbegin(), flags.rend(), marked)) - 1;
    v.first_changed_column = handed_.left();
    v.last_changed_column = handed_.right();
  }
  return v;
}

int run_program(Machine& m, int (*entry)(int, char**), int argc, char** argv) {
  int status = 0;
  // The command as it was typed at the DOS prompt stands on the screen when the
  // program starts; text the program writes before it changes the mode follows it.
  std::string command = "C:\\>";
  for (int i = 0; i < argc; ++i) command += std::string(i > 0 ? " " : "") + argv[i];
  // Written straight to the console, so the command line appears on the screen but not in standard
  // output.
  m.console().write(command + "\n");
  try {
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    // Keeps the low byte, as a DOS exit status does: -1 becomes 255 and 256 becomes 0.
    status = entry(argc, args.data()) & 0xFF;
  } catch (const ProgramExit& e) {
    status = e.status;
  } catch (const HostStop& e) {
    if (!e.message.empty()) std::fprintf(stderr, "tobrelin: %s\n", e.message.c_str());
    status = e.status;
  }
  // Runs after every ending handled above; a failed flush replaces even a successful status.
  if (const std::string fault = m.finish_stdout(); !fault.empty()) {
    std::fprintf(stderr, "tobrelin: %s\n", fault.c_str());
    status = status::host_failure;
  }
  return status;
}

}  // namespace pc
