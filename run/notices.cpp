// PLACEHOLDER: the error report, the 40-column notice and the closing notice.
#include "display/display.h"
#include "run/run.h"

namespace dos {

void error(int number) {
  closegraph();
  printf("\n\n\n%s%d\n", "Program error number: ", number);
  returnmode();
  exit(number);
}

int returnmode(void) { return 0; }

int beg(void) {
  for (int page = 0; page < 6; ++page) getch();
  return 0;
}

}  // namespace dos
