// The number-key figures: a triangle, a square or a circle in outline, centred on the
// pen, in the current colour and line style.
#include "display/display.h"
#include "figures/figures.h"
#include "input/input.h"

namespace dos {

// The hand is hidden while the figure is drawn, so its exclusive-or image never lies
// over new drawing and leaves the figure intact when it moves on.
void geo(std::int16_t n) {
  putimage(xold + xoff, yold + yoff, handimage[color], XOR_PUT);
  clearkey();

  const int x = cpx, y = cpy, rx = radiusx, ry = radiusy;
  if (n == 1) {
    // Apex at the top centre, base along y + ry; the last point closes the outline.
    const int triangle[8] = {x - rx, y + ry, x, y - ry, x + rx, y + ry, x - rx, y + ry};
    drawpoly(4, triangle);
  }
  if (n == 2) {
    // From the top-left corner clockwise, closed by repeating the first corner.
    const int square[10] = {x - rx, y - ry, x + rx, y - ry, x + rx, y + ry, x - rx, y + ry, x - rx, y - ry};
    drawpoly(5, square);
  }
  // The library fits the circle's height to the pixel aspect.
  if (n == 3) circle(x, y, rx);

  putimage(cpx + xoff, cpy + yoff, handimage[color], XOR_PUT);
  moveto(cpx, cpy);
}

}  // namespace dos
