// Build step: draws the program's hand pattern and writes the icon files and the rows
// of the pattern for the window's own icon.
//   tobrelin_icon ICON_DIR HEADER
// writes ICON_DIR/<size>x<size>/apps/tobrelin.png for each installed size and HEADER.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/display.h"
#include "hosts/files/png.h"
#include "hosts/sdl/icon.h"
#include "pc/machine.h"
#include "pc/null_host.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tobrelin_icon ICON_DIR HEADER\n");
    return 2;
  }
  // The pattern is the program's; a machine is current while it is drawn, as in a run.
  pc::NullHost host("drawing the icon waited for input");
  pc::Machine machine(pc::Settings{}, host);
  dos::handtype = 2;  // background cells hold 0, so the hand cells are those of the colour
  dos::drhand(15);
  hosts::sdl::HandRows rows{};
  for (int r = 0; r < 20; ++r)
    for (int j = 0; j < 20; ++j)
      if (dos::handpattern[r][j] == 15) rows[static_cast<std::size_t>(r)] |= 1u << j;

  for (const int size : {48, 64, 128, 256}) {
    const std::string dir = std::string(argv[1]) + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::filesystem::create_directories(dir);
    const std::vector<std::uint8_t> icon = hosts::sdl::hand_icon(rows, size);
    if (const std::string reason = hosts::write_true_colour_png(dir + "/tobrelin.png", size, size, 4, icon.data());
        !reason.empty()) {
      std::fprintf(stderr, "tobrelin_icon: cannot write %s\n", reason.c_str());
      return 1;
    }
  }
  std::ofstream header(argv[2]);
  header << "// Made at build time from the program's hand pattern (hosts/sdl/icon_tool.cpp).\n"
            "#pragma once\n#include \"hosts/sdl/icon.h\"\n"
            "namespace hosts::sdl {\ninline constexpr HandRows kHandRows = {";
  for (const std::uint32_t r : rows) header << r << "u, ";
  header << "};\n}  // namespace hosts::sdl\n";
  if (!header.flush()) {
    std::fprintf(stderr, "tobrelin_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
