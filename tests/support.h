// Running the program in-process on a headless machine, for tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "pc/host.h"
#include "pc/machine.h"

namespace testing_support {

struct Run {
  int status = -1;
  std::string out;                  // the program's standard output, byte for byte
  std::string trace;                // graphics-library calls, one per line
  pc::Frame frame;                  // the screen when the run ended
  std::vector<std::string> screen;  // text-screen lines when the run ended
};

// Runs the program with `args` (after its name) on a machine with `settings`, typing
// `script` (headless script syntax). Fails the calling test if the script does not parse.
Run run(const std::string& script, const std::vector<std::string>& args = {}, const pc::Settings& settings = {});

// The lines of `text` (split at '\n').
std::vector<std::string> lines_of(const std::string& text);

// Runs the program as `run` does, on any host.
Run run_on(pc::Host& host, const std::vector<std::string>& args = {}, const pc::Settings& settings = {});

// A new empty directory of its own under the test temporary folder, named after
// `name` and unique, so that test runs at the same time never share one.
std::filesystem::path fresh_temp_dir(const std::string& name);

// Writes a picture for a failed comparison and names the first differing pixel.
// Returns an empty string when `actual` and `expected` are the same picture.
std::string compare_frames(const pc::Frame& actual, const pc::Frame& expected, const std::string& name);

}  // namespace testing_support
