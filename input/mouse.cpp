// The mouse driver wrapper: one routine per function of the driver behind interrupt
// 0x33, the event subroutine that the driver calls at each movement and button
// release, and the shapes the driver could show as its own cursor.
#include <array>
#include <string_view>

#include "input/input.h"

namespace dos {

REGS inreg, outreg;
far_ptr mevent;
ResetInfo* theMouse;
std::int16_t mflag;

namespace {

// The segment registers for the two functions that take an address in es:dx.
SREGS sreg;

unsigned short word(int v) { return static_cast<unsigned short>(v); }

// Issues the driver function `function` with the arguments already in inreg.
void call(int function) {
  inreg.x.ax = word(function);
  int86(0x33, &inreg, &outreg);
}

// A cursor shape drawn as 16 rows of 16 cells ('X' the shape). The screen mask keeps
// the screen everywhere but on the shape and a one-pixel rim around it, so the shape
// shows in white with a black outline on any picture; the cursor mask is the shape.
// Bit 15 of a word is the leftmost pixel of its row.
using Picture = std::array<std::string_view, 16>;

constexpr std::array<std::uint16_t, 32> masks(const Picture& p) {
  std::array<std::uint16_t, 32> m{};
  auto on = [&p](int r, int c) { return r >= 0 && r < 16 && c >= 0 && c < 16 && p[r].at(c) == 'X'; };
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      const auto bit = static_cast<std::uint16_t>(0x8000u >> c);
      bool near = false;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) near = near || on(r + dr, c + dc);
      if (!near) m[r] = static_cast<std::uint16_t>(m[r] | bit);
      if (on(r, c)) m[16 + r] = static_cast<std::uint16_t>(m[16 + r] | bit);
    }
  }
  return m;
}

// A check mark; the hot spot (6, 7) is the point where its two strokes meet.
constexpr std::array<std::uint16_t, 32> checkcurs = masks({
    ".............XX.",
    "............XX..",
    "...........XX...",
    "..XX......XX....",
    "...XX....XX.....",
    "....XX..XX......",
    ".....XXXX.......",
    "......XX........",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
});

// An arrow pointing left; the hot spot (0, 3) is its tip.
constexpr std::array<std::uint16_t, 32> arrowcurs = masks({
    "...X............",
    "..XX............",
    ".XXXXXXXXXXX....",
    "XXXXXXXXXXXX....",
    ".XXXXXXXXXXX....",
    "..XX............",
    "...X............",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
});

// A cross; the hot spot (7, 4) is where the bars cross.
constexpr std::array<std::uint16_t, 32> crosscurs = masks({
    ".......X........",
    ".......X........",
    ".......X........",
    ".......X........",
    "...XXXXXXXXX....",
    ".......X........",
    ".......X........",
    ".......X........",
    ".......X........",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
});

// A hand with the index finger pointing up; the hot spot (5, 0) is the fingertip.
constexpr std::array<std::uint16_t, 32> handcurs = masks({
    ".....X..........",
    "....XXX.........",
    "....XXX.........",
    "....XXX.........",
    "....XXX.........",
    "....XXXXXXXXX...",
    ".XX.XXXXXXXXX...",
    ".XXXXXXXXXXXX...",
    ".XXXXXXXXXXXX...",
    "..XXXXXXXXXXX...",
    "...XXXXXXXXXX...",
    "....XXXXXXXX....",
    ".....XXXXXX.....",
    ".....XXXXXX.....",
    "................",
    "................",
});

// An hourglass; the hot spot (7, 7) is its waist.
constexpr std::array<std::uint16_t, 32> glasscurs = masks({
    "XXXXXXXXXXXXXXX.",
    "XXXXXXXXXXXXXXX.",
    ".XXXXXXXXXXXXX..",
    "..XXXXXXXXXXX...",
    "...XXXXXXXXX....",
    "....XXXXXXX.....",
    ".....XXXXX......",
    "......XXX.......",
    ".....XXXXX......",
    "....XXXXXXX.....",
    "...XXXXXXXXX....",
    "..XXXXXXXXXXX...",
    ".XXXXXXXXXXXXX..",
    "XXXXXXXXXXXXXXX.",
    "XXXXXXXXXXXXXXX.",
    "................",
});

}  // namespace

