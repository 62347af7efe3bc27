// The BIOS keyboard service, as the program calls it.
#pragma once

namespace dos {

// bioskey(0): takes the next key from the keyboard buffer, waiting for one, and
// returns its key word (scan code << 8 | character).
// bioskey(1): returns the key word of the next key without taking it, or 0 when no
// key is waiting (-1 for a waiting key word 0, which no key gives).
// bioskey(2): the shift state (always 0 here: the machine reports no held modifiers).
int bioskey(int cmd);

}  // namespace dos
