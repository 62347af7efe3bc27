// Runs the program in the desktop window: the window is opened once and kept while
// the program runs, and again for each new drawing under the child lock.
#include "hosts/sdl/run_window.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "hosts/files/trace_file.h"
#include "hosts/sdl/one_lock.h"
#include "hosts/sdl/window.h"
#include "hosts/sdl/window_host.h"
#include "hosts/sdl/x11_manager.h"
#include "hosts/sdl/x11_window.h"
#include "pc/machine.h"
#include "run/entry.h"

namespace hosts {

int run_window(const Options& options) {
  if (options.input_script || options.input_file) {
    std::fprintf(stderr, "tobrelin: --input and --input-file need --headless\n");
    return pc::status::bad_usage;
  }
  // A drawing program left open should not keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window's pixels go to the screen as they are (the window system's shared
  // memory), not through a 3D renderer: the picture is small and changes a few rows at
  // a time, and a renderer costs a driver's memory and start-up for nothing here. The
  // environment's SDL_FRAMEBUFFER_ACCELERATION still chooses SDL's renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (options.lock) {
    // The child lock: the keyboard goes to the window with the mouse, and the window
    // stays up when it loses the focus.
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  }
  // SIGINT, SIGTERM and SIGHUP end the process at once, whatever SDL waits on, once the
  // files being written are removed (process.h): SDL installs no handlers of its own.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl::install_x11_error_handlers(pc::status::window_closed);
  if (std::string why; !sdl::start_video(why)) {
    std::fprintf(stderr, "tobrelin: cannot open a window: %s; run tobrelin --headless to run without one\n",
                 why.c_str());
    SDL_Quit();
    return pc::status::no_display;
  }
  sdl::OneLock one_lock;
  if (std::string why; options.lock && !one_lock.take(sdl::lock_display_name(SDL_GetCurrentVideoDriver()), why)) {
    std::fprintf(stderr, "tobrelin: %s\n", why.c_str());
    SDL_Quit();
    return pc::status::bad_usage;
  }
  SDL_Window* window = sdl::open_window(options.fullscreen || options.lock);
  if (window == nullptr) {
    std::fprintf(stderr, "tobrelin: cannot open a window: %s; run tobrelin --headless to run without one\n",
                 SDL_GetError());
    SDL_Quit();
    return pc::status::no_display;
  }
  sdl::watch_x11_window(window);
  sdl::WindowHost host(window, options.lock, options.fullscreen || options.lock, options.machine.mouse);
  if (options.fullscreen || options.lock) sdl::ask_fullscreen_before_map(window);
  SDL_ShowWindow(window);
  if (options.lock) {
    sdl::ask_to_grab_keyboard(window);
    SDL_SetWindowKeyboardGrab(window, SDL_TRUE);
    SDL_SetWindowMouseGrab(window, SDL_TRUE);
    SDL_ShowCursor(SDL_DISABLE);
  }
  SDL_StartTextInput();

  // The trace is opened only now that the window is up: a run that cannot start
  // leaves the file as it was.
  TraceFile trace(options.trace_path);
  if (const std::string fault = trace.open(); !fault.empty()) {
    std::fprintf(stderr, "tobrelin: %s\n", fault.c_str());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return pc::status::host_failure;
  }

  int status = 0;
  for (;;) {
    host.start_run();
    pc::Machine machine(options.machine, host);
    trace.attach(machine);
    // The text screens are on the screen; on standard output they would only fill the
    // log of a desktop session. They go there when asked.
    if (!options.echo_text) machine.set_stdout([](std::string_view) {});
    ProgramArgs args(options.program_args);
    status = pc::run_program(machine, dos::main, args.argc(), args.argv());
    // In the child lock a drawing that ends starts again. A run that failed or ended
    // without waiting for a key (the help text, a display error) would only end
    // again, so it ends the lock.
    if (options.lock && !host.left() && status == 0 && host.took_input()) continue;
    // What the program showed after its last wait stays on the screen, as it did on
    // the monitor, until it has been seen.
    if (!host.left() && host.showed_after_last_wait(machine)) {
      try {
        host.hold_end(machine);
      } catch (const pc::HostStop& stop) {
        if (!stop.message.empty()) std::fprintf(stderr, "tobrelin: %s\n", stop.message.c_str());
        status = stop.status;
      }
    }
    break;
  }
  // SDL hides a window before destroying it and waits for the X server to say it was
  // unmapped; for a window another program destroyed under a reparenting window
  // manager that answer never comes. A window that is gone is left to the process's end.
  if (!host.gone() && !sdl::x11_window_lost()) {
    SDL_DestroyWindow(window);
    SDL_Quit();
  }
  if (const std::string fault = trace.finish(); !fault.empty()) {
    std::fprintf(stderr, "tobrelin: %s\n", fault.c_str());
    return pc::status::host_failure;
  }
  return status;
}

}  // namespace hosts
