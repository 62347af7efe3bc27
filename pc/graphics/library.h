// The graphics library's inside: drivers and modes, the settings a program changes
// (colours, line and fill style, current position) and the drawing operations on the
// indexed framebuffer. The program reaches it through pc/graphics/graphics.h, whose
// functions each write their trace line and forward here; nothing here is traced, so
// the library's calls to itself never show in the trace.
//
// Colour numbers are cut to the mode's range by masking with the largest colour number
// (every mode has 2, 4 or 16 colours), as the hardware ignores the planes it lacks.
#pragma once

#include <array>
#include <cstdint>

#include "pc/graphics/canvas.h"
#include "pc/graphics/modes.h"
#include "pc/graphics/raster.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace pc {

class Graphics {
 public:
  Graphics(Adapter adapter, Machine& machine);
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // True while a graphics mode is on (between initgraph and closegraph, apart from
  // restorecrtmode).
  [[nodiscard]] bool active() const { return active_; }

  // The picture of the graphics mode now on: its own resolution, colour 0 showing the
  // background colour.
  [[nodiscard]] Frame frame() const;
  // The same without a copy: the framebuffer, the colours its numbers show, and the
  // rows drawn on since the record was last handed over.
  [[nodiscard]] const gfx::Canvas& canvas() const { return canvas_; }
  [[nodiscard]] std::array<Rgb, 16> palette() const;
  ChangedRows& changed_rows() { return canvas_.changed_rows(); }

  // --- Drivers and modes ---

  // Registers a driver held in the program by its name ("CGA", "EGAVGA", "ATT",
  // "IBM8514"). Returns the number of the first driver it serves, or grInvalidDriver.
  int register_driver(const char* name);
  // The adapter's driver and highest mode; grNotDetected in `driver` without one.
  void detect(int& driver, int& mode);
  // Enters graphics with the driver and mode given (DETECT detects first). A driver
  // that is not registered is loaded from its file in `path`. On failure `driver`
  // gets the failure code and nothing else changes. A driver for an adapter the
  // machine lacks still starts: the emulated monitor shows any mode.
  void init(int& driver, int& mode, const char* path);
  // The result of the last operation that can fail; reading it resets it to grOk.
  int take_result();
  // Back to the text mode of before init; harmless when graphics never started.
  void close();
  [[nodiscard]] int mode() const;
  // Enters another mode of the same driver, or re-enters graphics after
  // restore_text_mode, with every setting back at its default.
  void set_mode(int mode);
  // The text mode of before init, keeping the driver for set_mode.
  void restore_text_mode();
  // The driver's name; empty before init.
  char* driver_name();

  // --- Settings ---
  [[nodiscard]] int max_x() const { return canvas_.width() - 1; }
  [[nodiscard]] int max_y() const { return canvas_.height() - 1; }
  [[nodiscard]] int max_colour() const { return colour_mask_; }
  [[nodiscard]] int x() const { return x_; }
  [[nodiscard]] int y() const { return y_; }
  void set_background(int colour);
  [[nodiscard]] int background() const { return background_; }
  void set_colour(int colour);
  [[nodiscard]] int colour() const { return colour_; }
  // Style SOLID_LINE to USERBIT_LINE (user pattern: bit 15 is the first pixel),
  // thickness 1, 2 or 3; anything else sets grError and changes nothing.
  void set_line_style(int style, unsigned pattern, int thickness);
  // Pattern EMPTY_FILL (colour 0) to CLOSE_DOT_FILL; anything else sets grError.
  void set_fill_style(int pattern, int colour);

  // --- Drawing ---
  void clear();
  void move_to(int x, int y);
  void line_to(int x, int y);
  void line(int x1, int y1, int x2, int y2);
  // Lines between successive points of `xy` (x, y pairs), not closed.
  void polyline(int count, const int* xy);
  // The polygon filled and outlined; it closes itself.
  void fill_polygon(int count, const int* xy);
  // Outline with x-radius r and y-radius r * xasp / 10000 of the mode.
  void circle(int x, int y, int radius);
  void fill_ellipse(int x, int y, int x_radius, int y_radius);
  // Filled in the fill style, no outline, both edges included.
  void bar(int left, int top, int right, int bottom);
  void put_pixel(int x, int y, int colour);
  [[nodiscard]] unsigned pixel(int x, int y) const;
  // Bytes of the image of a rectangle (corners both included); 0xFFFF and grError
  // when it would not fit the 64 KiB - 1 an image may take.
  unsigned image_size(int left, int top, int right, int bottom);
  void get_image(int left, int top, int right, int bottom, void* image);
  void put_image(int left, int top, const void* image, int op);

 private:
  // The settings every mode change restores.
  void defaults();
  void enter(int driver, int mode, const gfx::Mode& shape);
  void changed() { machine_.screen_changed(); }
  [[nodiscard]] std::uint8_t cut(int colour) const { return static_cast<std::uint8_t>(colour & colour_mask_); }
  // A line in the current colour and line style.
  void stroke(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
  // The outline of an ellipse in the current colour and thickness.
  void ellipse_outline(std::int64_t x, std::int64_t y, std::int64_t rx, std::int64_t ry);

  Adapter adapter_;
  Machine& machine_;
  std::array<bool, 4> held_{};  // the program's drivers registered so far
  int result_ = 0;

  int driver_ = 0;  // 0 until init succeeds
  int mode_ = 0;
  const gfx::Mode* shape_ = nullptr;
  bool active_ = false;
  TextMode text_before_ = TextMode::c80;
  std::array<char, 16> name_{};

  gfx::Canvas canvas_;
  int colour_mask_ = 15;
  int background_ = 0;
  int colour_ = 15;
  int x_ = 0, y_ = 0;
  unsigned line_pattern_ = 0xFFFF;
  int thickness_ = 1;
  gfx::Fill fill_{};
  gfx::PolygonFill polygon_;
};

}  // namespace pc
