/*
 * Turns the command line into Options or a one-line fault, and builds the argument array for the
 * program. parse_options() consumes the leading "--" arguments, looks adapter and text mode names
 * up in two tables, checks combinations once all settings are read, and copies the remaining
 * arguments unexamined. ProgramArgs makes a null-terminated array of changeable strings from such
 * a list. The names in the messages and in usage() are written out by hand, so a new adapter or
 * text mode must be added there as well as in its table.
 */
#include "hosts/options.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace hosts {
namespace {

// The size is part of the type: a row too many does not compile, while a row too few leaves an
// entry with an empty name.
constexpr std::array<std::pair<std::string_view, pc::Adapter>, 11> kAdapters = {{
    {"vga", pc::Adapter::vga},
    {"ega", pc::Adapter::ega},
    {"ega64", pc::Adapter::ega64},
    {"cga", pc::Adapter::cga},
    {"mcga", pc::Adapter::mcga},
    {"att400", pc::Adapter::att400},
    {"ibm8514", pc::Adapter::ibm8514},
    {"egamono", pc::Adapter::egamono},
    {"herc", pc::Adapter::herc},
    {"pc3270", pc::Adapter::pc3270},
    {"none", pc::Adapter::none},
}};

constexpr std::array<std::pair<std::string_view, pc::TextMode>, 5> kTextModes = {{
    {"c80", pc::TextMode::c80},
    {"bw80", pc::TextMode::bw80},
    {"bw40", pc::TextMode::bw40},
    {"c40", pc::TextMode::c40},
    {"mono", pc::TextMode::mono},
}};

// Begins with a space because it is appended directly to a message.
constexpr std::string_view kAdapterNames =
    " (vga, ega, ega64, cga, mcga, att400, ibm8514, egamono, herc, pc3270, none)";
constexpr std::string_view kTextModeNames = " (c80, bw80, bw40, c40, mono)";

// Searches in order and compares exactly, so "VGA" is not found where "vga" is.
template <typename T, std::size_t N>
std::optional<T> look_up(const std::array<std::pair<std::string_view, T>, N>& table, std::string_view name) {
  for (const auto& [n, v] : table)
    if (n == name) return v;
  return std::nullopt;
}

}  // namespace

// Settings end at the first argument without "--". In "tobrelin VGA --headless" both words
// therefore go to the program, and the run is not headless.
std::variant<Options, std::string> parse_options(int argc, const char* const* argv) {
  Options o;
  // Shared with the loop at the end, which goes on where this one stops. It starts at 1 to skip
  // the command's own name.
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Must come before the prefix test, which "--" would pass, only to be refused as an unknown
    // setting. The step past it keeps it from the program.
    if (arg == "--") {
      ++i;
      break;
    }
    if (!arg.starts_with("--")) break;
    // Only the first '=' splits: "--input=a=b" gives the name "--input" and the value "a=b".
    // Without one, eq is npos and the name is the whole argument.
    const std::size_t eq = arg.find('=');
    const std::string_view name = arg.substr(0, eq);
    const bool has_value = eq != std::string_view::npos;
    const std::string_view value = has_value ? arg.substr(eq + 1) : std::string_view{};
    // An '=' with nothing after it counts as a value too, so "--lock=" is refused.
    const auto flag = [&](bool& field) -> std::optional<std::string> {
      if (has_value) return "the machine setting " + std::string(name) + " takes no value";
      field = true;
      return std::nullopt;
    };
    std::optional<std::string> fault;
    if (name == "--help") {
      fault = flag(o.help);
    } else if (name == "--version") {
      fault = flag(o.version);
    } else if (name == "--headless") {
      fault = flag(o.headless);
    } else if (name == "--fullscreen") {
      fault = flag(o.fullscreen);
    } else if (name == "--lock") {
      fault = flag(o.lock);
    } else if (name == "--echo-text") {
      fault = flag(o.echo_text);
    } else if (name == "--no-mouse") {
      // The setting switches something off, so flag() only checks the form, with a local to write
      // to, and the field is cleared separately.
      bool no_mouse = false;
      fault = flag(no_mouse);
      o.machine.mouse = false;
    } else if (name == "--adapter") {
      // A missing value and an empty one get the same answer, which lists the names. When a
      // setting is repeated, the last one holds.
      if (value.empty()) return "--adapter needs =NAME" + std::string(kAdapterNames);
      const auto a = look_up(kAdapters, value);
      if (!a) return "unknown adapter '" + std::string(value) + "'" + std::string(kAdapterNames);
      o.machine.adapter = *a;
    } else if (name == "--text-mode") {
      if (value.empty()) return "--text-mode needs =MODE" + std::string(kTextModeNames);
      const auto m = look_up(kTextModes, value);
      if (!m) return "unknown text mode '" + std::string(value) + "'" + std::string(kTextModeNames);
      o.machine.text_mode = *m;
    } else if (name == "--input") {
      // Tests for the '=' and not for an empty value: "--input=" is a valid script with nothing in
      // it.
      if (!has_value) return "--input needs =SCRIPT";
      o.input_script = std::string(value);
    } else if (name == "--input-file") {
      if (value.empty()) return "--input-file needs =PATH (- for standard input)";
      o.input_file = std::string(value);
    } else if (name == "--keep-time") {
      fault = flag(o.keep_time);
    } else if (name == "--movie") {
      if (value.empty()) return "--movie needs =PATH (a .gif file)";
      o.movie_path = std::string(value);
    } else if (name == "--replay") {
      if (value.empty()) return "--replay needs =FILE (a recording)";
      o.replay_file = std::string(value);
    } else if (name == "--replay-speed") {
      // strtod needs a terminated string, and `end` is compared with the end of this same copy.
      const std::string text(value);
      char* end = nullptr;
      const double speed = text.empty() ? 0 : std::strtod(text.c_str(), &end);
      // The range is written as a negated test so that NaN, which fails both comparisons, is
      // refused. For "2x" `end` stops at the 'x' and the value is refused as well.
      if (text.empty() || end != text.c_str() + text.size() || !(speed >= 0.1 && speed <= 100))
        return "--replay-speed needs =FACTOR, a number from 0.1 to 100 (2 plays twice as fast)";
      o.replay_speed = speed;
    } else if (name == "--trace") {
      if (value.empty()) return "--trace needs =PATH";
      o.trace_path = std::string(value);
    } else {
      return "unknown machine setting " + std::string(arg) + " (see tobrelin --help)";
    }
    if (fault) return *fault;
  }
  // Combinations are checked after the loop, so the order of the settings does not matter. They
  // are checked even when --help is given.
  if (o.input_script && o.input_file) return "give either --input or --input-file, not both";
  if ((o.keep_time || !o.movie_path.empty()) && !o.headless) return "--keep-time and --movie need --headless";
  if (o.replay_file && (o.headless || o.lock))
    return "--replay plays a recording in the window, without --headless or --lock";
  // Copied without a look at their form, so after a lone "--" the program can receive arguments
  // that begin with "--" themselves.
  for (; i < argc; ++i) o.program_args.emplace_back(argv[i]);
  return o;
}

