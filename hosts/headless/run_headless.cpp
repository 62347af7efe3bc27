#include "hosts/headless/run_headless.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hosts/files/movie.h"
#include "hosts/files/output_file.h"
#include "hosts/files/trace_file.h"
#include "hosts/headless/headless_host.h"
#include "pc/machine.h"
#include "run/entry.h"

namespace hosts {
namespace {

// The files a run reads and writes: none that is written may be another of them, or
// it would be written over (a screenshot over the trace, the trace over the script,
// or over the file standard input reads).
class NamedFiles {
 public:
  // Adds the file `path`, described as `what`, that the run writes (or only reads);
  // returns a fault when a file it writes is another one of them.
  std::string add(const std::string& what, const std::string& path, bool written = true) {
    return add(what, identify(path), written);
  }
  std::string add(const std::string& what, FileIdentity id, bool written) {
    for (const Named& other : named_)
      if ((written || other.written) && id.same_file(other.id))
        return what + " is the same file as " + other.what + "; name each file once";
    if (id.regular) named_.push_back(Named{what, std::move(id), written});
    return {};
  }

 private:
  struct Named {
    std::string what;
    FileIdentity id;
    bool written;
  };
  std::vector<Named> named_;
};

int fail(int status, const std::string& message) {
  std::fprintf(stderr, "tobrelin: %s\n", message.c_str());
  return status;
}

}  // namespace

int run_headless(const Options& options, ShotWriter write_shot) {
  std::unique_ptr<ScriptSource> source;
  if (options.input_file) {
    auto opened = open_script_file(*options.input_file);
    if (const auto* fault = std::get_if<std::string>(&opened)) return fail(pc::status::bad_usage, *fault);
    source = std::move(std::get<std::unique_ptr<ScriptSource>>(opened));
  } else {
    source = std::make_unique<TextSource>(options.input_script ? std::string_view(*options.input_script) : "");
  }

  NamedFiles files;
  files.add("standard input", identify_descriptor(0, "standard input"), false);
  if (options.input_file && *options.input_file != "-")
    if (const auto fault = files.add("the input file " + *options.input_file, *options.input_file, false);
        !fault.empty())
      return fail(pc::status::bad_usage, fault);
  if (!options.trace_path.empty())
    if (const auto fault = files.add("the trace " + options.trace_path, options.trace_path); !fault.empty())
      return fail(pc::status::bad_usage, fault);
  if (!options.movie_path.empty())
    if (const auto fault = files.add("the movie " + options.movie_path, options.movie_path); !fault.empty())
      return fail(pc::status::bad_usage, fault);

  // A script that can be read twice (a file, --input) is checked whole before the run,
  // so that its faults and its screenshots' paths stop the run before anything is
  // written. One from a pipe or a terminal is checked as it is read.
  if (source->rewind()) {
    ScriptReader reader(*source);
    NamedFiles checked = files;
    for (;;) {
      auto next = reader.next();
      if (const auto* fault = std::get_if<ScriptError>(&next)) return fail(pc::status::bad_usage, fault->message);
      if (std::holds_alternative<std::monostate>(next)) break;
      if (const auto* shot = std::get_if<ShotItem>(&std::get<ScriptItem>(next)))
        if (const auto fault = checked.add("the screenshot " + shot->path, shot->path); !fault.empty())
          return fail(pc::status::bad_usage, fault);
    }
    if (!source->rewind()) return fail(pc::status::bad_usage, "cannot read the input script a second time");
  }

  ScriptReader reader(*source);
  HeadlessHost host(reader, write_shot,
                    [&files](const std::string& path) { return files.add("the screenshot " + path, path); });
  pc::Machine machine(options.machine, host);
  host.keep_time(options.keep_time);
  TraceFile trace(options.trace_path);
  if (const std::string fault = trace.open(); !fault.empty()) return fail(pc::status::host_failure, fault);
  trace.attach(machine);

  // The movie is made as the run goes, a frame at each wait where the screen changed.
  OutputFile movie_file;
  std::unique_ptr<Movie> movie;
  if (!options.movie_path.empty()) {
    if (const std::string fault = movie_file.open(options.movie_path); !fault.empty())
      return fail(pc::status::host_failure, "cannot write movie " + options.movie_path + ": " + fault);
    movie = std::make_unique<Movie>([&movie_file](const std::uint8_t* bytes, std::size_t size) {
      std::fwrite(bytes, 1, size, movie_file.stream());
    });
    host.watch_waits([&movie, version = ~std::uint64_t{0}](pc::Input& input, std::uint64_t paced_ms) mutable {
      if (input.screen_version() == version) return;
      version = input.screen_version();
      movie->screen(input.frame(), paced_ms);
    });
  }

  ProgramArgs args(options.program_args);
  const int status = pc::run_program(machine, dos::main, args.argc(), args.argv());
  if (const std::string fault = trace.finish(); !fault.empty()) return fail(pc::status::host_failure, fault);
  if (movie) {
    // The screen the run ended on is the movie's last picture.
    movie->screen(machine.frame(), host.paced_ms());
    movie->finish();
    std::string fault = std::ferror(movie_file.stream()) != 0 ? "a write failed" : "";
    if (fault.empty()) fault = movie_file.commit();
    if (!fault.empty())
      return fail(pc::status::host_failure, "cannot write movie " + options.movie_path + ": " + fault);
  }
  return status;
}

}  // namespace hosts
