// The graphics library's face: each function writes its one trace line (its name and
// integer arguments, pointed-to values for pointers, no strings or image bytes) and
// forwards to pc::Graphics. They never call one another, so a call the library makes
// to itself is not traced.
#include "pc/graphics/graphics.h"

#include <array>
#include <span>
#include <vector>

#include "pc/graphics/library.h"

namespace dos {
namespace {

using pc::Graphics;

Graphics& gfx() { return pc::machine().graphics(); }

// An argument that is forwarded but left out of the trace line (a driver name, a path,
// image bytes).
template <typename T>
struct Untraced {
  T value;
};
// Spelled out for compilers without deduction for aggregates (Emscripten's clang 14).
template <typename T>
Untraced(T) -> Untraced<T>;

template <typename T>
T forwarded(T value) {
  return value;
}
template <typename T>
T forwarded(Untraced<T> arg) {
  return arg.value;
}

// The integer arguments of one trace line.
struct TraceArgs {
  std::array<long, 8> values{};
  std::size_t count = 0;
  template <typename T>
  void add(T value) {
    values[count++] = static_cast<long>(value);
  }
  template <typename T>
  void add(Untraced<T>) {}
};

// Writes the trace line of `name` with the traced arguments in order, then calls
// `method` of the graphics library with all of them.
template <auto method, typename... Args>
auto traced(std::string_view name, Args... args) {
  static_assert(sizeof...(Args) <= std::tuple_size_v<decltype(TraceArgs::values)>);
  TraceArgs line;
  (line.add(args), ...);
  pc::machine().library_call(name, std::span<const long>(line.values.data(), line.count));
  return (gfx().*method)(forwarded(args)...);
}

int value_at(const int* p) { return p != nullptr ? *p : 0; }

// detectgraph and initgraph: driver and mode are traced as they come in and handed
// back through the same pointers.
template <typename Call>
void traced_in_out(std::string_view name, int* graphdriver, int* graphmode, Call call) {
  int driver = value_at(graphdriver), mode = value_at(graphmode);
  pc::machine().library_call(name, {driver, mode});
  call(driver, mode);
  if (graphdriver != nullptr) *graphdriver = driver;
  if (graphmode != nullptr) *graphmode = mode;
}

// drawpoly and fillpoly: the count, then the x y pairs.
template <auto method>
void traced_points(std::string_view name, int count, const int* xy) {
  static std::vector<long> args;
  args.assign(1, count);
  if (xy != nullptr)
    for (long i = 0; i < 2L * count; ++i) args.push_back(xy[i]);
  pc::machine().library_call(name, args);
  (gfx().*method)(count, xy);
}

}  // namespace

bgi_driver CGA_driver{"CGA"}, EGAVGA_driver{"EGAVGA"}, ATT_driver{"ATT"}, IBM8514_driver{"IBM8514"};

int registerbgidriver(bgi_driver& driver) {
  return traced<&Graphics::register_driver>("registerbgidriver", Untraced{driver.name});
}

void detectgraph(int* graphdriver, int* graphmode) {
  traced_in_out("detectgraph", graphdriver, graphmode, [](int& driver, int& mode) { gfx().detect(driver, mode); });
}

void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver) {
  traced_in_out("initgraph", graphdriver, graphmode,
                [pathtodriver](int& driver, int& mode) { gfx().init(driver, mode, pathtodriver); });
}

int graphresult(void) { return traced<&Graphics::take_result>("graphresult"); }
void closegraph(void) { traced<&Graphics::close>("closegraph"); }
int getgraphmode(void) { return traced<&Graphics::mode>("getgraphmode"); }
void setgraphmode(int mode) { traced<&Graphics::set_mode>("setgraphmode", mode); }
void restorecrtmode(void) { traced<&Graphics::restore_text_mode>("restorecrtmode"); }
char* getdrivername(void) { return traced<&Graphics::driver_name>("getdrivername"); }

int getmaxx(void) { return traced<&Graphics::max_x>("getmaxx"); }
int getmaxy(void) { return traced<&Graphics::max_y>("getmaxy"); }
int getmaxcolor(void) { return traced<&Graphics::max_colour>("getmaxcolor"); }
int getx(void) { return traced<&Graphics::x>("getx"); }
int gety(void) { return traced<&Graphics::y>("gety"); }

void setbkcolor(int color) { traced<&Graphics::set_background>("setbkcolor", color); }
int getbkcolor(void) { return traced<&Graphics::background>("getbkcolor"); }
void setcolor(int color) { traced<&Graphics::set_colour>("setcolor", color); }
int getcolor(void) { return traced<&Graphics::colour>("getcolor"); }

void setlinestyle(int linestyle, unsigned upattern, int thickness) {
  traced<&Graphics::set_line_style>("setlinestyle", linestyle, upattern, thickness);
}

void setfillstyle(int pattern, int color) { traced<&Graphics::set_fill_style>("setfillstyle", pattern, color); }

void cleardevice(void) { traced<&Graphics::clear>("cleardevice"); }
void moveto(int x, int y) { traced<&Graphics::move_to>("moveto", x, y); }
void lineto(int x, int y) { traced<&Graphics::line_to>("lineto", x, y); }
void line(int x1, int y1, int x2, int y2) { traced<&Graphics::line>("line", x1, y1, x2, y2); }

void drawpoly(int numpoints, const int* polypoints) {
  traced_points<&Graphics::polyline>("drawpoly", numpoints, polypoints);
}

void fillpoly(int numpoints, const int* polypoints) {
  traced_points<&Graphics::fill_polygon>("fillpoly", numpoints, polypoints);
}

void circle(int x, int y, int radius) { traced<&Graphics::circle>("circle", x, y, radius); }

void fillellipse(int x, int y, int xradius, int yradius) {
  traced<&Graphics::fill_ellipse>("fillellipse", x, y, xradius, yradius);
}

void bar(int left, int top, int right, int bottom) { traced<&Graphics::bar>("bar", left, top, right, bottom); }
void putpixel(int x, int y, int color) { traced<&Graphics::put_pixel>("putpixel", x, y, color); }
unsigned getpixel(int x, int y) { return traced<&Graphics::pixel>("getpixel", x, y); }

unsigned imagesize(int left, int top, int right, int bottom) {
  return traced<&Graphics::image_size>("imagesize", left, top, right, bottom);
}

void getimage(int left, int top, int right, int bottom, void* bitmap) {
  traced<&Graphics::get_image>("getimage", left, top, right, bottom, Untraced{bitmap});
}

void putimage(int left, int top, const void* bitmap, int op) {
  traced<&Graphics::put_image>("putimage", left, top, Untraced{bitmap}, op);
}

}  // namespace dos
