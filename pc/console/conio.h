// The console library as the program calls it: text-screen information, text modes,
// the direct-video switch and unechoed console input.
#pragma once

namespace dos {

enum text_modes { LASTMODE = -1, BW40 = 0, C40 = 1, BW80 = 2, C80 = 3, MONO = 7 };

struct text_info {
  unsigned char currmode;      // BIOS text-mode number
  unsigned char screenheight;  // lines
  unsigned char screenwidth;   // columns
  unsigned char curx, cury;    // cursor, 1-based
  unsigned char attribute;     // text attribute in use
};

void gettextinfo(text_info* r);
void textmode(int newmode);

// 1: the console library writes its text straight into video memory; 0: through the
// BIOS. Standard output does not depend on it.
extern int directvideo;

// Reads one key without echo, waiting for one. A key without a character gives 0,
// and the next call gives its scan code.
int getch(void);

}  // namespace dos
