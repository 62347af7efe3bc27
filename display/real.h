// Real arithmetic as the program's drawing sizes need it: expressions are evaluated in
// extended precision (at least a 64-bit significand), integers convert exactly, each
// decimal constant is the double nearest to it, and a finished value is truncated
// toward zero when it is stored as an integer. So 350 * 0.06 gives 20, not 21: the
// double nearest 0.06 lies a hair below it.
#pragma once

#include <cstdint>
#include <limits>

namespace dos {

using real = long double;
static_assert(std::numeric_limits<real>::digits >= 64,
              "drawing sizes need a long double with at least a 64-bit significand");

// T(v): truncates toward zero to a 16-bit integer.
inline std::int16_t T(real v) { return static_cast<std::int16_t>(static_cast<long>(v)); }

}  // namespace dos
