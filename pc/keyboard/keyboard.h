// The BIOS keyboard buffer: a ring of 16 key words of which 15 can be used, as in the
// BIOS data area. A key typed into a full buffer is lost.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace pc {

class Keyboard {
 public:
  static constexpr int kCapacity = 15;

  // Puts a key word (scan code << 8 | character) at the end; false when full.
  bool push(std::uint16_t code);
  // The next key word without taking it.
  [[nodiscard]] std::optional<std::uint16_t> peek() const;
  // Takes the next key word.
  std::optional<std::uint16_t> pop();
  [[nodiscard]] int count() const { return (tail_ - head_ + kSlots) % kSlots; }
  [[nodiscard]] bool empty() const { return head_ == tail_; }

 private:
  static constexpr int kSlots = kCapacity + 1;
  std::array<std::uint16_t, kSlots> slots_{};
  int head_ = 0;  // next key to take
  int tail_ = 0;  // next free slot
};

}  // namespace pc
