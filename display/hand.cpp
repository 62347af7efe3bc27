// The hand cursor: a small hand with a raised index finger, the pen in the tip of the
// finger. The pattern is a table of colour numbers that drhand fills for one colour;
// the drawing loop paints it once per colour and saves each as an image, which is then
// shown and removed by exclusive-or puts, so nothing under the hand has to be saved.
#include "display/display.h"

namespace dos {

std::int16_t handpattern[20][20];
unsigned char handimage[17][450];

namespace {

// The hand cells of each row of the painted area, as runs of columns (first, last).
// Every outline is two pixels thick: the raised finger at the left (columns 0 to 5,
// tip in rows 0 and 1), the folded fingers as the bar of rows 6 and 7 with knuckle
// strokes below it, the palm closed by side strokes and the base of rows 14 and 15.
struct Run {
  int first, last;
};
struct Row {
  int rows_first, rows_last;
  Run runs[5];
  int nruns;
};
constexpr Row kHand[] = {
    {0, 1, {{0, 5}}, 1},
    {2, 5, {{0, 1}, {4, 5}}, 2},
    {6, 7, {{0, 1}, {4, 17}}, 2},
    {8, 10, {{0, 1}, {4, 5}, {8, 9}, {12, 13}, {16, 17}}, 5},
    {11, 13, {{0, 1}, {16, 17}}, 2},
    {14, 15, {{0, 17}}, 1},
};

}  // namespace

int drhand(std::int16_t colour) {
  // The background: on the 16-colour screens the background colour number, whose
  // default palette entry looks like the empty screen; on 4 colours 0, which an
  // exclusive-or put leaves untouched.
  if (handtype == 1)
    for (auto& row : handpattern)
      for (auto& cell : row) cell = backcolor;
  if (handtype == 2)
    for (auto& row : handpattern)
      for (auto& cell : row) cell = 0;

  for (const Row& band : kHand)
    for (int r = band.rows_first; r <= band.rows_last; ++r)
      for (int k = 0; k < band.nruns; ++k)
        for (int j = band.runs[k].first; j <= band.runs[k].last; ++j) handpattern[r][j] = colour;
  return 0;
}

}  // namespace dos
