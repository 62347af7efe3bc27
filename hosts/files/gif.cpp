#include "hosts/files/gif.h"

#include <algorithm>

namespace hosts {
namespace {

constexpr int kColourBits = 4;                 // 16 colours
constexpr int kClear = 1 << kColourBits;       // the LZW codes that reset the table
constexpr int kEnd = kClear + 1;               // and end the image
constexpr int kLargestCode = 4095;             // codes have at most 12 bits
constexpr std::uint8_t kTableOf16 = 0x80 | 3;  // a colour table of 2^(3+1) entries

}  // namespace

GifWriter::GifWriter(int width, int height, const std::array<pc::Rgb, 16>& palette, Sink sink)
    : sink_(std::move(sink)), palette_(palette), next_(kLargestCode + 1) {
  static constexpr std::uint8_t kSignature[] = {'G', 'I', 'F', '8', '9', 'a'};
  sink_(kSignature, sizeof kSignature);
  put16(width);
  put16(height);
  put({static_cast<std::uint8_t>(kTableOf16 | 0x70), 0, 0});  // 8-bit colour resolution
  put_palette(palette);
  // Shown in a loop, for ever.
  static constexpr std::uint8_t kLoop[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                           'E',  '2',  '.',  '0', 3,   1,   0,   0,   0};
  sink_(kLoop, sizeof kLoop);
}

void GifWriter::put(std::initializer_list<std::uint8_t> bytes) { sink_(bytes.begin(), bytes.size()); }

void GifWriter::put16(int v) { put({static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF)}); }

void GifWriter::put_palette(const std::array<pc::Rgb, 16>& palette) {
  std::array<std::uint8_t, 48> rgb{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    rgb[3 * i] = palette[i].r;
    rgb[3 * i + 1] = palette[i].g;
    rgb[3 * i + 2] = palette[i].b;
  }
  sink_(rgb.data(), rgb.size());
}

void GifWriter::flush_block() {
  if (block_.empty()) return;
  const auto size = static_cast<std::uint8_t>(block_.size());
  sink_(&size, 1);
  sink_(block_.data(), block_.size());
  block_.clear();
}

void GifWriter::code(int c) {
  bits_ |= static_cast<std::uint32_t>(c) << bit_count_;
  bit_count_ += code_size_;
  while (bit_count_ >= 8) {
    block_.push_back(static_cast<std::uint8_t>(bits_ & 0xFF));
    bits_ >>= 8;
    bit_count_ -= 8;
    if (block_.size() == 255) flush_block();
  }
}

void GifWriter::frame(int x, int y, int w, int h, const std::uint8_t* pixels, int stride, int delay_cs,
                      const std::array<pc::Rgb, 16>& palette) {
  // Each frame is drawn over the last one, which stays.
  put({0x21, 0xF9, 4, 1 << 2});
  put16(std::clamp(delay_cs, 0, 0xFFFF));
  put({0, 0});
  put({0x2C});
  put16(x);
  put16(y);
  put16(w);
  put16(h);
  const bool own_palette = palette != palette_;
  put({own_palette ? kTableOf16 : std::uint8_t{0}});
  if (own_palette) put_palette(palette);
  put({kColourBits});

  // LZW: the longest run already in the table is sent as its code, and the run one
  // colour longer becomes the next code.
  for (auto& n : next_) n.fill(0);
  code_size_ = kColourBits + 1;
  int largest = kEnd;
  code(kClear);
  int run = -1;
  for (int row = 0; row < h; ++row) {
    const std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(row) * stride;
    for (int col = 0; col < w; ++col) {
      const int colour = p[col] & 0x0F;
      if (run < 0) {
        run = colour;
        continue;
      }
      if (const int longer = next_[static_cast<std::size_t>(run)][static_cast<std::size_t>(colour)]; longer != 0) {
        run = longer;
        continue;
      }
      code(run);
      next_[static_cast<std::size_t>(run)][static_cast<std::size_t>(colour)] = static_cast<std::uint16_t>(++largest);
      if (largest >= (1 << code_size_)) ++code_size_;
      if (largest == kLargestCode) {
        // The table is full: start it again.
        code(kClear);
        for (auto& n : next_) n.fill(0);
        code_size_ = kColourBits + 1;
        largest = kEnd;
      }
      run = colour;
    }
  }
  if (run >= 0) code(run);
  code(kEnd);
  if (bit_count_ > 0) {
    block_.push_back(static_cast<std::uint8_t>(bits_ & 0xFF));
    bits_ = 0;
    bit_count_ = 0;
  }
  flush_block();
  put({0});
}

void GifWriter::finish() { put({0x3B}); }

}  // namespace hosts
