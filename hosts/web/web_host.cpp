// The web page's host. The program runs inside the page's WebAssembly module; the
// picture goes to the page's canvas, and the page's key and pointer events come back
// through a queue that the page keeps (page/queue.js). When the program waits and the queue is empty,
// the module suspends (Asyncify) until the next event arrives, so an idle page uses no
// processor time at all: there is no timer and no polling loop on the browser's side.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hosts/files/movie.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/recording.h"
#include "hosts/options.h"
#include "hosts/pointer/colour_keys.h"
#include "hosts/pointer/pointer_pen.h"
#include "hosts/web/page_keys.h"
#include "pc/machine.h"
#include "run/entry.h"

namespace {

// The page's side of the seam (page/main.js, reached as Module.page). The bodies are
// JavaScript, which the C++ formatter must leave alone.
// clang-format off

// Shows the rows `first` to `last` of a frame: `rgba` holds width * height pixels as
// the canvas takes them (red, green, blue, alpha bytes), of which only those rows are
// new. The buffer stays where it is, so the page may keep a view of it.
EM_JS(void, page_present, (const std::uint8_t* rgba, int width, int height, int first, int last, int text), {
  Module.page.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, first, last, text != 0);
});

// The colour keys of a drawing screen, Y G R B W: each as 0xRRGGBB as the screen shows
// that colour, or -1 where the screen has no such key.
EM_JS(void, page_colour_keys, (const int* colours), {
  Module.page.colourKeys(Array.from(HEAP32.subarray(colours >> 2, (colours >> 2) + 5)));
});

// A finger touched the picture of a PC without a mouse: the page says to use the arrows.
EM_JS(void, page_no_mouse, (), { Module.page.noMouse(); });

