#include "hosts/headless/run_headless.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "hosts/files/trace_file.h"
#include "hosts/headless/headless_host.h"
#include "pc/machine.h"
#include "run/run.h"

namespace hosts {
namespace {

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

int run_headless(const Options& options, ShotWriter write_shot) {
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
  HeadlessHost host(std::move(std::get<std::vector<ScriptItem>>(parsed)), write_shot);
  pc::Machine machine(options.machine, host);
  TraceFile trace(options.trace_path);
  if (const std::string fault = trace.open(); !fault.empty()) {
    std::fprintf(stderr, "tobrelin: %s\n", fault.c_str());
    return pc::status::host_failure;
  }
  trace.attach(machine);
  ProgramArgs args(options.program_args);
  const int status = pc::run_program(machine, dos::main, args.argc(), args.argv());
  if (const std::string fault = trace.finish(); !fault.empty()) {
    std::fprintf(stderr, "tobrelin: %s\n", fault.c_str());
    return pc::status::host_failure;
  }
  return status;
}

}  // namespace hosts
