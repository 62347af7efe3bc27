/*
 * Times inputs from their arrival in SDL's queue to the next frame that changes the window,
 * keeping the arrivals in a list between delivered() and shown().
 */
#include "hosts/sdl/latency.h"

#include <cstdlib>

namespace hosts::sdl {

LatencyLog::LatencyLog() {
  // Without a log file delivered() records nothing.
  if (const char* path = std::getenv("TOBRELIN_LATENCY_LOG"); path != nullptr && path[0] != '\0')
    log_.reset(std::fopen(path, "w"));
}

void LatencyLog::wait_begins(std::uint64_t version) {
  // An unchanged version means those inputs drew nothing; kept, they would be timed against a
  // later frame they did not cause.
  if (!unshown_arrivals_.empty() && version == version_at_delivery_) unshown_arrivals_.clear();
}

void LatencyLog::delivered(Uint32 timestamp) {
  if (!log_) return;
  // The event waited in SDL's queue since its timestamp.
  const auto queued = std::chrono::milliseconds(static_cast<Uint32>(SDL_GetTicks() - timestamp));
  unshown_arrivals_.push_back(Clock::now() - queued);
}

void LatencyLog::shown() {
  if (!log_ || unshown_arrivals_.empty()) return;
  const auto shown_at = Clock::now();
  for (const auto arrival : unshown_arrivals_)
    std::fprintf(
        log_.get(), "%lld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(shown_at - arrival).count()));
  std::fflush(log_.get());
  unshown_arrivals_.clear();
}

}  // namespace hosts::sdl
