// Build step: a screenshot of the mode as the window shows it.
//   tobrelin_shown_picture IN.png OUT.png WIDTH HEIGHT
// reads a palette picture at the mode's own pixels (a `<shot>` of the headless machine)
// and writes it scaled by the window's own scaler into a WIDTH by HEIGHT picture, at the
// 4:3 shape of a monitor of the time, as the window and a saved picture show it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hosts/files/png.h"
#include "hosts/sdl/scaler.h"

namespace {

// A size of 1 to 8192 pixels, or 0 for anything else.
int size_of(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 1 || value > 8192) return 0;
  return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: tobrelin_shown_picture IN.png OUT.png WIDTH HEIGHT\n");
    return 2;
  }
  const int width = size_of(argv[3]), height = size_of(argv[4]);
  if (width == 0 || height == 0) {
    std::fprintf(stderr, "tobrelin_shown_picture: the size must be 1 to 8192 pixels each way\n");
    return 2;
  }
  pc::Frame frame;
  if (const std::string error = hosts::read_png(argv[1], frame); !error.empty()) {
    std::fprintf(stderr, "tobrelin_shown_picture: %s\n", error.c_str());
    return 1;
  }
  const auto rgb = hosts::sdl::scale_to_rgb(frame, width, height);
  if (const std::string error = hosts::write_true_colour_png(argv[2], width, height, 3, rgb.data()); !error.empty()) {
    std::fprintf(stderr, "tobrelin_shown_picture: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
