// The drawing loop.
#pragma once

namespace dos {

// Builds the hand images, then moves the hand, draws and reacts to keys and the mouse
// until Q and then U are typed.
void work(void);

}  // namespace dos
