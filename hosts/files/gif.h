// Animated GIF pictures of the PC's 16 colours, written as they are made: the writer
// keeps no frame, only its LZW table (a few hundred kilobytes), so a long movie costs
// no more memory than a short one. The same code runs natively and in the web page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "pc/host.h"

namespace hosts {

class GifWriter {
 public:
  // Takes the bytes of the file as they are made.
  using Sink = std::function<void(const std::uint8_t* bytes, std::size_t size)>;

  // Starts a picture of `width` by `height` that shows its frames in a loop; `palette`
  // is the colour table frames use unless they bring their own.
  GifWriter(int width, int height, const std::array<pc::Rgb, 16>& palette, Sink sink);

  // One frame: the `w` by `h` rectangle at (`x`, `y`) of colour numbers (0 to 15, rows
  // of `stride`), shown for `delay_cs` hundredths of a second over what the frames
  // before it left. `palette` is its own colour table when it differs from the
  // picture's.
  void frame(int x, int y, int w, int h, const std::uint8_t* pixels, int stride, int delay_cs,
             const std::array<pc::Rgb, 16>& palette);

  // Ends the picture.
  void finish();

 private:
  void put(std::initializer_list<std::uint8_t> bytes);
  void put16(int v);
  void put_palette(const std::array<pc::Rgb, 16>& palette);
  void code(int c);
  void flush_block();

  Sink sink_;
  std::array<pc::Rgb, 16> palette_;
  // The LZW coder: for each code, the code that follows it with each colour (0: none).
  std::vector<std::array<std::uint16_t, 16>> next_;
  std::uint32_t bits_ = 0;
  int bit_count_ = 0;
  int code_size_ = 0;
  std::vector<std::uint8_t> block_;
};

}  // namespace hosts
