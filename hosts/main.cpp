// The tobrelin command: reads the machine settings, then runs the program in a window
// or headless.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <variant>

#include "hosts/files/process.h"
#include "hosts/headless/run_headless.h"
#include "hosts/options.h"
#ifdef TOBRELIN_HAVE_PNG
#include "hosts/files/png.h"
#endif
#ifdef TOBRELIN_HAVE_SDL
#include "hosts/sdl/replay.h"
#include "hosts/sdl/run_window.h"
#endif

// The first case that applies decides: a bad setting, then help or version, then a headless run,
// then the window.
int main(int argc, char** argv) {
  hosts::prepare_process();
  auto parsed = hosts::parse_options(argc, argv);
  if (const auto* fault = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "tobrelin: %s\n", fault->c_str());
    return pc::status::bad_usage;
  }
  const auto& options = std::get<hosts::Options>(parsed);
  if (options.help || options.version) {
    if (options.help)
      std::fputs(hosts::usage().c_str(), stdout);
    else
      std::printf("tobrelin %s\n", TOBRELIN_VERSION);
    // Output is buffered, so a full disk may show only at the flush. errno is cleared first so
    // that an old value is not reported; if an earlier write failed and the flush sets nothing,
    // EIO stands in.
    errno = 0;
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
    std::fprintf(stderr, "tobrelin: cannot write standard output: %s\n", std::strerror(errno != 0 ? errno : EIO));
    return pc::status::host_failure;
  }
#ifdef TOBRELIN_HAVE_PNG
  constexpr hosts::ShotWriter write_shot = hosts::write_png;
#else
  constexpr hosts::ShotWriter write_shot = nullptr;  // the build for node writes no pictures
#endif
  // Stands before the window code so that a build without SDL can still run headless.
  if (options.headless) return hosts::run_headless(options, write_shot);
#ifdef TOBRELIN_HAVE_SDL
  // A replay takes the place of the normal window run, and parse_options() has already refused it
  // together with --headless.
  if (options.replay_file) return hosts::run_replay(options);
  return hosts::run_window(options);
#else
  std::fprintf(stderr, "tobrelin: this build has no window; run it with --headless\n");
  return pc::status::no_display;
#endif
}
