// The drawing loop: waits for a key or a mouse event, acts on it, then moves the hand
// and draws the line from the old to the new pen position.
//
// Between passes the hand image of `color` is shown (exclusive-or) at the pen, xold and
// yold equal cpx and cpy, the library's current position is the pen and its drawing
// colour is `color`. Whatever draws removes the hand with the same put first and puts
// it back afterwards.
#include "display/display.h"
#include "figures/figures.h"
#include "input/input.h"
#include "loop/loop.h"
#include "pc/keyboard/bios.h"

namespace dos {

namespace {

// The hand of the current colour, put at the place where it is shown; a second put
// at the same place removes it.
void puthand(void) { putimage(xold + xoff, yold + yoff, handimage[color], XOR_PUT); }

// Changes the colour to cindex[slot]; made even when the colour stays the same.
void pickcolor(int slot) {
  puthand();
  color = cindex[slot];
  setcolor(color);
  puthand();
}

// The next colour, skipping the background and wrapping from the last colour to 1.
void stepcolor(void) {
  puthand();
  ++color;
  if (color == backcolor) ++color;
  if (color >= maxnumcolors) color = 1;
  setcolor(color);
  puthand();
}

std::int16_t add(std::int16_t a, std::int16_t b) { return static_cast<std::int16_t>(a + b); }

}  // namespace

void work(void) {
  std::int16_t penup = 0, savedpenup = 0, qflag = 0, quit = 0;
  unsigned char ch = 0, scan = 0;

  // One hand image per colour, painted at the pen on the blank screen and saved with
  // one more column and row than painted (they stay 0). The last colour's hand stays
  // painted and is the hand shown when the loop starts.
  for (std::int16_t k = 0; k < maxnumcolors && k < 17; ++k) {
    drhand(k);
    for (int r = 0; r < ysize; ++r)
      for (int j = 0; j < xsize; ++j) putpixel(cpx + xoff + j, cpy + yoff + r, handpattern[r][j]);
    getimage(cpx + xoff, cpy + yoff, cpx + xoff + xsize, cpy + yoff + ysize, handimage[k]);
  }
  // The graphics mode started with the highest colour as drawing colour, so no
  // setcolor is needed.
  color = static_cast<std::int16_t>(maxnumcolors - 1);
  xold = cpx;
  yold = cpy;
  moveto(cpx, cpy);
  mMoveto(cpx, cpy);
  setlinestyle(SOLID_LINE, 0, linewidth);

  while (quit == 0) {
    if (mflag) mevent[0] = 0;
    if (mflag) {
      while (mevent[0] == 0 && bioskey(1) == 0) {
      }
    } else {
      while (bioskey(1) == 0) {
      }
    }

    if (bioskey(1) != 0) {
      // A key wins over a mouse event that came with it; that event is dropped.
      getkey(&ch, &scan, 0);
      if (scan != 0) {
        // Function and arrow keys touch neither the pen-up flag nor the quit.
        if (scan >= 0x3B && scan <= 0x44) flower(static_cast<std::int16_t>(scan - 0x3A));
        if (scan == 0x48) {
          cpy = add(cpy, static_cast<std::int16_t>(-ymove));
          if (cpy < ymin) cpy = ymin;
          mMoveto(cpx, cpy);
        }
        if (scan == 0x50) {
          cpy = add(cpy, ymove);
          if (cpy > ymax) cpy = ymax;
          mMoveto(cpx, cpy);
        }
        if (scan == 0x4B) {
          cpx = add(cpx, static_cast<std::int16_t>(-xmove));
          if (cpx < xmin) cpx = xmin;
          mMoveto(cpx, cpy);
        }
        if (scan == 0x4D) {
          cpx = add(cpx, xmove);
          if (cpx > xmax) cpx = xmax;
          mMoveto(cpx, cpy);
        }
      } else {
        // Every ordinary key puts the pen down, unless it is one of those that keep
        // the pen as it was; Q arms the quit and only U right after it completes it.
        savedpenup = penup;
        penup = 0;
        if (ch == 'U' && qflag == 1)
          quit = 1;
        else
          qflag = 0;
        if (ch == 'Q') qflag = 1;

        switch (ch) {
          case '1':
            geo(1);
            geo(3);
            penup = savedpenup;
            break;
          case '2':
            geo(2);
            geo(3);
            penup = savedpenup;
            break;
          case '3':
            geo(3);
            penup = savedpenup;
            break;
          case '4':
            geo(1);
            geo(2);
            penup = savedpenup;
            break;
          case '5':
            geo(2);
            penup = savedpenup;
            break;
          case '6':
            geo(3);
            geo(2);
            penup = savedpenup;
            break;
          case '7':
            geo(1);
            penup = savedpenup;
            break;
          case '8':
            geo(2);
            geo(1);
            penup = savedpenup;
            break;
          case '9':
            geo(3);
            geo(1);
            penup = savedpenup;
            break;
          case 0x0D:
            // The clear erases the hand too and leaves the current position at the
            // origin: show the hand again and put the position back on the pen.
            cleardevice();
            puthand();
            moveto(cpx, cpy);
            mMoveto(cpx, cpy);
            penup = savedpenup;
            break;
          case ' ': stepcolor(); break;
          case 'Y': pickcolor(0); break;
          case 'B':
            if (maxnumcolors > 4) pickcolor(1);
            break;
          case 'G': pickcolor(2); break;
          case 'R': pickcolor(4); break;
          case 'W':
            if (maxnumcolors > 4) pickcolor(15);
            break;
          case 'Z': penup = 1; break;
          default: break;
        }
      }
    } else {
      // The condition word is read once; x and y may already belong to a later
      // event, which only moves the pen further on. A movement and a release in one
      // event step the colour first, so the line is drawn in the new colour.
      const unsigned condition = mevent[0];
      if (condition & 0x01) {
        cpx = static_cast<std::int16_t>(static_cast<unsigned>(mevent[2]));
        cpy = static_cast<std::int16_t>(static_cast<unsigned>(mevent[3]));
      }
      if (condition & 0x54) {
        penup = 0;
        stepcolor();
      }
    }

    // The tail: move the hand and draw the line (or only move when the pen is up).
    if (cpx != xold || cpy != yold) {
      puthand();
      if (penup == 0)
        lineto(cpx, cpy);
      else
        moveto(cpx, cpy);
      xold = cpx;
      yold = cpy;
      puthand();
    }
  }
}

}  // namespace dos
