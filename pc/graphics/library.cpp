/*
 * Carries out graphics calls on an indexed canvas: init or set_mode finds a mode, enter sizes the
 * canvas to it and resets the settings, and the drawing functions then turn shapes into pen
 * strokes and spans. The canvas holds colour numbers, which become real colours only in palette(),
 * so a new background needs no redrawing. Failures are kept in result_ until take_result reads
 * them or a successful init overwrites them. close clears driver_, shape_ and active_, while
 * restore_text_mode clears only active_, so that set_mode can return to graphics.
 */
#include "pc/graphics/library.h"

#include <algorithm>
#include <string_view>

#include "pc/colours.h"
#include "pc/console/console.h"
#include "pc/graphics/driver_file.h"
#include "pc/graphics/graphics.h"
#include "pc/mouse/driver.h"

namespace pc {
namespace {

// The drivers held in the program, by the name they are registered with, and the
// first driver number each serves.
struct HeldDriver {
  std::string_view name;
  int first_driver;
};
constexpr std::array<HeldDriver, 4> kHeldDrivers = {{
    {"CGA", dos::CGA},
    {"EGAVGA", dos::EGA},
    {"ATT", dos::ATT400},
    {"IBM8514", dos::IBM8514},
}};

// The index is also the position in held_, so the table and that array must agree in length and
// order. The table's size stands for "not held". Names match exactly, case included.
std::size_t held_index(std::string_view name) {
  for (std::size_t i = 0; i < kHeldDrivers.size(); ++i)
    if (kHeldDrivers[i].name == name) return i;
  return kHeldDrivers.size();
}

// Line styles: 16-pixel patterns, bit 15 first.
constexpr std::array<unsigned, 4> kLinePatterns = {
    0xFFFF,  // SOLID_LINE
    0xCCCC,  // DOTTED_LINE: two on, two off
    0xFF18,  // CENTER_LINE: long dash, short dash
    0xFFF0,  // DASHED_LINE: twelve on, four off
};

// Fill patterns, 8 rows of 8 pixels, bit 7 leftmost.
constexpr std::array<std::array<std::uint8_t, 8>, 12> kFillPatterns = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty: colour 0
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // horizontal bars
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // thin slashes
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // thick slashes
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // thick backslashes
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // thin backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // square hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleaved
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // sparse dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // dense dots
}};

// Works in 64 bits so that even the most negative int has a magnitude that fits.
std::int64_t magnitude(std::int64_t v) { return v < 0 ? -v : v; }

}  // namespace

Graphics::Graphics(Adapter adapter, Machine& machine) : adapter_(adapter), machine_(machine) {}

Frame Graphics::frame() const {
  Frame f;
  f.width = canvas_.width();
  f.height = canvas_.height();
  f.pixels = canvas_.pixels();
  f.palette = palette();
  f.text = false;
  return f;
}

std::array<Rgb, 16> Graphics::palette() const {
  std::array<Rgb, 16> p{};
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = kStandardColours[shape_ != nullptr ? shape_->shows[i] : i];
  // Must follow the loop, since it replaces what the mode's table gave for number 0.
  p[0] = kStandardColours[static_cast<std::size_t>(background_)];
  return p;
}

// --- Drivers and modes ---

int Graphics::register_driver(const char* name) {
  const std::size_t i = name != nullptr ? held_index(name) : kHeldDrivers.size();
  if (i == kHeldDrivers.size()) return result_ = dos::grInvalidDriver;
  // Registration is by driver name, so "EGAVGA" returns dos::EGA but also covers VGA, EGA64 and
  // EGAMONO in init. It outlasts close.
  held_[i] = true;
  return kHeldDrivers[i].first_driver;
}

void Graphics::detect(int& driver, int& mode) {
  const gfx::Detected found = gfx::detect(adapter_);
  driver = found.driver;
  // On failure `mode` keeps the caller's value; on success result_ is left as it was.
  if (found.driver < 0) {
    result_ = found.driver;
    return;
  }
  mode = found.mode;
}

