// The drawing parameters. All hold 0 at load; the display set-up gives them values.
#include "display/display.h"

namespace dos {

std::int16_t key;
int graphdriver, graphmode;
std::int16_t screenx, screeny, maxnumcolors;
std::int16_t cpx, cpy, xold, yold;
std::int16_t color, backcolor;
std::int16_t cindex[16];
std::int16_t linewidth, radius, radiusx, radiusy;
std::int16_t xoff, yoff, xsize, ysize;
std::int16_t xmin, xmax, ymin, ymax, xmove, ymove;
std::int16_t handtype, hs;

}  // namespace dos
