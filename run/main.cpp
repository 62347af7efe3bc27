// The entry point: registers the drivers, makes the text screen 80 columns wide, reads
// the one option and runs the stages of a run in their fixed order.
#include <cstring>

#include "display/display.h"
#include "input/input.h"
#include "loop/loop.h"
#include "run/run.h"

namespace dos {

text_info textstuff;

int main(int argc, char* argv[]) {
  registerbgidriver(CGA_driver);
  registerbgidriver(EGAVGA_driver);
  registerbgidriver(ATT_driver);
  registerbgidriver(IBM8514_driver);

  // The text screens are laid out for 80 columns.
  gettextinfo(&textstuff);
  if (textstuff.currmode == BW40 || textstuff.currmode == C40) textmode(BW80);

  key = 0;
  if (argc > 1) {
    if (argv[1][0] == '?') help();
    strupr(argv[1]);
    if (std::strcmp(argv[1], "CGAD") == 0) key = 30;
    if (std::strcmp(argv[1], "VGAD") == 0) key = 50;
    if (std::strcmp(argv[1], "EGAD") == 0) key = 80;
    if (std::strcmp(argv[1], "CGA") == 0) key = 130;
    if (std::strcmp(argv[1], "VGA") == 0) key = 150;
    if (std::strcmp(argv[1], "EGA") == 0) key = 180;
    if (std::strcmp(argv[1], "DOS") == 0) key = 120;
  }

  intialize();
  intro();

  // The mouse: the event record lies in the command-line area of the prefix, which
  // nothing uses once the program runs. The condition word is cleared before the
  // driver may call handler.
  mevent = MK_FP(_psp, 0x00C0);
  theMouse = mReset();
  if (theMouse->exists != 0) {
    mevent[0] = 0;
    mInstTask(0x55, FP_SEG(handler), FP_OFF(handler));
    mColRange(xmin, xmax);
    mRowRange(ymin, ymax);
    mPos();
    mflag = 1;
    work();
    theMouse = mReset();  // also removes handler
  } else {
    mflag = 0;
    work();
  }

  closegraph();
  beg();
  returnmode();
  exit(0);
}

}  // namespace dos