void Graphics::init(int& driver, int& mode, const char* path) {
  if (driver == dos::DETECT) {
    detect(driver, mode);
    // detect has already put the failure code in both `driver` and result_.
    if (driver < 0) return;
  }
  const gfx::Mode* shape = nullptr;
  int failure = dos::grOk;
  if (!gfx::known_driver(driver)) {
    failure = dos::grInvalidDriver;
  } else {
    const std::string_view name = gfx::driver_name(driver);
    const std::size_t i = held_index(name);
    // The size test has to come first, as it keeps held_ from being indexed past its end. "HERC"
    // and "PC3270" are not in the table, so those drivers are loaded from a file each time.
    if (i == kHeldDrivers.size() || !held_[i]) failure = gfx::load_driver_file(path != nullptr ? path : "", name);
    if (failure == dos::grOk) {
      shape = gfx::find_mode(driver, mode);
      if (shape == nullptr) failure = dos::grInvalidMode;
    }
  }
  if (failure != dos::grOk) {
    driver = failure;
    result_ = failure;
    return;
  }
  // A second init while graphics is on keeps the text mode saved by the first, so close still
  // returns to it. This has to precede enter, which sets active_.
  if (!active_) text_before_ = machine_.console().mode();
  enter(driver, mode, *shape);
  result_ = dos::grOk;
}

int Graphics::take_result() {
  const int r = result_;
  result_ = dos::grOk;
  return r;
}

void Graphics::close() {
  // Tests driver_ rather than active_, so that close still tidies up after restore_text_mode.
  if (driver_ == 0) return;
  machine_.console().set_mode(text_before_);
  active_ = false;
  driver_ = 0;
  mode_ = 0;
  shape_ = nullptr;
  name_.fill('\0');
  canvas_.reset(0, 0);
  changed();
}

// The error code is only returned here, not recorded in result_.
int Graphics::mode() const { return driver_ != 0 ? mode_ : dos::grNoInitGraph; }

void Graphics::set_mode(int mode) {
  if (driver_ == 0) {
    result_ = dos::grNoInitGraph;
    return;
  }
  const gfx::Mode* shape = gfx::find_mode(driver_, mode);
  if (shape == nullptr) {
    result_ = dos::grInvalidMode;
    return;
  }
  // Unlike init, success does not reset result_, and the saved text mode stays the one from init.
  enter(driver_, mode, *shape);
}

void Graphics::restore_text_mode() {
  if (driver_ == 0) return;
  machine_.console().set_mode(text_before_);
  active_ = false;
  changed();
}

char* Graphics::driver_name() { return name_.data(); }

// shape_ keeps the address of `shape`, so the mode must outlive its use here; the entries
// find_mode returns are static. colour_mask_ has to be set before defaults, which takes the
// drawing colour from it.
void Graphics::enter(int driver, int mode, const gfx::Mode& shape) {
  driver_ = driver;
  mode_ = mode;
  shape_ = &shape;
  active_ = true;
  const std::string_view name = gfx::driver_name(driver);
  // Clearing first drops the tail of a longer name: "CGA" written over "EGAVGA" would otherwise
  // read "CGAVGA". The longest name has 7 characters, so a terminating zero always remains.
  name_.fill('\0');
  std::copy(name.begin(), name.end(), name_.begin());
  canvas_.reset(shape.width, shape.height);
  // Works as a mask because the colour count is a power of two: 16 gives 15, 4 gives 3, 2 gives 1.
  colour_mask_ = shape.colours - 1;
  defaults();
  machine_.mouse().set_screen(shape.width, shape.height);
  changed();
}

void Graphics::defaults() {
  background_ = 0;
  colour_ = colour_mask_;
  x_ = 0;
  y_ = 0;
  line_pattern_ = kLinePatterns[0];
  thickness_ = dos::NORM_WIDTH;
  fill_ = gfx::Fill{kFillPatterns[dos::SOLID_FILL], static_cast<std::uint8_t>(colour_mask_)};
}

// --- Settings ---

void Graphics::set_background(int colour) {
  // Masked with 15, not with cut, because this is one of the 16 standard colours rather than a
  // number of the mode. In a 2-colour mode 9 stays 9 here, while set_colour(9) gives 1.
  background_ = colour & 15;
  changed();
}

void Graphics::set_colour(int colour) { colour_ = cut(colour); }

