// Helper of the window's end-to-end test.
//   map WIN_W WIN_H MODE_W MODE_H X Y      the mode pixel under window point (X, Y)
//   shot XWD WIN_X WIN_Y WIN_W WIN_H EXPECTED.png ACTUAL.png
//                                          the window in the X screen dump XWD shows
//                                          EXPECTED (a headless screenshot) as the
//                                          window shows pictures: 4:3, letterboxed
//   saved SAVED.png EXPECTED.png           a saved picture is EXPECTED at 4:3
//   differ A.png B.png                     the two pictures differ
//   close WINDOW_ID                        asks the window to close, as a window
//                                          manager's close button does
// Exit status 0 when the check holds, 1 when it does not (with the first difference on
// standard error), 2 for bad use.
#include <X11/Xlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hosts/files/png.h"
#include "hosts/sdl/view.h"

namespace {

using hosts::sdl::Rect;

// Three bytes with no padding: shot hands a whole array of these to the PNG writer as packed RGB
// bytes, so a field added here breaks that cast.
struct Rgb8 {
  std::uint8_t r, g, b;
  bool operator==(const Rgb8&) const = default;
};

// Pixels lie row by row from the top left: (x, y) is at y * width + x.
struct Dump {
  int width = 0, height = 0;
  std::vector<Rgb8> pixels;
};

// Builds the value from the most significant byte down; with `big` false the four bytes are taken
// from the last to the first, so 07 00 00 00 gives 7. The caller must have checked that four bytes
// exist at `at`.
std::uint32_t read32(const std::string& d, std::size_t at, bool big) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto byte = static_cast<std::uint8_t>(d[at + (big ? i : 3 - i)]);
    v = (v << 8) | byte;
  }
  return v;
}

// How far a masked colour must move down to reach bit 0: 0xFF00 gives 8. A zero mask gives 0;
// without the test for it the loop would never end.
int shift_of(std::uint32_t mask) {
  int s = 0;
  while (mask != 0 && (mask & 1u) == 0) mask >>= 1, ++s;
  return s;
}

// Reads an X window dump (the format of xwd and of Xvfb's -fbdir screen files) of a
// 24- or 32-bit true-colour screen.
std::string read_xwd(const std::string& path, Dump& dump) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read " + path;
  const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The highest header field read below is number 19, which ends at byte 80, so past this check
  // the header reads stay inside the data.
  if (d.size() < 100) return path + ": too short for a window dump";
  // The version word also tells the byte order: if it is not 7 read big-endian, it is tried the
  // other way, and a file where neither gives 7 is refused.
  bool big = true;
  if (read32(d, 4, true) != 7) big = false;
  if (read32(d, 4, big) != 7) return path + ": not a window dump of version 7";
  const auto field = [&](int n) { return read32(d, static_cast<std::size_t>(n) * 4, big); };
  const std::uint32_t header_size = field(0), width = field(4), height = field(5), byte_order = field(7),
                      bits = field(11), line = field(12), red = field(14), green = field(15), blue = field(16),
                      colours = field(19);
  if (bits != 32 && bits != 24) return path + ": " + std::to_string(bits) + " bits per pixel is not handled";
  // The pixels follow the header, whose length the file itself gives, and a colour table of 12
  // bytes an entry.
  const std::size_t start = header_size + static_cast<std::size_t>(colours) * 12;
  if (start + static_cast<std::size_t>(line) * height > d.size()) return path + ": cut short";
  dump.width = static_cast<int>(width);
  dump.height = static_cast<int>(height);
  dump.pixels.resize(static_cast<std::size_t>(width) * height);
  const std::size_t bytes = bits / 8;
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      // Rows are `line` bytes apart, which may be more than width * bytes when they are padded.
      const std::size_t at = start + y * line + x * bytes;
      std::uint32_t p = 0;
      for (std::size_t i = 0; i < bytes; ++i) {
        // Byte order 0 means least significant byte first, so a 4-byte pixel is read from at + 3
        // down to at. This order is separate from that of the header.
        const auto byte = static_cast<std::uint8_t>(d[at + (byte_order == 0 ? bytes - 1 - i : i)]);
        p = (p << 8) | byte;
      }
      // With a red mask of 0xFF0000, the pixel 0x123456 gives (0x120000 >> 16) = 0x12.
      dump.pixels[y * width + x] = Rgb8{static_cast<std::uint8_t>((p & red) >> shift_of(red)),
                                        static_cast<std::uint8_t>((p & green) >> shift_of(green)),
                                        static_cast<std::uint8_t>((p & blue) >> shift_of(blue))};
    }
  }
  return {};
}

