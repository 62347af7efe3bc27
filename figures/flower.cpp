// The ten flowers of F1 to F10: one stem with two leaves in colour slot 2, and a head
// in the drawing colour and the colours stepped on from it. Sizes come from the
// drawing parameters, so one routine serves every adapter.
#include <cmath>

#include "display/display.h"
#include "display/real.h"
#include "figures/figures.h"
#include "input/input.h"

namespace dos {

namespace {

// The colour after p, skipping 7 (the background) and wrapping to 1 past the mode's
// last colour. The last colour is asked of the library each time.
std::int16_t nextcolor(std::int16_t p) {
  std::int16_t c = static_cast<std::int16_t>(p + 1);
  if (c == 7) c = 8;
  if (c > getmaxcolor()) c = 1;
  return c;
}

// Heads 8 to 10 lay their rays and dots on a circle of radius r around the pen; ray k
// starts at angle k * 0.392699 (pi/8 to six places), rounded to a double before the
// cosine and sine are taken.
real ray_cos(int k) { return std::cos(k * 0.392699); }
real ray_sin(int k) { return std::sin(k * 0.392699); }

// The line of ray k, from one end through the centre to the other.
void ray(std::int16_t r, int k) {
  const real c = ray_cos(k), s = ray_sin(k);
  line(T(cpx - r * c), T(cpy - r * s), T(cpx + r * c), T(cpy + r * s));
}

// Dot k at the end of ray k, filled in the current fill colour.
void dot(std::int16_t r, int k) {
  const std::int16_t size = T(0.2 * static_cast<real>(r));
  fillellipse(T(cpx - r * ray_cos(k)), T(cpy - r * ray_sin(k)), size, size);
}

std::int16_t ninetenths(std::int16_t v) { return T(0.9 * static_cast<real>(v)); }

void head1(std::int16_t X, std::int16_t Y) {
  clearkey();
  fillellipse(X, Y, radiusx, radiusy);
  setcolor(cindex[1]);
  setfillstyle(SOLID_FILL, cindex[1]);
  fillellipse(X, Y, T(0.2 * static_cast<real>(radiusx)), T(0.2 * static_cast<real>(radiusy)));
}

// Four rings, each filled with the colour after the last; all keep the outline c0.
void head2(std::int16_t X, std::int16_t Y, std::int16_t c0) {
  const double factors[4] = {1.0, 0.8, 0.5, 0.3};
  std::int16_t p = c0;
  for (const double f : factors) {
    p = nextcolor(p);
    setfillstyle(SOLID_FILL, p);
    clearkey();
    fillellipse(X, Y, T(f * static_cast<real>(radiusx)), T(f * static_cast<real>(radiusy)));
  }
}

// The cup: an ellipse with a bar over its upper half, so the top edge is flat.
void head4(std::int16_t X, std::int16_t Y) {
  clearkey();
  fillellipse(X, Y, ninetenths(radiusx), ninetenths(radiusy));
  bar(T(X - 0.9 * static_cast<real>(radiusx)), Y - radiusy, T(X + 0.9 * static_cast<real>(radiusx)), Y);
}

// Three pointed triangles standing on the cup's top edge, then the cup.
void head3(std::int16_t X, std::int16_t Y) {
  const int rx = radiusx;
  const int base = Y - radiusy;
  const int tip = T(Y - 1.7 * static_cast<real>(radiusy));
  const int outer_left = T(X - 0.9 * static_cast<real>(rx));
  const int outer_right = T(X + 0.9 * static_cast<real>(rx));
  const int triangles[3][6] = {
      {outer_left, base, X - rx / 2, tip, X - rx / 3, base},
      {X - rx / 3, base, X, tip, X + rx / 3, base},
      {X + rx / 3, base, X + rx / 2, tip, outer_right, base},
  };
  for (const auto& points : triangles) {
    clearkey();
    fillpoly(3, points);
  }
  head4(X, Y);
}

// Eight petals around the centre, at the odd multiples of pi/8, and a centre spot.
void head6(std::int16_t X, std::int16_t Y, std::int16_t c0) {
  const double angles[8] = {0.392699, 1.178097, 1.963495, 2.748894, 3.534292, 4.31969, 5.105088, 5.890486};
  const std::int16_t w = T(0.2 * static_cast<real>(radius));
  const std::int16_t L = T(1.1 * static_cast<real>(radius));
  for (const double a : angles) drawe(X, Y, w, L, a, c0);
  setfillstyle(SOLID_FILL, cindex[1]);
  clearkey();
  fillellipse(X, Y, T(0.2 * static_cast<real>(radiusx)), T(0.2 * static_cast<real>(radiusy)));
}

// A disc in the colour after c0, under the head that follows.
void disc(std::int16_t X, std::int16_t Y, std::int16_t c0) {
  setfillstyle(SOLID_FILL, nextcolor(c0));
  clearkey();
  fillellipse(X, Y, radiusx, radiusy);
}

// A star of sixteen rays: eight lines through the centre, 22.5 degrees apart.
void head8() {
  const std::int16_t r = ninetenths(radiusx);
  clearkey();
  for (int k = 2; k <= 9; ++k) {
    if (k == 5) clearkey();
    ray(r, k);
  }
}

// A disc with a tiny centre and sixteen dots round its edge.
void head9(std::int16_t X, std::int16_t Y, std::int16_t c0) {
  const std::int16_t r = ninetenths(radiusx);
  const std::int16_t c1 = nextcolor(c0);
  setfillstyle(SOLID_FILL, c1);
  clearkey();
  fillellipse(X, Y, ninetenths(r), ninetenths(r));
  setfillstyle(SOLID_FILL, c0);
  const std::int16_t spot = T(0.1 * static_cast<real>(r));
  fillellipse(X, Y, spot, spot);
  setfillstyle(SOLID_FILL, c1);
  clearkey();
  for (int k = 2; k <= 17; ++k) {
    clearkey();
    dot(r, k);
  }
}

// The rays of head 8 with a dot on the end of each.
void head10(std::int16_t c0) {
  const std::int16_t r = ninetenths(radiusx);
  clearkey();
  for (int k = 2; k <= 9; ++k) {
    clearkey();
    ray(r, k);
  }
  setfillstyle(SOLID_FILL, nextcolor(c0));
  clearkey();
  for (int k = 2; k <= 17; ++k) {
    clearkey();
    dot(r, k);
  }
}

}  // namespace

void flower(std::int16_t n) {
  const std::int16_t X = cpx, Y = cpy;
  const std::int16_t c0 = static_cast<std::int16_t>(getcolor());
  putimage(xold + xoff, yold + yoff, handimage[color], XOR_PUT);
  clearkey();

  // Stem and leaves, under the head.
  const real R = radius;
  const std::int16_t leaf_y = T(Y + 2.5 * R);
  setcolor(cindex[2]);
  setfillstyle(SOLID_FILL, cindex[2]);
  bar(X - 1, Y, X + 1, T(Y + 3.5 * R));
  // The angles are these literals, not pi/3 and 2pi/3: the difference moves corner pixels.
  drawe(X, leaf_y, T(0.2 * R), T(0.9 * R), 1.047, cindex[2]);
  drawe(static_cast<std::int16_t>(X + 1), leaf_y, T(0.2 * R), T(0.8 * R), 2.094, cindex[2]);
  setcolor(c0);
  setfillstyle(SOLID_FILL, c0);

  switch (n) {
    case 1: head1(X, Y); break;
    case 2: head2(X, Y, c0); break;
    case 3: head3(X, Y); break;
    case 4: head4(X, Y); break;
    case 5:
      disc(X, Y, c0);
      head6(X, Y, c0);
      break;
    case 6: head6(X, Y, c0); break;
    case 7:
      disc(X, Y, c0);
      head8();
      break;
    case 8: head8(); break;
    case 9: head9(X, Y, c0); break;
    case 10: head10(c0); break;
    default: break;  // stem and leaves only
  }

  putimage(cpx + xoff, cpy + yoff, handimage[color], XOR_PUT);
  moveto(cpx, cpy);
  setcolor(c0);
}

}  // namespace dos
