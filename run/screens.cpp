// PLACEHOLDER: the run-options screen and the help text.
#include "display/display.h"
#include "run/run.h"

namespace dos {

int intro(void) {
  const int mode = getgraphmode();
  restorecrtmode();
  getch();
  setgraphmode(mode);
  setbkcolor(backcolor);
  return 0;
}

void help(void) {
  returnmode();
  exit(0);
}

}  // namespace dos
