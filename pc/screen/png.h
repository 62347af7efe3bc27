// Pictures of the screen as palette PNG files: each pixel's value is its colour number,
// and the palette says how it shows.
#pragma once

#include <string>

#include "pc/host.h"

namespace pc {

// Writes `frame` to `path`, first to a temporary name beside it and then renamed, so
// that a failure leaves nothing half-written. Returns an empty string on success, else
// a one-line reason.
std::string write_png(const Frame& frame, const std::string& path);

// Reads a palette PNG written by write_png (for tests and tools). Returns an empty
// string on success, else a one-line reason.
std::string read_png(const std::string& path, Frame& frame);

}  // namespace pc
