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
}

void Console::new_line() {
  cursor_x_ = 0;
  if (++cursor_y_ < kLines) return;
  cursor_y_ = kLines - 1;
  std::move(cells_.begin() + columns_, cells_.end(), cells_.begin());
  std::fill(cells_.end() - columns_, cells_.end(), Cell{});
}

void Console::put(unsigned char ch) {
  cells_[static_cast<std::size_t>(cursor_y_ * columns_ + cursor_x_)] = Cell{ch, kNormalAttribute};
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
    line.erase(line.find_last_not_of(' ') + 1);
    out.push_back(line);
  }
  return out;
}

Frame Console::frame() const {
  Frame f;
  f.text = true;
  f.width = columns_ * kGlyphWidth;
  f.height = kLines * kGlyphHeight;
  f.palette = kStandardColours;
  f.pixels.assign(static_cast<std::size_t>(f.width * f.height), 0);
  for (int line = 0; line < kLines; ++line) {
    for (int column = 0; column < columns_; ++column) {
      const Cell& cell = cells_[static_cast<std::size_t>(line * columns_ + column)];
      const std::uint8_t fg = cell.attribute & 0x0F;
      const std::uint8_t bg = (cell.attribute >> 4) & 0x07;
      for (int row = 0; row < kGlyphHeight; ++row) {
        const std::uint8_t bits = console_font[cell.ch][row];
        std::uint8_t* out =
            &f.pixels[static_cast<std::size_t>((line * kGlyphHeight + row) * f.width + column * kGlyphWidth)];
        for (int bit = 0; bit < kGlyphWidth; ++bit) out[bit] = (bits & (0x80 >> bit)) ? fg : bg;
      }
    }
  }
  return f;
}

}  // namespace pc
