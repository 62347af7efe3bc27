// Keyboard reading: one key as an upper-cased character or a scan code, and throwing
// away keys that piled up while something was drawn.
#include "input/input.h"
#include "pc/console/conio.h"
#include "pc/keyboard/bios.h"

namespace dos {

void getkey(unsigned char* ch, unsigned char* scan, std::int16_t wait) {
  if (wait == 1) {
    while (bioskey(1) == 0) {
    }
  } else if (bioskey(1) == 0) {
    *ch = 0;
    *scan = 0;
    return;
  }
  *ch = static_cast<unsigned char>(getch());
  if (*ch == 0) {
    // A key without a character: the console gives 0, then the scan code.
    *scan = static_cast<unsigned char>(getch());
    return;
  }
  *scan = 0;
  // Only a to z change; characters of the upper half stay as they are.
  char text[2] = {static_cast<char>(*ch), 0};
  strupr(text);
  *ch = static_cast<unsigned char>(text[0]);
}

int clearkey(void) {
  // At most 12 per call, so that a key held down cannot keep a drawing here for ever.
  int count = 12;
  while (bioskey(1) != 0 && count-- > 0) bioskey(0);
  return 0;
}

}  // namespace dos
