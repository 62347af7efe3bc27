// The colour keys of the on-screen strip: which colour number each letter key picks
// on a drawing screen of 16 or of 4 colours, as the program's drawing loop picks it
// (a test checks this against the program). The screen's palette says how it looks.
#pragma once

#include <array>
#include <optional>

namespace hosts {

struct ColourKey {
  char letter;                // the key: Y, G, R, B or W
  std::optional<int> number;  // the colour number it picks; none where the screen lacks the key
};

// Y G R B W, in the strip's order, for a screen of `colours` colours (4 or 16).
std::array<ColourKey, 5> colour_keys(int colours);

}  // namespace hosts
