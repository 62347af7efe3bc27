/*
 * Scales each incoming screen to a fixed canvas and holds it back, because a GIF frame's delay is
 * written ahead of its pixels and is known only once a later change arrives. A held picture goes
 * out when a change comes at least kShortestFrameMs after its start; an earlier change replaces
 * it. Writing it makes it the base for the next comparison. The closing call must come last, since
 * it sends the picture still held.
 */
#include "hosts/files/movie.h"

#include <algorithm>

namespace hosts {
namespace {

// Hundredths of a second, the unit of a frame's delay, rounded so that the delays add
// up to the drawing's time.
int centiseconds(std::uint64_t ms) { return static_cast<int>((ms + 5) / 10); }

}  // namespace

void Movie::screen(const pc::Frame& frame, std::uint64_t ms) {
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height))
    return;
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(kWidth) * kHeight);
  std::vector<int> columns(kWidth);
  for (int x = 0; x < kWidth; ++x) columns[static_cast<std::size_t>(x)] = x * frame.width / kWidth;
  for (int y = 0; y < kHeight; ++y) {
    // Multiplying before dividing keeps the row in range: with 200 source rows, y = 479 gives 199.
    const std::uint8_t* source = frame.pixels.data() + static_cast<std::size_t>(y * frame.height / kHeight) *
                                                           static_cast<std::size_t>(frame.width);
    std::uint8_t* row = picture.data() + static_cast<std::size_t>(y) * kWidth;
    for (int x = 0; x < kWidth; ++x) row[x] = source[columns[static_cast<std::size_t>(x)]] & 0x0F;
  }
  const auto& reference = holding_ ? held_ : shown_;
  const auto& reference_palette = holding_ ? held_palette_ : shown_palette_;
  if (gif_ && picture == reference && frame.palette == reference_palette) return;  // nothing that shows
  if (holding_ && ms >= held_since_ms_ + kShortestFrameMs) write_held(ms);
  // A replacement keeps the earlier start: changes at 0, 30 and 50 ms write the 30 ms picture with
  // a delay of 5.
  if (!holding_) held_since_ms_ = ms;
  held_ = std::move(picture);
  held_palette_ = frame.palette;
  holding_ = true;
  if (!gif_) {
    gif_ = std::make_unique<GifWriter>(kWidth, kHeight, frame.palette, sink_);
    // Pixels are masked to 0 to 15, so 0xFF differs from every one.
    shown_.assign(held_.size(), 0xFF);  // nothing shown yet: the first frame is whole
    shown_palette_ = frame.palette;
  }
}

void Movie::write_held(std::uint64_t until_ms) {
  // Only the rectangle that changed, unless the colours changed: then every pixel.
  int left = kWidth, right = -1, top = kHeight, bottom = -1;
  // Pixels left by earlier frames keep their old colours, so a new palette needs all of them
  // redrawn.
  if (held_palette_ != shown_palette_) {
    left = top = 0;
    right = kWidth - 1;
    bottom = kHeight - 1;
  } else {
    for (int y = 0; y < kHeight; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * kWidth;
      const auto a = held_.begin() + static_cast<std::ptrdiff_t>(at),
                 b = shown_.begin() + static_cast<std::ptrdiff_t>(at);
      const auto first = std::mismatch(a, a + kWidth, b);
      if (first.first == a + kWidth) continue;
      top = std::min(top, y);
      bottom = y;
      left = std::min(left, static_cast<int>(first.first - a));
      // Needs no lower bound: this row has a mismatch, which stops the scan.
      int last = kWidth - 1;
      while (held_[at + static_cast<std::size_t>(last)] == shown_[at + static_cast<std::size_t>(last)]) --last;
      right = std::max(right, last);
    }
  }
  if (right < 0) left = top = right = bottom = 0;  // the same picture held on: one pixel
  // Rounding both ends stops drift: 44 ms steps give 4, 5, 4.
  const int delay = centiseconds(until_ms) - centiseconds(held_since_ms_);
  gif_->frame(left, top, right - left + 1, bottom - top + 1,
              held_.data() + static_cast<std::size_t>(top) * kWidth + static_cast<std::size_t>(left), kWidth, delay,
              held_palette_);
  ++frames_;
  shown_.swap(held_);
  shown_palette_ = held_palette_;
  holding_ = false;
}

void Movie::finish() {
  if (!gif_) {
    pc::Frame black;
    black.width = 1;
    black.height = 1;
    black.pixels = {0};
    screen(black, 0);
  }
  if (holding_) write_held(held_since_ms_ + kLastFrameMs);
  gif_->finish();
}

}  // namespace hosts
