/*
 * Draws into a picture of one byte per pixel and reports the rows and columns a drawing call
 * touches to changed_. plot and span clip before they index pixels_, and the pen functions are
 * built from them, so they inherit both clipping and marking. reset has to come before drawing,
 * because a picture of 0 by 0 clips everything away. Saved images leave through get_image and
 * return through put_image, which learns their size from the header alone.
 */
#include "pc/graphics/canvas.h"

#include <algorithm>
#include <cstring>

namespace pc::gfx {

void Canvas::reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  changed_.resize(height_, width_);
}

void Canvas::fill(std::uint8_t colour) {
  std::fill(pixels_.begin(), pixels_.end(), colour);
  changed_.mark_all();
}

std::uint8_t Canvas::at(std::int64_t x, std::int64_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

void Canvas::plot(std::int64_t x, std::int64_t y, std::uint8_t colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y * width_ + x)] = colour;
  changed_.mark(y, x, x);
}

void Canvas::span(std::int64_t y, std::int64_t left, std::int64_t right, std::uint8_t colour) {
  if (y < 0 || y >= height_) return;
  // On a picture 320 wide, 5..400 becomes 5..319. A span wholly off one side ends with left >
  // right and must stop here, or memset could get a negative length turned into a huge one.
  left = std::max<std::int64_t>(left, 0);
  right = std::min<std::int64_t>(right, width_ - 1);
  if (left > right) return;
  std::memset(&pixels_[static_cast<std::size_t>(y * width_ + left)], colour,
              static_cast<std::size_t>(right - left + 1));
  changed_.mark(y, left, right);
}

void Canvas::fill_span(std::int64_t y, std::int64_t left, std::int64_t right, const Fill& fill) {
  // The mask keeps the index within 0..7 even for a negative y, which is rejected only later.
  const std::uint8_t bits = fill.rows[static_cast<std::size_t>(y & 7)];
  if (bits == 0xFF) return span(y, left, right, fill.colour);
  if (bits == 0x00) return span(y, left, right, 0);
  if (y < 0 || y >= height_) return;
  left = std::max<std::int64_t>(left, 0);
  right = std::min<std::int64_t>(right, width_ - 1);
  std::uint8_t* row = &pixels_[static_cast<std::size_t>(y * width_)];
  // The pattern bit depends on the screen column, not on left, so neighbouring spans line up: x =
  // 10 gives 10 & 7 = 2 and tests bit 5.
  for (std::int64_t x = left; x <= right; ++x)
    row[x] = ((bits >> (7 - (x & 7))) & 1) != 0 ? fill.colour : std::uint8_t{0};
  changed_.mark(y, left, right);
}

void Canvas::pen(std::int64_t x, std::int64_t y, int thickness, bool x_major, std::uint8_t colour) {
  switch (thickness) {
    case 2:
      span(y, x, x + 1, colour);
      span(y + 1, x, x + 1, colour);
      return;
    case 3:
      if (x_major) {
        plot(x, y - 1, colour);
        plot(x, y, colour);
        plot(x, y + 1, colour);
      } else {
        span(y, x - 1, x + 1, colour);
      }
      return;
    default: plot(x, y, colour);
  }
}

// Covers what the pen would cover at every pixel from left to right: thickness 2 with 10..12 fills
// 10..13 on two rows. Thickness 3 uses the full 3 by 3 block.
void Canvas::pen_span(std::int64_t y, std::int64_t left, std::int64_t right, int thickness, std::uint8_t colour) {
  switch (thickness) {
    case 2:
      span(y, left, right + 1, colour);
      span(y + 1, left, right + 1, colour);
      return;
    case 3:
      for (std::int64_t row = y - 1; row <= y + 1; ++row) span(row, left - 1, right + 1, colour);
      return;
    default: span(y, left, right, colour);
  }
}

Clip Canvas::pen_reach(const Clip& clip, int thickness) {
  switch (thickness) {
    // This pen extends right and down, so a pixel one column left of the clip or one row above it
    // still marks the inside; the other two edges need no margin.
    case 2: return {clip.left - 1, clip.top - 1, clip.right, clip.bottom};
    case 3: return {clip.left - 1, clip.top - 1, clip.right + 1, clip.bottom + 1};
    default: return clip;
  }
}

std::size_t Canvas::image_bytes(std::int64_t width, std::int64_t height) {
  // Each side must fit its 16-bit header field. Within that, 320 by 200 needs 64004 bytes and
  // passes, while 320 by 205 needs 65604 and gives 0.
  if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return 0;
  const auto bytes = static_cast<std::size_t>(width * height) + kImageHeader;
  return bytes <= kMaxImageBytes ? bytes : 0;
}

void Canvas::get_image(const Clip& rect, std::uint8_t* out) const {
  const std::int64_t w = rect.right - rect.left + 1, h = rect.bottom - rect.top + 1;
  out[0] = static_cast<std::uint8_t>(w & 0xFF);
  out[1] = static_cast<std::uint8_t>(w >> 8);
  out[2] = static_cast<std::uint8_t>(h & 0xFF);
  out[3] = static_cast<std::uint8_t>(h >> 8);
  std::uint8_t* p = out + kImageHeader;
  for (std::int64_t y = rect.top; y <= rect.bottom; ++y)
    for (std::int64_t x = rect.left; x <= rect.right; ++x) *p++ = at(x, y);
}

void Canvas::put_image(std::int64_t left, std::int64_t top, const std::uint8_t* image, ImageOp op, std::uint8_t mask) {
  const std::int64_t w = image[0] | (image[1] << 8), h = image[2] | (image[3] << 8);
  const std::uint8_t* source = image + kImageHeader;
  // Only the part of the image that lands on the picture.
  const std::int64_t x0 = std::max<std::int64_t>(0, -left), x1 = std::min<std::int64_t>(w, width_ - left);
  // With top = -3 and h = 10, y0 is 3, so image rows 3 to 9 land on picture rows 0 to 6.
  const std::int64_t y0 = std::max<std::int64_t>(0, -top), y1 = std::min<std::int64_t>(h, height_ - top);
  if (x0 < x1) changed_.mark(top + y0, top + y1 - 1, left + x0, left + x1 - 1);
  for (std::int64_t y = y0; y < y1; ++y) {
    const std::uint8_t* from = source + y * w;
    std::uint8_t* row = &pixels_[static_cast<std::size_t>((top + y) * width_)];
    for (std::int64_t x = x0; x < x1; ++x) {
      const auto v = static_cast<std::uint8_t>(from[x] & mask);
      std::uint8_t& to = row[left + x];
      switch (op) {
        case ImageOp::copy: to = v; break;
        case ImageOp::exclusive_or: to ^= v; break;
        case ImageOp::inclusive_or: to |= v; break;
        case ImageOp::conjunction: to &= v; break;
        // The mask comes after the inversion, which sets the high bits: with mask 15, value 5
        // becomes 0xFA and then 10.
        case ImageOp::inverted_copy: to = static_cast<std::uint8_t>(~from[x] & mask); break;
      }
    }
  }
}

}  // namespace pc::gfx
