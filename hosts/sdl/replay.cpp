/*
 * Plays a saved recording into a program that runs in an SDL window. run_replay reads all the
 * items first, then opens the window and builds the machine on a ReplayHost holding both. Each
 * call of wait() goes on where the last one stopped, draws the screen while a pause runs, and
 * returns once an item is delivered. A key, a click or a closed window breaks out of that loop
 * with pc::HostStop, whose status tells an ended replay from a lost window.
 */
#include "hosts/sdl/replay.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "hosts/sdl/notices.h"
#include "hosts/sdl/presenter.h"
#include "hosts/sdl/window.h"
#include "hosts/sdl/x11_window.h"
#include "pc/machine.h"
#include "run/entry.h"

namespace hosts {
namespace {

using namespace std::chrono_literals;
using sdl::Clock;

int fail(int status, const std::string& message) {
  std::fprintf(stderr, "tobrelin: %s\n", message.c_str());
  return status;
}

// Hands the recording's items to the program as their time comes, and shows the screen.
class ReplayHost final : public pc::Host {
 public:
  ReplayHost(SDL_Window* window, std::vector<ScriptItem> items, double speed)
      : window_(window), presenter_(window), notices_(window), items_(std::move(items)), speed_(speed) {
    notices_.show("A recording plays. Any key or click ends it.", 3s);
  }

  // Pauses and shots are used up inside the loop; only a delivered item makes it return. Once the
  // items run out, the loop goes on until handle() throws pc::HostStop.
  void wait(pc::Input& input) override {
    for (;;) {
      if (next_ == items_.size()) {
        // ended_ keeps the notice from being shown anew on each turn of the loop.
        if (!ended_) notices_.show("The recording is over. Press a key to close the window.", std::nullopt);
        ended_ = true;
        // A pause that closes the recording is dropped here, as next_ is already past it.
        due_.reset();
      } else if (!due_) {
        const ScriptItem& item = items_[next_];
        if (const auto* pause = std::get_if<WaitItem>(&item)) {
          // The cap applies before the speed: at speed 2 a 500 ms pause lasts 250 ms, so 250000
          // microseconds are added.
          const double ms = std::min(pause->ms, kLongestPauseMs) / speed_;
          due_ = Clock::now() + std::chrono::microseconds(static_cast<long long>(ms * 1000));
          ++next_;
          continue;
        }
        ++next_;
        if (std::holds_alternative<ShotItem>(item)) continue;
        deliver(item, input);
        return;
      }
      if (due_ && Clock::now() >= *due_) {
        due_.reset();
        continue;
      }
      show(input);
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, timeout_ms(input)) == 1) handle(e);
    }
  }

 private:
  void show(pc::Input& input) {
    const auto now = Clock::now();
    notices_.tick(now);
    presenter_.set_notice(notices_.image(presenter_.picture().w, presenter_.picture().h));
    if (presenter_.stale(input.screen_version()) && now >= presenter_.next_slot()) presenter_.present(input);
  }

  // Gives the time to the nearest deadline, at most a second: with a pause ending in 40 ms and a
  // redraw slot in 12 ms it is 12. The floor of 1 ms keeps a deadline already passed from giving a
  // zero or negative wait.
  int timeout_ms(const pc::Input& input) const {
    const auto now = Clock::now();
    int timeout = 1000;
    const auto until = [&](Clock::time_point when) { timeout = std::min(timeout, sdl::ms_until(when, now)); };
    if (due_) until(*due_);
    if (presenter_.stale(input.screen_version())) until(presenter_.next_slot());
    if (notices_.due()) until(*notices_.due());
    return std::max(timeout, 1);
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_SYSWMEVENT:
        if (sdl::x11_destroyed(e.syswm.msg, window_))
          throw pc::HostStop{pc::status::window_closed, "the window was closed from outside"};
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) throw pc::HostStop{pc::status::window_closed, ""};
        presenter_.redraw_all();
        break;
      case SDL_QUIT: throw pc::HostStop{pc::status::window_closed, ""};
      case SDL_KEYDOWN:
        // Ctrl, Shift, Alt and the system keys alone are no answer.
        if (e.key.repeat != 0 || (e.key.keysym.sym >= SDLK_LCTRL && e.key.keysym.sym <= SDLK_RGUI)) break;
        throw pc::HostStop{0, ""};
      case SDL_MOUSEBUTTONDOWN: throw pc::HostStop{0, ""};
      default: break;
    }
  }

  SDL_Window* window_;
  sdl::Presenter presenter_;
  sdl::Notices notices_;
  std::vector<ScriptItem> items_;
  std::size_t next_ = 0;
  double speed_;
  std::optional<Clock::time_point> due_;
  bool ended_ = false;
};

}  // namespace

int run_replay(const Options& options) {
  // The whole recording is read and checked before the window opens.
  auto opened = open_script_file(*options.replay_file);
  if (const auto* fault = std::get_if<std::string>(&opened)) return fail(pc::status::bad_usage, *fault);
  // The reader works on the source that `opened` owns, so `opened` has to outlive it.
  auto& source = *std::get<std::unique_ptr<ScriptSource>>(opened);
  ScriptReader reader(source);
  std::vector<ScriptItem> items;
  for (;;) {
    auto next = reader.next();
    if (const auto* fault = std::get_if<ScriptError>(&next)) return fail(pc::status::bad_usage, fault->message);
    if (std::holds_alternative<std::monostate>(next)) break;
    items.push_back(std::move(std::get<ScriptItem>(next)));
  }

  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  sdl::install_x11_error_handlers(pc::status::window_closed);
  std::string why;
  SDL_Window* window = sdl::start_video(why) ? sdl::open_window(options.fullscreen) : nullptr;
  if (window == nullptr) {
    // SDL's error text is copied before SDL_Quit runs.
    if (why.empty()) why = SDL_GetError();
    SDL_Quit();
    return fail(pc::status::no_display,
                "cannot open a window: " + why + "; run tobrelin --headless to run without one");
  }
  sdl::watch_x11_window(window);
  SDL_ShowWindow(window);
  int status = 0;
  {
    // The block ends the machine, then the host it was built on, before the window is destroyed.
    ReplayHost host(window, std::move(items), options.replay_speed);
    pc::Machine machine(options.machine, host);
    ProgramArgs args(options.program_args);
    status = pc::run_program(machine, dos::main, args.argc(), args.argv());
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}

}  // namespace hosts
