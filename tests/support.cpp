/*
 * Runs the whole program on a simulated machine and gathers what it leaves behind for tests to
 * compare. A script is parsed into items for a headless host and then takes the same path as a
 * host supplied by the caller. Helpers beside it make scratch directories, split text and compare
 * pictures. A script or directory that fails is recorded as a test failure, and the caller still
 * gets a value back.
 */
#include "tests/support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <variant>

#include "hosts/files/png.h"
#include "hosts/headless/headless_host.h"
#include "hosts/options.h"
#include "pc/console/console.h"
#include "run/run.h"

namespace testing_support {

Run run(const std::string& script, const std::vector<std::string>& args, const pc::Settings& settings) {
  auto parsed = hosts::parse_script(script);
  if (const auto* fault = std::get_if<hosts::ScriptError>(&parsed)) {
    ADD_FAILURE() << fault->message;
    return Run{};
  }
  hosts::HeadlessHost host(std::move(std::get<std::vector<hosts::ScriptItem>>(parsed)));
  return run_on(host, args, settings);
}

Run run_on(pc::Host& host, const std::vector<std::string>& args, const pc::Settings& settings) {
  // Declared before the machine, whose output and trace callbacks hold a reference to it, so it
  // outlives them.
  Run r;
  pc::Machine machine(settings, host);
  machine.set_stdout([&r](std::string_view bytes) { r.out.append(bytes); });
  machine.set_trace([&r](std::string_view line) { r.trace.append(line); });
  hosts::ProgramArgs program_args(args);
  r.status = pc::run_program(machine, dos::main, program_args.argc(), program_args.argv());
  // Picture and text screen are read after the program returns, while the machine still exists.
  r.frame = machine.frame();
  r.screen = machine.console().lines();
  return r;
}

std::filesystem::path fresh_temp_dir(const std::string& name) {
  std::string pattern = ::testing::TempDir() + "tobrelin-" + name + "-XXXXXX";
  // mkdtemp overwrites the X's in place, so the pattern itself becomes the new directory's path.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a temporary directory " << pattern;
    return std::filesystem::temp_directory_path();
  }
  return pattern;
}

// A final newline adds no empty line, but inner ones count: "a\n\nb\n" gives "a", "", "b", and
// empty text gives nothing.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// An empty result means equal sizes and pixel values; palettes are not compared.
std::string compare_frames(const pc::Frame& actual, const pc::Frame& expected, const std::string& name) {
  std::string verdict;
  if (actual.width != expected.width || actual.height != expected.height) {
    verdict = "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", expected " +
              std::to_string(expected.width) + "x" + std::to_string(expected.height);
  } else {
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
      if (actual.pixels[i] != expected.pixels[i]) {
        // Pixels lie row by row: at width 640, index 1285 is (5, 2).
        const int x = static_cast<int>(i) % actual.width;
        const int y = static_cast<int>(i) / actual.width;
        verdict = "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + "): colour " +
                  std::to_string(actual.pixels[i]) + ", expected " + std::to_string(expected.pixels[i]);
        break;
      }
    }
  }
  if (!verdict.empty()) {
    const std::string path = ::testing::TempDir() + name + "-actual.png";
    hosts::write_png(actual, path);
    verdict += " (actual picture: " + path + ")";
  }
  return verdict;
}

}  // namespace testing_support
