// The console library: text-screen information, text modes and unechoed console input
// from the BIOS keyboard buffer.
#include "pc/console/conio.h"

#include "pc/console/console.h"
#include "pc/keyboard/keyboard.h"
#include "pc/machine.h"

namespace dos {

int directvideo = 1;

// A key taken from the keyboard holds its character in the low byte and its scan code in the high
// byte. When the character is 0, the scan code is parked in the console and the next call returns
// it without waiting: code 0x4800 gives 0, then 0x48.
int getch(void) {
  pc::Machine& m = pc::machine();
  pc::Console& con = m.console();
  if (con.pending_scan >= 0) {
    const int scan = con.pending_scan;
    // Cleared before returning so that a scan code is handed out once; -1 marks none, since 0 is a
    // possible byte value.
    con.pending_scan = -1;
    return scan;
  }
  pc::Keyboard& kb = m.keyboard();
  m.wait_until([&kb] { return !kb.empty(); });
  const std::uint16_t code = *kb.pop();
  const int ch = code & 0xFF;
  if (ch == 0) con.pending_scan = code >> 8;
  return ch;
}

void gettextinfo(text_info* r) {
  const pc::Console& con = pc::machine().console();
  r->currmode = static_cast<unsigned char>(con.mode());
  r->screenheight = pc::Console::kLines;
  r->screenwidth = static_cast<unsigned char>(con.columns());
  r->curx = static_cast<unsigned char>(con.cursor_x() + 1);
  r->cury = static_cast<unsigned char>(con.cursor_y() + 1);
  r->attribute = pc::Console::kNormalAttribute;
}

void textmode(int newmode) {
  pc::Machine& m = pc::machine();
  pc::TextMode mode;
  switch (newmode) {
    case BW40: mode = pc::TextMode::bw40; break;
    case C40: mode = pc::TextMode::c40; break;
    case BW80: mode = pc::TextMode::bw80; break;
    case C80: mode = pc::TextMode::c80; break;
    case MONO: mode = pc::TextMode::mono; break;
    // Returning here also keeps the screen contents, because set_mode clears the screen even when
    // the mode stays the same.
    default: return;  // LASTMODE and unknown numbers leave the mode alone
  }
  m.note_activity();
  m.console().set_mode(mode);
  m.screen_changed();
}

}  // namespace dos
