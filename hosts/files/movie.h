// A drawing as an animated picture: the screen at the 4:3 shape (640 by 480, each mode
// pixel repeated to fill it, as the monitor stretched it), one frame for each change
// that shows, at the drawing's pace. Changes closer together than kShortestFrameMs
// share a frame (the later one shows), so the frame rate stays within what viewers
// play; the last picture stays kLastFrameMs before the movie starts again.
//
// Frames are written as they come, only the part that changed; the movie keeps two
// pictures of 640 by 480 and the encoder's table, whatever its length.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "hosts/files/gif.h"
#include "pc/host.h"

namespace hosts {

class Movie {
 public:
  static constexpr int kWidth = 640, kHeight = 480;
  static constexpr std::uint64_t kShortestFrameMs = 40;  // at most 25 frames a second
  static constexpr std::uint64_t kLastFrameMs = 3000;

  explicit Movie(GifWriter::Sink sink) : sink_(std::move(sink)) {}

  // The screen `ms` into the drawing (at its pace).
  void screen(const pc::Frame& frame, std::uint64_t ms);
  // Writes the last frame and ends the movie. A movie of no screen at all is one black
  // frame.
  void finish();

  [[nodiscard]] int frames_written() const { return frames_; }

 private:
  void write_held(std::uint64_t until_ms);

  GifWriter::Sink sink_;
  std::unique_ptr<GifWriter> gif_;
  std::vector<std::uint8_t> shown_;  // the picture the frames written so far leave
  std::array<pc::Rgb, 16> shown_palette_{};
  std::vector<std::uint8_t> held_;  // the newest picture, not written yet
  std::array<pc::Rgb, 16> held_palette_{};
  bool holding_ = false;
  std::uint64_t held_since_ms_ = 0;
  int frames_ = 0;
};

}  // namespace hosts