// Turns the reader's convention round: an empty reason means success. The reason is printed here,
// so callers only have to return status 2.
bool load(const std::string& path, pc::Frame& frame) {
  const std::string reason = hosts::read_png(path, frame);
  if (reason.empty()) return true;
  std::fprintf(stderr, "window_check: %s\n", reason.c_str());
  return false;
}

int map(char** a) {
  const Rect picture = hosts::sdl::picture_rect(std::atoi(a[0]), std::atoi(a[1]));
  const auto m =
      hosts::sdl::window_to_mode(std::atoi(a[4]), std::atoi(a[5]), picture, std::atoi(a[2]), std::atoi(a[3]));
  std::printf("%d %d\n", m.x, m.y);
  return 0;
}

// Works out what each window pixel should be, bars included, and compares it with the dump.
// Unreadable input or a window outside the dump gives 2, a differing pixel 1.
int shot(char** a) {
  Dump dump;
  if (const std::string reason = read_xwd(a[0], dump); !reason.empty()) {
    std::fprintf(stderr, "window_check: %s\n", reason.c_str());
    return 2;
  }
  pc::Frame expected;
  if (!load(a[5], expected)) return 2;
  const int wx = std::atoi(a[1]), wy = std::atoi(a[2]), ww = std::atoi(a[3]), wh = std::atoi(a[4]);
  // The pixel index below relies on the window lying wholly inside the dump. A size that is not a
  // number comes out of atoi as 0 and is refused here too.
  if (wx < 0 || wy < 0 || ww <= 0 || wh <= 0 || wx + ww > dump.width || wy + wh > dump.height) {
    std::fprintf(stderr, "window_check: the window lies outside the screen dump\n");
    return 2;
  }
  const Rect picture = hosts::sdl::picture_rect(ww, wh);
  // Already scaled to the picture's size, so it is indexed directly by the position inside the
  // picture.
  const pc::Frame want = hosts::sdl::scale_frame(expected, picture.w, picture.h);
  std::vector<Rgb8> actual(static_cast<std::size_t>(ww) * static_cast<std::size_t>(wh));
  std::string verdict;
  for (int y = 0; y < wh; ++y) {
    for (int x = 0; x < ww; ++x) {
      const Rgb8 got = dump.pixels[static_cast<std::size_t>(wy + y) * static_cast<std::size_t>(dump.width) +
                                   static_cast<std::size_t>(wx + x)];
      actual[static_cast<std::size_t>(y) * static_cast<std::size_t>(ww) + static_cast<std::size_t>(x)] = got;
      // Negative in the bars to the left of or above the picture.
      const int px = x - picture.x, py = y - picture.y;
      Rgb8 should{0, 0, 0};  // the bars beside the picture are black
      std::string where = "bar";
      if (px >= 0 && py >= 0 && px < picture.w && py < picture.h) {
        const int colour = want.pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(picture.w) +
                                       static_cast<std::size_t>(px)];
        const pc::Rgb c = expected.palette[static_cast<std::size_t>(colour)];
        should = Rgb8{c.r, c.g, c.b};
        const auto m = hosts::sdl::window_to_mode(x, y, picture, expected.width, expected.height);
        where =
            "mode pixel (" + std::to_string(m.x) + ", " + std::to_string(m.y) + ") colour " + std::to_string(colour);
      }
      // Only the first difference is kept, but the loops run on so that `actual` holds the whole
      // window for the PNG.
      if (verdict.empty() && !(got == should)) {
        char text[200];
        std::snprintf(text, sizeof text, "window pixel (%d, %d), %s: shows %02X%02X%02X, expected %02X%02X%02X", x, y,
                      where.c_str(), got.r, got.g, got.b, should.r, should.g, should.b);
        verdict = text;
      }
    }
  }
  if (verdict.empty()) return 0;
  static_assert(sizeof(Rgb8) == 3, "pixels are packed RGB");
  // Failing to write the picture is reported but does not change the result: the check has already
  // failed.
  if (const std::string reason =
          hosts::write_true_colour_png(a[6], ww, wh, 3, reinterpret_cast<const std::uint8_t*>(actual.data()));
      !reason.empty())
    std::fprintf(stderr, "window_check: %s\n", reason.c_str());
  std::fprintf(stderr, "window_check: first difference at %s (the window: %s)\n", verdict.c_str(), a[6]);
  return 1;
}

