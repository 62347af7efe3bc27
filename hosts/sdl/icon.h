// The program's icon: the hand cursor on a tile of the drawing screen's grey. Drawn
// from the rows of the program's own hand pattern, so the icon is the hand the child
// sees on the screen.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace hosts::sdl {

// Bit j of row r is set when cell (r, j) of the 20 by 20 hand pattern is a hand cell.
using HandRows = std::array<std::uint32_t, 20>;

// `size` by `size` pixels, 4 bytes each in the order red, green, blue, alpha.
std::vector<std::uint8_t> hand_icon(const HandRows& rows, int size);

}  // namespace hosts::sdl
