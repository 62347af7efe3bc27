// Input: the mouse driver wrapper with its event subroutine and event record, and the
// keyboard routines.
#pragma once

#include <cstdint>

#include "pc/dos/dos.h"

namespace dos {

struct ResetInfo {
  std::uint16_t exists;  // non-zero when a mouse driver is installed
  std::uint16_t nbuttons;
};
struct ButtonInfo {
  std::uint16_t bstatus;  // bit 0 left, bit 1 right, bit 2 middle button down
  std::uint16_t bcount;   // presses or releases since the last such query
  std::int16_t x, y;
};
struct MotionInfo {
  std::int16_t hcount, vcount;
};

extern REGS inreg, outreg;
extern far_ptr mevent;       // the event record: condition, buttons, x, y
extern ResetInfo* theMouse;  // answer of the latest reset
extern std::int16_t mflag;   // 1 when a driver is present and handler installed

ResetInfo* mReset(void);
void mShow(void);
void mHide(void);
ButtonInfo* mPos(void);
void mMoveto(int x, int y);
ButtonInfo* mPressed(int button);
ButtonInfo* mReleased(int button);
void mColRange(int min, int max);
void mRowRange(int min, int max);
void mGraphCursor(int hotx, int hoty, unsigned seg, unsigned off);
void mTextCursor(int type, int a, int b);
MotionInfo* mMotion(void);
void mInstTask(unsigned mask, unsigned seg, unsigned off);
void mLpenOn(void);
void mLpenOff(void);
void mRatio(int h, int v);

// Shapes the driver can show as its own cursor (function 9): 16 words of screen mask
// then 16 words of cursor mask, and the hot spot. The program never shows the
// driver's cursor; initGCurs fills in the masks of the five entries: a check mark, an
// arrow pointing left, a cross, a hand pointing up and an hourglass.
struct GCursor {
  const std::uint16_t* masks;
  int hotx, hoty;
};
extern GCursor gcursor[5];
void initGCurs(void);

// The event subroutine the driver calls at each event of the call mask.
void handler(const CPU& entry);

// Reads one key: an upper-cased character with scan code 0, or character 0 with the
// scan code of a key without a character. With wait 0 and no key waiting, (0, 0).
void getkey(unsigned char* ch, unsigned char* scan, std::int16_t wait);
// Discards up to 12 waiting keys.
int clearkey(void);

}  // namespace dos