// Takes the oldest queued event. fields: kind (1 key, 2 pointer), then for a key the
// modifier bits (1 Shift, 2 Ctrl, 4 Alt) with its code and key value as UTF-8; for a
// pointer its type (0 down, 1 move, 2 up, 3 leave), whether it is a touch (finger or
// pen), its id, x and y in pixels of the picture, the mouse buttons held (1 left, 2
// right, 4 middle) and whether a text screen was shown. Returns 0 when the queue is
// empty.
EM_JS(int, page_take_event, (int* fields, char* code, char* key, int text_size), {
  const e = Module.page.takeEvent();
  if (!e) return 0;
  const f = fields >> 2;
  HEAP32[f] = e.kind;
  if (e.kind === 1) {
    HEAP32[f + 1] = e.mods | 0;
    stringToUTF8(e.code, code, text_size);
    stringToUTF8(e.key, key, text_size);
  } else {
    HEAP32[f + 1] = e.type;
    HEAP32[f + 2] = e.touch ? 1 : 0;
    HEAP32[f + 3] = e.id | 0;
    HEAP32[f + 4] = e.x | 0;
    HEAP32[f + 5] = e.y | 0;
    HEAP32[f + 6] = e.buttons | 0;
    HEAP32[f + 7] = e.text ? 1 : 0;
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

// While a recording plays: waits `ms` milliseconds (for ever when negative), or less
// when the watcher presses a key or taps. Returns 1 then.
EM_ASYNC_JS(int, page_pause, (double ms), { return await Module.page.pause(ms); });
// clang-format on

// The drawing's recording, from the start of its run, for "Save picture".
hosts::Recording the_recording;
// The last movie made (web_movie).
std::vector<std::uint8_t> movie_bytes;

class WebHost final : public pc::Host {
 public:
  explicit WebHost(bool mouse_driver) : pen_(mouse_driver) {}

  // Shows what changed, then delivers one item: one at a time, as the headless host
  // does, so that every pointer movement reaches the program's mouse handler and is
  // drawn, however fast the events come.
  void wait(pc::Input& machine) override {
    present(machine);
    if (watching_ != nullptr) {
      play_next(machine);
      return;
    }
    // What the program is handed is recorded on the way.
    the_recording.wait_begins();
    hosts::RecordingInput input(machine, the_recording);
    for (;;) {
      if (take_one(input)) return;
      page_next_event();
    }
  }

  // Plays `items` (a recording) at its pace times `speed` instead of taking the page's
  // events.
  void watch(const std::vector<hosts::ScriptItem>* items, double speed) {
    watching_ = items;
    speed_ = speed;
  }

  // Converts only the rows that changed into the page's pixels.
  void present(pc::Input& input) {
    const pc::FrameView frame = input.take_frame();
    pen_.screen(frame.text, frame.width, frame.height);
    if (frame.first_changed > frame.last_changed) return;
    const auto size = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
    if (rgba_.size() != size) rgba_.assign(size, 0);
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = canvas_colour(frame.palette[i]);
    for (int y = frame.first_changed; y <= frame.last_changed; ++y) {
      if (frame.changed[static_cast<std::size_t>(y)] == 0) continue;
      const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width);
      for (std::size_t x = 0; x < static_cast<std::size_t>(frame.width); ++x)
        rgba_[row + x] = colours[frame.pixels[row + x] & 15U];
    }
    page_present(reinterpret_cast<const std::uint8_t*>(rgba_.data()), frame.width, frame.height, frame.first_changed,
                 frame.last_changed, frame.text ? 1 : 0);
    if (!frame.text) show_colour_keys(frame);
  }

 private:
  // Canvas pixels are red, green, blue and alpha bytes: one little-endian word.
  static std::uint32_t canvas_colour(pc::Rgb c) {
    return 0xFF000000U | static_cast<std::uint32_t>(c.b) << 16U | static_cast<std::uint32_t>(c.g) << 8U | c.r;
  }

  // The colour each colour key picks on this screen, as the screen's palette shows it.
  void show_colour_keys(const pc::FrameView& frame) {
    std::array<int, 5> keys{};
    // The 4-colour modes are the 320 by 200 ones.
    const auto colours = hosts::colour_keys(frame.width == 320 ? 4 : 16);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const auto number = colours[i].number;
      if (!number) {
        keys[i] = -1;
        continue;
      }
      const pc::Rgb c = frame.palette[static_cast<std::size_t>(*number) & 15U];
      keys[i] = c.r << 16 | c.g << 8 | c.b;
    }
    if (keys == shown_keys_) return;
    shown_keys_ = keys;
    page_colour_keys(keys.data());
  }

  // Delivers the next item: what the pointers made first, then the oldest queued
  // event; false when nothing gave the PC anything.
  bool take_one(pc::Input& input) {
    std::array<int, 8> fields{};
    std::array<char, 32> code{};
    std::array<char, 32> key{};
    for (;;) {
      if (pen_.deliver(input)) return true;
      if (page_take_event(fields.data(), code.data(), key.data(), static_cast<int>(code.size())) == 0) return false;
      if (fields[0] == 1) {
        const pc::Modifiers mods{(fields[1] & 1) != 0, (fields[1] & 2) != 0, (fields[1] & 4) != 0};
        const auto word = hosts::page_key_word({code.data(), key.data(), mods});
        if (!word || !pen_.key(input, *word)) continue;
        page_key_taken(*word);
        return true;
      }
      if (fields[0] != 2 || fields[1] < 0 || fields[1] > 3) continue;
      pen_.take({static_cast<hosts::PointerEvent::Type>(fields[1]),
                 fields[2] != 0 ? hosts::PointerEvent::Kind::touch : hosts::PointerEvent::Kind::mouse, fields[3],
                 fields[4], fields[5], static_cast<unsigned>(fields[6]) & 7U, fields[7] != 0});
      if (pen_.touched_without_mouse()) page_no_mouse();
    }
  }

  // The next item of the recording, after its pause; a key or a tap ends the playing,
  // and so does one once the recording is over.
  void play_next(pc::Input& input) {
    while (next_ < watching_->size()) {
      const hosts::ScriptItem& item = (*watching_)[next_++];
      if (const auto* pause = std::get_if<hosts::WaitItem>(&item)) {
        if (page_pause(std::min(pause->ms, hosts::kLongestPauseMs) / speed_) != 0) throw pc::HostStop{0, ""};
        continue;
      }
      if (std::holds_alternative<hosts::ShotItem>(item)) continue;
      hosts::deliver(item, input);
      return;
    }
    page_pause(-1);
    throw pc::HostStop{0, ""};
  }

  const std::vector<hosts::ScriptItem>* watching_ = nullptr;
  std::size_t next_ = 0;
  double speed_ = 1;
  hosts::PointerPen pen_;
  std::vector<std::uint32_t> rgba_;
  std::array<int, 5> shown_keys_{-2, -2, -2, -2, -2};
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

// The page's settings as the options of a run, or nothing after telling the page why not.
std::optional<hosts::Options> options_of(const char* settings) {
  std::vector<std::string> words = lines_of(settings);
  words.insert(words.begin(), "tobrelin");
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  auto parsed = hosts::parse_options(static_cast<int>(argv.size()), argv.data());
  if (const auto* fault = std::get_if<std::string>(&parsed)) {
    page_fault(fault->c_str());
    return std::nullopt;
  }
  return std::get<hosts::Options>(parsed);
}

// A recording's items, or nothing after telling the page its first fault.
std::optional<std::vector<hosts::ScriptItem>> items_of(const char* script) {
  auto parsed = hosts::parse_script(script);
  if (const auto* fault = std::get_if<hosts::ScriptError>(&parsed)) {
    page_fault(("the recording: " + fault->message).c_str());
    return std::nullopt;
  }
  return std::move(std::get<std::vector<hosts::ScriptItem>>(parsed));
}

int run_on(WebHost& host, const hosts::Options& options, bool trace) {
  pc::Machine machine(options.machine, host);
  machine.set_stdout([](std::string_view bytes) { page_stdout(bytes.data(), static_cast<int>(bytes.size())); });
  if (trace) machine.set_trace([](std::string_view line) { page_trace(line.data(), static_cast<int>(line.size())); });
  hosts::ProgramArgs args(options.program_args);
  const int status = pc::run_program(machine, dos::main, args.argc(), args.argv());
  host.present(machine);
  page_ended(status);
  return status;
}

}  // namespace

// Runs the program once, from power-on, and returns its exit status. The page calls it
// again for "Draw again". With `trace` set, the graphics trace goes to the page.
extern "C" EMSCRIPTEN_KEEPALIVE int web_run(const char* settings, int trace) {
  const auto options = options_of(settings);
  if (!options) return pc::status::bad_usage;
  the_recording.start();
  WebHost host(options->machine.mouse);
  const int status = run_on(host, *options, trace != 0);
  the_recording.finish();
  return status;
}

// The last drawing's recording as a script, up to the last wait the program acted on;
// empty when it grew too long to keep.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_recording() {
  static std::string text;
  text = the_recording.too_long() ? std::string() : the_recording.script();
  return text.c_str();
}

