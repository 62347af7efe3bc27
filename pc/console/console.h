// The text screen of the emulated PC: 25 lines of 40 or 80 character cells that
// scroll like a DOS console. Text the program writes to standard output is shown here
// as DOS's console device shows it; the bytes themselves go to the process's standard
// output unchanged (see Machine::write_stdout).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/host.h"
#include "pc/machine.h"
#include "pc/screen/changed_rows.h"

namespace pc {

class Console {
 public:
  static constexpr int kLines = 25;
  static constexpr std::uint8_t kNormalAttribute = 0x07;  // light grey on black

  explicit Console(TextMode start_mode);

  // Sets a text mode: the screen is cleared and the cursor goes home.
  void set_mode(TextMode mode);
  [[nodiscard]] TextMode mode() const { return mode_; }
  [[nodiscard]] int columns() const { return columns_; }

  // Shows bytes as the console device does: line feed moves down (and back to the
  // first column, as DOS's text-mode output adds a carriage return), carriage return,
  // backspace, tab to the next multiple of 8, bell shows nothing; the screen scrolls
  // up at the bottom.
  void write(std::string_view bytes);

  [[nodiscard]] unsigned char char_at(int column, int line) const;
  [[nodiscard]] int cursor_x() const { return cursor_x_; }
  [[nodiscard]] int cursor_y() const { return cursor_y_; }

  // The text lines without trailing blanks, for tests and logs.
  [[nodiscard]] std::vector<std::string> lines() const;

  // Renders the screen with the console font: columns*8 by 400 pixels.
  [[nodiscard]] Frame frame() const;

  // The same picture kept up to date: only the cells written since the last call are
  // drawn again, and their pixel rows are marked in `changed_rows`.
  const std::vector<std::uint8_t>& picture();
  ChangedRows& changed_rows() { return changed_rows_; }
  static const std::array<Rgb, 16>& palette();

  // A key taken by getch that left its scan code for the next console read.
  int pending_scan = -1;

 private:
  struct Cell {
    unsigned char ch = ' ';
    std::uint8_t attribute = kNormalAttribute;
  };
  void put(unsigned char ch);
  void new_line();
  void draw_cell(int column, int line, std::uint8_t* picture) const;

  TextMode mode_;
  int columns_ = 80;
  std::vector<Cell> cells_;
  int cursor_x_ = 0;
  int cursor_y_ = 0;

  // The kept picture and the cells written since it was last brought up to date.
  std::vector<std::uint8_t> picture_;
  std::vector<std::uint8_t> cell_changed_;
  bool any_cell_changed_ = true;
  ChangedRows changed_rows_;
};

}  // namespace pc