std::string usage() {
  return "Usage: tobrelin [machine settings] [--] [program option]\n"
         "\n"
         "The program option is the drawing program's own: CGAD, VGAD, EGAD, CGA, VGA, EGA or DOS\n"
         "chooses the display, and ? shows its help text (tobrelin '?').\n"
         "\n"
         "Machine settings, one per line (they come first; a lone -- ends them):\n"
         "  --adapter=NAME     display adapter (default vga): vga ega ega64 cga mcga att400 ibm8514 egamono herc "
         "pc3270 none\n"
         "  --no-mouse         the machine has no mouse driver\n"
         "  --text-mode=MODE   text mode at start (default c80): c80 bw80 bw40 c40 mono\n"
         "  --fullscreen       start the window full screen (Alt+Enter switches)\n"
         "  --lock             child lock: full screen, keys and mouse kept, a new drawing after each; hold Ctrl+Alt+Q "
         "two seconds to leave\n"
         "  --echo-text        the window also writes the text screens to standard output (as a headless run "
         "always does)\n"
         "  --headless         no window; input from --input or --input-file\n"
         "  --input=SCRIPT     the input script: keys as typed, <Enter>, <F1>, <move X Y>, <click left>, <shot PATH>, "
         "...\n"
         "  --input-file=PATH  the input script from a file (- for standard input)\n"
         "  --trace=PATH       write one line per graphics-library call to PATH\n"
         "  --keep-time        a headless run sleeps through the script's <wait MS> pauses\n"
         "  --movie=PATH       write the headless run as an animated GIF, at the pace of its <wait MS> pauses\n"
         "  --replay=FILE      play a saved recording in the window (any key or click ends it)\n"
         "  --replay-speed=FACTOR  how fast --replay plays (default 1; 2 is twice as fast)\n"
         "  --help             this text\n"
         "  --version          the name and version, then end\n"
         "\n"
         "In the window: Alt+Enter switches full screen, Ctrl+Alt+S saves the picture.\n"
         "The window sends its pixels to the screen as they are; with SDL_FRAMEBUFFER_ACCELERATION=1\n"
         "in the environment it presents them through SDL's renderer (OpenGL) instead.\n"
         "\n"
         "Exit status: the program's own (0, or its error number), or 2 for a bad setting or\n"
         "script, 3 when the input script ran out, 4 when a file or standard output could\n"
         "not be written, 5 when the window was closed or the child lock left, 6 when no\n"
         "window could be opened, 128 + N when signal N (Ctrl+C: 2) ended it.\n";
}

ProgramArgs::ProgramArgs(const std::vector<std::string>& args) {
  // A vector of characters adds no terminator, so here and below the '\0' is put in explicitly.
  strings_.emplace_back(std::vector<char>{'t', 'o', 'b', 'r', 'e', 'l', 'i', 'n', '\0'});
  for (const std::string& a : args) {
    strings_.emplace_back(a.begin(), a.end());
    strings_.back().push_back('\0');
  }
  // Pointers are taken only when all the strings are finished, since appending the '\0' may move a
  // string's bytes.
  for (auto& s : strings_) pointers_.push_back(s.data());
  // The closing null is what a C argv ends with, and argc() leaves it out: for the one argument
  // "VGA" there are three pointers and argc() is 2.
  pointers_.push_back(nullptr);
}

}  // namespace hosts
