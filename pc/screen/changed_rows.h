// Which rows of a picture were drawn on since a host last looked at it. Drawing marks
// a row with one byte store; the band of marked rows is found only when a host looks,
// so the cost stays off the drawing path.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pc {

class ChangedRows {
 public:
  // A picture of `rows` rows, all of them new.
  void resize(int rows) { flags_.assign(static_cast<std::size_t>(std::max(rows, 0)), 1); }
  [[nodiscard]] int rows() const { return static_cast<int>(flags_.size()); }

  void mark(std::int64_t row) {
    if (row >= 0 && row < rows()) flags_[static_cast<std::size_t>(row)] = 1;
  }
  // Rows top..bottom, both included; rows outside the picture are left out.
  void mark(std::int64_t top, std::int64_t bottom) {
    top = std::max<std::int64_t>(top, 0);
    bottom = std::min<std::int64_t>(bottom, rows() - 1);
    // Both now lie within the rows, so they fit the iterator's distance on every target
    // (32 bits in WebAssembly).
    if (top <= bottom)
      std::fill(flags_.begin() + static_cast<std::ptrdiff_t>(top),
                flags_.begin() + static_cast<std::ptrdiff_t>(bottom) + 1, std::uint8_t{1});
  }
  void mark_all() { std::fill(flags_.begin(), flags_.end(), std::uint8_t{1}); }

  // One entry per row, nonzero where the row was marked.
  [[nodiscard]] std::span<const std::uint8_t> flags() const { return flags_; }

  // Hands the marks to `to` (same rows, same marks) and starts again with none.
  void hand_over(ChangedRows& to) {
    to.flags_.assign(flags_.begin(), flags_.end());
    std::fill(flags_.begin(), flags_.end(), std::uint8_t{0});
  }

 private:
  std::vector<std::uint8_t> flags_;
};

}  // namespace pc
