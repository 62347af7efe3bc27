// Helper of the window's end-to-end test.
//   map WIN_W WIN_H MODE_W MODE_H X Y      the mode pixel under window point (X, Y)
//   shot XWD WIN_X WIN_Y WIN_W WIN_H EXPECTED.png ACTUAL.png
//                                          the window in the X screen dump XWD shows
//                                          EXPECTED (a headless screenshot) as the
//                                          window shows pictures: 4:3, letterboxed
//   notice XWD WIN_X WIN_Y WIN_W WIN_H EXPECTED.png ACTUAL.png
//                                          the same, with a notice over it: the
//                                          pixels that differ lie in one band of
//                                          rows at most a third of the window tall
//   clear XWD WIN_X WIN_Y WIN_W WIN_H EXPECTED.png ACTUAL.png
//                                          as notice, and the notice covers nothing
//                                          the program drew: it lies on mode rows of
//                                          one colour, or on the bars
//   saved SAVED.png EXPECTED.png           a saved picture is EXPECTED as the window
//                                          shows it, at 4:3
//   ended OUT.png [TOBRELIN ARGS...]      the screen a headless run ends on (its
//                                          input from --input=SCRIPT, else none), as
//                                          a picture
//   differ A.png B.png                     the two pictures differ
//   close WINDOW_ID                        asks the window to close, as a window
//                                          manager's close button does
//   grabbed                                the keyboard and the pointer are both
//                                          grabbed by some other client
// Exit status 0 when the check holds, 1 when it does not (with the first difference on
// standard error), 2 for bad use.
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hosts/files/png.h"
#include "hosts/headless/headless_host.h"
#include "hosts/options.h"
#include "hosts/sdl/scaler.h"
#include "pc/machine.h"
#include "run/entry.h"

namespace {

using hosts::sdl::Rect;

// Three bytes with no padding, in red, green, blue order; shot relies on this when it hands an
// array of them to the PNG writer as plain bytes.
struct Rgb8 {
  std::uint8_t r, g, b;
  bool operator==(const Rgb8&) const = default;
};

struct Dump {
  int width = 0, height = 0;
  std::vector<Rgb8> pixels;
};

// Builds the value from its most significant byte down, so little-endian reading starts at at + 3.
// The bytes 07 00 00 00 give 7 with big false and 0x07000000 with big true. The caller must make
// sure that four bytes are there.
std::uint32_t read32(const std::string& d, std::size_t at, bool big) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto byte = static_cast<std::uint8_t>(d[at + (big ? i : 3 - i)]);
    v = (v << 8) | byte;
  }
  return v;
}

// Counts the zero bits below the mask's lowest set bit, the distance a masked colour has to move
// down: 0x00FF0000 gives 16. A mask of 0 gives 0; without that test the loop would not end.
int shift_of(std::uint32_t mask) {
  int s = 0;
  while (mask != 0 && (mask & 1u) == 0) mask >>= 1, ++s;
  return s;
}

// Reads an X window dump (the format of xwd and of Xvfb's -fbdir screen files) of a
// 24- or 32-bit true-colour screen.
std::string read_xwd(const std::string& path, Dump& dump) {
  // An empty result means success, anything else is the reason; dump is filled only after the
  // checks have passed.
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read " + path;
  const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 100) return path + ": too short for a window dump";
  bool big = true;
  // The version field also settles the header's byte order: it is tried as big-endian, then as
  // little-endian, and has to come out as 7 in one of them.
  if (read32(d, 4, true) != 7) big = false;
  if (read32(d, 4, big) != 7) return path + ": not a window dump of version 7";
  const auto field = [&](int n) { return read32(d, static_cast<std::size_t>(n) * 4, big); };
  const std::uint32_t header_size = field(0), width = field(4), height = field(5), byte_order = field(7),
                      bits = field(11), line = field(12), red = field(14), green = field(15), blue = field(16),
                      colours = field(19);
  if (bits != 32 && bits != 24) return path + ": " + std::to_string(bits) + " bits per pixel is not handled";
  // The header's length is taken from the file because the window's name follows the fixed fields.
  // Then come the colour entries, 12 bytes each: a header of 160 bytes and 256 colours put the
  // first pixel at 160 + 3072 = 3232.
  const std::size_t start = header_size + static_cast<std::size_t>(colours) * 12;
  if (start + static_cast<std::size_t>(line) * height > d.size()) return path + ": cut short";
  dump.width = static_cast<int>(width);
  dump.height = static_cast<int>(height);
  dump.pixels.resize(static_cast<std::size_t>(width) * height);
  const std::size_t bytes = bits / 8;
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t at = start + y * line + x * bytes;
      std::uint32_t p = 0;
      // Takes the most significant byte first; a byte_order of 0 means the least significant one
      // is stored first. This order is separate from the header's own. The bytes 33 22 11 00 then
      // give 0x00112233, from which a red mask of 0x00FF0000 takes 0x11.
      for (std::size_t i = 0; i < bytes; ++i) {
        const auto byte = static_cast<std::uint8_t>(d[at + (byte_order == 0 ? bytes - 1 - i : i)]);
        p = (p << 8) | byte;
      }
      dump.pixels[y * width + x] = Rgb8{static_cast<std::uint8_t>((p & red) >> shift_of(red)),
                                        static_cast<std::uint8_t>((p & green) >> shift_of(green)),
                                        static_cast<std::uint8_t>((p & blue) >> shift_of(blue))};
    }
  }
  return {};
}

