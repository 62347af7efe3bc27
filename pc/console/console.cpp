/*
 * Keeps a grid of character cells with a cursor and turns it into a picture of palette indexes.
 * Written bytes change cells and set a flag for each changed cell, plus one flag for the whole
 * screen. A picture request redraws just the flagged cells into a kept buffer, marks their pixel
 * rows and clears the flags, while a frame request draws the whole grid into a new buffer and
 * leaves the flags alone. Setting a mode sizes all the buffers together, so it has to come before
 * anything else; the constructor does this.
 */
#include "pc/console/console.h"

#include <algorithm>

#include "pc/colours.h"
#include "pc/console/font.h"

namespace pc {
namespace {

int columns_of(TextMode mode) { return (mode == TextMode::bw40 || mode == TextMode::c40) ? 40 : 80; }

}  // namespace

Console::Console(TextMode start_mode) : mode_(start_mode) { set_mode(start_mode); }

void Console::set_mode(TextMode mode) {
  mode_ = mode;
  columns_ = columns_of(mode);
  cells_.assign(static_cast<std::size_t>(columns_ * kLines), Cell{});
  cursor_x_ = 0;
  cursor_y_ = 0;
  // Each cell is flagged because the picture below starts as zeros and must be drawn in full once.
  cell_changed_.assign(cells_.size(), 1);
  any_cell_changed_ = true;
  picture_.assign(static_cast<std::size_t>(columns_ * kGlyphWidth * kLines * kGlyphHeight), 0);
  changed_rows_.resize(kLines * kGlyphHeight, columns_ * kGlyphWidth);
}

void Console::new_line() {
  cursor_x_ = 0;
  if (++cursor_y_ < kLines) return;
  cursor_y_ = kLines - 1;
  // Moving towards the start is sound for overlapping ranges when copying from front to back, as
  // std::move does.
  std::move(cells_.begin() + columns_, cells_.end(), cells_.begin());
  std::fill(cells_.end() - columns_, cells_.end(), Cell{});
  // Every line moved up: a scroll changes the whole screen.
  std::fill(cell_changed_.begin(), cell_changed_.end(), std::uint8_t{1});
  any_cell_changed_ = true;
}

void Console::put(unsigned char ch) {
  const auto at = static_cast<std::size_t>(cursor_y_ * columns_ + cursor_x_);
  cells_[at] = Cell{ch, kNormalAttribute};
  cell_changed_[at] = 1;
  any_cell_changed_ = true;
  // The wrap comes right after the last column is filled, so cursor_x_ stays a valid column. A
  // character in the last cell of the bottom line therefore scrolls at once.
  if (++cursor_x_ == columns_) new_line();
}

void Console::write(std::string_view bytes) {
  for (const char c : bytes) {
    const auto ch = static_cast<unsigned char>(c);
    switch (ch) {
      case '\n': new_line(); break;
      case '\r': cursor_x_ = 0; break;
      case '\b':
        if (cursor_x_ > 0) --cursor_x_;
        break;
      case '\a': break;
      case '\t':
        // At least one blank is written, so a tab at column 8 goes on to 16. Both widths are
        // multiples of 8, so a wrap to column 0 also ends the loop.
        do put(' ');
        while (cursor_x_ % 8 != 0);
        break;
      default: put(ch); break;
    }
  }
}

unsigned char Console::char_at(int column, int line) const {
  if (column < 0 || column >= columns_ || line < 0 || line >= kLines) return ' ';
  return cells_[static_cast<std::size_t>(line * columns_ + column)].ch;
}

std::vector<std::string> Console::lines() const {
  std::vector<std::string> out;
  for (int y = 0; y < kLines; ++y) {
    std::string line;
    for (int x = 0; x < columns_; ++x) line.push_back(static_cast<char>(char_at(x, y)));
    // For a blank line the search gives npos, and npos + 1 is 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out.push_back(line);
  }
  return out;
}

void Console::draw_cell(int column, int line, std::uint8_t* picture) const {
  const Cell& cell = cells_[static_cast<std::size_t>(line * columns_ + column)];
  const std::uint8_t fg = cell.attribute & 0x0F;
  const std::uint8_t bg = (cell.attribute >> 4) & 0x07;
  const int width = columns_ * kGlyphWidth;
  for (int row = 0; row < kGlyphHeight; ++row) {
    const std::uint8_t bits = console_font[cell.ch][row];
    std::uint8_t* out = picture + static_cast<std::size_t>((line * kGlyphHeight + row) * width + column * kGlyphWidth);
    for (int bit = 0; bit < kGlyphWidth; ++bit) out[bit] = (bits & (0x80 >> bit)) ? fg : bg;
  }
}

Frame Console::frame() const {
  Frame f;
  f.text = true;
  f.width = columns_ * kGlyphWidth;
  f.height = kLines * kGlyphHeight;
  f.palette = palette();
  f.pixels.assign(static_cast<std::size_t>(f.width * f.height), 0);
  for (int line = 0; line < kLines; ++line)
    for (int column = 0; column < columns_; ++column) draw_cell(column, line, f.pixels.data());
  return f;
}

const std::vector<std::uint8_t>& Console::picture() {
  if (!any_cell_changed_) return picture_;
  any_cell_changed_ = false;
  for (int line = 0; line < kLines; ++line) {
    bool drawn = false;
    for (int column = 0; column < columns_; ++column) {
      std::uint8_t& changed = cell_changed_[static_cast<std::size_t>(line * columns_ + column)];
      if (changed == 0) continue;
      changed = 0;
      draw_cell(column, line, picture_.data());
      drawn = true;
    }
    if (drawn) changed_rows_.mark(line * kGlyphHeight, (line + 1) * kGlyphHeight - 1);
  }
  return picture_;
}

const std::array<Rgb, 16>& Console::palette() { return kStandardColours; }

}  // namespace pc