// Compares colour numbers and palettes, not the resulting RGB values.
int saved(char** a) {
  pc::Frame picture, expected;
  if (!load(a[0], picture) || !load(a[1], expected)) return 2;
  // A size is 4:3 when the picture area fills it entirely: 640 by 480 does, while 640 by 400 would
  // leave bars and fails.
  if (!(hosts::sdl::picture_rect(picture.width, picture.height) == Rect{0, 0, picture.width, picture.height})) {
    std::fprintf(stderr, "window_check: the saved picture is %dx%d, not 4:3\n", picture.width, picture.height);
    return 1;
  }
  const pc::Frame want = hosts::sdl::scale_frame(expected, picture.width, picture.height);
  if (picture.palette != want.palette) {
    std::fprintf(stderr, "window_check: the saved picture's palette differs\n");
    return 1;
  }
  // Both pictures have the same size here, as `want` was scaled to the saved one. An index turns
  // back into a position by the width: at 640 wide, 1285 is (5, 2).
  for (std::size_t i = 0; i < want.pixels.size(); ++i) {
    if (picture.pixels[i] != want.pixels[i]) {
      std::fprintf(stderr, "window_check: first difference at (%d, %d): colour %d, expected %d\n",
                   static_cast<int>(i) % picture.width, static_cast<int>(i) / picture.width, picture.pixels[i],
                   want.pixels[i]);
      return 1;
    }
  }
  return 0;
}

// Success means a difference in size, colour numbers or palette; identical pictures give 1.
int differ(char** a) {
  pc::Frame x, y;
  if (!load(a[0], x) || !load(a[1], y)) return 2;
  if (x.width != y.width || x.height != y.height || x.pixels != y.pixels || x.palette != y.palette) return 0;
  std::fprintf(stderr, "window_check: %s and %s are the same picture\n", a[0], a[1]);
  return 1;
}

// Status 0 means the request was sent, not that the window has closed.
int close_window(char** a) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_check: cannot open the display\n");
    return 2;
  }
  // Base 0 takes the window's number in decimal or, with 0x in front, in hexadecimal.
  const Window window = std::strtoul(a[0], nullptr, 0);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the X server sends the event to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &e);
  // Closing the connection also flushes the queued event; without it the process could end before
  // the request went out.
  XCloseDisplay(display);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  // Negative when no command is given. Each command is run only with its exact number of
  // arguments, which is what lets the functions index `a` unchecked.
  const int n = argc - 2;
  if (command == "map" && n == 6) return map(argv + 2);
  if (command == "shot" && n == 7) return shot(argv + 2);
  if (command == "saved" && n == 2) return saved(argv + 2);
  if (command == "differ" && n == 2) return differ(argv + 2);
  if (command == "close" && n == 1) return close_window(argv + 2);
  std::fprintf(stderr, "usage: see the head of hosts/sdl/window_check.cpp\n");
  return 2;
}