GCursor gcursor[5] = {{nullptr, 6, 7}, {nullptr, 0, 3}, {nullptr, 7, 4}, {nullptr, 5, 0}, {nullptr, 7, 7}};

void initGCurs(void) {
  gcursor[0].masks = checkcurs.data();
  gcursor[1].masks = arrowcurs.data();
  gcursor[2].masks = crosscurs.data();
  gcursor[3].masks = handcurs.data();
  gcursor[4].masks = glasscurs.data();
}

ResetInfo* mReset(void) {
  static ResetInfo info;
  call(0);
  info.exists = outreg.x.ax;
  info.nbuttons = outreg.x.bx;
  return &info;
}

void mShow(void) { call(1); }

void mHide(void) { call(2); }

ButtonInfo* mPos(void) {
  static ButtonInfo info;
  call(3);
  info.bstatus = outreg.x.bx;
  info.x = static_cast<std::int16_t>(outreg.x.cx);
  info.y = static_cast<std::int16_t>(outreg.x.dx);
  return &info;
}

void mMoveto(int x, int y) {
  inreg.x.cx = word(x);
  inreg.x.dx = word(y);
  call(4);
}

namespace {
void buttondata(ButtonInfo& info) {
  info.bstatus = outreg.x.ax;
  info.bcount = outreg.x.bx;
  info.x = static_cast<std::int16_t>(outreg.x.cx);
  info.y = static_cast<std::int16_t>(outreg.x.dx);
}
}  // namespace

ButtonInfo* mPressed(int button) {
  static ButtonInfo info;
  inreg.x.bx = word(button);
  call(5);
  buttondata(info);
  return &info;
}

ButtonInfo* mReleased(int button) {
  static ButtonInfo info;
  inreg.x.bx = word(button);
  call(6);
  buttondata(info);
  return &info;
}

void mColRange(int min, int max) {
  inreg.x.cx = word(min);
  inreg.x.dx = word(max);
  call(7);
}

void mRowRange(int min, int max) {
  inreg.x.cx = word(min);
  inreg.x.dx = word(max);
  call(8);
}

void mGraphCursor(int hotx, int hoty, unsigned seg, unsigned off) {
  inreg.x.ax = 9;
  inreg.x.bx = word(hotx);
  inreg.x.cx = word(hoty);
  inreg.x.dx = static_cast<unsigned short>(off);
  sreg.es = static_cast<unsigned short>(seg);
  int86x(0x33, &inreg, &outreg, &sreg);
}

void mTextCursor(int type, int a, int b) {
  inreg.x.bx = word(type);
  inreg.x.cx = word(a);
  inreg.x.dx = word(b);
  call(10);
}

MotionInfo* mMotion(void) {
  static MotionInfo info;
  call(11);
  info.hcount = static_cast<std::int16_t>(outreg.x.cx);
  info.vcount = static_cast<std::int16_t>(outreg.x.dx);
  return &info;
}

void mInstTask(unsigned mask, unsigned seg, unsigned off) {
  inreg.x.ax = 12;
  inreg.x.cx = static_cast<unsigned short>(mask);
  inreg.x.dx = static_cast<unsigned short>(off);
  sreg.es = static_cast<unsigned short>(seg);
  int86x(0x33, &inreg, &outreg, &sreg);
}

void mLpenOn(void) { call(13); }

void mLpenOff(void) { call(14); }

void mRatio(int h, int v) {
  inreg.x.cx = word(h);
  inreg.x.dx = word(v);
  call(15);
}

// Called by the driver at interrupt time, when the program's data segment is not
// loaded: the prefix lies 0x10 paragraphs before this routine's own code segment, and
// the event record is at offset 0xC0 there. Stores the condition bits, the buttons and
// the position, one word each, and nothing else.
void handler(const CPU& entry) {
  const far_ptr record = MK_FP(entry.cs - 0x10u, 0x00C0);
  record[0] = entry.ax;
  record[1] = entry.bx;
  record[2] = entry.cx;
  record[3] = entry.dx;
}

}  // namespace dos
