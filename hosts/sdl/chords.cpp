/*
 * Ends a Ctrl+Alt+Q hold, early when one of its keys goes up or else at its deadline.
 */
#include "hosts/sdl/chords.h"

namespace hosts::sdl {

bool LeaveChord::released(SDL_Keycode sym) {
  if (!at_) return false;
  // Either Ctrl or either Alt ends the hold, even while its twin is still down.
  if (sym != SDLK_q && sym != SDLK_LCTRL && sym != SDLK_RCTRL && sym != SDLK_LALT && sym != SDLK_RALT) return false;
  at_.reset();
  return true;
}

bool LeaveChord::complete(Clock::time_point now) {
  if (!at_ || now < *at_) return false;
  at_.reset();
  const Uint8* held = SDL_GetKeyboardState(nullptr);
  const SDL_Keymod mod = SDL_GetModState();
  return (mod & KMOD_CTRL) && (mod & KMOD_ALT) && held[SDL_GetScancodeFromKey(SDLK_q)];
}

}  // namespace hosts::sdl
