// Build step of the web page: draws the hand icon at each size the page's manifest
// offers, from the program's own hand pattern, with the desktop icon's drawing.
//   tobrelin-icon DIR SIZE...
// writes DIR/SIZE.rgba (SIZE * SIZE pixels, 4 bytes each); make-icons.mjs turns them
// into PNG files.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/sdl/icon.h"
#include "tools/hand_rows.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tobrelin-icon DIR SIZE...\n");
    return 2;
  }
  const hosts::sdl::HandRows rows = tools::program_hand_rows();

  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0 || size > 4096) {
      std::fprintf(stderr, "tobrelin-icon: bad size '%s'\n", argv[i]);
      return 2;
    }
    const std::vector<std::uint8_t> icon = hosts::sdl::hand_icon(rows, size);
    const std::string path = std::string(argv[1]) + "/" + std::to_string(size) + ".rgba";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file != nullptr && std::fwrite(icon.data(), 1, icon.size(), file) == icon.size();
    if (file == nullptr || std::fclose(file) != 0 || !written) {
      std::fprintf(stderr, "tobrelin-icon: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