bool load(const std::string& path, pc::Frame& frame) {
  const std::string reason = hosts::read_png(path, frame);
  if (reason.empty()) return true;
  std::fprintf(stderr, "window_check: %s\n", reason.c_str());
  return false;
}

// The arguments are the window's size, the mode's size and the point, in that order, while
// window_to_mode wants the point first.
int map(char** a) {
  const Rect picture = hosts::sdl::picture_rect(std::atoi(a[0]), std::atoi(a[1]));
  const auto m =
      hosts::sdl::window_to_mode(std::atoi(a[4]), std::atoi(a[5]), picture, std::atoi(a[2]), std::atoi(a[3]));
  std::printf("%d %d\n", m.x, m.y);
  return 0;
}

// How shot treats a differing pixel: exact fails on it, notice collects it, and clear collects it
// only on a bar or a blank mode row.
enum class Expect { exact, notice, clear };

// Rebuilds the window's expected look from the headless picture with the window's scaler and
// compares it with the dump pixel by pixel. A difference either sets verdict, which keeps the
// first one, or, where a notice may lie, is only counted and measured; the totals are judged after
// the loops. ACTUAL is written only when the check fails, and unusable input returns 2 before
// that.
int shot(char** a, Expect mode) {
  const bool notice = mode != Expect::exact;
  Dump dump;
  if (const std::string reason = read_xwd(a[0], dump); !reason.empty()) {
    std::fprintf(stderr, "window_check: %s\n", reason.c_str());
    return 2;
  }
  pc::Frame expected;
  if (!load(a[5], expected)) return 2;
  const int wx = std::atoi(a[1]), wy = std::atoi(a[2]), ww = std::atoi(a[3]), wh = std::atoi(a[4]);
  // Keeps the reads from dump.pixels below within its rows and columns. A window may end exactly
  // at the edge: wx 100 with ww 540 fits a dump 640 wide.
  if (wx < 0 || wy < 0 || ww <= 0 || wh <= 0 || wx + ww > dump.width || wy + wh > dump.height) {
    std::fprintf(stderr, "window_check: the window lies outside the screen dump\n");
    return 2;
  }
  const Rect picture = hosts::sdl::picture_rect(ww, wh);
  const std::vector<std::uint8_t> want = hosts::sdl::scale_to_rgb(expected, picture.w, picture.h);
  std::vector<Rgb8> actual(static_cast<std::size_t>(ww) * static_cast<std::size_t>(wh));
  std::string verdict;
  long notice_pixels = 0;
  int notice_top = wh, notice_bottom = -1;
  // Mode rows of one colour: nothing drawn there.
  std::vector<bool> blank(static_cast<std::size_t>(expected.height), true);
  // Compares palette indexes with the row's first pixel, so a row is blank whatever its one colour
  // is.
  for (int y = 0; y < expected.height; ++y)
    for (int x = 1; x < expected.width; ++x)
      if (expected.pixels[static_cast<std::size_t>(y * expected.width + x)] !=
          expected.pixels[static_cast<std::size_t>(y * expected.width)])
        blank[static_cast<std::size_t>(y)] = false;
  for (int y = 0; y < wh; ++y) {
    for (int x = 0; x < ww; ++x) {
      const Rgb8 got = dump.pixels[static_cast<std::size_t>(wy + y) * static_cast<std::size_t>(dump.width) +
                                   static_cast<std::size_t>(wx + x)];
      // Stored before the pixel is judged, and the loops run on after a difference, so ACTUAL
      // shows the whole window.
      actual[static_cast<std::size_t>(y) * static_cast<std::size_t>(ww) + static_cast<std::size_t>(x)] = got;
      const int px = x - picture.x, py = y - picture.y;
      Rgb8 should{0, 0, 0};  // the bars beside the picture are black
      std::string where = "bar";
      if (px >= 0 && py >= 0 && px < picture.w && py < picture.h) {
        const std::size_t at =
            3 * (static_cast<std::size_t>(py) * static_cast<std::size_t>(picture.w) + static_cast<std::size_t>(px));
        should = Rgb8{want[at], want[at + 1], want[at + 2]};
        const auto m = hosts::sdl::window_to_mode(x, y, picture, expected.width, expected.height);
        where = "mode pixel (" + std::to_string(m.x) + ", " + std::to_string(m.y) + ") colour " +
                std::to_string(expected.pixels[static_cast<std::size_t>(m.y * expected.width + m.x)]);
      }
      const bool inside = px >= 0 && py >= 0 && px < picture.w && py < picture.h;
      // inside has to be tested first: only a point within the picture is mapped to a mode row and
      // looked up in blank.
      const bool on_drawing =
          inside && !blank[static_cast<std::size_t>(
                        hosts::sdl::window_to_mode(x, y, picture, expected.width, expected.height).y)];
      // In exact mode every difference falls through to the verdict. In clear mode one on a drawn
      // row does so too, and the check then fails whatever the notice's size.
      if (notice && !(got == should) && !(mode == Expect::clear && on_drawing)) {
        ++notice_pixels;
        notice_top = std::min(notice_top, y);
        notice_bottom = std::max(notice_bottom, y);
        continue;
      }
      if (verdict.empty() && !(got == should)) {
        char text[200];
        std::snprintf(text, sizeof text, "window pixel (%d, %d), %s: shows %02X%02X%02X, expected %02X%02X%02X", x, y,
                      where.c_str(), got.r, got.g, got.b, should.r, should.g, should.b);
        verdict = text;
      }
    }
  }
  // A notice is letters on a box: thousands of pixels at any size.
  if (notice && verdict.empty() && notice_pixels < 2000)
    verdict = "the notice: only " + std::to_string(notice_pixels) + " pixels differ";
  // Both end rows count, hence the + 1. In a window 480 rows tall the limit is 160: rows 300 to
  // 459 pass, 300 to 460 fail.
  if (notice && verdict.empty() && notice_bottom - notice_top + 1 > wh / 3)
    verdict = "the notice: pixels differ from window row " + std::to_string(notice_top) + " to " +
              std::to_string(notice_bottom) + ", more than a third of the window";
  if (verdict.empty()) return 0;
  static_assert(sizeof(Rgb8) == 3, "pixels are packed RGB");
  // A failure to write ACTUAL is only reported; the check has already failed and still returns 1.
  if (const std::string reason =
          hosts::write_true_colour_png(a[6], ww, wh, 3, reinterpret_cast<const std::uint8_t*>(actual.data()));
      !reason.empty())
    std::fprintf(stderr, "window_check: %s\n", reason.c_str());
  std::fprintf(stderr, "window_check: first difference at %s (the window: %s)\n", verdict.c_str(), a[6]);
  return 1;
}

