// PLACEHOLDER: the hand pattern.
#include "display/display.h"

namespace dos {

std::int16_t handpattern[20][20];
unsigned char handimage[17][450];

int drhand(std::int16_t colour) {
  (void)colour;
  return 0;
}

}  // namespace dos
