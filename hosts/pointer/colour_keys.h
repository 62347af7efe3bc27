// The colour keys of the on-screen strip: which colour each letter key picks on the
// drawing screen now, taken from the program's own colour table for the mode.
#pragma once

#include <array>
#include <optional>

namespace hosts {

struct ColourKey {
  char letter;                // the key: Y, G, R, B or W
  std::optional<int> number;  // the colour number it picks; none where the screen lacks the key
};

// Y G R B W, in the strip's order. Valid once the program has set up its display.
std::array<ColourKey, 5> colour_keys();

}  // namespace hosts