void Graphics::set_line_style(int style, unsigned pattern, int thickness) {
  if (style < dos::SOLID_LINE || style > dos::USERBIT_LINE || thickness < 1 || thickness > 3) {
    result_ = dos::grError;
    return;
  }
  // USERBIT_LINE has no entry in kLinePatterns, so it must not reach the index. `pattern` is
  // ignored for the other styles.
  line_pattern_ = style == dos::USERBIT_LINE ? (pattern & 0xFFFF) : kLinePatterns[static_cast<std::size_t>(style)];
  thickness_ = thickness;
}

void Graphics::set_fill_style(int pattern, int colour) {
  if (pattern < 0 || pattern >= static_cast<int>(kFillPatterns.size())) {
    result_ = dos::grError;
    return;
  }
  fill_ = gfx::Fill{kFillPatterns[static_cast<std::size_t>(pattern)], cut(colour)};
}

// --- Drawing ---

void Graphics::stroke(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  // The reach depends on the thickness because a thick pen centred just off the screen can still
  // touch it.
  const gfx::Clip reach = gfx::Canvas::pen_reach(canvas_.bounds(), thickness_);
  const auto colour = static_cast<std::uint8_t>(colour_);
  const unsigned pattern = line_pattern_;
  const int thickness = thickness_;
  gfx::line_pixels(x1, y1, x2, y2, reach, [&](std::int64_t x, std::int64_t y, std::int64_t index, bool x_major) {
    // The pattern repeats every 16 pixels from bit 15 down. For 0xCCCC, index 0 tests bit 15 (on)
    // and index 18 tests bit 13 (off). The index counts from the line's own end, so clipping does
    // not shift the pattern.
    if (((pattern >> (15 - (index & 15))) & 1) != 0) canvas_.pen(x, y, thickness, x_major, colour);
  });
}

void Graphics::ellipse_outline(std::int64_t x, std::int64_t y, std::int64_t rx, std::int64_t ry) {
  // Row by row, the pixels of the filled ellipse that touch its outside: the ends of
  // the row, and those whose neighbour in the next row outwards is outside.
  const gfx::EllipseRows rows(rx, ry);
  const gfx::Clip reach = gfx::Canvas::pen_reach(canvas_.bounds(), thickness_);
  const auto colour = static_cast<std::uint8_t>(colour_);
  // Limiting the rows first bounds the work by the screen height, however large the radius.
  const std::int64_t first = std::max(reach.top, y - ry), last = std::min(reach.bottom, y + ry);
  for (std::int64_t row = first; row <= last; ++row) {
    const std::int64_t k = row > y ? row - y : y - row;
    const std::int64_t outer = rows.half_width(k);
    // Starts just past the end of the next row outwards, but never beyond this row's own end. With
    // both radii 2, the half widths for k = 0 to 3 are 2, 2, 1, -1: rows 0 and 1 get only their
    // end pixels, and row 2 has inner = 0, so it is drawn whole.
    const std::int64_t inner = std::min(rows.half_width(k + 1) + 1, outer);
    canvas_.pen_span(row, x - outer, x - inner, thickness_, colour);
    canvas_.pen_span(row, x + inner, x + outer, thickness_, colour);
  }
}

void Graphics::clear() {
  canvas_.fill(0);
  x_ = 0;
  y_ = 0;
  changed();
}

void Graphics::move_to(int x, int y) {
  x_ = x;
  y_ = y;
}

void Graphics::line_to(int x, int y) {
  // Drawn before the position moves, since it is the line's start.
  stroke(x_, y_, x, y);
  x_ = x;
  y_ = y;
  changed();
}

void Graphics::line(int x1, int y1, int x2, int y2) {
  stroke(x1, y1, x2, y2);
  changed();
}

void Graphics::polyline(int count, const int* xy) {
  if (xy == nullptr || count < 1) return;
  const auto n = static_cast<std::size_t>(count);
  // The loop below does nothing for one point. The dot is pixel 0 of the line pattern, so a user
  // pattern without bit 15 leaves it undrawn.
  if (n == 1) stroke(xy[0], xy[1], xy[0], xy[1]);
  for (std::size_t i = 0; i + 1 < n; ++i) stroke(xy[2 * i], xy[2 * i + 1], xy[2 * i + 2], xy[2 * i + 3]);
  changed();
}

