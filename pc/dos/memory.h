// Conventional memory of the emulated PC (1 MiB) and the table of the program's far
// routines, whose addresses drivers may be given.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "pc/dos/dos.h"

namespace pc {

class DosMemory {
 public:
  static constexpr std::uint32_t kSize = 0x100000;
  static constexpr unsigned kPspSegment = 0x0C80;  // where DOS loaded the program

  DosMemory();

  [[nodiscard]] static std::uint32_t linear(unsigned seg, unsigned off) {
    return ((seg & 0xFFFFu) * 16u + (off & 0xFFFFu)) % kSize;
  }
  [[nodiscard]] std::uint16_t word(std::uint32_t linear) const;
  void set_word(std::uint32_t linear, std::uint16_t value);

  // Gives a routine of the program a far address in its code segment.
  std::uint16_t offset_of(dos::far_routine routine);
  // Calls the routine at seg:off, if there is one; returns false when that address
  // holds no routine of the program (a driver then calls nothing).
  bool call_far(unsigned seg, unsigned off, dos::CPU regs);

  [[nodiscard]] static unsigned code_segment() { return kPspSegment + 0x10; }

 private:
  struct Free {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  // Zeroed by calloc, which takes fresh pages from the system for a block this size:
  // the megabyte stays out of the process's memory until the program writes to it,
  // and it writes a few words only.
  std::unique_ptr<std::uint8_t[], Free> bytes_;
  std::vector<dos::far_routine> routines_;  // offset 0x100 * (i + 1) is routine i
};

}  // namespace pc
