/*
 * Queues key words first in, first out: push moves only tail_, pop only head_, and both wrap from
 * slot 15 to 0.
 */
#include "pc/keyboard/keyboard.h"

namespace pc {

bool Keyboard::push(std::uint16_t code) {
  const int next = (tail_ + 1) % kSlots;
  // One slot stays unused, because equal indices already mean empty.
  if (next == head_) return false;
  slots_[tail_] = code;
  tail_ = next;
  return true;
}

std::optional<std::uint16_t> Keyboard::peek() const {
  if (empty()) return std::nullopt;
  return slots_[head_];
}

std::optional<std::uint16_t> Keyboard::pop() {
  if (empty()) return std::nullopt;
  const std::uint16_t code = slots_[head_];
  head_ = (head_ + 1) % kSlots;
  return code;
}

}  // namespace pc
