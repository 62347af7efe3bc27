#include "hosts/headless/run_headless.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

#include "hosts/headless/headless_host.h"
#include "pc/machine.h"
#include "run/run.h"

namespace hosts {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};

std::optional<std::string> read_script(const Options& o, std::string& text) {
  if (o.input_script) {
    text = *o.input_script;
  } else if (o.input_file) {
    if (*o.input_file == "-") {
      text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
      std::ifstream in(*o.input_file, std::ios::binary);
      if (!in) return "cannot read input file " + *o.input_file + ": " + std::strerror(errno);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  return std::nullopt;
}

}  // namespace

int run_headless(const Options& options) {
  std::string text;
  if (const auto fault = read_script(options, text)) {
    std::fprintf(stderr, "tobrelin: %s\n", fault->c_str());
    return pc::status::bad_usage;
  }
  auto parsed = parse_script(text);
  if (const auto* fault = std::get_if<ScriptError>(&parsed)) {
    std::fprintf(stderr, "tobrelin: %s\n", fault->message.c_str());
    return pc::status::bad_usage;
  }
  std::unique_ptr<std::FILE, FileCloser> trace;
  if (!options.trace_path.empty()) {
    trace.reset(std::fopen(options.trace_path.c_str(), "w"));
    if (!trace) {
      std::fprintf(stderr, "tobrelin: cannot write trace %s: %s\n", options.trace_path.c_str(), std::strerror(errno));
      return pc::status::host_failure;
    }
  }
  HeadlessHost host(std::move(std::get<std::vector<ScriptItem>>(parsed)));
  pc::Machine machine(options.machine, host);
  if (trace) {
    std::FILE* f = trace.get();
    machine.set_trace([f](std::string_view line) { std::fwrite(line.data(), 1, line.size(), f); });
  }
  ProgramArgs args(options.program_args);
  const int status = pc::run_program(machine, dos::main, args.argc(), args.argv());
  if (trace && std::fflush(trace.get()) != 0) {
    std::fprintf(stderr, "tobrelin: cannot write trace %s: %s\n", options.trace_path.c_str(), std::strerror(errno));
    return pc::status::host_failure;
  }
  return status;
}

}  // namespace hosts
