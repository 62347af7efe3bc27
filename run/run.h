// Run control: the entry point and the text screens of a run.
#pragma once

#include "pc/console/conio.h"
#include "pc/dos/dos.h"
#include "run/entry.h"

namespace dos {

// The text-screen information found at start; its current mode is used at the end.
extern text_info textstuff;

int intro(void);         // the run-options screen
void help(void);         // the help text; ends the program
void error(int number);  // the error report; ends the program with `number`
int returnmode(void);    // the 40-column notice
int beg(void);           // the closing notice

}  // namespace dos
