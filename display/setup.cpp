// Display set-up: the console switch, the driver and mode (from the option or by
// detecting the adapter), graphics on, and the drawing parameters of the adapter class.
#include "display/display.h"
#include "display/real.h"
#include "run/run.h"

namespace dos {

// Turns the display option into a driver and mode, or detects them, then opens graphics and
// derives the drawing parameters from the screen that results. The size, colour count and pen
// centre are read from the library first, because intCGA and intEGA scale their values from
// screenx and screeny. Negative driver codes go to error, as do the monochrome adapters, which
// have no parameter set.
int intialize(void) {
  // Options 0, 30, 50 and 80 write console text straight to video memory; 120 and above go through
  // the BIOS.
  directvideo = key <= 100 ? 1 : 0;

  bool chosen = false;
  if (key == 130 || key == 30) {
    graphdriver = CGA;
    graphmode = CGAC0;
    chosen = true;
  }
  if (key == 150 || key == 50) {
    graphdriver = VGA;
    graphmode = VGAMED;
    chosen = true;
  }
  if (key == 180 || key == 80) {
    graphdriver = EGA;
    graphmode = EGAHI;
    chosen = true;
  }
  if (!chosen) {
    graphdriver = DETECT;
    graphmode = 0;
    detectgraph(&graphdriver, &graphmode);
    if (graphdriver < 0) error(graphdriver);
    // The modes the program draws in, whatever mode detection suggested.
    if (graphdriver == CGA) graphmode = CGAC0;
    if (graphdriver == MCGA) graphmode = MCGAC0;
    if (graphdriver == ATT400) graphmode = ATT400C0;
    if (graphdriver == EGA64) graphmode = EGA64LO;
    if (graphdriver == EGA) graphmode = EGAHI;
    // This must precede the VGA test, so that an 8514 also receives VGAMED.
    if (graphdriver == IBM8514) graphdriver = VGA;
    if (graphdriver == VGA) graphmode = VGAMED;
  }

  initgraph(&graphdriver, &graphmode, "");
  if (graphdriver < 0) error(graphdriver);

  screenx = static_cast<std::int16_t>(getmaxx() + 1);
  screeny = static_cast<std::int16_t>(getmaxy() + 1);
  maxnumcolors = static_cast<std::int16_t>(getmaxcolor() + 1);
  cpx = static_cast<std::int16_t>(screenx / 2);
  cpy = static_cast<std::int16_t>(screeny / 2);

  if (graphdriver == CGA || graphdriver == MCGA || graphdriver == ATT400) intCGA();
  if (graphdriver == EGA || graphdriver == EGA64 || graphdriver == VGA) intEGA();
  if (graphdriver == EGAMONO) error(10);
  if (graphdriver == HERCMONO) error(11);
  if (graphdriver == PC3270) error(12);
  return 0;
}

int intEGA(void) {
  // No slot holds 7, the background colour.
  static const std::int16_t colours[16] = {14, 1, 2, 3, 4, 5, 2, 8, 2, 9, 10, 11, 12, 13, 14, 15};
  backcolor = 7;
  for (int slot = 0; slot < 16; ++slot) cindex[slot] = colours[slot];
  radius = T(static_cast<real>(screeny) * 0.06);
  radiusx = T(static_cast<real>(screenx) * 0.04);
  radiusy = T(static_cast<real>(screeny) * 0.05);
  linewidth = 2;
  xoff = -1;
  yoff = -1;
  xsize = 18;
  ysize = 17;
  xmin = 1;
  // At 640 columns xmax is 622: the image starts at 621 and, being xsize + 1 wide, ends at 639,
  // the last column.
  xmax = static_cast<std::int16_t>(screenx - xsize);
  ymin = 1;
  ymax = static_cast<std::int16_t>(screeny - ysize);
  if (graphdriver == EGA64) ymax = static_cast<std::int16_t>(screeny - ysize + 1);
  xmove = T(static_cast<real>(screenx) * 0.01);
  ymove = T(static_cast<real>(screeny) * 0.01);
  handtype = 1;
  hs = 15;
  // drhand reads handtype and backcolor, so both are set before it.
  drhand(hs);
  return 0;
}

int intCGA(void) {
  // Only 0 to 3 appear, the range of a four-colour mode.
  static const std::int16_t colours[16] = {3, 2, 1, 0, 2, 3, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1};
  backcolor = 7;
  for (int slot = 0; slot < 16; ++slot) cindex[slot] = colours[slot];
  // On 320 by 200 this gives 10, with radiusx 16, radiusy 10 and pen steps of 3 and 2.
  radius = T(static_cast<real>(screeny) * 0.05);
  radiusx = T(static_cast<real>(screenx) * 0.05);
  radiusy = T(static_cast<real>(screeny) * 0.05);
  linewidth = 1;
  xoff = -1;
  yoff = -1;
  xsize = 18;
  ysize = 17;
  xmin = 2;
  xmax = static_cast<std::int16_t>(screenx - xsize);
  ymin = 1;
  ymax = static_cast<std::int16_t>(screeny - ysize);
  xmove = T(static_cast<real>(screenx) * 0.01);
  ymove = T(static_cast<real>(screeny) * 0.01);
  handtype = 2;
  hs = 3;
  drhand(hs);
  return 0;
}

}  // namespace dos
