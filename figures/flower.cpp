// PLACEHOLDER: the flowers.
#include "figures/figures.h"

namespace dos {
void flower(std::int16_t) {}
}  // namespace dos
