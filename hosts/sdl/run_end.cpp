// The end of a run in the window: the last screen stays, as it did on the monitor,
// with a notice that the program has ended, until it has been seen.
#include "hosts/sdl/window_host.h"
#include "hosts/sdl/x11_window.h"

namespace hosts::sdl {
namespace {

// Keys that only change others: pressed alone they are no answer to "press a key".
bool is_modifier(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR: return true;
    default: return false;
  }
}

}  // namespace

void WindowHost::hold_end(pc::Input& input) {
  // A key ends it, in the child lock too: the way out of the lock is not the news here.
  told_how_to_leave_ = input.screen_version();
  notices_.show("The program has ended. Press a key to close the window.", std::nullopt);
  for (;;) {
    if (x11_window_lost()) window_gone();
    const auto now = Clock::now();
    run_timers(now);
    presenter_.set_notice(notices_.image(presenter_.picture().w, presenter_.picture().h));
    if (presenter_.stale(input.screen_version()) && now >= presenter_.next_slot()) present(input);
    SDL_Event e;
    int got = SDL_PollEvent(&e);
    if (got == 0) got = sleep_until_due(input, e);
    if (got != 1) continue;
    if (handle_window(e)) continue;
    if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && !is_modifier(e.key.keysym.sym)) break;
    if ((e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) && !lock_) break;
  }
  notices_.clear();
}

}  // namespace hosts::sdl