int saved(char** a) {
  pc::Frame expected;
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  if (const std::string reason = hosts::read_rgb_png(a[0], w, h, rgb); !reason.empty()) {
    std::fprintf(stderr, "window_check: %s\n", reason.c_str());
    return 2;
  }
  if (!load(a[1], expected)) return 2;
  // When the 4:3 picture fills the whole area there are no bars, so the size itself has the right
  // shape.
  if (!(hosts::sdl::picture_rect(w, h) == Rect{0, 0, w, h})) {
    std::fprintf(stderr, "window_check: the saved picture is %dx%d, not 4:3\n", w, h);
    return 1;
  }
  const std::vector<std::uint8_t> want = hosts::sdl::scale_to_rgb(expected, w, h);
  for (std::size_t i = 0; i < want.size(); i += 3) {
    if (rgb[i] != want[i] || rgb[i + 1] != want[i + 1] || rgb[i + 2] != want[i + 2]) {
      // i counts bytes, three to a pixel: in a picture 640 wide, i = 3000 is pixel 1000, at (360,
      // 1).
      const auto pixel = static_cast<int>(i / 3);
      std::fprintf(stderr, "window_check: first difference at (%d, %d): %02X%02X%02X, expected %02X%02X%02X\n",
                   pixel % w, pixel / w, rgb[i], rgb[i + 1], rgb[i + 2], want[i], want[i + 1], want[i + 2]);
      return 1;
    }
  }
  return 0;
}

