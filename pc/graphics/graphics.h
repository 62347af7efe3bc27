// The graphics library, as the program calls it: adapter detection, graphics modes and
// drawing on an indexed framebuffer. Coordinates are pixels from the top-left corner;
// colours are the mode's colour numbers. Any coordinate is safe: every primitive is
// clipped at the screen edge.
#pragma once

namespace dos {

// clang-format off
enum graphics_drivers {
  DETECT = 0, CGA = 1, MCGA = 2, EGA = 3, EGA64 = 4, EGAMONO = 5,
  IBM8514 = 6, HERCMONO = 7, ATT400 = 8, VGA = 9, PC3270 = 10,
};

enum graphics_modes {
  CGAC0 = 0, CGAC1 = 1, CGAC2 = 2, CGAC3 = 3, CGAHI = 4,
  MCGAC0 = 0, MCGAC1 = 1, MCGAC2 = 2, MCGAC3 = 3, MCGAMED = 4, MCGAHI = 5,
  EGALO = 0, EGAHI = 1,
  EGA64LO = 0, EGA64HI = 1,
  EGAMONOHI = 3,
  HERCMONOHI = 0,
  ATT400C0 = 0, ATT400C1 = 1, ATT400C2 = 2, ATT400C3 = 3, ATT400MED = 4, ATT400HI = 5,
  VGALO = 0, VGAMED = 1, VGAHI = 2,
  PC3270HI = 0,
  IBM8514LO = 0, IBM8514HI = 1,
};

enum graphics_errors {
  grOk = 0, grNoInitGraph = -1, grNotDetected = -2, grFileNotFound = -3,
  grInvalidDriver = -4, grNoLoadMem = -5, grNoScanMem = -6, grNoFloodMem = -7,
  grFontNotFound = -8, grNoFontMem = -9, grInvalidMode = -10, grError = -11,
  grIOerror = -12, grInvalidFont = -13, grInvalidFontNum = -14, grInvalidVersion = -18,
};

enum line_styles { SOLID_LINE = 0, DOTTED_LINE = 1, CENTER_LINE = 2, DASHED_LINE = 3, USERBIT_LINE = 4 };
enum line_widths { NORM_WIDTH = 1, THICK_WIDTH = 3 };
enum fill_patterns {
  EMPTY_FILL = 0, SOLID_FILL = 1, LINE_FILL = 2, LTSLASH_FILL = 3, SLASH_FILL = 4, BKSLASH_FILL = 5,
  LTBKSLASH_FILL = 6, HATCH_FILL = 7, XHATCH_FILL = 8, INTERLEAVE_FILL = 9, WIDE_DOT_FILL = 10, CLOSE_DOT_FILL = 11,
};
enum putimage_ops { COPY_PUT = 0, XOR_PUT = 1, OR_PUT = 2, AND_PUT = 3, NOT_PUT = 4 };
// clang-format on

// A driver linked into the program. Registering it means initgraph needs no driver
// file for the adapters it serves.
struct bgi_driver {
  const char* name;
};
extern bgi_driver CGA_driver, EGAVGA_driver, ATT_driver, IBM8514_driver;

// Returns the driver's number, or a negative failure code.
int registerbgidriver(bgi_driver& driver);

void detectgraph(int* graphdriver, int* graphmode);
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
int graphresult(void);
void closegraph(void);
int getgraphmode(void);
void setgraphmode(int mode);
void restorecrtmode(void);
char* getdrivername(void);

int getmaxx(void);
int getmaxy(void);
int getmaxcolor(void);
int getx(void);
int gety(void);

void setbkcolor(int color);
int getbkcolor(void);
void setcolor(int color);
int getcolor(void);
// Thickness 1, 3 (THICK_WIDTH) or 2: a 2-pixel line is two pixels wide in every
// direction, and lines that share an end join without a gap.
void setlinestyle(int linestyle, unsigned upattern, int thickness);
void setfillstyle(int pattern, int color);

void cleardevice(void);
void moveto(int x, int y);
void lineto(int x, int y);
void line(int x1, int y1, int x2, int y2);
void drawpoly(int numpoints, const int* polypoints);
void fillpoly(int numpoints, const int* polypoints);
void circle(int x, int y, int radius);
void fillellipse(int x, int y, int xradius, int yradius);
void bar(int left, int top, int right, int bottom);
void putpixel(int x, int y, int color);
unsigned getpixel(int x, int y);

// Saved images: the bytes needed for the rectangle, its corners both included (a
// 4-byte header and one byte per pixel: 19 by 18 pixels take 346 bytes). Pixels off
// the screen read as 0 and are skipped when put.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
void putimage(int left, int top, const void* bitmap, int op);

}  // namespace dos