// Plays a recording from power-on, at its pace times `speed` ("Watch again"). Only
// while no drawing runs: the program has one set of globals.
extern "C" EMSCRIPTEN_KEEPALIVE int web_watch(const char* settings, const char* script, double speed) {
  const auto options = options_of(settings);
  if (!options) return pc::status::bad_usage;
  const auto items = items_of(script);
  if (!items) return pc::status::bad_usage;
  WebHost host(options->machine.mouse);
  host.watch(&*items, speed);
  return run_on(host, *options, false);
}

// Makes the movie of a recording (as --movie does) and returns its bytes, kept until
// the next call; web_movie_size() says how many. Null for a recording with a fault.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* web_movie(const char* settings, const char* script) {
  movie_bytes.clear();
  movie_bytes.shrink_to_fit();
  const auto options = options_of(settings);
  if (!options) return nullptr;
  auto items = items_of(script);
  if (!items) return nullptr;
  std::erase_if(*items, [](const hosts::ScriptItem& item) { return std::holds_alternative<hosts::ShotItem>(item); });
  hosts::Movie movie([](const std::uint8_t* b, std::size_t n) { movie_bytes.insert(movie_bytes.end(), b, b + n); });
  hosts::HeadlessHost host(std::move(*items));
  host.watch_waits([&movie, version = ~std::uint64_t{0}](pc::Input& input, std::uint64_t paced_ms) mutable {
    if (input.screen_version() == version) return;
    version = input.screen_version();
    movie.screen(input.frame(), paced_ms);
  });
  pc::Machine machine(options->machine, host);
  machine.set_stdout([](std::string_view) {});
  hosts::ProgramArgs args(options->program_args);
  pc::run_program(machine, dos::main, args.argc(), args.argv());
  movie.screen(machine.frame(), host.paced_ms());
  movie.finish();
  return movie_bytes.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE int web_movie_size() { return static_cast<int>(movie_bytes.size()); }
