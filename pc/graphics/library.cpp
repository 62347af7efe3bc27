// PLACEHOLDER graphics library: modes and sizes only, no drawing. Replaced by the real
// library.
#include "pc/graphics/library.h"

#include <vector>

#include "pc/console/console.h"
#include "pc/graphics/graphics.h"
#include "pc/mouse/driver.h"

namespace pc {

struct Graphics::State {
  Adapter adapter;
  Machine& machine;
  bool active = false;
  int driver = 0, mode = 0, width = 640, height = 350, colors = 16;
  int color = 15, result = 0;
  TextMode text_before = TextMode::c80;
  std::vector<std::uint8_t> pixels;
};

Graphics::Graphics(Adapter adapter, Machine& machine) : state_(new State{adapter, machine, false, 0, 0, 640, 350, 16, 15, 0, TextMode::c80, {}}) {}
Graphics::~Graphics() { delete state_; }
bool Graphics::active() const { return state_->active; }
Frame Graphics::frame() const {
  Frame f;
  f.width = state_->width;
  f.height = state_->height;
  f.pixels = state_->pixels;
  return f;
}
Graphics::State& state_of(Graphics& g) { return *g.state_; }

}  // namespace pc

namespace dos {
namespace {
pc::Graphics::State& S() { return pc::state_of(pc::machine().graphics()); }
void set_mode(int driver, int mode) {
  auto& s = S();
  s.driver = driver;
  s.mode = mode;
  if (driver == CGA || driver == MCGA || driver == ATT400) {
    s.width = 320; s.height = 200; s.colors = 4;
  } else {
    s.width = 640; s.height = (driver == EGA64) ? 200 : 350; s.colors = 16;
  }
  s.pixels.assign(static_cast<std::size_t>(s.width * s.height), 0);
  s.active = true;
  s.color = s.colors - 1;
  s.machine.mouse().set_screen(s.width, s.height);
}
}  // namespace

bgi_driver CGA_driver{"CGA"}, EGAVGA_driver{"EGAVGA"}, ATT_driver{"ATT"}, IBM8514_driver{"IBM8514"};
int registerbgidriver(bgi_driver&) { return 0; }
void detectgraph(int* gd, int* gm) { *gd = VGA; *gm = VGAHI; }
void initgraph(int* gd, int* gm, const char*) {
  if (*gd == DETECT) detectgraph(gd, gm);
  S().text_before = S().machine.console().mode();
  set_mode(*gd, *gm);
}
int graphresult(void) { return 0; }
void closegraph(void) {
  if (!S().active) return;
  S().active = false;
  S().machine.console().set_mode(S().text_before);
}
int getgraphmode(void) { return S().mode; }
void setgraphmode(int mode) { set_mode(S().driver, mode); }
void restorecrtmode(void) { closegraph(); }
char* getdrivername(void) { static char n[] = "EGAVGA"; return n; }
int getmaxx(void) { return S().width - 1; }
int getmaxy(void) { return S().height - 1; }
int getmaxcolor(void) { return S().colors - 1; }
int getx(void) { return 0; }
int gety(void) { return 0; }
void setbkcolor(int) {}
int getbkcolor(void) { return 0; }
void setcolor(int c) { S().color = c; }
int getcolor(void) { return S().color; }
void setlinestyle(int, unsigned, int) {}
void setfillstyle(int, int) {}
void cleardevice(void) {}
void moveto(int, int) {}
void lineto(int, int) {}
void line(int, int, int, int) {}
void drawpoly(int, const int*) {}
void fillpoly(int, const int*) {}
void circle(int, int, int) {}
void fillellipse(int, int, int, int) {}
void bar(int, int, int, int) {}
void putpixel(int, int, int) {}
unsigned getpixel(int, int) { return 0; }
unsigned imagesize(int, int, int, int) { return 450; }
void getimage(int, int, int, int, void*) {}
void putimage(int, int, const void*, int) {}

}  // namespace dos
