// Which rows of a picture were drawn on since a host last looked at it, and the columns
// holding every change in them. Drawing marks a row with one byte store and widens the
// column span by two comparisons; the band of marked rows is found only when a host
// looks, so the cost stays off the drawing path. A host then redraws only the part of
// the rows that changed: a pen stroke or the hand is a few pixels wide.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pc {

class ChangedRows {
 public:
  // A picture of `rows` rows of `columns` pixels, all of them new.
  void resize(int rows, int columns) {
    flags_.assign(static_cast<std::size_t>(std::max(rows, 0)), 1);
    columns_ = std::max(columns, 0);
    whole_width();
  }
  [[nodiscard]] int rows() const { return static_cast<int>(flags_.size()); }

  // Pixels left..right of one row, both included.
  void mark(std::int64_t row, std::int64_t left, std::int64_t right) { mark(row, row, left, right); }
  // Rows top..bottom whole, both included; rows outside the picture are left out.
  void mark(std::int64_t top, std::int64_t bottom) { mark(top, bottom, 0, columns_ - 1); }
  // Pixels left..right of rows top..bottom.
  void mark(std::int64_t top, std::int64_t bottom, std::int64_t left, std::int64_t right) {
    top = std::max<std::int64_t>(top, 0);
    bottom = std::min<std::int64_t>(bottom, rows() - 1);
    // Both now lie within the rows, so they fit the iterator's distance on every target
    // (32 bits in WebAssembly).
    left = std::max<std::int64_t>(left, 0);
    right = std::min<std::int64_t>(right, columns_ - 1);
    if (top > bottom || left > right) return;
    std::fill(flags_.begin() + static_cast<std::ptrdiff_t>(top),
              flags_.begin() + static_cast<std::ptrdiff_t>(bottom) + 1, std::uint8_t{1});
    left_ = std::min(left_, static_cast<int>(left));
    right_ = std::max(right_, static_cast<int>(right));
  }
  void mark_all() {
    std::fill(flags_.begin(), flags_.end(), std::uint8_t{1});
    whole_width();
  }

  // One entry per row, nonzero where the row was marked.
  [[nodiscard]] std::span<const std::uint8_t> flags() const { return flags_; }
  // The columns holding every change in the marked rows (left > right: none).
  [[nodiscard]] int left() const { return left_; }
  [[nodiscard]] int right() const { return right_; }

  // Hands the marks to `to` (same rows, same marks) and starts again with none.
  void hand_over(ChangedRows& to) {
    to.flags_.assign(flags_.begin(), flags_.end());
    to.columns_ = columns_;
    to.left_ = left_;
    to.right_ = right_;
    std::fill(flags_.begin(), flags_.end(), std::uint8_t{0});
    left_ = columns_;
    right_ = -1;
  }

 private:
  void whole_width() {
    left_ = 0;
    right_ = columns_ - 1;
  }

  std::vector<std::uint8_t> flags_;
  int columns_ = 0;
  int left_ = 0, right_ = -1;
};

}  // namespace pc
