/*
 * Turns frames and RGB or RGBA bytes into PNG files with libpng, and reads PNG files back. Both
 * writers check their input, describe it as an Image and hand it to write_image, which passes
 * encode to write_file as the step that fills the stream. read_png opens its own stream for
 * decode, while read_rgb_png uses libpng's simplified interface and needs no jump. In encode and
 * decode the string reason is shared with on_png_error: the handler fills it, then jumps back to
 * the setjmp, where the libpng structures are freed and the reason returned.
 */
#include "hosts/files/png.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "hosts/files/output_file.h"

namespace hosts {
namespace {

using pc::Frame;
using pc::Rgb;

// libpng requires that an error handler not return. The message is copied into the caller's string
// first, since the code after the jump reads it there.
[[noreturn]] void on_png_error(png_structp png, png_const_charp message) {
  auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
  *reason = message;
  png_longjmp(png, 1);
}

// Passing an empty handler keeps warnings quiet; with a null one libpng would print them to
// stderr.
void on_png_warning(png_structp, png_const_charp) {}

// The pixels of one PNG: 8 bits per channel, rows of `row_bytes` bytes one after the
// other, with a palette for the palette type.
struct Image {
  int width, height, colour_type;
  // Width times channels: a 640-pixel row takes 640 bytes with a palette and 1920 as RGB.
  std::size_t row_bytes;
  // Borrowed from the caller, so the pixels must outlive the write.
  const std::uint8_t* rows;
  // Null for true colour, in which case encode writes no palette.
  const std::array<Rgb, 16>* palette;
};

// libpng's own writer calls every failed write "Write Error"; the system's reason (a
// full disk, say) is the one the later flush would give, so the same cause reads the
// same wherever it is found.
void write_data(png_structp png, png_bytep data, std::size_t length) {
  // The item size is 1, so the result counts bytes and a short write shows as a smaller number.
  // png_error does not return; it ends in the setjmp branch of encode.
  if (std::fwrite(data, 1, length, static_cast<std::FILE*>(png_get_io_ptr(png))) != length)
    png_error(png, std::strerror(errno));
}

void flush_data(png_structp png) { std::fflush(static_cast<std::FILE*>(png_get_io_ptr(png))); }

// Writes the PNG stream; returns a reason on failure. Kept apart from anything with a
// destructor, since libpng reports errors by longjmp.
std::string encode(std::FILE* out, const Image& image) {
  std::string reason;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, on_png_error, on_png_warning);
  if (png == nullptr) return "out of memory";
  png_infop info = png_create_info_struct(png);
  // setjmp gives 0 when first called; a later libpng error comes back here with a nonzero value. A
  // failed info allocation takes the same branch with an empty reason, hence the fallback text.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return reason.empty() ? "libpng failed" : reason;
  }
  png_set_write_fn(png, out, write_data, flush_data);
  // Depth 8 is used even with 16 colours, so each pixel byte goes out as it is, without packing.
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               image.colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (image.palette != nullptr) {
    png_color palette[16];
    for (std::size_t i = 0; i < 16; ++i)
      palette[i] = png_color{(*image.palette)[i].r, (*image.palette)[i].g, (*image.palette)[i].b};
    // libpng copies the entries, so the local array may go out of scope before they are written.
    png_set_PLTE(png, info, palette, 16);
  }
  // The header and palette must be in the stream before the first row.
  png_write_info(png, info);
  // The offset is computed in size_t so that a large picture does not overflow int. With 1920-byte
  // rows, row 2 starts at byte 3840.
  for (int y = 0; y < image.height; ++y) png_write_row(png, image.rows + static_cast<std::size_t>(y) * image.row_bytes);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return {};
}

// Writes the whole file safely (see output_file.h).
std::string write_image(const Image& image, const std::string& path) {
  return write_file(path, [&image](std::FILE* out) { return encode(out, image); });
}

// The frame is filled as reading goes on, so a failure part way can leave it with a new size and
// incomplete pixels.
std::string decode(std::FILE* in, Frame& frame) {
  std::string reason;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reason, on_png_error, on_png_warning);
  if (png == nullptr) return "out of memory";
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return reason.empty() ? "libpng failed" : reason;
  }
  png_init_io(png, in);
  png_read_info(png, info);
  // Only this form gives one byte per pixel, which is what the buffer and the row steps below
  // count on.
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8) {
    png_destroy_read_struct(&png, &info, nullptr);
    return "not an 8-bit palette PNG";
  }
  frame.width = static_cast<int>(png_get_image_width(png, info));
  frame.height = static_cast<int>(png_get_image_height(png, info));
  png_colorp palette = nullptr;
  int entries = 0;
  // The palette pointer refers to memory libpng owns, so the colours are copied out before the
  // structures are destroyed.
  png_get_PLTE(png, info, &palette, &entries);
  // Entries past the sixteenth are ignored; with fewer than 16, the remaining colours of the frame
  // keep their old values.
  for (int i = 0; i < entries && i < 16; ++i)
    frame.palette[static_cast<std::size_t>(i)] = Rgb{palette[i].red, palette[i].green, palette[i].blue};
  frame.pixels.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
  for (int y = 0; y < frame.height; ++y)
    png_read_row(png, frame.pixels.data() + static_cast<std::ptrdiff_t>(y) * frame.width, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return {};
}

}  // namespace

std::string write_png(const Frame& frame, const std::string& path) {
  if (frame.width <= 0 || frame.height <= 0) return "the screen has no picture";
  // encode reads width * height bytes without looking at the vector's size, so 320 by 200 needs
  // exactly 64000 pixels here.
  if (frame.pixels.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height))
    return "the picture's pixels do not match its size";
  return write_image(Image{frame.width, frame.height, PNG_COLOR_TYPE_PALETTE, static_cast<std::size_t>(frame.width),
                           frame.pixels.data(), &frame.palette},
                     path);
}

// The length of `bytes` cannot be checked here: the caller must supply height * width * channels
// bytes.
std::string write_true_colour_png(const std::string& path, int width, int height, int channels,
                                  const std::uint8_t* bytes) {
  if (width <= 0 || height <= 0) return "the picture is empty";
  if (channels != 3 && channels != 4) return "a picture has 3 or 4 channels";
  return write_image(Image{width, height, channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
                           static_cast<std::size_t>(width) * static_cast<std::size_t>(channels), bytes, nullptr},
                     path);
}

std::string read_png(const std::string& path, Frame& frame) {
  File in(std::fopen(path.c_str(), "rb"));
  if (!in) return path + ": " + std::strerror(errno);
  const std::string reason = decode(in.get(), frame);
  return reason.empty() ? reason : path + ": " + reason;
}

std::string read_rgb_png(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return path + ": " + image.message;
  // Set between the two calls: it selects the conversion to RGB, and PNG_IMAGE_SIZE depends on it.
  // A 640 by 480 picture needs 921600 bytes.
  image.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    std::string reason = path + ": " + image.message;
    png_image_free(&image);
    return reason;
  }
  // Assigned only on success, so a failed read leaves the caller's width and height alone.
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return {};
}

}  // namespace hosts
