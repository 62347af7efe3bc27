// PLACEHOLDER: keyboard reading.
#include "input/input.h"
#include "pc/console/conio.h"
#include "pc/keyboard/bios.h"

namespace dos {

void getkey(unsigned char* ch, unsigned char* scan, std::int16_t wait) {
  (void)wait;
  *ch = static_cast<unsigned char>(getch());
  *scan = 0;
  if (*ch >= 'a' && *ch <= 'z') *ch = static_cast<unsigned char>(*ch - 'a' + 'A');
  if (*ch == 0) *scan = static_cast<unsigned char>(getch());
}

int clearkey(void) { return 0; }

}  // namespace dos
