// Build step: draws the program's hand pattern and writes the icon files and the rows
// of the pattern for the window's own icon.
//   tobrelin_icon ICON_DIR HEADER
// writes ICON_DIR/<size>x<size>/apps/tobrelin.png for each installed size and HEADER.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/files/png.h"
#include "hosts/sdl/icon.h"
#include "tools/hand_rows.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tobrelin_icon ICON_DIR HEADER\n");
    return 2;
  }
  const hosts::sdl::HandRows rows = tools::program_hand_rows();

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
  header << "// Made at build time from the program's hand pattern (tools/icon_main.cpp).\n"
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