// A difference is the success here. Palettes count as well, so equal pixel indexes under different
// palettes return 0.
int differ(char** a) {
  pc::Frame x, y;
  if (!load(a[0], x) || !load(a[1], y)) return 2;
  if (x.width != y.width || x.height != y.height || x.pixels != y.pixels || x.palette != y.palette) return 0;
  std::fprintf(stderr, "window_check: %s and %s are the same picture\n", a[0], a[1]);
  return 1;
}

// Runs the program inside this process. a[0] is the output file and the rest become the program's
// command line, after a name in the first place as in argv. The frame is taken once run_program
// has returned, so it is the last screen.
int ended(int n, char** a) {
  std::vector<const char*> args{"tobrelin"};
  for (int i = 1; i < n; ++i) args.push_back(a[i]);
  auto parsed = hosts::parse_options(static_cast<int>(args.size()), args.data());
  if (const auto* fault = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "window_check: %s\n", fault->c_str());
    return 2;
  }
  const auto& options = std::get<hosts::Options>(parsed);
  std::vector<hosts::ScriptItem> items;
  if (options.input_script) {
    auto script = hosts::parse_script(*options.input_script);
    if (std::holds_alternative<hosts::ScriptError>(script)) {
      std::fprintf(stderr, "window_check: a bad --input script\n");
      return 2;
    }
    items = std::get<std::vector<hosts::ScriptItem>>(std::move(script));
  }
  hosts::HeadlessHost host(std::move(items));
  pc::Machine machine(options.machine, host);
  hosts::ProgramArgs program_args(options.program_args);
  pc::run_program(machine, dos::main, program_args.argc(), program_args.argv());
  if (const std::string reason = hosts::write_png(machine.frame(), a[0]); !reason.empty()) {
    std::fprintf(stderr, "window_check: %s\n", reason.c_str());
    return 2;
  }
  return 0;
}

int close_window(char** a) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_check: cannot open the display\n");
    return 2;
  }
  // Base 0 accepts the id in decimal or, with 0x in front, in hexadecimal.
  const Window window = std::strtoul(a[0], nullptr, 0);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the X server sends the event to the client that created the window.
  // Closing the display also flushes the request out of Xlib's buffer. Nothing waits to see
  // whether the window closes.
  XSendEvent(display, window, False, NoEventMask, &e);
  XCloseDisplay(display);
  return 0;
}

// Tries to take both grabs and reads the refusal: AlreadyGrabbed means that another client holds
// the device. A grab that fails for some other reason does not count as grabbed.
int grabbed() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_check: cannot open the display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  const int keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  const int pointer =
      XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  // A grab that did succeed has to be given up again; where another client holds it, ungrabbing
  // changes nothing.
  XUngrabKeyboard(display, CurrentTime);
  XUngrabPointer(display, CurrentTime);
  XCloseDisplay(display);
  if (keyboard == AlreadyGrabbed && pointer == AlreadyGrabbed) return 0;
  std::fprintf(stderr, "window_check: not grabbed:%s%s\n", keyboard == AlreadyGrabbed ? "" : " the keyboard",
               pointer == AlreadyGrabbed ? "" : " the pointer");
  return 1;
}

}  // namespace

// n counts the arguments after the command, and is -1 when there is none. The counts are checked
// here because the functions index their arguments without looking.
int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  const int n = argc - 2;
  if (command == "map" && n == 6) return map(argv + 2);
  if (command == "shot" && n == 7) return shot(argv + 2, Expect::exact);
  if (command == "notice" && n == 7) return shot(argv + 2, Expect::notice);
  if (command == "clear" && n == 7) return shot(argv + 2, Expect::clear);
  if (command == "grabbed" && n == 0) return grabbed();
  if (command == "saved" && n == 2) return saved(argv + 2);
  if (command == "differ" && n == 2) return differ(argv + 2);
  if (command == "close" && n == 1) return close_window(argv + 2);
  if (command == "ended" && n >= 1) return ended(n, argv + 2);
  std::fprintf(stderr, "usage: see the head of tests/window/window_check.cpp\n");
  return 2;
}
