/*
 * Backs the emulated megabyte with one zeroed byte array, read and written as words with the low
 * byte first, and gives program routines far offsets that call_far later turns back into calls.
 */
#include "pc/dos/memory.h"

#include <new>

namespace pc {

DosMemory::DosMemory() : bytes_(static_cast<std::uint8_t*>(std::calloc(kSize, 1))) {
  if (!bytes_) throw std::bad_alloc();
}

std::uint16_t DosMemory::word(std::uint32_t linear) const {
  // The high byte of a word at 0xFFFFF comes from address 0.
  const std::uint32_t next = (linear + 1) % kSize;
  return static_cast<std::uint16_t>(bytes_[linear] | (bytes_[next] << 8));
}

void DosMemory::set_word(std::uint32_t linear, std::uint16_t value) {
  bytes_[linear % kSize] = static_cast<std::uint8_t>(value & 0xFF);
  bytes_[(linear + 1) % kSize] = static_cast<std::uint8_t>(value >> 8);
}

// A routine already in the table keeps its offset. The third one added gets 0x300, from which
// call_far recovers index 0x300 / 0x100 - 1 = 2.
std::uint16_t DosMemory::offset_of(dos::far_routine routine) {
  std::size_t i = 0;
  while (i < routines_.size() && routines_[i] != routine) ++i;
  if (i == routines_.size()) routines_.push_back(routine);
  return static_cast<std::uint16_t>(0x100 * (i + 1));
}

bool DosMemory::call_far(unsigned seg, unsigned off, dos::CPU regs) {
  if (seg != code_segment() || off == 0 || off % 0x100 != 0) return false;
  const std::size_t i = off / 0x100 - 1;
  if (i >= routines_.size()) return false;
  regs.cs = static_cast<unsigned short>(seg);
  routines_[i](regs);
  return true;
}

}  // namespace pc
