// PLACEHOLDER: the number-key figures.
#include "figures/figures.h"

namespace dos {
void geo(std::int16_t) {}
}  // namespace dos