void Graphics::fill_polygon(int count, const int* xy) {
  if (xy == nullptr || count < 1) return;
  // With fewer than three points this fills nothing, and only the outline below appears.
  polygon_.fill(xy, count, canvas_.bounds(), [this](std::int64_t y, std::int64_t left, std::int64_t right) {
    canvas_.fill_span(y, left, right, fill_);
  });
  // The outline goes over the fill, closing the polygon; a single point is a dot.
  const auto n = static_cast<std::size_t>(count);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1 == n) ? 0 : i + 1;
    stroke(xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1]);
  }
  changed();
}

void Graphics::circle(int x, int y, int radius) {
  const std::int64_t rx = magnitude(radius);
  // Corrects for pixels that are not square, rounding down: radius 100 in a 320 by 200 mode gives
  // 100 * 8333 / 10000 = 83 rows.
  const std::int64_t ry = shape_ != nullptr ? rx * shape_->xasp / gfx::kYAspect : rx;
  ellipse_outline(x, y, rx, ry);
  changed();
}

void Graphics::fill_ellipse(int x, int y, int x_radius, int y_radius) {
  const std::int64_t rx = magnitude(x_radius), ry = magnitude(y_radius);
  const gfx::EllipseRows rows(rx, ry);
  const gfx::Clip screen = canvas_.bounds();
  const std::int64_t first = std::max(screen.top, y - ry), last = std::min(screen.bottom, y + ry);
  for (std::int64_t row = first; row <= last; ++row) {
    // Negative offsets are fine, as half_width uses the distance only. The row limits keep it
    // within y_radius, so the result is never -1.
    const std::int64_t half = rows.half_width(row - y);
    canvas_.fill_span(row, x - half, x + half, fill_);
  }
  // Comes last so that the fill does not cover the outline.
  ellipse_outline(x, y, rx, ry);
  changed();
}

void Graphics::bar(int left, int top, int right, int bottom) {
  const gfx::Clip screen = canvas_.bounds();
  // The corners may come in either order.
  const std::int64_t first = std::max<std::int64_t>(screen.top, std::min(top, bottom));
  const std::int64_t last = std::min<std::int64_t>(screen.bottom, std::max(top, bottom));
  for (std::int64_t row = first; row <= last; ++row)
    canvas_.fill_span(row, std::min(left, right), std::max(left, right), fill_);
  changed();
}

void Graphics::put_pixel(int x, int y, int colour) {
  canvas_.plot(x, y, cut(colour));
  changed();
}

unsigned Graphics::pixel(int x, int y) const { return canvas_.at(x, y); }

unsigned Graphics::image_size(int left, int top, int right, int bottom) {
  // Widened before subtracting, so corners at opposite ends of the int range do not overflow. The
  // + 1 counts both edges: 0 to 15 is 16 pixels.
  const std::size_t bytes =
      gfx::Canvas::image_bytes(magnitude(std::int64_t{right} - left) + 1, magnitude(std::int64_t{bottom} - top) + 1);
  if (bytes == 0) {
    result_ = dos::grError;
    return 0xFFFF;
  }
  return static_cast<unsigned>(bytes);
}

void Graphics::get_image(int left, int top, int right, int bottom, void* image) {
  // Sorted so that the width and height below are at least 1. The buffer's length is not known
  // here: the caller must supply as many bytes as image_size reports.
  const gfx::Clip rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  if (image == nullptr || gfx::Canvas::image_bytes(rect.right - rect.left + 1, rect.bottom - rect.top + 1) == 0) {
    result_ = dos::grError;
    return;
  }
  canvas_.get_image(rect, static_cast<std::uint8_t*>(image));
}

void Graphics::put_image(int left, int top, const void* image, int op) {
  if (image == nullptr || op < dos::COPY_PUT || op > dos::NOT_PUT) {
    result_ = dos::grError;
    return;
  }
  // Indexed by `op`, so the order must follow COPY_PUT to NOT_PUT.
  static constexpr gfx::ImageOp kOps[] = {gfx::ImageOp::copy, gfx::ImageOp::exclusive_or, gfx::ImageOp::inclusive_or,
                                          gfx::ImageOp::conjunction, gfx::ImageOp::inverted_copy};
  // cut(0xFF) yields the mode's largest colour number: 15, 3 or 1.
  canvas_.put_image(left, top, static_cast<const std::uint8_t*>(image), kOps[op], cut(0xFF));
  changed();
}

}  // namespace pc
