/*
 * Stores timed input entries and writes them out as a replayable script. wait_begins settles what
 * came before and marks the next entry as the first of a new wait; script then turns each such
 * group into one line. Entries not yet settled stay out of the script until the next wait_begins
 * or finish.
 */
#include "hosts/headless/recording.h"

#include <algorithm>
#include <chrono>

#include "hosts/headless/script.h"

namespace hosts {
namespace {

constexpr const char* kButtonNames[] = {"left", "right", "middle"};

// Clamps rather than wraps: 40000 becomes 32767, not a negative number.
std::int16_t clamp16(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace

std::uint64_t steady_ms() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void Recording::start() {
  start_ms_ = clock_();
  entries_.clear();
  settled_ = 0;
  // The first entry opens a group even if no wait was announced.
  new_wait_ = true;
  too_long_ = false;
}

void Recording::wait_begins() {
  settled_ = entries_.size();
  new_wait_ = true;
}

void Recording::add(Kind kind, std::uint16_t code, int x, int y) {
  if (too_long_) return;
  if (entries_.size() == kMostEntries) {
    // Stays set until the next start, so nothing is added after a gap; the entries already kept
    // remain.
    too_long_ = true;
    return;
  }
  // A clock reading before the start counts as 0 instead of wrapping to a huge number.
  const std::uint64_t since = clock_() - std::min(clock_(), start_ms_);
  const auto ms = static_cast<std::uint32_t>(std::min<std::uint64_t>(since, UINT32_MAX));
  entries_.push_back(Entry{ms, kind, static_cast<std::uint8_t>(new_wait_ ? 1 : 0), code, clamp16(x), clamp16(y)});
  new_wait_ = false;
}

void Recording::key(std::uint16_t code) { add(Kind::key, code, 0, 0); }

// The mouse driver keeps positions within the mode (and the range the program set),
// far inside 16 bits, so keeping 16 bits changes no position it acts on.
void Recording::move(int x, int y) { add(Kind::move, 0, x, y); }

void Recording::button(pc::MouseButton button, bool down) {
  add(down ? Kind::button_down : Kind::button_up, static_cast<std::uint16_t>(button), 0, 0);
}

std::string Recording::script() const {
  std::string text;
  std::uint32_t last_ms = 0;
  std::size_t i = 0;
  while (i < settled_) {
    std::size_t end = i + 1;
    while (end < settled_ && entries_[end].new_wait == 0) ++end;
    // A group is timed by its first entry, relative to the group before. Entries at 100 and 105 in
    // one wait, then 400 in the next, give <wait 100> with a together block, then <wait 300>.
    text += "<wait " + std::to_string(entries_[i].ms - std::min(entries_[i].ms, last_ms)) + ">";
    last_ms = std::max(last_ms, entries_[i].ms);
    const bool together = end - i > 1;
    if (together) text += "<together>";
    for (; i < end; ++i) {
      const Entry& e = entries_[i];
      switch (e.kind) {
        case Kind::key: text += key_in_script(e.code).value_or(""); break;
        case Kind::move: text += "<move " + std::to_string(e.x) + " " + std::to_string(e.y) + ">"; break;
        case Kind::button_up: text += std::string("<release ") + kButtonNames[e.code % 3] + ">"; break;
        case Kind::button_down: text += std::string("<press ") + kButtonNames[e.code % 3] + ">"; break;
      }
    }
    if (together) text += "</together>";
    text += '\n';
  }
  return text;
}

}  // namespace hosts
