// The figures: number-key figures, flowers, and the petal and leaf shape.
#pragma once

#include <cstdint>

namespace dos {

// Figure n at the pen: 1 triangle, 2 square, 3 circle.
void geo(std::int16_t n);
// Flower n (1 to 10) at the pen.
void flower(std::int16_t n);
// A band with rounded ends from (x, y) pointing at `angle` radians.
void drawe(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t length, double angle, std::int16_t col);

}  // namespace dos
