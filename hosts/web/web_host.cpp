// The web page's host. The program runs inside the page's WebAssembly module; the
// picture goes to the page's canvas, and the page's key and pointer events come back
// through a queue that page.js keeps. When the program waits and the queue is empty,
// the module suspends (Asyncify) until the next event arrives, so an idle page uses no
// processor time at all: there is no timer and no polling loop on the browser's side.
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hosts/options.h"
#include "hosts/web/page_keys.h"
#include "pc/machine.h"
#include "run/entry.h"

namespace {

// The page's side of the seam (page.js, reached as Module.page). The bodies are
// JavaScript, which the C++ formatter must leave alone.
// clang-format off

// Shows a frame: `pixels` holds width * height colour numbers, `rgb` 16 palette
// entries of three bytes.
EM_JS(void, page_present, (const std::uint8_t* pixels, int width, int height, const std::uint8_t* rgb, int text), {
  Module.page.present(HEAPU8.subarray(pixels, pixels + width * height), width, height, HEAPU8.subarray(rgb, rgb + 48),
                      text != 0);
});

// Takes the oldest queued event. fields: kind (1 key, 2 move, 3 button), then for a
// key the modifier bits (1 Shift, 2 Ctrl, 4 Alt) with its code and key value as
// UTF-8; for a move x and y in pixels of the picture; for a button its number
// (0 left, 1 right, 2 middle) and 1 for down. Returns 0 when the queue is empty.
EM_JS(int, page_take_event, (int* fields, char* code, char* key, int text_size), {
  const e = Module.page.takeEvent();
  if (!e) return 0;
  HEAP32[fields >> 2] = e.kind;
  HEAP32[(fields >> 2) + 1] = e.a | 0;
  HEAP32[(fields >> 2) + 2] = e.b | 0;
  if (e.kind === 1) {
    stringToUTF8(e.code, code, text_size);
    stringToUTF8(e.key, key, text_size);
  }
  return 1;
});

// Suspends the program until the page has an event queued.
EM_ASYNC_JS(void, page_next_event, (), { await Module.page.nextEvent(); });

// The program's standard output, for the browser's console.
EM_JS(void, page_stdout, (const char* bytes, int length), { Module.page.stdout(HEAPU8.slice(bytes, bytes + length)); });

// Lines of the graphics trace, when the page asked for it (its tests do).
EM_JS(void, page_trace, (const char* bytes, int length), { Module.page.trace(HEAPU8.slice(bytes, bytes + length)); });

// A key went into the keyboard buffer (the page keeps the last few, for its tests).
EM_JS(void, page_key_taken, (int word), { Module.page.keyTaken(word); });

// The page settings could not be used: one line for the page to show.
EM_JS(void, page_fault, (const char* message), { Module.page.fault(UTF8ToString(message)); });

// The program ended with `status`; its last screen is shown.
EM_JS(void, page_ended, (int status), { Module.page.ended(status); });
// clang-format on

class WebHost final : public pc::Host {
 public:
  // Shows what changed, then delivers one event: one at a time, as the headless host
  // does, so that every pointer movement reaches the program's mouse handler and is
  // drawn, however fast the events come.
  void wait(pc::Input& input) override {
    present(input);
    for (;;) {
      if (take_one(input)) return;
      page_next_event();
    }
  }

  void present(const pc::Input& input) {
    if (input.screen_version() == shown_version_) return;
    shown_version_ = input.screen_version();
    const pc::Frame frame = input.frame();
    std::array<std::uint8_t, 48> rgb{};
    for (std::size_t i = 0; i < frame.palette.size(); ++i) {
      rgb[3 * i] = frame.palette[i].r;
      rgb[3 * i + 1] = frame.palette[i].g;
      rgb[3 * i + 2] = frame.palette[i].b;
    }
    page_present(frame.pixels.data(), frame.width, frame.height, rgb.data(), frame.text ? 1 : 0);
  }

 private:
  // Delivers the oldest queued event; false when none was queued or it gave the PC
  // nothing (a key the BIOS has no word for).
  bool take_one(pc::Input& input) {
    std::array<int, 3> fields{};
    std::array<char, 32> code{};
    std::array<char, 32> key{};
    while (page_take_event(fields.data(), code.data(), key.data(), static_cast<int>(code.size())) != 0) {
      switch (fields[0]) {
        case 1: {
          const pc::Modifiers mods{(fields[1] & 1) != 0, (fields[1] & 2) != 0, (fields[1] & 4) != 0};
          const auto word = hosts::page_key_word({code.data(), key.data(), mods});
          if (!word) continue;
          input.key(*word);
          page_key_taken(*word);
          return true;
        }
        case 2: input.mouse_move(fields[1], fields[2]); return true;
        case 3: {
          if (fields[1] < 0 || fields[1] > 2) continue;
          input.mouse_button(static_cast<pc::MouseButton>(fields[1]), fields[2] != 0);
          return true;
        }
        default: continue;
      }
    }
    return false;
  }

  std::uint64_t shown_version_ = 0;
};

// The page's settings come one to a line, as machine settings of the tobrelin
// command ("--adapter=ega64", "--no-mouse", "--text-mode=bw40"), then "--" and the
// program's option, if any.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

// Runs the program once, from power-on, and returns its exit status. The page calls it
// again for "Start again". With `trace` set, the graphics trace goes to the page.
extern "C" EMSCRIPTEN_KEEPALIVE int web_run(const char* settings, int trace) {
  std::vector<std::string> words = lines_of(settings);
  words.insert(words.begin(), "tobrelin");
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  auto parsed = hosts::parse_options(static_cast<int>(argv.size()), argv.data());
  if (const auto* fault = std::get_if<std::string>(&parsed)) {
    page_fault(fault->c_str());
    return pc::status::bad_usage;
  }
  const auto& options = std::get<hosts::Options>(parsed);
  WebHost host;
  pc::Machine machine(options.machine, host);
  machine.set_stdout([](std::string_view bytes) { page_stdout(bytes.data(), static_cast<int>(bytes.size())); });
  if (trace != 0)
    machine.set_trace([](std::string_view line) { page_trace(line.data(), static_cast<int>(line.size())); });
  hosts::ProgramArgs args(options.program_args);
  const int status = pc::run_program(machine, dos::main, args.argc(), args.argv());
  host.present(machine);
  page_ended(status);
  return status;
}
