#include "hosts/pointer/colour_keys.h"

#include "display/display.h"

namespace hosts {

std::array<ColourKey, 5> colour_keys() {
  // The slot of the program's colour table each key picks; B and W only on screens
  // of more than four colours, as the drawing loop has it.
  struct Slot {
    char letter;
    int slot;
    bool many_colours_only;
  };
  constexpr std::array<Slot, 5> kSlots = {
      {{'Y', 0, false}, {'G', 2, false}, {'R', 4, false}, {'B', 1, true}, {'W', 15, true}}};
  std::array<ColourKey, 5> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Slot& s = kSlots[i];
    keys[i].letter = s.letter;
    if (!s.many_colours_only || dos::maxnumcolors > 4) keys[i].number = dos::cindex[s.slot];
  }
  return keys;
}

}  // namespace hosts
