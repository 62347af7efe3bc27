// The BIOS keyboard service over the keyboard buffer.
#include "pc/keyboard/bios.h"

#include "pc/keyboard/keyboard.h"
#include "pc/machine.h"

namespace dos {

int bioskey(int cmd) {
  pc::Machine& m = pc::machine();
  pc::Keyboard& kb = m.keyboard();
  switch (cmd) {
    case 0: m.wait_until([&kb] { return !kb.empty(); }); return *kb.pop();
    case 1:
      if (kb.empty()) m.empty_key_test();
      if (kb.empty()) return 0;
      // No key gives the word 0, but a host may hand it over. It still is a waiting
      // key: answering 0 would say "none" while the buffer holds it, and a program
      // polling for keys would spin without ever letting the host deliver more.
      return *kb.peek() != 0 ? *kb.peek() : -1;
    default: return 0;
  }
}

}  // namespace dos
