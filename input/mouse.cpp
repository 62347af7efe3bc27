// PLACEHOLDER: the mouse driver wrapper.
#include "input/input.h"

namespace dos {

REGS inreg, outreg;
far_ptr mevent;
ResetInfo* theMouse;
std::int16_t mflag;

ResetInfo* mReset(void) {
  static ResetInfo info;
  inreg.x.ax = 0;
  int86(0x33, &inreg, &outreg);
  info.exists = outreg.x.ax;
  info.nbuttons = outreg.x.bx;
  return &info;
}
void mMoveto(int, int) {}
void mColRange(int, int) {}
void mRowRange(int, int) {}
ButtonInfo* mPos(void) {
  static ButtonInfo info;
  return &info;
}
void mInstTask(unsigned, unsigned, unsigned) {}
void handler(const CPU&) {}

}  // namespace dos
