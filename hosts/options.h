// The machine settings of the tobrelin command: options that begin with "--" and come
// before the program's own arguments (a lone "--" ends them).
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "pc/machine.h"

namespace hosts {

struct Options {
  pc::Settings machine;
  bool help = false;
  bool version = false;
  bool headless = false;
  bool fullscreen = false;
  bool lock = false;
  bool echo_text = false;                   // the window copies the text screens to standard output
  std::optional<std::string> input_script;  // --input=SCRIPT
  std::optional<std::string> input_file;    // --input-file=PATH ("-": standard input)
  std::string trace_path;                   // --trace=PATH
  bool keep_time = false;                   // --keep-time: a headless run sleeps through <wait>
  std::string movie_path;                   // --movie=PATH: the headless run as an animated GIF
  std::optional<std::string> replay_file;   // --replay=FILE: a recording played in the window
  double replay_speed = 1.0;                // --replay-speed=FACTOR
  std::vector<std::string> program_args;    // the program's command line after its name
};

// Parses the command line; returns a one-line error for an unknown option or value.
std::variant<Options, std::string> parse_options(int argc, const char* const* argv);

// The text of --help.
std::string usage();

// The program's argv: its name and then `args`, as changeable strings (the program
// upper-cases its option in place).
class ProgramArgs {
 public:
  explicit ProgramArgs(const std::vector<std::string>& args);
  int argc() { return static_cast<int>(pointers_.size()) - 1; }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::vector<char>> strings_;
  std::vector<char*> pointers_;
};

}  // namespace hosts
