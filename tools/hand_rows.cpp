#include "tools/hand_rows.h"

#include <cstddef>

#include "display/display.h"
#include "pc/machine.h"
#include "pc/null_host.h"

namespace tools {

hosts::sdl::HandRows program_hand_rows() {
  pc::NullHost host("drawing the icon waited for input");
  pc::Machine machine(pc::Settings{}, host);
  dos::handtype = 2;  // background cells hold 0, so the hand cells are those of the colour
  dos::drhand(15);
  hosts::sdl::HandRows rows{};
  for (int r = 0; r < 20; ++r)
    for (int j = 0; j < 20; ++j)
      if (dos::handpattern[r][j] == 15) rows[static_cast<std::size_t>(r)] |= 1u << j;
  return rows;
}

}  // namespace tools
