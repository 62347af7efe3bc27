// Pictures of the screen as palette PNG files: each pixel's value is its colour number,
// and the palette says how it shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/host.h"

namespace hosts {

// Writes `frame` to `path` as output_file.h writes files: a failure leaves any older
// file as it was. Returns an empty string on success, else "PATH: reason".
std::string write_png(const pc::Frame& frame, const std::string& path);

// Writes a true-colour picture (RGB with 3 channels or RGBA with 4, 8 bits each, rows
// of width * channels bytes) the same way. Returns an empty string on success, else a
// one-line reason.
std::string write_true_colour_png(const std::string& path, int width, int height, int channels,
                                  const std::uint8_t* bytes);

// Reads a palette PNG written by write_png (for tests and tools). Returns an empty
// string on success, else a one-line reason.
std::string read_png(const std::string& path, pc::Frame& frame);

// Reads any PNG as 8-bit red, green, blue bytes, row by row (for tests and tools).
// Returns an empty string on success, else a one-line reason.
std::string read_rgb_png(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb);

}  // namespace hosts
