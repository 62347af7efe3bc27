// PLACEHOLDER: the petal and leaf shape.
#include "figures/figures.h"

namespace dos {
void drawe(std::int16_t, std::int16_t, std::int16_t, std::int16_t, double, std::int16_t) {}
}  // namespace dos
