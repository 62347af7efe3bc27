// The rows of the program's own hand pattern, for the icon tools: the icon is the
// hand the child sees on the screen.
#pragma once

#include "hosts/sdl/icon.h"

namespace tools {

// Draws the hand with the program's procedure on a machine with no input (a machine
// is current while it draws, as in a run) and collects its hand cells.
hosts::sdl::HandRows program_hand_rows();

}  // namespace tools
