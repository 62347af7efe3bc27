// The indexed framebuffer: one byte per pixel holding a colour number. Everything
// that writes to it is clipped to the screen here, so no coordinate can reach memory
// outside the picture.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/graphics/raster.h"
#include "pc/screen/changed_rows.h"

namespace pc::gfx {

// A fill: an 8 by 8 pattern repeated from the screen's top-left corner; set bits
// (bit 7 is the leftmost pixel) take the fill colour, clear bits colour 0.
struct Fill {
  std::array<std::uint8_t, 8> rows;
  std::uint8_t colour;
};

enum class ImageOp { copy, exclusive_or, inclusive_or, conjunction, inverted_copy };

class Canvas {
 public:
  // Saved images: a 4-byte header (width, then height, each 16 bits, low byte first)
  // and then one byte per pixel, row by row. An image may take at most kMaxImageBytes.
  static constexpr std::size_t kImageHeader = 4;
  static constexpr std::size_t kMaxImageBytes = 0xFFFF;

  // A new picture of the given size, all colour 0.
  void reset(int width, int height);
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] Clip bounds() const { return {0, 0, width_ - 1, height_ - 1}; }
  [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // The rows drawn on since the record was last handed over.
  ChangedRows& changed_rows() { return changed_; }

  void fill(std::uint8_t colour);
  // Colour 0 outside the picture.
  [[nodiscard]] std::uint8_t at(std::int64_t x, std::int64_t y) const;
  void plot(std::int64_t x, std::int64_t y, std::uint8_t colour);
  // The pixels left..right of row y.
  void span(std::int64_t y, std::int64_t left, std::int64_t right, std::uint8_t colour);
  void fill_span(std::int64_t y, std::int64_t left, std::int64_t right, const Fill& fill);

  // The pen of a given line thickness, put down on one pixel of a thin line or curve.
  // Thickness 1 is that pixel; 2 is the 2 by 2 block whose top-left pixel it is, so a
  // stroke is two pixels wide in every direction and two strokes that share an end
  // overlap; 3 adds the pixels on both sides across the line's direction (across a
  // curve: the 3 by 3 block around it).
  void pen(std::int64_t x, std::int64_t y, int thickness, bool x_major, std::uint8_t colour);
  void pen_span(std::int64_t y, std::int64_t left, std::int64_t right, int thickness, std::uint8_t colour);
  // How far the pen reaches beyond its pixel (for clipping shapes before drawing).
  static Clip pen_reach(const Clip& clip, int thickness);

  // Bytes needed for an image of width by height pixels, 0 when it would exceed
  // kMaxImageBytes (or is empty).
  static std::size_t image_bytes(std::int64_t width, std::int64_t height);
  // Saves the rectangle (both corners included) into `out`, which holds
  // image_bytes(...) bytes; pixels outside the picture read as colour 0.
  void get_image(const Clip& rect, std::uint8_t* out) const;
  // Puts a saved image with its top-left corner at (left, top); pixels outside the
  // picture are skipped. Image values are cut to the colour numbers by `mask`.
  void put_image(std::int64_t left, std::int64_t top, const std::uint8_t* image, ImageOp op, std::uint8_t mask);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  ChangedRows changed_;
};

}  // namespace pc::gfx
