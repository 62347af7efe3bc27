// The graphics library's face: each function writes its one trace line (its name and
// integer arguments, pointed-to values for pointers, no strings or image bytes) and
// forwards to pc::Graphics. They never call one another, so a call the library makes
// to itself is not traced.
#include <vector>

#include "pc/graphics/graphics.h"
#include "pc/graphics/library.h"

namespace dos {
namespace {

pc::Graphics& gfx() { return pc::machine().graphics(); }
void trace(std::string_view name, std::initializer_list<long> args) { pc::machine().library_call(name, args); }

// drawpoly and fillpoly: the count, then the x y pairs.
void trace_points(std::string_view name, int count, const int* xy) {
  // Static so that its storage is reused from call to call; assign drops the previous contents. A
  // count of 3 yields 7 values, and a null xy leaves the count alone on the line.
  static std::vector<long> args;
  args.assign(1, count);
  if (xy != nullptr)
    for (long i = 0; i < 2L * count; ++i) args.push_back(xy[i]);
  pc::machine().library_call(name, args);
}

// A null pointer reads as 0, which for a driver number equals DETECT.
int value_at(const int* p) { return p != nullptr ? *p : 0; }

}  // namespace

// The program passes these objects to registerbgidriver, which forwards only the name.
bgi_driver CGA_driver{"CGA"}, EGAVGA_driver{"EGAVGA"}, ATT_driver{"ATT"}, IBM8514_driver{"IBM8514"};

int registerbgidriver(bgi_driver& driver) {
  trace("registerbgidriver", {});
  return gfx().register_driver(driver.name);
}

// Works on local copies, so a null pointer is read as 0 and skipped when the results are handed
// back. The trace line is written first and therefore shows the values the caller passed in, not
// the detected ones. If both pointers name the same int, the mode is what remains in it.
void detectgraph(int* graphdriver, int* graphmode) {
  trace("detectgraph", {value_at(graphdriver), value_at(graphmode)});
  int driver = value_at(graphdriver), mode = value_at(graphmode);
  gfx().detect(driver, mode);
  if (graphdriver != nullptr) *graphdriver = driver;
  if (graphmode != nullptr) *graphmode = mode;
}

// Handles null pointers and the hand-back as detectgraph does. The path goes to the library but
// not into the trace line, which holds just the incoming driver and mode.
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver) {
  trace("initgraph", {value_at(graphdriver), value_at(graphmode)});
  int driver = value_at(graphdriver), mode = value_at(graphmode);
  gfx().init(driver, mode, pathtodriver);
  if (graphdriver != nullptr) *graphdriver = driver;
  if (graphmode != nullptr) *graphmode = mode;
}

// The line is written before take_result runs, so it records the call and not the code returned.
// The same holds for the other functions here that return a value.
int graphresult(void) {
  trace("graphresult", {});
  return gfx().take_result();
}

void closegraph(void) {
  trace("closegraph", {});
  gfx().close();
}

int getgraphmode(void) {
  trace("getgraphmode", {});
  return gfx().mode();
}

void setgraphmode(int mode) {
  trace("setgraphmode", {mode});
  gfx().set_mode(mode);
}

void restorecrtmode(void) {
  trace("restorecrtmode", {});
  gfx().restore_text_mode();
}

// The library's own pointer is passed on; no copy is made here.
char* getdrivername(void) {
  trace("getdrivername", {});
  return gfx().driver_name();
}

int getmaxx(void) {
  trace("getmaxx", {});
  return gfx().max_x();
}

int getmaxy(void) {
  trace("getmaxy", {});
  return gfx().max_y();
}

int getmaxcolor(void) {
  trace("getmaxcolor", {});
  return gfx().max_colour();
}

int getx(void) {
  trace("getx", {});
  return gfx().x();
}

int gety(void) {
  trace("gety", {});
  return gfx().y();
}

void setbkcolor(int color) {
  trace("setbkcolor", {color});
  gfx().set_background(color);
}

int getbkcolor(void) {
  trace("getbkcolor", {});
  return gfx().background();
}

void setcolor(int color) {
  trace("setcolor", {color});
  gfx().set_colour(color);
}

int getcolor(void) {
  trace("getcolor", {});
  return gfx().colour();
}

void setlinestyle(int linestyle, unsigned upattern, int thickness) {
  // The cast is needed because converting unsigned to long inside braces is a narrowing error
  // where long has 32 bits.
  trace("setlinestyle", {linestyle, static_cast<long>(upattern), thickness});
  gfx().set_line_style(linestyle, upattern, thickness);
}

void setfillstyle(int pattern, int color) {
  trace("setfillstyle", {pattern, color});
  gfx().set_fill_style(pattern, color);
}

void cleardevice(void) {
  trace("cleardevice", {});
  gfx().clear();
}

void moveto(int x, int y) {
  trace("moveto", {x, y});
  gfx().move_to(x, y);
}

void lineto(int x, int y) {
  trace("lineto", {x, y});
  gfx().line_to(x, y);
}

void line(int x1, int y1, int x2, int y2) {
  trace("line", {x1, y1, x2, y2});
  gfx().line(x1, y1, x2, y2);
}

// numpoints counts points, not ints: polypoints must hold twice as many values, and trace_points
// reads all of them before the library sees the call.
void drawpoly(int numpoints, const int* polypoints) {
  trace_points("drawpoly", numpoints, polypoints);
  gfx().polyline(numpoints, polypoints);
}

void fillpoly(int numpoints, const int* polypoints) {
  trace_points("fillpoly", numpoints, polypoints);
  gfx().fill_polygon(numpoints, polypoints);
}

void circle(int x, int y, int radius) {
  trace("circle", {x, y, radius});
  gfx().circle(x, y, radius);
}

void fillellipse(int x, int y, int xradius, int yradius) {
  trace("fillellipse", {x, y, xradius, yradius});
  gfx().fill_ellipse(x, y, xradius, yradius);
}

void bar(int left, int top, int right, int bottom) {
  trace("bar", {left, top, right, bottom});
  gfx().bar(left, top, right, bottom);
}

void putpixel(int x, int y, int color) {
  trace("putpixel", {x, y, color});
  gfx().put_pixel(x, y, color);
}

unsigned getpixel(int x, int y) {
  trace("getpixel", {x, y});
  return gfx().pixel(x, y);
}

unsigned imagesize(int left, int top, int right, int bottom) {
  trace("imagesize", {left, top, right, bottom});
  return gfx().image_size(left, top, right, bottom);
}

// bitmap must have room for the bytes that imagesize gives for the same corners. Its address is
// left out of the trace line, which shows the rectangle alone.
void getimage(int left, int top, int right, int bottom, void* bitmap) {
  trace("getimage", {left, top, right, bottom});
  gfx().get_image(left, top, right, bottom, bitmap);
}

// The trace line has three numbers for four parameters, since bitmap is skipped: the last one is
// op, one of the putimage_ops values such as 1 for XOR_PUT.
void putimage(int left, int top, const void* bitmap, int op) {
  trace("putimage", {left, top, op});
  gfx().put_image(left, top, bitmap, op);
}

}  // namespace dos
