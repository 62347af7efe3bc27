// The display: the drawing parameters every part of the program reads, the display
// set-up that gives them their values, and the hand cursor.
#pragma once

#include <cstdint>

#include "pc/console/conio.h"
#include "pc/graphics/graphics.h"

namespace dos {

// Display option code from the command line: 30, 50, 80 (CGAD, VGAD, EGAD),
// 130, 150, 180 (CGA, VGA, EGA), 120 (DOS), 0 (none).
extern std::int16_t key;

// Graphics driver and mode in the library's numbering; a negative driver is a
// failure code of the library.
extern int graphdriver, graphmode;

// Screen width and height (largest x and y + 1) and number of colours (4 or 16).
extern std::int16_t screenx, screeny, maxnumcolors;

// The pen position; the position where the hand is shown.
extern std::int16_t cpx, cpy, xold, yold;

// The current drawing colour (also picks the hand image) and the background colour.
extern std::int16_t color, backcolor;

// Colour numbers by slot: 0 key Y, 1 key B and flower centres, 2 key G and stems,
// 4 key R, 15 key W.
extern std::int16_t cindex[16];

// Line thickness; flower size unit; half-sizes of figures and flower heads.
extern std::int16_t linewidth, radius, radiusx, radiusy;

// Offset from the pen to the hand image's top-left corner; painted hand size.
extern std::int16_t xoff, yoff, xsize, ysize;

// Inclusive limits of the pen position; pen step of one arrow key.
extern std::int16_t xmin, xmax, ymin, ymax, xmove, ymove;

// Hand pattern style (1: background cells hold backcolor, 2: they hold 0) and the
// colour the pattern is filled with at the end of set-up.
extern std::int16_t handtype, hs;

// Chooses the driver and mode, enters graphics and sets every drawing parameter.
// Ends the program through the error report when the display cannot be used.
int intialize(void);
int intEGA(void);  // parameters of the 16-colour adapters
int intCGA(void);  // parameters of the 4-colour adapters

// The hand: a 20 by 20 pattern of colour numbers, and one saved image per colour.
extern std::int16_t handpattern[20][20];
extern unsigned char handimage[17][450];

// Fills handpattern for one colour.
int drhand(std::int16_t colour);

}  // namespace dos
