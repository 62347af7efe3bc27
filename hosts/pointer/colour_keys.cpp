#include "hosts/pointer/colour_keys.h"

namespace hosts {

std::array<ColourKey, 5> colour_keys(int colours) {
  // B and W pick nothing on a 4-colour screen.
  if (colours > 4) return {{{'Y', 14}, {'G', 2}, {'R', 4}, {'B', 1}, {'W', 15}}};
  return {{{'Y', 3}, {'G', 1}, {'R', 2}, {'B', std::nullopt}, {'W', std::nullopt}}};
}

}  // namespace hosts
