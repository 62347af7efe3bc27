// PLACEHOLDER: the drawing loop (Q then U ends it).
#include "input/input.h"
#include "loop/loop.h"

namespace dos {

void work(void) {
  unsigned char ch = 0, scan = 0, last = 0;
  for (;;) {
    getkey(&ch, &scan, 1);
    if (scan == 0 && ch == 'U' && last == 'Q') return;
    if (scan == 0) last = ch;
  }
}

}  // namespace dos
