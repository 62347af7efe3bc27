// Build step: converts the console font.
//   gzip -dc FONT.psf.gz | tobrelin_console_font FONT.psf.gz OUT.cpp
// reads the unpacked font from standard input and writes OUT.cpp (see console_font.h).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <variant>

#include "tools/console_font.h"

// Returns 2 for bad use and 1 when reading or writing fails; missing glyphs are only reported and
// still give 0. OUT is opened after the conversion has succeeded, so a bad font leaves an existing
// file as it was.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tobrelin_console_font FONT_NAME OUT.cpp < UNPACKED_FONT\n");
    return 2;
  }
  const std::string origin = argv[1];
  const std::string out_path = argv[2];
  std::ios::sync_with_stdio(false);
  auto font = tools::read_console_font(std::cin);
  if (const auto* reason = std::get_if<std::string>(&font)) {
    std::fprintf(stderr, "Console font %s: %s.\n", origin.c_str(), reason->c_str());
    return 1;
  }
  const tools::ConsoleFont& converted = std::get<tools::ConsoleFont>(font);
  if (!converted.missing.empty())
    std::printf("Console font: %zu code page 437 glyphs are not in %s and stay blank\n", converted.missing.size(),
                origin.c_str());
  std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
  out << tools::console_font_source(converted, origin);
  // Buffered text may be written only on closing, so the stream is tested after close; a failed
  // file is removed rather than left incomplete.
  out.close();
  if (!out) {
    std::fprintf(stderr, "Console font: could not write %s\n", out_path.c_str());
    std::remove(out_path.c_str());
    return 1;
  }
  return 0;
}
