// Build step: draws the program's hand pattern and writes the icon files and the rows
// of the pattern for the window's own icon.
//   tobrelin_icon ICON_DIR HEADER
// writes ICON_DIR/<size>x<size>/apps/tobrelin.png for each installed size and HEADER.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "display/display.h"
#include "hosts/sdl/icon.h"
#include "pc/machine.h"

namespace {

class NoInput final : public pc::Host {
 public:
  void wait(pc::Input&) override { throw pc::HostStop{pc::status::input_ended, "no input"}; }
};

bool write_rgba_png(const std::string& path, const std::vector<std::uint8_t>& rgba, int size) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < size; ++y) png_write_row(png, rgba.data() + static_cast<std::size_t>(y * size * 4));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tobrelin_icon ICON_DIR HEADER\n");
    return 2;
  }
  // The pattern is the program's; a machine is current while it is drawn, as in a run.
  NoInput host;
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
    if (!write_rgba_png(dir + "/tobrelin.png", hosts::sdl::hand_icon(rows, size), size)) {
      std::fprintf(stderr, "tobrelin_icon: cannot write %s/tobrelin.png\n", dir.c_str());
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
