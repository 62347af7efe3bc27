// The BIOS keyboard service and the console's unechoed input, over one key buffer.
#include "pc/keyboard/bios.h"

#include "pc/console/conio.h"
#include "pc/console/console.h"
#include "pc/keyboard/keyboard.h"
#include "pc/machine.h"

namespace dos {

int directvideo = 1;

int bioskey(int cmd) {
  pc::Machine& m = pc::machine();
  pc::Keyboard& kb = m.keyboard();
  switch (cmd) {
    case 0: m.wait_until([&kb] { return !kb.empty(); }); return *kb.pop();
    case 1:
      if (kb.empty()) m.empty_key_test();
      if (kb.empty()) return 0;
      // No key gives the word 0, but a host may hand it over. It still is a waiting
      // key: answering 0 would say "none" while the buffer holds it, and a program
      // polling for keys would spin without ever letting the host deliver more.
      return *kb.peek() != 0 ? *kb.peek() : -1;
    default: return 0;
  }
}

int getch(void) {
  pc::Machine& m = pc::machine();
  pc::Console& con = m.console();
  if (con.pending_scan >= 0) {
    const int scan = con.pending_scan;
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
    default: return;  // LASTMODE and unknown numbers leave the mode alone
  }
  m.note_activity();
  m.console().set_mode(mode);
  m.screen_changed();
}

}  // namespace dos
